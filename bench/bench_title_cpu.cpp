// Runs the real game headless at its title and prints the processor time it takes there, as
// a share of one core: the whole process, the game program's thread and the other threads
// (the vertical blank's among them). Budget: under 5% of one core, because waiting for the
// next frame blocks.
// Usage: bench_title_cpu [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/game_process.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 3.0;
  game_process::Game game(KESTRANE_EXE, KESTRANE_RUN_DIR, "kestrane_title_cpu");
  if (!game.WaitStarted()) {
    fprintf(stderr, "the game did not start\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the start-up is over: the title runs
  const game_process::Sample a = game.Take();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const game_process::Sample b = game.Take();
  if (!a.Valid() || !b.Valid()) {
    fprintf(stderr, "cannot read the processor time of process %d\n", game.Pid());
    return 1;
  }
  const game_process::Shares s = game_process::Between(a, b);
  printf("title        %5.1f%% of one core over %.1f s (game program's thread %.1f%%, other threads %.1f%%); budget 5%%%s\n",
         s.all, s.wall, s.game, s.others, s.all < 5 ? "" : "  OVER BUDGET");
  return 0;
}
