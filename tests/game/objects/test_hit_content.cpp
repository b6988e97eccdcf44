// The game's hit data as the contact test sees it: random spheres at the reference models
// (the Octagon with its doors shut and open, its mast, the Wren, the Rock, the rubble's 48
// rocks in their 48 orientations, and the surface ports about their berths) against a double-precision evaluation of the volumes
// the model sources give, and the shapes the docking steps and the parent's frame rely on.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "collision_fixture.h"
#include "large_ship_hits.h"
#include "model_source.h"

namespace kt {
namespace {

using namespace zt3_sym;
using Vec = std::array<double, 3>;

// The game's model sources, compiled as the build compiles them.
const modelc::Compiled& GameModels() {
  static modelc::Compiled c = [] {
    std::vector<modelc::Source> sources;
    std::vector<std::filesystem::path> paths{GAME_FONT_MODELS};  // the font the build traces
    for (const auto& e : std::filesystem::directory_iterator(std::string(KESTRANE_SOURCE_DIR) + "/game/data/models"))
      if (e.path().extension() == ".models") paths.push_back(e.path());
    for (const std::filesystem::path& path : paths) {
      const auto e = std::filesystem::directory_entry(path);
      std::ifstream in(e.path());
      std::ostringstream t;
      t << in.rdbuf();
      sources.push_back({e.path().string(), t.str()});
    }
    modelc::Compiled out;
    std::vector<modelc::Error> errors;
    EXPECT_TRUE(modelc::Compile(sources, out, errors));
    return out;
  }();
  return c;
}
int ModelIndex(const std::string& name) {
  const auto& ms = GameModels().models;
  for (size_t k = 0; k < ms.size(); k++)
    if (ms[k].name == name) return int(k);
  ADD_FAILURE() << "no model " << name;
  return 0;
}
int NumberOf(const std::string& name) { return GameModels().models[size_t(ModelIndex(name))].placements[0].second; }

// The script's steps on the source's planes, in world units and double precision. A plane
// whose distance from the sphere's centre lies within the stated precision of the radius
// is in doubt (the byte normal is 127 of 128 long, within a degree of the source's, the
// point and the vertices are floored to 2^pe); a step whose outcome a plane in doubt could
// change makes the sample ambiguous.
struct Exact {
  uint32_t partner = 0;
  int pe = 0;
  int codes = 0;
  bool ambiguous = false;
  struct Out {
    int result, stepByte;
  };
  enum Front { No, Yes, Doubt };
  Front InFront(const modelc::hit::Plane& pl, int mse, const Vec& p, double r) const {
    const double unit = std::ldexp(1.0, mse);
    const double l = std::sqrt(pl.normal[0] * pl.normal[0] + pl.normal[1] * pl.normal[1] + pl.normal[2] * pl.normal[2]);
    double d = 0, far2 = 0;
    for (int i = 0; i < 3; i++) {
      const double rel = p[size_t(i)] - pl.point[size_t(i)] * unit;
      d += pl.normal[size_t(i)] / l * rel;
      far2 += rel * rel;
    }
    const double eps = 0.02 * std::fabs(d) + 0.008 * std::sqrt(far2) + 4 * std::ldexp(1.0, pe) + 1;
    if (std::fabs(d - r) < eps) return Doubt;
    return d > r ? Yes : No;
  }
  Out Run(int m, const Vec& p, double r, int depth) {
    const modelc::Model& model = GameModels().models[size_t(m)];
    const int mse = int16_t(model.header[5]);
    for (const modelc::hit::Step& st : model.hit.steps) {
      int stepByte = int(st.kind) << 6 | (st.conditionIndex >= 0 ? 0x20 : 0) | st.part;
      if (st.conditionIndex >= 0) {
        const int word = int(MemReadWord(partner + 114 + 2 * uint32_t(st.conditionIndex)) & 0xFFFF);
        if (((word >> st.conditionBit) & 1) != (st.conditionSet ? 1 : 0)) continue;
      }
      bool separated = false, mark = false;
      if (st.kind == modelc::hit::Kind::SubModel) {
        if (depth >= 3) continue;
        const double unit = std::ldexp(1.0, mse);
        Vec s{};
        for (int i = 0; i < 3; i++)
          s[size_t(i)] = st.axisSign[size_t(i)] * (p[size_t(st.axisOf[size_t(i)])] - st.attach[size_t(st.axisOf[size_t(i)])] * unit);
        const Out o = Run(st.subModel, s, r, depth + 1);
        if (ambiguous) return {1, 0};
        stepByte |= o.stepByte;
        separated = o.result < 0, mark = o.result == 0;
      } else {
        // In front of any plane, and of all of them, each yes, no or in doubt.
        bool yes = false, no = false, doubt = false;
        for (const auto& pl : st.planes) {
          const Front f = InFront(pl, mse, p, r);
          yes = yes || f == Yes, no = no || f == No, doubt = doubt || f == Doubt;
        }
        const bool all = st.kind == modelc::hit::Kind::Hole;
        if (doubt && (all ? !no : !yes)) {
          ambiguous = true;
          return {1, 0};
        }
        separated = st.kind == modelc::hit::Kind::Solid ? yes : all && !no;
        mark = st.kind == modelc::hit::Kind::Region && !yes;
      }
      if (separated) {
        codes |= st.code & 0x7F;
        return {-1, stepByte};
      }
      if (mark) {
        codes |= st.code;
        if (st.code & 0x80) return {0, stepByte};
      }
    }
    return {1, 0};
  }
};

// The surface ports and the slot table of their berth count, and a place in the open air
// over each one's ground (world units), away from its berths and buildings.
struct SurfacePort {
  const char* model;
  uint32_t slots;
  int berths;
  std::array<int64_t, 3> air;
};
const SurfacePort kSurfacePorts[] = {
    {"GroundPort", PortSlotsFour.addr, 4, {0, 1500, 3072}},    {"FrontierStrip", PortSlotsFour.addr, 4, {5000, 1500, 0}},
    {"MiningOutpost", PortSlotsTwo.addr, 2, {3072, 1500, 3072}}, {"NavyBase", PortSlotsSix.addr, 6, {3584, 1500, 6144}},
    {"CityPort", PortSlotsSix.addr, 6, {3584, 1500, 6144}},      {"CommercialPort", PortSlotsSix.addr, 6, {3584, 1500, 6144}},
};

// The vertex `name` of model `model` as its source writes it (model units).
std::array<int, 3> SourceVertex(const std::string& model, const std::string& name) {
  const modelc::Model& m = GameModels().models[size_t(ModelIndex(model))];
  std::ifstream in(m.file);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string a, b;
    w >> a >> b;
    if (a == "model") inside = b == model;
    std::array<int, 3> v{};
    if (inside && a == "vertex" && b == name && (w >> v[0] >> v[1] >> v[2])) return v;
  }
  ADD_FAILURE() << model << " has no vertex " << name;
  return {};
}

class HitContent : public Collision {
 protected:
  static constexpr int kShip = 30, kPort = 40;
  uint32_t table = 0;
  void SetUp() override {
    Collision::SetUp();
    table = DefaultModelTable.addr;
    SetL(modelTableBase, table);
    SetModule(3, ProbeHeader(11), Flags(0, 0x04, 0, 0));
  }
  // The partner of model `name` in slot kPort, its radii as the model gives them, and the
  // tested object as its child in its axes (so the point is not turned).
  uint32_t Partner(const std::string& name) {
    const uint32_t r = Body(kPort, NumberOf(name), 0, 0, true, 0x1D);
    const uint32_t h = table + (MemReadWord(table + uint32_t(NumberOf(name))) & 0xFFFF);
    const int e = int16_t(MemReadWord(h + 10)) + int16_t(MemReadWord(h + 12));
    SetRadius(r, radiusA, int64_t(MemReadWord(h + 22) & 0xFFFF) << 8 >> (16 - e));
    SetRadius(r, radiusB, int64_t(MemReadWord(h + 24) & 0xFFFF) << 8 >> (16 - e));
    return r;
  }
  uint32_t Ship(uint32_t partner, bool probes = false) {
    const uint32_t s = Body(kShip, NumberOf("Wren"), 300, 200, probes);
    MemWriteByte(s + parentSlot, kPort);
    MemWriteByte(s + inParentFrame, 0xFF);
    (void)partner;
    return s;
  }
  // The ship as a plain sphere in the port's axes, kept in them (no change of frame here).
  uint32_t DockingShip(uint32_t partner) {
    const uint32_t s = Ship(partner);
    MemWriteByte(s + objectFlags, 0);
    MemWriteWord(s + collisionTimer, 0xFFFF);
    return s;
  }
  // Random spheres about `centre` (world units, within `spread`) against model `name`:
  // every sample that the precision leaves unambiguous agrees in its result, its deciding
  // step byte and its codes. Returns the decisive contacts and separations.
  std::pair<int, int> Agree(const std::string& name, Vec centre, double spread, double rmin, double rmax, int samples,
                            uint32_t seed) {
    const uint32_t partner = MemReadByte(kObjectArea + kPort) ? Rec(kPort) : 0;
    const uint32_t ship = Rec(kShip);
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1, 1), ur(0, 1);
    int touches = 0, apart = 0;
    for (int i = 0; i < samples; i++) {
      const Vec p{std::round(centre[0] + spread * u(g)), std::round(centre[1] + spread * u(g)), std::round(centre[2] + spread * u(g))};
      const double r = std::round(rmin + (rmax - rmin) * ur(g) * ur(g));
      ContactRef machineRef;
      machineRef.modelTable = table;
      ContactCtx ctx;
      machineRef.Sphere(ship, partner, int32_t(p[0]), int32_t(p[1]), int32_t(p[2]), uint32_t(r), &ctx);
      Exact exact;
      exact.partner = partner;
      exact.pe = ctx.pe;
      const Exact::Out want = exact.Run(ModelIndex(name), p, r, 0);
      if (exact.ambiguous) continue;
      SetB(hitScriptCodes, 0);
      Scribble({A0, A1});
      Regs[A0] = ship, Regs[A1] = partner;
      Regs[D0] = uint32_t(int32_t(p[0])), Regs[D1] = uint32_t(int32_t(p[1])), Regs[D2] = uint32_t(int32_t(p[2]));
      Regs[D7] = uint32_t(r);
      Harness_Call(TestSphereAgainstModel.addr);
      const std::string at = name + " at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                             std::to_string(p[2]) + ") r " + std::to_string(r);
      const bool same = int32_t(Regs[D0]) == want.result && (want.result > 0 || (Regs[D1] & 0xFF) == uint32_t(want.stepByte)) &&
                        int(B(hitScriptCodes)) == exact.codes;
      EXPECT_TRUE(same) << at << ": d0 " << int32_t(Regs[D0]) << " for " << want.result << ", d1 " << (Regs[D1] & 0xFF)
                        << " for " << want.stepByte << ", codes " << int(B(hitScriptCodes)) << " for " << exact.codes;
      if (!same) return {touches, apart};
      (want.result < 0 ? apart : touches)++;
    }
    return {touches, apart};
  }
};

TEST_F(HitContent, RandomSpheresAgreeWithTheSourcesVolumes) {
  struct Case {
    const char* model;
    int word1;  // the animation word: the Octagon's doors open from $8000
    double size, rmax;  // the spread and the largest radius, in model units
  };
  const Case cases[] = {
      {"Station", 0, 120, 12}, {"Station", 0x8000, 120, 12}, {"Wren", 0, 60, 10},
      {"GroundPort", 0, 110, 12}, {"FrontierStrip", 0, 110, 12}, {"MiningOutpost", 0, 110, 12},
      {"NavyBase", 0, 110, 12},   {"CityPort", 0, 110, 12},      {"CommercialPort", 0, 110, 12},
      // The large ships: their wings, fins, sails, tanks and towers as well as the hulls.
      {"Albatross", 0, 60, 8}, {"Bastion", 0, 60, 8}, {"Caravel", 0, 60, 8}, {"Tanker", 0, 60, 8},
      {"Drover", 0, 60, 8},    {"Warden", 0, 50, 8},  {"Reaver", 0, 50, 8},  {"Orca", 0, 60, 8},
      {"Aurora", 0, 50, 6},    {"Leviathan", 0, 60, 8}, {"Sentinel", 0, 50, 6}, {"Bulwark", 0, 60, 8},
      {"Citadel", 0, 70, 8},   {"Ark", 0, 60, 8},     {"Stingray", 0, 70, 6},
  };
  // (The mast and the Rock are parts: their scripts are bodies for a caller's sub-model
  // step, which goes on past them, so alone they separate nothing. They are tested through
  // the Octagon and the rubble.)
  for (const Case& c : cases) {
    Partner(c.model);
    MemWriteWord(Rec(kPort) + modelParamWords + 2, c.word1);
    Ship(Rec(kPort));
    const int mse = int16_t(GameModels().models[size_t(ModelIndex(c.model))].header[5]);
    const double unit = std::ldexp(1.0, mse);
    const auto [touches, apart] = Agree(c.model, {0, 0, 0}, c.size * unit, 0.2 * unit, c.rmax * unit, 6000, 11);
    EXPECT_GT(touches, 300) << c.model;
    EXPECT_GT(apart, 300) << c.model;
    // Within the hollows and the docking parts as well: spheres about berth 3's mouth.
    // Within the hollows and the docking parts as well (spheres about berth 3's mouth), and
    // about the mast on the front cap.
    if (std::string(c.model) == "Station") {
      for (Vec at : {Vec{70 * unit, 0, 0}, Vec{0, 0, 70 * unit}}) {
        const auto [t2, a2] = Agree(c.model, at, 25 * unit, 0.2 * unit, 4 * unit, 3000, 12);
        EXPECT_GT(t2, 100);
        EXPECT_GT(a2, 100);
      }
    }
  }
}

TEST_F(HitContent, SpheresAboutEverySurfacePortsBerthsAgreeWithTheSourcesVolumes) {
  for (const SurfacePort& port : kSurfacePorts) {
    Partner(port.model);
    Ship(Rec(kPort));
    for (int s = 0; s < port.berths; s++) {
      Vec at{};
      for (int i = 0; i < 3; i++) at[size_t(i)] = 1024.0 * int16_t(AbsW(port.slots + 8 * uint32_t(s) + 2 * uint32_t(i)));
      const auto [touches, apart] = Agree(port.model, at, 3000, 20, 600, 800, uint32_t(200 + s));
      EXPECT_GT(touches, 40) << port.model << " berth " << s + 1;
      EXPECT_GT(apart, 40) << port.model << " berth " << s + 1;
    }
  }
}

TEST_F(HitContent, TheRubblesRocksAgreeInEachOfThe48Orientations) {
  Partner("Rubble");
  Ship(Rec(kPort));
  const modelc::Model& rubble = GameModels().models[size_t(ModelIndex("Rubble"))];
  const double unit = std::ldexp(1.0, int16_t(rubble.header[5]));
  std::set<int> codes;
  int n = 0;
  for (const modelc::hit::Step& st : rubble.hit.steps) {
    if (st.kind != modelc::hit::Kind::SubModel) continue;
    codes.insert(st.axisCode);
    const Vec at{st.attach[0] * unit, st.attach[1] * unit, st.attach[2] * unit};
    const auto [touches, apart] = Agree("Rubble", at, 9 * unit, 0.1 * unit, 4 * unit, 500, uint32_t(100 + n));
    EXPECT_GT(touches, 20) << st.name;
    EXPECT_GT(apart, 20) << st.name;
    n++;
  }
  EXPECT_EQ(n, 48);
  EXPECT_EQ(codes.size(), 48u) << "every axis code once";
}

TEST_F(HitContent, DockingAtTheOctagon) {
  // The Octagon in slot 40 as the ship's parent; a ship (the Wren's model, tested as a
  // sphere: radii 300 and 200) in its axes. A model unit of the station is 128.
  const uint32_t port = Partner("Station");
  const uint32_t ship = DockingShip(port);
  auto at = [&](int64_t x, int64_t y, int64_t z, int word1 = 0) {
    MemWriteWord(port + modelParamWords + 2, word1);
    Put64(ship + relativePosition, {x, y, z});
    Longs(ship + objectVelocity, 400, 0, 0);
    MemWriteWord(ship + hullStrength, 30000);
    Scribble({A0});
    Regs[A0] = ship, Regs[A4] = kObjectArea;
    Harness_Call(Entry(132));
  };
  // In berth 3's docking part: bits 5 and 6 (and 1), part 3, no bounce.
  at(60 * 128, 0, 0);
  EXPECT_EQ(Regs[D0] & 0xE2, 0x62u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 3u);
  EXPECT_EQ(Regs[D1] & 0xFF, uint32_t(kPort));
  EXPECT_EQ(Regs[A1], port);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{400, 0, 0}));
  // In berth 3's hollow short of the docking part: bit 5 without bit 6.
  at(80 * 128, 0, 0, 0x8000);
  EXPECT_EQ(Regs[D0] & 0xE2, 0x22u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 3u);
  // Berth 6 (down and left) gives its own part.
  at(-60 * 128, -60 * 128, 0, 0x8000);
  EXPECT_EQ(Regs[D0] & 0xE2, 0x22u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 6u);
  // Touching the hull beside the mouth: bit 7 and a rebound off the parent.
  at(90 * 128 + 100, 30 * 128, 0);
  EXPECT_EQ(Regs[D0] & 0xE0, 0x80u);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{-100, 0, 0}));
  // The door holds until its bit is set: shut, a contact at the mouth (part 3); open, the
  // ship passes into the hollow.
  at(88 * 128 - 150, 0, 0, 0x7FFF);
  EXPECT_EQ(Regs[D0] & 0xE0, 0x80u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 3u);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{-100, 0, 0}));
  at(88 * 128 - 150, 0, 0, 0x8000);
  EXPECT_EQ(Regs[D0] & 0xE0, 0x20u);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{400, 0, 0}));
  // Outside the drum, apart: bit 1 alone (the frame), part 9.
  at(30 * 128, 0, 80 * 128);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x02u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 9u);
  // The mast on the front cap is a contact of its own (part 10).
  at(0, 0, 70 * 128);
  EXPECT_EQ(Regs[D0] & 0x80, 0x80u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 10u);
}

TEST_F(HitContent, EverySurfacePortsBerthsDockAtTheirSlotPlaces) {
  // Each port in slot 40 as the ship's parent, the ship (a sphere of radii 300 and 200) in
  // its axes at the places of its berth count's slot table: 1,024 world units a word.
  for (const SurfacePort& port : kSurfacePorts) {
    const uint32_t p = Partner(port.model);
    const uint32_t ship = DockingShip(p);
    const int e = int16_t(GameModels().models[size_t(ModelIndex(port.model))].header[5]);
    auto at = [&](int64_t x, int64_t y, int64_t z) {
      Put64(ship + relativePosition, {x, y, z});
      Longs(ship + objectVelocity, 0, -300, 0);
      MemWriteWord(ship + hullStrength, 30000);
      Scribble({A0});
      Regs[A0] = ship, Regs[A4] = kObjectArea;
      Harness_Call(Entry(132));
    };
    for (int s = 0; s < port.berths; s++) {
      const std::string what = std::string(port.model) + " berth " + std::to_string(s + 1);
      std::array<int64_t, 3> slot{};
      for (int i = 0; i < 3; i++) slot[size_t(i)] = 1024 * int16_t(AbsW(port.slots + 8 * uint32_t(s) + 2 * uint32_t(i)));
      // The model's vertex of the berth lies on the table's place.
      const std::array<int, 3> v = SourceVertex(port.model, "berth" + std::to_string(s + 1));
      for (int i = 0; i < 3; i++) EXPECT_EQ(int64_t(v[size_t(i)]) << e, slot[size_t(i)]) << what << " axis " << i;
      // At the slot place: the berth area and the docking part of berth s + 1, no bounce.
      at(slot[0], slot[1], slot[2]);
      EXPECT_EQ(Regs[D0] & 0xE2, 0x62u) << what;
      EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(s + 1)) << what;
      EXPECT_EQ(Regs[A1], p) << what;
      EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{0, -300, 0})) << what;
      // Higher in the berth's column of air: the berth area alone.
      at(slot[0] + 300, slot[1] + 2500, slot[2] - 300);
      EXPECT_EQ(Regs[D0] & 0xE2, 0x22u) << what;
      EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(s + 1)) << what;
      // On the pad (its top 512 under the place): a contact, still in the berth.
      at(slot[0], slot[1] - 512 + 100, slot[2]);
      EXPECT_EQ(Regs[D0] & 0xA0, 0xA0u) << what;
      EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(s + 1)) << what;
    }
    // In the open air over the ground: the port's frame alone; on the ground: a contact.
    at(port.air[0], port.air[1], port.air[2]);
    EXPECT_EQ(Regs[D0] & 0xE2, 0x02u) << port.model;
    at(port.air[0], 100, port.air[2]);
    EXPECT_EQ(Regs[D0] & 0xA0, 0x80u) << port.model;
    // Higher over the ground, at each height up past the port's bounds: apart, in no berth
    // (the air over the port reaches as far as its bounds, so no ceiling stops a ship).
    for (int64_t y = 2000; y <= 40000; y += 1000) {
      at(port.air[0], y, port.air[2]);
      EXPECT_EQ(Regs[D0] & 0xE0, 0u) << port.model << " at height " << y;
    }
    // And out across the port's edge, 7,000 up (over every building on the way): no wall.
    for (int64_t z = port.air[2]; z <= 40000; z += 500) {
      at(port.air[0], 7000, z);
      EXPECT_EQ(Regs[D0] & 0xE0, 0u) << port.model << " at z " << z;
    }
  }
}

TEST_F(HitContent, EveryLaunchPlaceLiesInTheOpenAir) {
  // A ship of 1,500 world units' radius at each launch place of the port's berth count, and
  // at those of the one-berth and the slotless surface tables: apart, in no berth's area.
  for (const SurfacePort& port : kSurfacePorts) {
    const uint32_t p = Partner(port.model);
    const uint32_t ship = Ship(p);
    const uint32_t own = port.berths == 2 ? PortLaunchTwo.addr : port.berths == 4 ? PortLaunchFour.addr : PortLaunchSix.addr;
    for (uint32_t table : {own, PortLaunchOne.addr, PortLaunchSurface.addr})
      for (uint32_t k = 0; k < 4; k++) {
        int32_t at[3];
        for (uint32_t i = 0; i < 3; i++) at[i] = 1024 * int16_t(AbsW(table + 8 * k + 2 * i));
        SetB(hitScriptCodes, 0);
        Scribble({A0, A1});
        Regs[A0] = ship, Regs[A1] = p;
        Regs[D0] = uint32_t(at[0]), Regs[D1] = uint32_t(at[1]), Regs[D2] = uint32_t(at[2]);
        Regs[D7] = 1500;
        Harness_Call(TestSphereAgainstModel.addr);
        EXPECT_EQ(int32_t(Regs[D0]), -1) << port.model << " launch " << k << " of " << std::hex << table;
        EXPECT_EQ(B(hitScriptCodes) & 0x60, 0u) << port.model << " launch " << k << " of " << std::hex << table;
      }
  }
  // An orbital port's places (not turned, z in units of 4) lie beyond the stations' reach.
  for (const char* station : {"OrbitalStation", "Hub", "Station"}) {
    const uint32_t h = table + (MemReadWord(table + uint32_t(NumberOf(station))) & 0xFFFF);
    const double reach = std::ldexp(double(MemReadWord(h + 22) & 0xFFFF), int16_t(MemReadWord(h + 10)) + int16_t(MemReadWord(h + 12)) - 8);
    for (uint32_t k = 0; k < 4; k++) {
      const uint32_t e = PortLaunchOrbital.addr + 8 * k;
      const double x = int16_t(AbsW(e)), y = int16_t(AbsW(e + 2)), z = 4.0 * int16_t(AbsW(e + 4));
      EXPECT_GT(std::sqrt(x * x + y * y + z * z), reach + 1500) << station << " launch " << k;
    }
  }
}

TEST_F(HitContent, TheOctagonsFrameIsEnteredAndLeft) {
  const uint32_t port = Partner("Station");
  const uint32_t ship = Ship(port);
  MemWriteByte(ship + objectFlags, 0);
  MemWriteByte(ship + inParentFrame, 0);
  SetL(frameGameTicks, 994);
  auto test = [&] {
    Scribble({A0});
    Regs[A0] = ship, Regs[A4] = kObjectArea;
    Harness_Call(Entry(132));
  };
  // Out of reach: no frame.
  Put64(ship + relativePosition, {60000, 0, 0});
  test();
  EXPECT_EQ(RecB(ship, inParentFrame), 0u);
  // In reach, apart: the hull's code bit 1 takes it into the frame.
  Put64(ship + relativePosition, {20000, 0, 0});
  test();
  EXPECT_EQ(Regs[D0] & 0x02, 0x02u);
  EXPECT_EQ(RecB(ship, inParentFrame), 0xFFu);
  EXPECT_EQ(RecW(ship, collisionTimer), 0xFFFFu);
  // Out of reach again: it stays while the timer runs (497 a test at 994 ticks), then leaves.
  Put64(ship + relativePosition, {60000, 0, 0});
  int tests = 0;
  while (RecB(ship, inParentFrame) && tests < 1000) test(), tests++;
  EXPECT_EQ(tests, 0xFFFF / 497 + 1);
  EXPECT_EQ(RecW(ship, collisionTimer), 0xFFFFu);
}

TEST_F(HitContent, TheWrensProbesReachWhatItsCentreDoesNot) {
  // The Wren 1,200 outside the Octagon's +x face, away from the mouth: its centre is apart;
  // its nose probe (92 model units of 16 along its facing) reaches into the drum when it
  // faces the station, not when it faces away.
  const uint32_t port = Partner("Station");
  const uint32_t ship = Ship(port, true);
  MemWriteWord(ship + collisionTimer, 0xFFFF);
  Mat facing;
  facing.m = {0, 0, -0x7fff, 0, 0x7fff, 0, 0x7fff, 0, 0};  // column 2 = -x
  for (bool towards : {true, false}) {
    Mat m = facing;
    if (!towards) m.m = {0, 0, 0x7fff, 0, 0x7fff, 0, -0x7fff, 0, 0};
    SetMat(ship, m);
    Put64(ship + relativePosition, {90 * 128 + 1200, 30 * 128, 0});
    Longs(ship + objectVelocity, 0, 0, 0);
    Scribble({A0});
    Regs[A0] = ship, Regs[A4] = kObjectArea;
    Harness_Call(Entry(132));
    EXPECT_EQ(Regs[D0] & 0x80, towards ? 0x80u : 0u) << towards;
    EXPECT_EQ(Regs[D3] & 0xFFFF, towards ? 0u : 9u) << towards;
  }
}


// ---- The orbital ports: six designs round the four-berth docking core, and the city station
// of eight berths.

// A port's berths as they are laid out (world units): berth k of a tier opens along +y, +x,
// -y, -x for k = 1, 2, 3, 4 of the tier; the back wall 3,840 from the axis, the docking part
// from there to `dockFront`, the shutter's inner face at 8,448, the rim at 8,960, 5,120 wide
// and high about the tier's middle plane z.
struct PortDesign {
  const char* model;
  std::vector<int64_t> tiers;  // the middle plane of each tier of four berths
  int64_t dockFront;
};
const PortDesign kPorts[] = {
    {"RelayPost", {0}, 5632},  {"MiningStation", {0}, 5632}, {"FarmStation", {0}, 5632},
    {"TradeHub", {0}, 5632},   {"Shipyard", {0}, 5632},      {"Fortress", {0}, 5632},
    {"CityStation", {6656, -6656}, 5632},
};
constexpr int64_t kBack = 3840, kDoorInner = 8448, kRim = 8960, kHalfMouth = 2560;
// The outward axis and the across axis of berth k (1 to 4) of a tier.
std::array<std::array<int64_t, 3>, 2> BerthAxes(int k) {
  switch (k) {
    case 1: return {{{0, 1, 0}, {1, 0, 0}}};
    case 2: return {{{1, 0, 0}, {0, 1, 0}}};
    case 3: return {{{0, -1, 0}, {1, 0, 0}}};
    default: return {{{-1, 0, 0}, {0, 1, 0}}};
  }
}

TEST_F(HitContent, TheOrbitalPortsAgreeWithTheirSourcesVolumes) {
  // Spheres over the whole port and about each berth's mouth, with the shutters shut and
  // open (they open from $8000 of the animation word).
  for (const PortDesign& port : kPorts) {
    for (int word1 : {0, 0x8000}) {
      Partner(port.model);
      MemWriteWord(Rec(kPort) + modelParamWords + 2, uint16_t(word1));
      Ship(Rec(kPort));
      const auto [touches, apart] = Agree(port.model, {0, 0, 0}, 16000, 50, 3000, 3000, 21);
      EXPECT_GT(touches, 100) << port.model;
      EXPECT_GT(apart, 100) << port.model;
      int berth = 0;
      for (int64_t z : port.tiers)
        for (int k = 1; k <= 4; k++, berth++) {
          const auto ax = BerthAxes(k);
          const Vec at{double(ax[0][0] * 7000), double(ax[0][1] * 7000), double(z)};
          const auto [t2, a2] = Agree(port.model, at, 4000, 50, 800, 400, uint32_t(30 + berth));
          EXPECT_GT(t2, 20) << port.model << " berth " << berth + 1;
          EXPECT_GT(a2, 20) << port.model << " berth " << berth + 1;
          if (HasFailure()) return;
        }
    }
  }
}

TEST_F(HitContent, EveryBerthOfEveryOrbitalPortDocks) {
  // The ship (a sphere of 300) in the port's axes at places along each berth's axis.
  for (const PortDesign& port : kPorts) {
    const uint32_t p = Partner(port.model);
    const uint32_t ship = DockingShip(p);
    int berth = 0;
    for (int64_t z : port.tiers)
      for (int k = 1; k <= 4; k++) {
        berth++;
        const auto ax = BerthAxes(k);
        // depth along the berth's axis, offset across it, the animation word.
        auto at = [&](int64_t depth, int64_t across, int word1) {
          MemWriteWord(p + modelParamWords + 2, uint16_t(word1));
          Put64(ship + relativePosition,
                {ax[0][0] * depth + ax[1][0] * across, ax[0][1] * depth + ax[1][1] * across, z});
          Longs(ship + objectVelocity, ax[0][0] * -400, ax[0][1] * -400, 0);
          MemWriteWord(ship + hullStrength, 30000);
          Scribble({A0});
          Regs[A0] = ship, Regs[A4] = kObjectArea;
          Harness_Call(Entry(132));
        };
        const std::string what = std::string(port.model) + " berth " + std::to_string(berth);
        // In the docking part, shut or open: the docking and berth codes (and the frame), the
        // berth's number, no bounce.
        for (int word1 : {0, 0xFFFF}) {
          at((kBack + port.dockFront) / 2, 0, word1);
          EXPECT_EQ(Regs[D0] & 0xE2, 0x62u) << what;
          EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(berth)) << what;
          EXPECT_EQ(Regs[D1] & 0xFF, uint32_t(kPort)) << what;
        }
        EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{int32_t(ax[0][0] * -400), int32_t(ax[0][1] * -400), 0}))
            << what;
        // In the hollow short of the docking part: the berth code alone.
        at(port.dockFront + 1000, 0, 0x8000);
        EXPECT_EQ(Regs[D0] & 0xE2, 0x22u) << what;
        EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(berth)) << what;
        // At the mouth: the shutter is a contact of the berth until the word passes half
        // way; then the ship is in the hollow, even while it still reaches out of the mouth.
        at((kDoorInner + kRim) / 2, 0, 0x7FFF);
        EXPECT_EQ(Regs[D0] & 0xE0, 0x80u) << what;
        EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(berth)) << what;
        for (int64_t depth : {(kDoorInner + kRim) / 2, kRim + 100}) {
          at(depth, 0, 0x8000);
          EXPECT_EQ(Regs[D0] & 0xE2, 0x22u) << what << " at " << depth;
          EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(berth)) << what << " at " << depth;
        }
        // Against the rim beside the mouth: a contact; well outside: apart in the frame.
        at(kRim + 100, kHalfMouth + 900, 0x8000);
        EXPECT_EQ(Regs[D0] & 0xA0, 0x80u) << what;
        at(kRim + 1500, 0, 0x8000);
        EXPECT_EQ(Regs[D0] & 0xE0, 0u) << what;
        EXPECT_EQ(Regs[D0] & 0x02, 0x02u) << what;
        if (HasFailure()) return;
      }
  }
}

// Every part code with the docking code in a model's hit data, its sub-models' included.
std::set<int> DockingParts(int m) {
  std::set<int> parts;
  for (const modelc::hit::Step& st : GameModels().models[size_t(m)].hit.steps) {
    if (st.kind == modelc::hit::Kind::SubModel)
      for (int q : DockingParts(st.subModel)) parts.insert(st.part | q);
    else if (st.code & 0x40)
      parts.insert(st.part);
  }
  return parts;
}

TEST_F(HitContent, TheTemplateTableNamesOnlyFourBerthPorts) {
  // Template bodies are of a class with four docking slots: each of the 48 words is a model
  // of the default table whose hit data dock at parts 1 to 4.
  ASSERT_EQ(TemplateModelTableEnd.addr - TemplateModelTable.addr, 96u);
  std::map<int, int> byNumber;
  const auto& ms = GameModels().models;
  for (size_t k = 0; k < ms.size(); k++)
    for (const auto& pl : ms[k].placements)
      if (pl.first == "default") byNumber[pl.second] = int(k);
  std::set<int> used;
  for (uint32_t w = 0; w < 48; w++) {
    const int number = int(MemReadWord(TemplateModelTable.addr + 2 * w) & 0xFFFF);
    ASSERT_TRUE(byNumber.count(number)) << "word " << w << ": " << number;
    EXPECT_EQ(DockingParts(byNumber[number]), (std::set<int>{1, 2, 3, 4})) << "word " << w << ": " << ms[size_t(byNumber[number])].name;
    used.insert(number);
  }
  EXPECT_EQ(used.size(), 6u) << "every four-berth design takes a place";
  // The city station, the port of class 68, docks at eight.
  EXPECT_EQ(DockingParts(ModelIndex("CityStation")), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
TEST_F(HitContent, TheLargeShipsTouchWhereTheirHullsAreDrawn) {
  // A sphere of two model units on each large ship's drawn surface touches it; one as large
  // beside the hull, where the ship's bounding sphere (the plain sphere test) would reach it,
  // is apart.
  for (const LargeShipHit& s : kLargeShipHits) {
    const uint32_t partner = Partner(s.ship);
    const uint32_t ship = Ship(partner);
    const double unit = std::ldexp(1.0, int16_t(GameModels().models[size_t(ModelIndex(s.ship))].header[5]));
    auto sphere = [&](const double p[3]) {
      SetB(hitScriptCodes, 0);
      Scribble({A0, A1});
      Regs[A0] = ship, Regs[A1] = partner;
      for (int i = 0; i < 3; i++) Regs[D0 + i] = uint32_t(int32_t(std::lround(p[i] * unit)));
      Regs[D7] = uint32_t(std::lround(2 * unit));
      Harness_Call(TestSphereAgainstModel.addr);
      return int32_t(Regs[D0]);
    };
    double on[3] = {s.hit[0], s.hit[1], s.hit[2]};
    on[std::abs(s.hitAxis) - 1] = s.surface;
    EXPECT_GE(sphere(on), 0) << s.ship << " on its hull";
    // The point of the passing ray nearest the centre.
    double beside[3] = {s.miss[0], s.miss[1], s.miss[2]};
    beside[std::abs(s.missAxis) - 1] = 0;
    EXPECT_LT(std::sqrt(beside[0] * beside[0] + beside[1] * beside[1] + beside[2] * beside[2]) + 2, s.radius) << s.ship;
    EXPECT_EQ(sphere(beside), -1) << s.ship << " " << s.beside;
  }
}

// The orbital ports' berth places (module 7's tables, in units of 8): each lies in its
// berth's docking part (part s + 1, code dock) of the model's source, and the machine's
// script agrees with the source's volumes on spheres about it.
TEST_F(HitContent, EveryOrbitalBerthPlaceLiesInItsDockingPart) {
  int models = 0;
  for (uint32_t e = SymAddr("OrbitalBerthTables"); AbsW(e); e += 8) {
    const int model = int(AbsW(e)), berths = int(AbsW(e + 2));
    const uint32_t places = AbsL(e + 4);
    std::string name;
    for (const auto& m : GameModels().models)
      for (const auto& p : m.placements)
        if (p.second == model) name = m.name;
    ASSERT_FALSE(name.empty()) << model;
    models++;
    const uint32_t partner = Partner(name);
    Ship(partner);
    for (int s = 0; s < berths; s++) {
      Vec at{};
      for (int i = 0; i < 3; i++) at[size_t(i)] = 8.0 * int16_t(AbsW(places + 8 * uint32_t(s) + 2 * uint32_t(i)));
      Exact ex;
      ex.partner = partner;
      const Exact::Out o = ex.Run(ModelIndex(name), at, 20, 0);
      EXPECT_FALSE(ex.ambiguous) << name << " berth " << s + 1;
      EXPECT_NE(ex.codes & 0x40, 0) << name << " berth " << s + 1 << ": not in a docking part";
      EXPECT_EQ(o.stepByte & 0x1F, s + 1) << name << " berth " << s + 1 << ": another berth's part";
      const auto [touches, apart] = Agree(name, at, 400, 20, 300, 200, uint32_t(300 + s));
      EXPECT_GT(touches + apart, 100) << name << " berth " << s + 1;
    }
  }
  EXPECT_EQ(models, 7);
}

}  // namespace
}  // namespace kt
