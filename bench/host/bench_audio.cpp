// Cost of one audio callback with all four channels playing, and a check that the callback
// allocates nothing. The mixer is called directly, as SDL's audio thread would call it.
//
// Prints the median time of one callback (1,024 output samples) over many runs; exits 1 when a
// callback allocated memory.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "host/audio.h"
#include "machine/machine.h"

#if defined(__SANITIZE_ADDRESS__)
#define BENCH_COUNT_ALLOCATIONS 0  // the sanitizer owns malloc
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNT_ALLOCATIONS
#define BENCH_COUNT_ALLOCATIONS 1
#endif

static volatile int bCountAllocations = 0;
static volatile long nAllocations = 0;

#if BENCH_COUNT_ALLOCATIONS
// Every allocation of the process passes here (operator new ends in malloc too).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  if (bCountAllocations) nAllocations = nAllocations + 1;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  if (bCountAllocations) nAllocations = nAllocations + 1;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  if (bCountAllocations) nAllocations = nAllocations + 1;
  return __libc_realloc(p, n);
}
void free(void* p) {
  __libc_free(p);
}
}
#endif

namespace {

constexpr int kWarmUp = 2000;
constexpr int kRuns = 20001;

std::vector<int16_t> MakeSample(int count, int seed) {
  std::vector<int16_t> v(static_cast<size_t>(count));
  uint32_t s = uint32_t(seed) * 2654435761U + 1;
  for (int16_t& x : v) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    x = int16_t(s >> 18);  // about a quarter of full scale
  }
  return v;
}

void Play(int sample, int channel) {
  SetReg(0, sample);
  SetReg(1, channel);
  Call_PlaySFX();
}

}  // namespace

int main() {
  // Two one-shot effects of ten seconds and the two looping ones: four channels busy throughout.
  std::vector<int16_t> shotA = MakeSample(AUDIO_FREQUENCY * 10, 1);
  std::vector<int16_t> shotB = MakeSample(AUDIO_FREQUENCY * 10 + 333, 2);
  std::vector<int16_t> jump = MakeSample(AUDIO_FREQUENCY * 3 / 2, 3);
  std::vector<int16_t> hum = MakeSample(AUDIO_FREQUENCY / 2, 4);
  sfx_buf[8] = {shotA.data(), uint32_t(shotA.size() * 2), -1};
  sfx_buf[10] = {shotB.data(), uint32_t(shotB.size() * 2), -1};
  sfx_buf[SOUND_LOOP_SAMPLE_JUMP] = {jump.data(), uint32_t(jump.size() * 2),
                                     SOUND_LOOP_POSITION_JUMP};
  sfx_buf[SOUND_LOOP_SAMPLE_ENGINE] = {hum.data(), uint32_t(hum.size() * 2),
                                       SOUND_LOOP_POSITION_ENGINE};
  Play(8, 0);
  Play(10, 1);
  Play(SOUND_LOOP_SAMPLE_JUMP, 2);
  Play(SOUND_LOOP_SAMPLE_ENGINE, 3);

#if BENCH_COUNT_ALLOCATIONS
  // The counter must see an allocation, or its zero below would prove nothing.
  static void* volatile sink;
  bCountAllocations = 1;
  sink = malloc(16);
  free(sink);
  sink = new int(1);
  delete static_cast<int*>(sink);
  bCountAllocations = 0;
  if (nAllocations != 2) {
    printf("allocation counter saw %ld of 2 allocations: not usable\n", long(nAllocations));
    return 2;
  }
  nAllocations = 0;
#endif

  static Uint8 stream[AUDIO_BUFFER_SAMPLES * 2];
  std::vector<long> ns(kRuns);
  int64_t checksum = 0;
  long restarts = 0;
  for (int i = -kWarmUp; i < kRuns; i++) {
    if (!wav_channels[0].sampleData) Play(8, 0), restarts++;
    if (!wav_channels[1].sampleData) Play(10, 1), restarts++;
    bCountAllocations = 1;
    auto t0 = std::chrono::steady_clock::now();
    Audio_CallBack(nullptr, stream, int(sizeof stream));
    auto t1 = std::chrono::steady_clock::now();
    bCountAllocations = 0;
    checksum += reinterpret_cast<int16_t*>(stream)[i & (AUDIO_BUFFER_SAMPLES - 1)];
    if (i >= 0)
      ns[size_t(i)] = long(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
  }
  std::sort(ns.begin(), ns.end());
  const long median = ns[ns.size() / 2];
  const double bufferNs = 1e9 * AUDIO_BUFFER_SAMPLES / AUDIO_FREQUENCY;

  printf("audio callback, 4 channels, %d samples: median %ld ns (p10 %ld, p90 %ld) over %d runs\n",
         AUDIO_BUFFER_SAMPLES, median, ns[ns.size() / 10], ns[ns.size() * 9 / 10], kRuns);
  printf("  %.2f ns an output sample; %.4f%% of the %.1f ms that a buffer lasts\n",
         double(median) / AUDIO_BUFFER_SAMPLES, 100.0 * double(median) / bufferNs, bufferNs / 1e6);
  printf("  (one-shot restarts %ld, checksum %lld)\n", restarts, (long long)checksum);
#if BENCH_COUNT_ALLOCATIONS
  printf("allocations during %d callbacks: %ld\n", kRuns + kWarmUp, long(nAllocations));
  return nAllocations == 0 ? 0 : 1;
#else
  printf("allocations: not counted in a sanitizer build\n");
  return 0;
#endif
}
