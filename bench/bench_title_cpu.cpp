// Runs the real game headless at its title and prints the processor time it takes there, as
// a share of one core: the whole process, the game program's thread and the other threads
// (SDL's timer among them). Budget: under 5% of one core, because waiting for the next frame
// blocks.
// Usage: bench_title_cpu [seconds]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Processor time of a task (the process, or one of its threads) in seconds, from its stat
// line; negative when it cannot be read.
double TaskSeconds(const std::string& statPath) {
  std::ifstream in(statPath);
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name may hold spaces: the fields that follow start after its ')'.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; i++) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Sample {
  double wall, process, game;
};

Sample Take(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
          TaskSeconds(dir + "/stat"), TaskSeconds(dir + "/task/" + std::to_string(pid) + "/stat")};
}

bool Contains(const fs::path& file, const char* text) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str().find(text) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 3.0;
  // The game runs in a copy of its directory, as a player's would.
  const fs::path work = fs::temp_directory_path() / ("kestrane_title_cpu." + std::to_string(getpid()));
  fs::remove_all(work);
  fs::copy(KESTRANE_RUN_DIR, work, fs::copy_options::recursive);
  const fs::path err = work / "err.txt";

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(127);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(127);
    execl(KESTRANE_EXE, "kestrane", "--nosound", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool started = false, ended = false;
  for (int i = 0; i < 200 && !started && !ended; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = waitpid(pid, &status, WNOHANG) == pid;
    started = !ended && Contains(err, "loaded at");
  }
  int rc = 1;
  if (started) {
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the start-up is over: the title runs
    const Sample a = Take(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const Sample b = Take(pid);
    if (a.process >= 0 && b.process >= 0 && a.game >= 0 && b.game >= 0) {
      const double wall = b.wall - a.wall;
      const double all = (b.process - a.process) / wall * 100;
      const double game = (b.game - a.game) / wall * 100;
      printf("title        %5.1f%% of one core over %.1f s (game program's thread %.1f%%, other threads %.1f%%); budget 5%%%s\n",
             all, wall, game, all - game, all < 5 ? "" : "  OVER BUDGET");
      rc = 0;
    } else {
      fprintf(stderr, "cannot read the processor time of process %d\n", int(pid));
    }
  } else {
    fprintf(stderr, "the game did not start\n");
  }
  if (!ended) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  fs::remove_all(work);
  return rc;
}
