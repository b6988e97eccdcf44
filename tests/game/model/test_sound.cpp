// The positional sound opcode: the closeness of the model's origin, the one channel every
// model sound plays on, and the sample that runs on from frame to frame instead of being
// started again each frame; a nearer model's sample takes the channel.
#include "program_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

struct Started {
  int sample, channel;
};
std::vector<Started> started;

class Sound : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    started.clear();
    hcalls[18] = [] { started.push_back({int(Regs[0] & 0xFFFF), int(Regs[1] & 0xFFFF)}); };
  }
  static std::vector<uint16_t> Play(int sample) {
    return std::vector<uint16_t>{uint16_t(sample << 5 | modeldef::Number(Opcode::PlayModelSound))} + End();
  }
  // A frame: the tree reset, then each (sample, origin) drawn in turn.
  void Frame(const std::vector<std::pair<int, std::array<int32_t, 3>>>& models) {
    NewFrame();
    for (const auto& [sample, origin] : models) DrawProgram(Play(sample), origin);
  }
};

TEST_F(Sound, TheClosenessEndsAt63ByTheSumOfTheMagnitudes) {
  // The sum 8,257,536 (63 x 2^17) and beyond: no sound; one less: the farthest that plays.
  struct Case {
    std::array<int32_t, 3> origin;
    bool heard;
  } cases[] = {
      {{0, 0, 8257536}, false},        {{0, 0, 8257535}, true},           {{-1000000, 257536, 7000000}, false},
      {{-1000000, -257535, 7000000}, true}, {{0, 0, 64}, true},          {{0, 0, 0x7FFFFFFF}, false},
      {{0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF}, false},  // a sum past 32 bits is far, not near
  };
  for (const Case& c : cases) {
    started.clear();
    Frame({{7, c.origin}});
    EXPECT_EQ(started.size(), c.heard ? 1u : 0u) << c.origin[0] << ", " << c.origin[1] << ", " << c.origin[2];
    NewFrame();  // a frame without it, so that the next case starts afresh
    NewFrame();
  }
}

TEST_F(Sound, ANearModelStartsItsSampleOnceOverTenFrames) {
  for (int f = 0; f < 10; f++) Frame({{12, {100, -50, 3000}}});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].sample, 12);
  EXPECT_EQ(started[0].channel, 3);
  // A frame without it, and the sample is started again when the model asks next.
  NewFrame();
  Frame({{12, {100, -50, 3000}}});
  EXPECT_EQ(started.size(), 2u);
}

TEST_F(Sound, TheNearestModelOfAFrameHasTheChannel) {
  const std::array<int32_t, 3> near = {0, 0, 20000}, far = {0, 0, 4000000};
  // The farther model draws first; the nearer one's sample replaces it in that frame, and
  // then neither restarts while both go on asking.
  for (int f = 0; f < 6; f++) Frame({{9, far}, {4, near}});
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].sample, 9);
  EXPECT_EQ(started[1].sample, 4);
  // The nearer model goes: after one frame in which the farther keeps off the channel, its
  // sample takes it.
  started.clear();
  Frame({{9, far}});
  EXPECT_TRUE(started.empty()) << "the frame after, the nearer sample may still be asked for";
  Frame({{9, far}});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].sample, 9);
  // A model that comes nearer than the playing one takes it at once.
  started.clear();
  Frame({{9, far}, {4, near}});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].sample, 4);
  for (const Started& s : started) EXPECT_EQ(s.channel, 3);
}

TEST_F(Sound, TheSampleIsTheWordsUpperBits) {
  for (int s : {0, 1, 32}) {
    started.clear();
    NewFrame();
    NewFrame();
    Frame({{s, {0, 0, 1000}}});
    ASSERT_EQ(started.size(), 1u) << s;
    EXPECT_EQ(started[0].sample, s);
  }
}

}  // namespace
}  // namespace kt
