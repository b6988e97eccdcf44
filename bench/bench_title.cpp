// The title's frames through the translated game program: for each of the 23 windows, the
// frame at five phases (its start, a quarter, the middle, three quarters, its end), each a
// whole frame of the title loop (module 8's scene step, the colours, the view's fill, the tree
// drawn by the real host's spans, module 8's overlay); the window's busiest printed with its
// share of the 20 ms frame and the 68000 instructions and dispatches. Then the busiest of all,
// the mean of a frame over the whole sequence (one every second of it), and the host's
// conversion of the frame to the display (Screen_Draw). Budget: the busiest window within 20%
// of the frame.
// Usage: bench_title [runs]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "host/configuration.h"
#include "host/hostcall.h"
#include "host/screen.h"
#include "machine/body.h"
#include "title_frame.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

// Host call 33 of a stop: a service not written yet stops the benchmark.
void StandIn() { Call_ServiceNotWritten(); }

uint32_t frameClock = 0;
void Frame() { title::Frame(Call, frameClock); }

double Seconds(const std::function<void()>& f, int repeat) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < repeat; i++) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeat;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "Could not initialize the SDL library:\n %s\n", SDL_GetError());
    return 1;
  }
  Configuration_SetDefault();
  ConfigureParams.fullScreen = 0;
  ConfigureParams.screenSize = 0;
  Screen_SetWindowRes();
  LoadBenchImage(ZT3_IMAGE);
  hcalls[33] = StandIn;
  MemWriteLong(0x30, 0x100000);
  MemWriteLong(0x34, 0xF0000);
  MemWriteLong(0x38, 0x100000);
  MemWriteLong(0x3C, 0xF0000);
  title::Start(Call);

  std::printf("A frame of the title: the scene, its tree drawn, the overlay (median of %d runs)\n", runs);
  game_bench::PrintHead(34);
  double busiest = 0;
  int busiestWindow = 0;
  for (int k = 1; k <= 23; k++) {
    game_bench::Figures most{};
    double mostShare = -1;
    for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      frameClock = title::ClockIn(k, share);
      const game_bench::Figures f = game_bench::Measure(start, Frame, runs, 10);
      if (f.median > most.median) most = f, mostShare = share;
    }
    char name[64];
    std::snprintf(name, sizeof name, "window %2d, busiest at %.2f", k, mostShare);
    game_bench::PrintRow(34, name, most);
    if (most.median > busiest) busiest = most.median, busiestWindow = k;
  }
  std::printf("busiest: window %d, %.4f ms, %.2f%% of the 20 ms frame (budget 20%%: %s)\n", busiestWindow,
              busiest * 1e3, busiest / 0.020 * 100, busiest < 0.004 ? "met" : "MISSED");

  // The mean over the sequence: a frame every second of its 216, as the title loop makes them.
  double sum = 0;
  int frames = 0;
  for (uint32_t clock = 1024; clock < title::kWindowStart[23]; clock += 49700, frames++) {
    frameClock = clock;
    Frame();  // the logo's frame and the tables as the loop leaves them
    std::vector<double> t;
    for (int r = 0; r < runs; r++) t.push_back(Seconds(Frame, 5));
    std::sort(t.begin(), t.end());
    sum += t[t.size() / 2];
  }
  const double mean = sum / frames;
  std::printf("mean frame over the sequence (%d frames): %.4f ms, %.2f%% of a core at 50 frames a second\n", frames,
              mean * 1e3, mean / 0.020 * 100);

  // The host's conversion of a title frame to the 320 x 240 display.
  frameClock = title::ClockIn(22, 0.9);
  Frame();
  for (uint32_t i = 0; i < 16; i++) {
    MemWriteWord(0xE8000 + 2 * i, MemReadWord(title::kGvb + title::gPendingPalettes + 2 * i));
    MemWriteWord(0xE8020 + 2 * i, MemReadWord(title::kGvb + title::gPanelPalette + 2 * i));
  }
  auto host = [](int slot, uint32_t arg) {
    Regs[15] = 0xE0000;
    MemWriteLong(Regs[15], int(arg));
    hcalls[size_t(slot)]();
  };
  host(12, 0xE8000);
  host(13, 0xE8020);
  host(14, 0x100000);
  std::vector<double> t;
  for (int r = 0; r < 15; r++) t.push_back(Seconds(Screen_Draw, 40));
  std::sort(t.begin(), t.end());
  std::printf("the host's conversion of a frame: %.4f ms, %.2f%% of the frame\n", t[7] * 1e3, t[7] / 0.020 * 100);
  SDL_Quit();
  return 0;
}
