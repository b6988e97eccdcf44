// The vertex cache: the rotate pass of a plain pair and its mirror, the projection and its
// near plane, the stamp of a placement, the shared vertices of a parent and the window of
// vertex numbers.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// Each test lays out a small model with Place, calls the real vertex routines through Project or
// ViewPos, and reads the 32-byte cache records back to compare them with the reference arithmetic.
// Place must come first, since it makes the frame and sets the cache address the helpers use.
// Records are filled with 0x7777, so a field the routine left alone still shows it. Several tests
// change the model entry, origin or stamp between two calls to tell reused values from recomputed
// ones.
class Vertices : public ModelDraw {
 protected:
  // The model of the entries given, placed with `m` at `origin`, its records blank but for
  // their state.
  void Place(std::vector<Vertex> entries, int e, const int16_t m[9] = kIdentityQ15, std::array<int32_t, 3> origin = {0, 0, 4096}) {
    standin::Model model;
    model.entries = entries;
    model.scale = e;
    // An entry describes a vertex and its mirror, so 8 entries take records 0 to 15. The fill
    // below starts at -5 to cover the shared records in front of them as well.
    model.cacheEntries = 8;
    Begin(model, m, origin);
    for (int n = -5; n < 16; n++)
      for (uint32_t w = 0; w < 32; w += 2)
        if (w != 18) MemWriteWord(RecAddr(n) + w, 0x7777);
  }
  // ProjectVertex or GetVertexViewPos of vertex n, checking the registers each keeps.
  void Project(int n) {
    // Every register gets a different value, so one overwritten with another's contents fails the
    // check too.
    for (int i = 0; i < 12; i++) Regs[i] = 0x5A5A0000u + uint32_t(i);
    Regs[8] = RecAddr(n);
    // The byte offset is passed as a 16-bit word with the upper half clear: vertex -5 gives
    // 0xFF60.
    Regs[0] = uint32_t(32 * n) & 0xFFFF;
    // The routine is handed the state word already loaded, so it must be read after any earlier
    // call has changed it.
    Regs[5] = AbsW(RecAddr(n) + 18);
    uint32_t before[16];
    Call6Keeping(ProjectVertex, before);
    // Registers 6 to 14 are d6, d7 and a0 to a6; d0 to d5 may change. ViewPos leaves out a0
    // because there it returns the record.
    for (int i = 6; i < 15; i++) EXPECT_EQ(Regs[i], before[i]) << "ProjectVertex keeps register " << i;
  }
  void ViewPos(int n) {
    for (int i = 0; i < 12; i++) Regs[i] = 0x5A5A0000u + uint32_t(i);
    Regs[0] = uint32_t(n) & 0xFFFF;
    uint32_t before[16];
    Call6Keeping(GetVertexViewPos, before);
    EXPECT_EQ(Regs[8], RecAddr(n)) << "a0 = the record";
    for (int i = 6; i < 15; i++)
      if (i != 8) EXPECT_EQ(Regs[i], before[i]) << "GetVertexViewPos keeps register " << i;
  }
  // The snapshot is taken after a4, a6 and a7 are set, so the callers compare against what the
  // routine really received.
  void Call6Keeping(const Sym& routine, uint32_t before[16]) {
    Regs[12] = draw.a4, Regs[14] = kFrame, Regs[15] = draw.cache - 4;
    for (int i = 0; i < 16; i++) before[i] = Regs[i];
    Harness_Call(routine.addr);
  }
  static void ExpectVec(const int32_t got[3], const int32_t want[3], const char* what) {
    for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], want[i]) << what << " component " << i;
  }
  // Uses the origin in the frame at the time of the call, so a test that moves the origin must
  // call this afterwards.
  std::array<int32_t, 3> ViewOf(const int32_t rotated[3]) const {
    const auto o = Origin();
    return {rotated[0] + o[0], rotated[1] + o[1], rotated[2] + o[2]};
  }
};

TEST_F(Vertices, APlainPairIsRotatedOnceAndItsMirrorTakesTheXContributionsTwice) {
  const int16_t quarter[9] = {kHalf, 0, 0, 0, kHalf, 0, 0, 0, kHalf};
  const int16_t turned[9] = {23170, 0, -23170, 5000, 32000, 1200, 23170, -3000, 23170};
  const int16_t odd[9] = {-32768, 17, -3, 32767, 32767, -32768, 1, -1, 12345};
  struct Case {
    int x, y, z, e;
    const int16_t* m;
    int n;          // the vertex asked for
    bool project;   // ProjectVertex (+1) or GetVertexViewPos (-1)
  } cases[] = {
      {1, 2, 3, 8, quarter, 0, true},      // the worked pair (128, 256, 384) and (-128, 256, 384)
      {1, 2, 3, 8, quarter, 1, true},      // the odd record first
      {-7, 100, -128, 7, turned, 2, true}, // e = 7: two-step shift, floors of negatives
      {-7, 100, -128, 8, turned, 3, false},
      {127, -128, 127, 0, odd, 4, true},   // large products, e = 0
      {-1, -1, -1, 12, turned, 5, false},
      {55, 66, 77, 23, odd, 6, true},      // e = 23: no shift at all
  };
  for (const Case& c : cases) {
    std::vector<Vertex> entries(4, Vertex{0, 0, 0, 0});
    // Vertices 2k and 2k+1 share entry k, so asking for vertex 5 fills entry 2.
    entries[size_t(c.n / 2)] = {0, c.x, c.y, c.z};
    Place(entries, c.e, c.m);
    if (c.project)
      Project(c.n);
    else
      ViewPos(c.n);
    // The mirror is not the same as rotating -x, because the x part is floored separately. In the
    // third case the even x is -10266 and the x part -634, so the odd x is -10266 + 1268 = -8998,
    // where rotating +7 directly would give -8999.
    const Rotated want = RotateRef(c.x, c.y, c.z, c.m, c.e);
    const int even = c.n & ~1;
    const Rec32 re = Record(even), ro = Record(even + 1);
    ExpectVec(re.rotated, want.even, "even rotated");
    ExpectVec(ro.rotated, want.odd, "odd rotated");
    const Rec32& asked = (c.n & 1) ? ro : re;
    const Rec32& other = (c.n & 1) ? re : ro;
    const auto view = ViewOf(asked.rotated);
    ExpectVec(asked.view, view.data(), "view of the vertex asked for");
    // One call rotates both records of the pair, but adds the origin only for the vertex asked
    // for.
    EXPECT_EQ(other.view[0], 0x77777777) << "the partner has no view position yet";
    if (c.project) {
      const auto [sx, sy] = ScreenRef(view.data());
      EXPECT_EQ(asked.sx, sx) << c.x;
      EXPECT_EQ(asked.sy, sy) << c.x;
      EXPECT_EQ(asked.state, 0x0002) << "+1 with the stamp";
      EXPECT_EQ(other.state, 0x0001);
    } else {
      EXPECT_EQ(uint16_t(asked.sx), 0x7777) << "not projected";
      EXPECT_EQ(asked.state, 0xFFFF);
      EXPECT_EQ(other.state, 0xFFFF);
    }
  }
  // The worked values themselves.
  const Rotated w = RotateRef(1, 2, 3, quarter, 8);
  // x = 1 becomes 256, times 0x4000 is 2^22, and shifted right by 23 - 8 = 15 is 128. The mirror
  // is 128 - 2 * 128 = -128.
  EXPECT_EQ(w.even[0], 128);
  EXPECT_EQ(w.even[1], 256);
  EXPECT_EQ(w.even[2], 384);
  EXPECT_EQ(w.odd[0], -128);
}

TEST_F(Vertices, ThePartnersFirstUseAddsTheOriginWithoutRotating) {
  Place({{0, 10, -20, 30}}, 8);
  Project(1);
  // Record 0 has not been asked for yet, but projecting vertex 1 already filled its rotated
  // offset.
  const Rec32 before = Record(0);
  MemWriteLong(kModelHeader + 32, 0x00505050);  // the entry changed: a new rotation would show
  Project(0);
  const Rec32 even = Record(0);
  ExpectVec(even.rotated, before.rotated, "rotated offset kept");
  const auto view = ViewOf(even.rotated);
  ExpectVec(even.view, view.data(), "view");
  EXPECT_EQ(even.sx, ScreenRef(view.data()).first);
  EXPECT_EQ(even.state, 0x0002);
}

TEST_F(Vertices, TheNearPlaneIsADepthOf64) {
  for (auto [z, behind] : {std::pair{63, true}, {64, false}, {-5000, true}, {65, false}}) {
    // The vertex is at the model's origin, so its rotated offset is zero and the view position is
    // exactly the origin given.
    Place({{0, 0, 0, 0}}, 8, kIdentityQ15, {300, -200, z});
    Project(0);
    const Rec32 r = Record(0);
    EXPECT_EQ(r.view[2], z);
    if (behind) {
      EXPECT_EQ(uint16_t(r.sx), 0x8002) << z;
      EXPECT_EQ(uint16_t(r.sy), 0x8002) << z;
    } else {
      EXPECT_EQ(r.sx, ScreenRef(r.view).first) << z;
      EXPECT_EQ(r.sy, ScreenRef(r.view).second) << z;
    }
    EXPECT_EQ(r.state & 0xFF, 2) << "the stamp, behind the plane too";
  }
}

// Kind and x byte are compared as one signed word against $0300: $02FF lies below it, and $8005 is
// negative, so both count as plain.
TEST_F(Vertices, TheKindWordTellsPlainFromDerivedSigned) {
  // $02FF: kind 2 with x = -1, plain; a kind byte of $80 is plain too; $0300 is a screen
  // midpoint of vertices 4 and 6.
  Place({{2, 0xFF, 3, 4}, {0x80, 5, 6, 7}, {0, 40, 0, 0}, {0, -40, 0, 0}, {3, 0, 4, 6}}, 8);
  Project(0);
  ExpectVec(Record(0).rotated, RotateRef(-1, 3, 4, kIdentityQ15, 8).even, "$02FF");
  Project(2);
  ExpectVec(Record(2).rotated, RotateRef(5, 6, 7, kIdentityQ15, 8).even, "kind $80");
  Project(8);
  // Nothing before this projected vertices 4 and 6, so their screen points are read only after the
  // call for vertex 8.
  const Rec32 a = Record(4), b = Record(6), mid = Record(8);
  EXPECT_EQ(mid.sx, int16_t((a.sx + b.sx) >> 1)) << "derived: the midpoint on the screen";
  EXPECT_EQ(mid.sy, int16_t((a.sy + b.sy) >> 1));
  EXPECT_EQ(uint16_t(mid.rotated[0] >> 16), 0x7777) << "no rotated offset";
}

TEST_F(Vertices, AViewPositionThenAProjectionRotateOnce) {
  Place({{0, 0, 0, 0}, {0, 12, 34, 56}}, 9);
  ViewPos(2);
  EXPECT_EQ(Record(2).state, 0xFFFF);
  MemWriteLong(kModelHeader + 32 + 4, 0);  // no second rotation may see this
  Project(2);
  const Rec32 r = Record(2);
  // The high byte records which routine rotated the pair: 0xFF after GetVertexViewPos, 0x00 when
  // ProjectVertex did it.
  EXPECT_EQ(r.state, 0xFF02) << "the high byte stays, the stamp comes";
  ExpectVec(r.rotated, RotateRef(12, 34, 56, kIdentityQ15, 9).even, "rotated once");
  // A later view position always adds the origin afresh; it projects nothing.
  SetFL(mOrigin, 1000);
  ViewPos(2);
  EXPECT_EQ(Record(2).view[0], r.rotated[0] + 1000);
  EXPECT_EQ(Record(2).sx, r.sx);
}

TEST_F(Vertices, ANewPlacementProjectsFromTheCachedOffset) {
  Place({{0, 20, 20, 20}}, 8);
  Project(0);
  const Rec32 first = Record(0);
  // The record still holds stamp 2, so the new stamp 3 makes its screen point stale while the
  // rotated offset stays usable.
  MemWriteByte(kFrame + uint32_t(mStamp), 3);
  SetFL(mOrigin, -700);
  SetFL(mOrigin + 8, 9000);
  Project(0);
  const Rec32 r = Record(0);
  ExpectVec(r.rotated, first.rotated, "rotated offset");
  const auto view = ViewOf(r.rotated);
  ExpectVec(r.view, view.data(), "view at the new origin");
  EXPECT_EQ(r.sx, ScreenRef(view.data()).first);
  EXPECT_EQ(r.state, 0x0003);
}

TEST_F(Vertices, SharedVerticesAreTheParentsRecordsInThisFramesOrigin) {
  Place({{0, 0, 0, 0}}, 8, kIdentityQ15, {500, 600, 7000});
  const uint32_t parent[2] = {0x90000, 0x90100};
  // The second parent vertex has depth 20, nearer than the near plane, yet its screen point is
  // expected to be copied and not replaced by 0x8002.
  const int32_t pview[2][3] = {{100, 200, 3000}, {-50, 60, 20}};
  for (int i = 0; i < 2; i++) {
    MemWriteWord(parent[i], 11 + i), MemWriteWord(parent[i] + 2, 22 + i);
    for (uint32_t k = 0; k < 3; k++) MemWriteLong(parent[i] + 4 + 4 * k, pview[i][k]);
    MemWriteWord(parent[i] + 16, 0x1234);
    MemWriteWord(parent[i] + 18, 0xFF05);
  }
  // The links are longs in vertex order from -5, so vertex n is at -88 + 4 * (n + 5).
  SetFL(mSharedLinks + 16, int32_t(parent[0]));  // -72: vertex -1
  SetFL(mSharedLinks, int32_t(parent[1]));       // -88: vertex -5
  for (auto [n, p] : {std::pair{-1, 0}, {-5, 1}}) {
    Project(n);
    const Rec32 r = Record(n);
    EXPECT_EQ(r.sx, 11 + p) << "the parent's screen point as it is";
    EXPECT_EQ(r.sy, 22 + p);
    ExpectVec(r.view, pview[p], "the parent's view position");
    EXPECT_EQ(AbsW(RecAddr(n) + 16), 0x1234u);
    EXPECT_EQ(r.state, 0xFF02) << "the parent's high byte, this frame's stamp";
    // Vertex -1 gives (100 - 500, 200 - 600, 3000 - 7000) = (-400, -400, -4000), so adding this
    // frame's origin yields the parent's position again.
    const int32_t rot[3] = {pview[p][0] - 500, pview[p][1] - 600, pview[p][2] - 7000};
    ExpectVec(r.rotated, rot, "rotated: the parent's position from this origin");
  }
  EXPECT_EQ(Record(-2).view[0], 0x77777777) << "only the record asked for";
}

TEST_F(Vertices, TheWindowMovesByTwiceItsOperandAWordAtATime) {
  struct Case {
    int operand;  // ModelOperandSpec byte in bits 5 to 12
    int moved;    // entries
  } cases[] = {{3, 3}, {80, 0}, {0, 0}, {63, 63}, {65, 1024}, {128 + 3, 7}, {192 + 1, -2}};
  // An entry is 4 bytes of vertex data but two 32-byte records, so both pointers must move in
  // step, by 4 and 64 bytes an entry. Operand 65 moves a4 by 65536 bytes, more than a 16-bit
  // offset can hold.
  for (const Case& c : cases) {
    Place({{0, 0, 0, 0}}, 8);
    MemWriteWord(kRecord + 114 + 6, 7);  // object word 3
    SetFW(mVariables + 2, -2);           // byte-code variable 1
    // Both are saved before the call because Run updates draw.a4.
    const uint32_t data = uint32_t(FL(mVertexData)), a4 = draw.a4;
    EXPECT_EQ(Run(ShiftVertexWindowOp, c.operand << 5 | 0x0007), 2u);
    EXPECT_EQ(uint32_t(FL(mVertexData)), data + uint32_t(4 * c.moved)) << c.operand;
    EXPECT_EQ(draw.a4, a4 + uint32_t(64 * c.moved)) << c.operand;
  }
}

TEST_F(Vertices, NegativeWindowWordsRestoreTheMatrixButThePartListWords) {
  // 0x800F and 0x8020 lie just outside the part-list range 0x8010 to 0x801F, whose two ends are
  // tested as well.
  for (int word : {0x800F, 0x8010, 0x801F, 0x8020, 0xF801, 0xFFF0}) {
    Place({{0, 0, 0, 0}, {0, 0, 0, 0}}, 8);
    // The values 100 to 108 differ from the identity matrix in use, so checking the first and last
    // words shows whether the matrix was copied.
    for (int i = 0; i < 9; i++) SetFW(mAuxMatrix + 2 * i, 100 + i);
    MemWriteWord(kRecord + 122, 2);  // one part
    MemWriteByte(kRecord + 125, 0x7F);  // of no type: the window moves, nothing is drawn
    const uint32_t a4 = draw.a4;
    Run(ShiftVertexWindowOp, word);
    const bool parts = word >= 0x8010 && word <= 0x801F;
    // A part-list word moves the window by one entry, 64 bytes of records, and keeps the current
    // matrix; the other words do the reverse.
    EXPECT_EQ(draw.a4, a4 + (parts ? 64u : 0u)) << std::hex << word;
    EXPECT_EQ(FW(mMatrix), parts ? kUnit : 100) << std::hex << word;
    EXPECT_EQ(FW(mMatrix + 16), parts ? kUnit : 108) << std::hex << word;
  }
}

}  // namespace
}  // namespace kt
