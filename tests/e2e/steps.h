// Named steps of the scripted-input executable: "MS word ARGS" in KESTRANE_INPUT_SCRIPT runs the
// step registered under that word on the game's own thread, between two of its instructions
// (ARGS: the rest of the step, trimmed). A module's prints and test-build steps live in their
// own file beside scripted_input.cpp and register themselves:
//   E2E_STEP(place, [](int ms, const std::string& args) { ... });
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

using StepFn = void (*)(int ms, const std::string& args);

struct StepRegistrar {
  StepRegistrar(const char* word, StepFn fn);
};

// The step registered under the word, or null.
StepFn FindStep(const std::string& word);

// The program's globals (a6).
constexpr uint32_t kG = 0x148;

// A zero-ended string of at most `max` bytes at addr.
std::string ReadText(uint32_t addr, uint32_t max);

}  // namespace e2e

#define E2E_STEP_JOIN2(a, b) a##b
#define E2E_STEP_JOIN(a, b) E2E_STEP_JOIN2(a, b)
#define E2E_STEP(word, fn) \
  static const e2e::StepRegistrar E2E_STEP_JOIN(e2eStep_, __LINE__)(#word, fn)
