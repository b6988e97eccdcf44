// Cost of Screen_Draw for one frame in each display size, at each depth of the display.
// On SDL's dummy video driver (the default) the figure is the conversion and the palette build
// at 16, 24 and 32 bits (the flip of a dummy surface costs next to nothing). Under another
// driver (SDL_VIDEODRIVER=x11 with a DISPLAY) it is the whole presentation at the display's own
// depth, SDL's flip included. Prints the median of many frames and its share of the 20 ms
// between two vertical blanks.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/main.h"
#include "host/configuration.h"
#include "host/screen.h"
#include "machine/machine.h"


namespace {

constexpr uint32_t kScreen = 0xF0000, kPalettes = 0x2000, kExtList = 0x40, kStack = 0xE0000;
constexpr int kWarmup = 20, kRounds = 15, kFramesPerRound = 40;
constexpr double kFrameMs = 20.0;

void CallWith(uint32_t arg, void (*service)()) {
  MemWriteLong(kStack, int(arg));
  SetReg(15, int(kStack));
  service();
}

// A frame like the game's: a 3-D view of shaded areas with edges and a panel in 16 colours,
// 16 picture colours and 40 extended ones.
void PrepareFrame() {
  uint8_t* s = m68kram + kScreen;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      s[y * 320 + x] = y < 168 ? uint8_t((x / 17 + y / 11) % 56) : uint8_t((x / 40 + y) % 16);
  for (int i = 0; i < 32; i++) MemWriteWord(kPalettes + 2 * i, (i * 0x123) & 0x0FFF);
  MemWriteWord(kExtList, 40 * 4);
  for (int i = 0; i < 40; i++) {
    MemWriteWord(kExtList + 2 + 4 * i, (i * 0x251) & 0x0FFF);
    MemWriteWord(kExtList + 4 + 4 * i, 4 * i);
  }
  CallWith(kPalettes, Call_SetMainPalette);
  CallWith(kPalettes + 32, Call_SetCtrlPalette);
  CallWith(kExtList, Call_MakeExtPalette);
  CallWith(kScreen, Call_SetScreenBase);
}

// Median microseconds a frame over rounds of frames.
double MeasureFrameMicros() {
  for (int i = 0; i < kWarmup; i++) Screen_Draw();
  std::vector<double> perFrame;
  for (int r = 0; r < kRounds; r++) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRound; i++) Screen_Draw();
    const auto t1 = std::chrono::steady_clock::now();
    perFrame.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() /
                       kFramesPerRound);
  }
  std::sort(perFrame.begin(), perFrame.end());
  return perFrame[perFrame.size() / 2];
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "Could not initialize the SDL library:\n %s\n", SDL_GetError());
    return 1;
  }
  Configuration_SetDefault();
  ConfigureParams.fullScreen = 0;
  STRam = m68kram;
  PrepareFrame();

  struct {
    int size;
    const char* name;
    double goalPercent;
  } const sizes[] = {
      {0, "320x240", 5.0},
      {1, "640x400 doubled", 15.0},
      {2, "640x400 Scale2x", 15.0},
  };
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  const bool dummy = strcmp(driver, "dummy") == 0;
  std::vector<int> depths = {16, 24, 32};
  if (!dummy) depths = {0};  // the display's own
  int failed = 0;
  printf("Screen_Draw on the %s driver, median of %d rounds of %d frames\n", driver, kRounds,
         kFramesPerRound);
  for (int depth : depths) {
    DisplayBitsPerPixel = depth;
    for (const auto& s : sizes) {
      ConfigureParams.screenSize = s.size;
      Screen_SetWindowRes();
      const double us = MeasureFrameMicros();
      const double percent = us / (kFrameMs * 1000.0) * 100.0;
      const bool ok = percent < s.goalPercent;
      if (!ok) failed = 1;
      printf("  %2d-bit %-16s %8.1f us a frame  %5.2f%% of 20 ms  (goal < %.0f%%: %s)\n",
             sdlscrn->format->BitsPerPixel, s.name, us, percent, s.goalPercent,
             ok ? "met" : "MISSED");
    }
  }
  SDL_Quit();
  return failed;
}
