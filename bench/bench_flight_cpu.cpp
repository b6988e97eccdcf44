// Flies the ship in the real game, headless (the scripted build: input played from a script)
// and prints the processor time the game takes in free flight, as a share of one core: the
// whole process, the game program's thread and the other threads. A 3-D frame done before the
// next vertical blank waits for it, so the game draws the 50 frames a second that are shown
// and no more: the frame-rate figure the game shows (its key, F) reads 50. Budget: under 8%
// of one core.
// Usage: bench_flight_cpu [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/game_process.h"

namespace {

// The script's moments, in ms from the start: a game of kind 0 starts docked (button 8),
// lifts off (F7, button 10), the throttle rises while Return (button 16) is held, and the
// ship flies free from 4,600 on; F shows the frame-rate figure.
constexpr int kFreeAt = 4600, kMeasureFrom = 5500;

std::string Script(int endMs) {
  return "800 button 8 down;1000 button 8 up;2000 button 10 down;2100 button 10 up;"
         "2600 button 16 down;4400 button 16 up;" +
         std::to_string(kFreeAt) + " state;4800 key f down;4900 key f up;" +
         std::to_string(endMs) + " state";
}

// The number after NAME in the state line printed at MS; -1 when there is none.
int Field(const std::string& out, int ms, const char* name) {
  const size_t line = out.find("at " + std::to_string(ms) + ": ");
  if (line == std::string::npos) return -1;
  const size_t end = out.find('\n', line);
  const size_t at = out.find(std::string(" ") + name + " ", line);
  if (at == std::string::npos || at > end) return -1;
  return atoi(out.c_str() + at + strlen(name) + 2);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 4.0;
  const int endMs = kMeasureFrom + int(seconds * 1000);
  const auto start = std::chrono::steady_clock::now();
  game_process::Game game(KESTRANE_SCRIPTED_EXE, KESTRANE_RUN_DIR, "kestrane_flight_cpu",
                          {{"KESTRANE_INPUT_SCRIPT", Script(endMs)}});
  const std::string freeLine = "at " + std::to_string(kFreeAt) + ": ";
  if (!game.WaitStarted() || !game.WaitFor(freeLine.c_str(), 10)) {
    fprintf(stderr, "the game did not start a flight:\n%s%s\n", game.Output().c_str(),
            game.Output(true).c_str());
    return 1;
  }
  if (Field(game.Output(), kFreeAt, "state") != 0) {
    fprintf(stderr, "the ship is not in free flight at %d ms:\n%s\n", kFreeAt, game.Output().c_str());
    return 1;
  }
  std::this_thread::sleep_until(start + std::chrono::milliseconds(kMeasureFrom));
  const game_process::Sample a = game.Take();
  std::this_thread::sleep_until(start + std::chrono::milliseconds(endMs));
  const game_process::Sample b = game.Take();
  const std::string endLine = "at " + std::to_string(endMs) + ": ";
  if (!a.Valid() || !b.Valid() || !game.WaitFor(endLine.c_str(), 5)) {
    fprintf(stderr, "cannot read the flight of process %d\n", game.Pid());
    return 1;
  }
  const std::string out = game.Output();
  const int state = Field(out, endMs, "state"), fps = Field(out, endMs, "fps");
  const game_process::Shares s = game_process::Between(a, b);
  printf("flight       %5.1f%% of one core over %.1f s (game program's thread %.1f%%, other threads %.1f%%); "
         "frame-rate figure %d; budget 8%%%s\n",
         s.all, s.wall, s.game, s.others, fps, s.all < 8 ? "" : "  OVER BUDGET");
  if (state != 0) printf("  the flight ended: the ship's state is %d\n", state);
  return 0;
}
