// The real game as a process of its own for the processor-time benchmarks: run headless (the
// dummy drivers; SDL_VIDEODRIVER set, with a DISPLAY, runs it on that display instead) in a
// copy of its run directory, as a player's would run, watched through its output files, its
// processor time read from /proc, and stopped and cleaned away at the end.
#pragma once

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
#include <utility>
#include <vector>

namespace game_process {

namespace fs = std::filesystem;

// Processor time of a task (the process, or one of its threads) in seconds, from its stat
// line; negative when it cannot be read.
inline double TaskSeconds(const std::string& statPath) {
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

inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Wall time and processor time: the whole process's, the game program's (main) thread's and
// the sum of its other threads' (each read on its own, so that no difference of two readings
// taken at different ticks makes it negative).
struct Sample {
  double wall, process, game, others;
  bool Valid() const { return process >= 0 && game >= 0 && others >= 0; }
};

// Shares of one core between two samples, in per cent.
struct Shares {
  double wall, all, game, others;
};

inline Shares Between(const Sample& a, const Sample& b) {
  const double wall = b.wall - a.wall;
  return {wall, (b.process - a.process) / wall * 100, (b.game - a.game) / wall * 100,
          (b.others - a.others) / wall * 100};
}

class Game {
 public:
  // Starts EXE with --nosound and the environment ENV in a copy of RUN_DIR; NAME names the copy.
  Game(const char* exe, const char* runDir, const std::string& name,
       const std::vector<std::pair<std::string, std::string>>& env = {})
      : work_(fs::temp_directory_path() / (name + "." + std::to_string(getpid()))) {
    fs::remove_all(work_);
    fs::copy(runDir, work_, fs::copy_options::recursive);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(work_.c_str()) != 0) _exit(127);
      setenv("SDL_VIDEODRIVER", "dummy", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
      if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(127);
      execl(exe, "kestrane", "--nosound", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() {
    if (!ended_) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    fs::remove_all(work_);
  }

  // Waits up to SECONDS for TEXT in the game's standard output or (ERR) its standard error;
  // false when the game ended or the time ran out.
  bool WaitFor(const char* text, double seconds, bool err = false) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
      if (ended_) return false;
      if (Output(err).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The start-up is over once the memory image is loaded.
  bool WaitStarted() { return WaitFor("loaded at", 10, true); }

  Sample Take() const {
    const std::string dir = "/proc/" + std::to_string(pid_);
    double others = 0;
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator(dir + "/task", ec)) {
      if (task.path().filename() == std::to_string(pid_)) continue;
      const double t = TaskSeconds(task.path() / "stat");
      if (t > 0) others += t;  // a thread that has just ended reads as nothing
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            TaskSeconds(dir + "/stat"), TaskSeconds(dir + "/task/" + std::to_string(pid_) + "/stat"),
            ec ? -1.0 : others};
  }

  std::string Output(bool err = false) const { return ReadAll(work_ / (err ? "err.txt" : "out.txt")); }
  int Pid() const { return int(pid_); }

 private:
  fs::path work_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace game_process
