// What the fuzz runs share: seeded cases, each run in a child process under a time limit (a
// crash, a sanitizer report or a hang fails the case and names it), and the directories a
// run works in and keeps its failing cases in.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

// Processor time, far beyond any case (the whole game under the sanitizer takes about 20 s
// and grows with the program); on a loaded machine the wall clock runs much faster than that,
// so it only backs the limit up for a case that blocks.
constexpr int kSecondsPerCase = 60;
constexpr unsigned kWallSecondsPerCase = 10 * kSecondsPerCase;
constexpr rlim_t kBytesPerCase = rlim_t(2) << 30;  // the bounds of xlat keep a case well below

// splitmix64: the same cases on every machine and every run.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return n ? size_t(next() % n) : 0; }
};

inline int Cases(const char* env, int fallback) {
  const char* v = getenv(env);
  return v && atoi(v) > 0 ? atoi(v) : fallback;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Runs `body` in a child with its standard error in `log`; returns what went wrong, or ""
// when the child ended with one of the `good` exit statuses, which is left in `status`.
template <class F>
std::string RunChild(F body, const fs::path& log, std::initializer_list<int> good, int& status) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* e = freopen(log.c_str(), "w", stderr);
    (void)e;
    struct rlimit cpu = {kSecondsPerCase, kSecondsPerCase + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(kWallSecondsPerCase);
#ifndef __SANITIZE_ADDRESS__
    // Memory that grows without bound fails the case too (the sanitizer reserves far more
    // address space than this, so its build goes without).
    struct rlimit as = {kBytesPerCase, kBytesPerCase};
    setrlimit(RLIMIT_AS, &as);
#endif
    int rc = body();
    fflush(stderr);
    _exit(rc);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  if (WIFEXITED(st) && std::find(good.begin(), good.end(), WEXITSTATUS(st)) != good.end()) return "";
  const bool hung = WIFSIGNALED(st) && (WTERMSIG(st) == SIGXCPU || WTERMSIG(st) == SIGALRM);
  std::string why = WIFSIGNALED(st) ? (hung ? "hung" : "died of signal " + std::to_string(WTERMSIG(st)))
                                    : "exit status " + std::to_string(WEXITSTATUS(st));
  std::string err = ReadFile(log);
  if (err.size() > 3000) err = err.substr(0, 3000) + "...";
  return why + "\n" + err;
}

// Failing cases are kept in FUZZ_OUT_DIR/<name>; the run works in a directory of its own
// beside them, which it removes at the end.
struct CaseDirs {
  fs::path keep, work;
  explicit CaseDirs(const std::string& name)
      : keep(fs::path(FUZZ_OUT_DIR) / name), work(keep / ("run" + std::to_string(getpid()))) {
    fs::create_directories(work);
  }
  ~CaseDirs() { fs::remove_all(work); }
};

}  // namespace fuzz
