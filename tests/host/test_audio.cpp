// The sound-effect mixer, host call 18 and the loading of the WAV samples.
// The mixer is driven by calling the audio callback directly; loading runs against SDL's dummy
// audio driver in a temporary directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/audio.h"
#include "host/configuration.h"
#include "machine/machine.h"

namespace fs = std::filesystem;

namespace {

// Zeroes both tables without freeing anything or taking the audio lock, so it belongs where no
// audio thread can be in the callback. A cleared channel is idle because its sampleData is null.
// Its loopPosition becomes 0, not the -1 that marks an effect played once.
void ClearAudioState() {
  memset(sfx_buf, 0, sizeof sfx_buf);
  memset(wav_channels, 0, sizeof wav_channels);
}

// Samples that Audio_Init loaded belong to SDL's allocator.
void ReleaseLoadedSamples() {
  // The frees must come before the clear, which drops the only pointers to the buffers. Only SDL's
  // own buffers may be in the table here. AudioMixTest points it at vector storage, and so empties
  // it in its TearDown.
  for (SoundSample& s : sfx_buf)
    if (s.sampleData) SDL_FreeWAV(reinterpret_cast<Uint8*>(s.sampleData));
  ClearAudioState();
}

// Goes through the machine's registers as the running program does: register 0 carries the sample
// number and register 1 the channel. Tests of odd values therefore reach the host call unchanged.
void PlaySFX(int d0, int d1) {
  SetReg(0, d0);
  SetReg(1, d1);
  Call_PlaySFX();
}

// Runs one callback for the given number of samples; the callback takes its length in bytes, hence
// the doubling. The 0x5A5A fill makes a sample that the mixer left unwritten show up, where a
// zeroed buffer would pass for silence.
std::vector<int16_t> Mix(int samples) {
  std::vector<int16_t> out(size_t(samples), int16_t(0x5A5A));
  Audio_CallBack(nullptr, reinterpret_cast<Uint8*>(out.data()), samples * 2);
  return out;
}

// The mixer on samples owned by the test.
class AudioMixTest : public ::testing::Test {
 protected:
  std::vector<std::vector<int16_t>> owned;

  void SetUp() override { ClearAudioState(); }
  void TearDown() override { ClearAudioState(); }

  // sfx_buf gets a bare pointer into the vector's storage, so owned must keep it alive. When owned
  // grows, the inner vectors are moved and keep their storage, so earlier pointers stay valid. The
  // length is in bytes: 3 samples give 6. A loop of -1 plays the sample once.
  void SetSample(int n, std::vector<int16_t> data, int loop = -1) {
    owned.push_back(std::move(data));
    sfx_buf[n] = {owned.back().data(), uint32_t(owned.back().size() * 2), loop};
  }
};

TEST_F(AudioMixTest, NoEffectGivesZeroBytes) {
  std::vector<Uint8> out(AUDIO_BUFFER_SAMPLES * 2, 0xAA);
  Audio_CallBack(nullptr, out.data(), int(out.size()));
  EXPECT_EQ(out, std::vector<Uint8>(out.size(), 0));
}

TEST_F(AudioMixTest, OverlappingSamplesAddAndEndInsideTheBuffer) {
  SetSample(4, {1000, -2000, 3000, -4000, 5000});  // 10 bytes, played once
  SetSample(9, {7, 8, 9});
  PlaySFX(4, 0);
  PlaySFX(9, 3);
  // The first three samples are sums, such as 1000 + 7 and -2000 + 8. Then sample 4 goes on alone
  // for two more, and the rest of the buffer must be written as zeros.
  EXPECT_EQ(Mix(8), (std::vector<int16_t>{1007, -1992, 3009, -4000, 5000, 0, 0, 0}));
  EXPECT_EQ(wav_channels[0].sampleData, nullptr);
  EXPECT_EQ(wav_channels[3].sampleData, nullptr);
  EXPECT_EQ(Mix(4), std::vector<int16_t>(4, 0));
}

TEST_F(AudioMixTest, SumSaturatesAtTheSixteenBitRange) {
  struct Case {
    std::vector<int16_t> channels;  // one single-sample effect a channel
    int16_t expected;
  };
  // The mixed signs tell one final clamp from a clamp after each addition. Clamping step by step,
  // 32767 + 32767 - 32768 - 32768 would go 32767, -1, -32768 instead of giving -2, and 32767 + 1 -
  // 1 would give 32766.
  const Case cases[] = {
      {{0x7000, 0x7000}, 0x7FFF},
      {{-0x7000, -0x7000}, -0x8000},
      {{20000, -30000, -30000}, -0x8000},
      {{32767, 32767, -32768, -32768}, -2},  // only the whole sum is limited
      {{32767, 1, -1}, 32767},
      {{100, -50}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.channels));
    for (size_t ch = 0; ch < c.channels.size(); ch++) {
      SetSample(int(10 + ch), {c.channels[ch]});
      PlaySFX(int(10 + ch), int(ch));
    }
    // Two samples are mixed from one-sample effects, so every channel has run out before the next
    // case reuses the slots and channels.
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{c.expected, 0}));
  }
}

TEST_F(AudioMixTest, WholeSampleLoopRepeatsWithoutAGapAcrossCallbacks) {
  SetSample(SOUND_LOOP_SAMPLE_ENGINE, {1, 2, 3}, SOUND_LOOP_POSITION_ENGINE);
  PlaySFX(SOUND_LOOP_SAMPLE_ENGINE, 1);
  // Four samples stop the first callback one sample into the second pass, so the next callback has
  // to carry on with 2 rather than start again at 1.
  std::vector<int16_t> got = Mix(4);
  std::vector<int16_t> more = Mix(6);
  got.insert(got.end(), more.begin(), more.end());
  EXPECT_EQ(got, (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1}));
  EXPECT_NE(wav_channels[1].sampleData, nullptr);
}

TEST_F(AudioMixTest, JumpLoopGoesOnFromHalfASecondWhateverTheBufferSize) {
  const int count = 11030;  // 22,060 bytes: 5 samples after the loop start
  std::vector<int16_t> data(count);
  // The values run from -5000 to 6029 without a repeat, so a loop that resumes even one sample off
  // gives a different result.
  for (int i = 0; i < count; i++) data[size_t(i)] = int16_t(i - 5000);
  SetSample(SOUND_LOOP_SAMPLE_JUMP, data, SOUND_LOOP_POSITION_JUMP);
  const int total = count + 12;
  std::vector<int16_t> expected(data);
  // The loop position of 22,050 bytes is sample 11025, which leaves samples 11025 to 11029 to
  // repeat. The 12 extra samples are two full rounds of those five and two more.
  for (int k = 0; k < total - count; k++) expected.push_back(data[size_t(11025 + k % 5)]);

  // The sizes move the wrap to different places in a buffer; with total, the whole sample and all
  // its repeats fall in a single callback.
  for (int bufferSamples : {AUDIO_BUFFER_SAMPLES, 777, total, 3 * AUDIO_BUFFER_SAMPLES + 5}) {
    SCOPED_TRACE(bufferSamples);
    // The loop never ends by itself, so each buffer size starts the effect again and thereby
    // returns the channel to the first sample.
    PlaySFX(SOUND_LOOP_SAMPLE_JUMP, 2);
    std::vector<int16_t> got;
    while (int(got.size()) < total) {
      std::vector<int16_t> part = Mix(std::min(bufferSamples, total - int(got.size())));
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected);
  }
}

TEST_F(AudioMixTest, NewEffectReplacesTheChannelAtOnce) {
  std::vector<int16_t> jump(11100, 1);
  SetSample(SOUND_LOOP_SAMPLE_JUMP, jump, SOUND_LOOP_POSITION_JUMP);
  SetSample(5, {-300, -301});
  SetSample(6, {40, 41, 42, 43});
  PlaySFX(SOUND_LOOP_SAMPLE_JUMP, 2);
  PlaySFX(6, 0);
  Mix(3);
  PlaySFX(5, 2);  // ends the jump loop
  PlaySFX(6, 0);  // the same effect again starts from its beginning
  // Both new effects start at their first sample: -300 + 40 and -301 + 41 are both -260, then 42
  // and 43 are heard alone. A jump loop still running would add 1 to each value, and a channel 0
  // that was not restarted would begin with 43.
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{-260, -260, 42, 43, 0}));
  EXPECT_EQ(wav_channels[2].sampleData, nullptr);
}

TEST_F(AudioMixTest, EmptySampleSilencesItsChannel) {
  SetSample(3, std::vector<int16_t>(50, 1234));
  PlaySFX(3, 1);
  Mix(2);
  // Slot 7 is all zeros, so starting it gives the channel a null pointer. That cuts off sample 3,
  // which still had 48 samples to play.
  PlaySFX(7, 1);  // sample 7 did not load
  EXPECT_EQ(wav_channels[1].sampleData, nullptr);
  EXPECT_EQ(Mix(3), std::vector<int16_t>(3, 0));
}

TEST_F(AudioMixTest, HostCallUsesLowWordsAndIgnoresNumbersOutOfRange) {
  SetSample(0, {11, 12});
  SetSample(5, {21, 22});
  SetSample(32, {31, 32});
  SetSample(1, {41, 42, 43, 44}, 0);
  struct Case {
    int d0, d1;
    int sample, channel;  // -1: ignored
  };
  // Only the low 16 bits count, read as a signed number: 0x12340005 is sample 5, 0xFFFF is -1 and
  // 0x8000 is negative too. Samples 0 to 32 and channels 0 to 3 are accepted; a number outside
  // either range leaves every channel alone.
  const Case cases[] = {
      {0, 0, 0, 0},          {32, 3, 32, 3},  {0x12340005, 0, 5, 0},  // high words are not looked
                                                                      // at
      {5, 0x00020002, 5, 2}, {-1, 0, -1, -1}, {33, 0, -1, -1},       {0x7FFF, 1, -1, -1},
      {0xFFFF, 1, -1, -1},  // low word -1
      {0, -1, -1, -1},       {0, 4, -1, -1},  {0, 0x8000, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d0=" << c.d0 << " d1=" << c.d1);
    for (int ch = 0; ch < SOUND_CHANNEL_COUNT; ch++) {
      // Each channel is first put in the middle of looping sample 1, whose length, position and
      // loop all differ from what a newly started effect must show. An ignored call is thus told
      // apart from one that restarted or silenced a channel.
      PlaySFX(1, ch);
      wav_channels[ch].playPosition = 4;
    }
    SoundChannel before[SOUND_CHANNEL_COUNT];
    memcpy(before, wav_channels, sizeof before);
    PlaySFX(c.d0, c.d1);
    for (int ch = 0; ch < SOUND_CHANNEL_COUNT; ch++) {
      const SoundChannel& now = wav_channels[ch];
      if (ch == c.channel) {
        EXPECT_EQ(now.sampleData, sfx_buf[c.sample].sampleData);
        EXPECT_EQ(now.playPosition, 0);
        EXPECT_EQ(now.sampleLength, 4);
        EXPECT_EQ(now.loopPosition, -1);
      } else {
        EXPECT_EQ(memcmp(&now, &before[ch], sizeof now), 0) << "channel " << ch;
      }
    }
  }
}

// check_sample_format on data allocated as SDL allocates a loaded WAV.
TEST(AudioSampleFormat, ConvertsKeepsOrRejects) {
  struct Case {
    int freq;
    Uint16 format;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> expected;  // empty: rejected
    std::string message;
  };
  // 8-bit unsigned data is centred on 0x80 and widened by 256: 0xFF becomes 0x7F * 256 = 0x7F00,
  // and 0x00 becomes -0x8000. The length therefore doubles, while 16-bit data keeps its length
  // apart from an odd last byte.
  const Case cases[] = {
      {22050, AUDIO_U8, {0x80, 0xFF, 0x00}, {0, 0x7F00, -0x8000}, ""},
      {22050, AUDIO_S16LSB, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}, ""},
      {22050, AUDIO_S16LSB, {0x01, 0x00, 0x02}, {1}, ""},  // a stray last byte is dropped
      {22050, AUDIO_S16LSB, {0x01}, {}, "Sample x.wav holds no sound. Ignoring.\n"},
      {22050, AUDIO_U8, {}, {}, "Sample x.wav holds no sound. Ignoring.\n"},
      {44100,
       AUDIO_S16LSB,
       {0, 0},
       {},
       "Sample x.wav is the wrong sample rate (wanted 22050Hz). Ignoring.\n"},
      {11025,
       AUDIO_U8,
       {0x80},
       {},
       "Sample x.wav is the wrong sample rate (wanted 22050Hz). Ignoring.\n"},
      {22050,
       AUDIO_S8,
       {1, 2},
       {},
       "Sample x.wav is not 16-bit-signed or 8-bit unsigned. Ignoring."},
      {22050,
       AUDIO_S16MSB,
       {1, 2},
       {},
       "Sample x.wav is not 16-bit-signed or 8-bit unsigned. Ignoring."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "freq " << c.freq << " format " << c.format << " bytes " << c.bytes.size());
    SDL_AudioSpec spec;
    memset(&spec, 0, sizeof spec);
    spec.freq = c.freq;
    spec.format = c.format;
    spec.channels = 1;
    // The extra byte gives the empty case a real allocation too. The buffer comes from SDL's
    // allocator because the function may replace it, and the result is released with SDL_FreeWAV.
    uint8_t* raw = static_cast<uint8_t*>(SDL_malloc(c.bytes.size() + 1));
    if (!c.bytes.empty()) memcpy(raw, c.bytes.data(), c.bytes.size());
    int16_t* data = reinterpret_cast<int16_t*>(raw);
    uint32_t length = uint32_t(c.bytes.size());
    testing::internal::CaptureStdout();
    check_sample_format(&spec, &data, &length, "x.wav");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    if (c.expected.empty()) {
      EXPECT_EQ(data, nullptr);
    } else {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(length, c.expected.size() * 2);
      EXPECT_EQ(std::vector<int16_t>(data, data + length / 2), c.expected);
      SDL_FreeWAV(reinterpret_cast<Uint8*>(data));
    }
  }
}

// Writes a mono PCM file with the plain 44-byte header. The function returns void because the
// ASSERT macros need that; a failed one leaves only this function, and the calling test runs on.
void WriteWav(const fs::path& path, int freq, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f;
  // Appends the low n bytes of v, lowest first, as RIFF wants: put(16, 4) gives 10 00 00 00 in
  // hex.
  auto put = [&f](uint32_t v, int n) {
    for (int i = 0; i < n; i++) f.push_back(uint8_t(v >> (8 * i)));
  };
  auto tag = [&f](const char* s) { f.insert(f.end(), s, s + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36.
  put(uint32_t(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(uint32_t(freq), 4);
  put(uint32_t(freq * bits / 8), 4);
  put(uint32_t(bits / 8), 2);
  put(uint32_t(bits), 2);
  tag("data");
  put(uint32_t(data.size()), 4);
  f.insert(f.end(), data.begin(), data.end());
  FILE* out = fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(fwrite(f.data(), 1, f.size(), out), f.size());
  fclose(out);
}

std::vector<uint8_t> S16Bytes(const std::vector<int16_t>& v) {
  std::vector<uint8_t> b;
  for (int16_t s : v) {
    b.push_back(uint8_t(s));
    // The cast to unsigned makes the shift work on the plain bit pattern: -2 is 0xFFFE and is
    // stored as FE, then FF.
    b.push_back(uint8_t(uint16_t(s) >> 8));
  }
  return b;
}

// Start-up against SDL's dummy audio driver, in a directory of test samples.
class AudioInitTest : public ::testing::Test {
 protected:
  fs::path oldCwd, dir;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The audio subsystem is shut down before the samples are freed, so that no callback can still
    // be reading them.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseLoadedSamples();
    bPlayingBuffer = 0;
    Configuration_SetDefault();
    oldCwd = fs::current_path();
    std::string tmpl = testing::TempDir() + "audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    fs::create_directory(dir / "sfx");
    // The samples are opened by paths relative to the working directory, such as sfx/sfx_00.wav,
    // so the test has to stand in its own directory.
    fs::current_path(dir);
  }

  void TearDown() override {
    // Playing stops before the samples are released. The driver name is set back because one test
    // changes it, and the working directory is left before it is deleted.
    Audio_UnInit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseLoadedSamples();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::current_path(oldCwd);
    fs::remove_all(dir);
  }

  static std::string InitCapturingStdout(int soundOn) {
    testing::internal::CaptureStdout();
    Audio_Init(soundOn);
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  static std::vector<int16_t> SampleValues(int n) {
    const SoundSample& s = sfx_buf[n];
    if (!s.sampleData) return {};
    return std::vector<int16_t>(s.sampleData, s.sampleData + s.sampleLength / 2);
  }
};

TEST_F(AudioInitTest, LoadsBothFormatsAndReportsEveryFailure) {
  WriteWav("sfx/sfx_00.wav", 22050, 16, S16Bytes({1, -2, 3}));
  WriteWav("sfx/sfx_01.wav", 22050, 8, {0x80, 0xFF, 0x00});
  WriteWav("sfx/sfx_02.wav", 11025, 16, S16Bytes({5, 5}));
  {
    FILE* f = fopen("sfx/sfx_03.wav", "wb");
    fputs("not a wave file", f);
    fclose(f);
  }
  // 11026 samples are 22,052 bytes, just one sample beyond the loop start at 22,050: the shortest
  // 16-bit sample that can still loop.
  WriteWav("sfx/sfx_19.wav", 22050, 16, S16Bytes(std::vector<int16_t>(11026, 9)));
  WriteWav("sfx/sfx_23.wav", 22050, 8, {0x90, 0x70});

  std::string out = InitCapturingStdout(1);
  EXPECT_EQ(SampleValues(0), (std::vector<int16_t>{1, -2, 3}));
  EXPECT_EQ(SampleValues(1), (std::vector<int16_t>{0, 0x7F00, -0x8000}));
  EXPECT_EQ(sfx_buf[1].sampleLength, 6U);
  EXPECT_EQ(sfx_buf[2].sampleData, nullptr);
  EXPECT_EQ(sfx_buf[3].sampleData, nullptr);
  EXPECT_EQ(sfx_buf[19].sampleLength, 22052U);
  EXPECT_EQ(SampleValues(23), (std::vector<int16_t>{0x1000, -0x1000}));
  for (int n = 0; n < SOUND_SAMPLE_COUNT; n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sfx_buf[n].loopPosition, n == 19 ? 22050 : n == 23 ? 0 : -1);
    char name[32];
    snprintf(name, sizeof name, "sfx/sfx_%02d.wav", n);
    // File 3 exists but cannot be parsed, so it is reported like an absent one. File 2 does load
    // and is turned down later for its rate, with a message of its own.
    bool missing = !fs::exists(name) || n == 3;
    EXPECT_EQ(out.find("Error loading " + std::string(name) + ": ") != std::string::npos, missing);
  }
  EXPECT_NE(
      out.find("Sample sfx/sfx_02.wav is the wrong sample rate (wanted 22050Hz). Ignoring.\n"),
      std::string::npos);
  EXPECT_EQ(out.find("too short"), std::string::npos);

  // The device plays and mixes: a started effect is used up by SDL's audio thread.
  EXPECT_EQ(bPlayingBuffer, 1);
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
  PlaySFX(0, 2);
  bool done = false;
  // Waits up to 300 times 10 ms, about 3 seconds, for the three-sample effect to end. The channel
  // is read under the lock because the audio thread changes it, and the sleep is outside the lock
  // so that the callback can run.
  for (int i = 0; i < 300 && !done; i++) {
    Audio_Lock();
    done = wav_channels[2].sampleData == nullptr;
    Audio_Unlock();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(done);

  Audio_UnInit();
  EXPECT_EQ(bPlayingBuffer, 0);
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
}

TEST_F(AudioInitTest, RefusesALoopStartAtOrPastTheEnd) {
  // Exactly 22,050 bytes: the loop start would be the first byte after the data.
  std::vector<int16_t> jump(11025);
  for (size_t i = 0; i < jump.size(); i++) jump[i] = int16_t(i);
  WriteWav("sfx/sfx_19.wav", 22050, 16, S16Bytes(jump));
  WriteWav("sfx/sfx_23.wav", 22050, 16, S16Bytes({4}));

  std::string out = InitCapturingStdout(1);
  EXPECT_NE(
      out.find("Sample sfx/sfx_19.wav is too short to loop from byte 22050. Playing it once.\n"),
      std::string::npos);
  EXPECT_EQ(sfx_buf[19].loopPosition, -1);
  EXPECT_EQ(sfx_buf[19].sampleLength, 22050U);
  EXPECT_EQ(sfx_buf[23].loopPosition, 0);  // a loop from byte 0 fits any sample

  // With the device still open, its thread and Mix would both advance the channel. Closing it
  // keeps the loaded samples, which the next lines play.
  Audio_UnInit();  // the mixer is driven directly from here on
  PlaySFX(19, 1);
  std::vector<int16_t> got = Mix(11025 + 4);
  EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + 11025), jump);
  EXPECT_EQ(std::vector<int16_t>(got.begin() + 11025, got.end()), std::vector<int16_t>(4, 0));
  EXPECT_EQ(wav_channels[1].sampleData, nullptr);
}

TEST_F(AudioInitTest, ReopeningReloadsAndLeavesNoChannelOnOldData) {
  WriteWav("sfx/sfx_23.wav", 22050, 16, S16Bytes({1, 2, 3, 4}));
  InitCapturingStdout(1);
  // A looping effect is used because it cannot run out on its own: a null channel after the
  // reopening can only mean that it was cleared.
  PlaySFX(23, 1);  // loops until replaced
  ASSERT_NE(wav_channels[1].sampleData, nullptr);

  testing::internal::CaptureStdout();
  Audio_SetOutputAudioFreq(OutputAudioFreqIndex + 1);
  testing::internal::GetCapturedStdout();
  Audio_Lock();
  EXPECT_EQ(wav_channels[1].sampleData, nullptr);
  Audio_Unlock();
  EXPECT_EQ(SampleValues(23), (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(bPlayingBuffer, 1);
}

TEST_F(AudioInitTest, NoSoundOpensNothing) {
  WriteWav("sfx/sfx_00.wav", 22050, 16, S16Bytes({1}));
  EXPECT_EQ(InitCapturingStdout(0), "Sound: Disabled\n");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
  EXPECT_EQ(sfx_buf[0].sampleData, nullptr);
  EXPECT_EQ(bPlayingBuffer, 0);
}

TEST_F(AudioInitTest, MissingAudioDeviceRunsSilent) {
  WriteWav("sfx/sfx_00.wav", 22050, 16, S16Bytes({1}));
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  std::string out = InitCapturingStdout(1);
  std::string err = testing::internal::GetCapturedStderr();
  // SDL 1.2 starts its audio subsystem without a driver and fails at the open; either way the
  // failure is reported once and nothing is loaded.
  if (err.rfind("Could not init audio: ", 0) == 0) {
    EXPECT_EQ(ConfigureParams.soundEnabled, 1);
  } else {
    EXPECT_EQ(err.rfind("Can't use audio: ", 0), 0U) << err;
    EXPECT_EQ(ConfigureParams.soundEnabled, 0);
  }
  // One newline in the captured text means that the failure was reported exactly once.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(sfx_buf[0].sampleData, nullptr);
  EXPECT_EQ(bPlayingBuffer, 0);
}

TEST_F(AudioInitTest, DeviceThatDoesNotOpenSwitchesSoundOff) {
  WriteWav("sfx/sfx_00.wav", 22050, 16, S16Bytes({1}));
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  SDL_AudioSpec busy;
  memset(&busy, 0, sizeof busy);
  busy.freq = 22050;
  busy.format = AUDIO_S16LSB;
  busy.channels = 1;
  busy.samples = 512;
  busy.callback = Audio_CallBack;
  // The test takes SDL's single audio device first, so the subsystem starts but the open inside
  // Audio_Init fails. The device is opened paused, so its callback does not run, and TearDown
  // closes it with the subsystem.
  ASSERT_EQ(SDL_OpenAudio(&busy, nullptr), 0) << SDL_GetError();  // someone holds the device

  testing::internal::CaptureStderr();
  std::string out = InitCapturingStdout(1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Can't use audio: ", 0), 0U) << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(ConfigureParams.soundEnabled, 0);
  EXPECT_EQ(sfx_buf[0].sampleData, nullptr);
  EXPECT_EQ(bPlayingBuffer, 0);
}

// The effects that the build synthesises into the run directory.
TEST_F(AudioInitTest, BuiltEffectsAllLoadAndTheirLoopsJoin) {
  const fs::path run = fs::path(KESTRANE_BINARY_DIR) / "run";
  if (!fs::exists(run / "sfx" / "sfx_32.wav"))
    GTEST_SKIP() << "no synthesised effects in " << run << ": build the sound_effects target";
  // TearDown goes back to oldCwd and deletes only the temporary directory, so the build's run
  // directory is left as it was.
  fs::current_path(run);
  EXPECT_EQ(InitCapturingStdout(1), "");  // nothing missing or rejected
  Audio_UnInit();

  std::set<std::vector<int16_t>> distinct;
  for (int n = 0; n < SOUND_SAMPLE_COUNT; n++) {
    SCOPED_TRACE(n);
    ASSERT_NE(sfx_buf[n].sampleData, nullptr);
    distinct.insert(SampleValues(n));
  }
  // The set keeps one copy of equal sample data, so two effects with the same sound would make it
  // smaller than the sample count.
  EXPECT_EQ(distinct.size(), size_t(SOUND_SAMPLE_COUNT));

  // A seamless loop: the step from the last sample to the loop start is no bigger than the
  // steps inside the loop.
  for (int n : {SOUND_LOOP_SAMPLE_JUMP, SOUND_LOOP_SAMPLE_ENGINE}) {
    SCOPED_TRACE(n);
    std::vector<int16_t> v = SampleValues(n);
    // The loop position is in bytes and the vector counts samples, so byte 22,050 is index 11025.
    // The check that follows guards the reads of v[loop] and v.back().
    size_t loop = size_t(sfx_buf[n].loopPosition) / 2;
    ASSERT_LT(loop, v.size());
    int maxStep = 0;
    for (size_t i = loop + 1; i < v.size(); i++)
      maxStep = std::max(maxStep, std::abs(v[i] - v[i - 1]));
    EXPECT_LE(std::abs(v[loop] - v.back()), maxStep);
  }
  EXPECT_GT(sfx_buf[SOUND_LOOP_SAMPLE_JUMP].sampleLength, uint32_t(SOUND_LOOP_POSITION_JUMP));
  EXPECT_EQ(sfx_buf[SOUND_LOOP_SAMPLE_JUMP].loopPosition, SOUND_LOOP_POSITION_JUMP);
  EXPECT_EQ(sfx_buf[SOUND_LOOP_SAMPLE_ENGINE].loopPosition, SOUND_LOOP_POSITION_ENGINE);
}

}  // namespace
