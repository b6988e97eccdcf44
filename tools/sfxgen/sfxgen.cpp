// sfxgen: synthesises the game's 33 sound effects as WAV files (22,050 Hz, mono, signed 16-bit).
//
//   sfxgen <output directory>     writes sfx_00.wav .. sfx_32.wav there
//
// Every effect is made from oscillators, noise and filters with fixed seeds, so the output is
// the same on every build. Two effects loop in the player: 19 (the jump) goes on from half a
// second in, so everything from there on repeats with a period of exactly one second; 23 (the
// engine hum) repeats whole, so it is built from components whose periods divide its length.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output_set.h"

namespace {

constexpr int SR = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

using Buf = std::vector<double>;

Buf Make(double seconds) {
  return Buf(size_t(seconds * SR + 0.5), 0.0);
}
double T(size_t i) {
  return double(i) / SR;
}

// xorshift32: the same numbers everywhere, unlike the standard library's distributions.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9U) {}
  uint32_t NextU() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double Next() { return double(NextU() >> 8) / 8388608.0 - 1.0; }  // -1 .. 1
  double Unit() { return double(NextU() >> 8) / 16777216.0; }       // 0 .. 1
};

// Running phase for oscillators whose frequency changes over time.
struct Phase {
  double p = 0.0;
  double Step(double freq) {
    p += freq / SR;
    p -= std::floor(p);
    return p;
  }
};

double Sine(double ph) {
  return std::sin(TWO_PI * ph);
}
double Saw(double ph) {
  return 2.0 * ph - 1.0;
}
double Tri(double ph) {
  return 1.0 - 4.0 * std::fabs(ph - 0.5);
}
// A square with rounded edges: less harsh than a hard one at this rate.
double SoftSquare(double ph, double hardness = 3.0) {
  return std::tanh(hardness * Sine(ph)) / std::tanh(hardness);
}

double Decay(double t, double tau) {
  return t < 0 ? 0.0 : std::exp(-t / tau);
}
double Ramp(double t, double len) {
  return t <= 0 ? 0.0 : t >= len ? 1.0 : t / len;
}
// 1 inside [start, start + len) with short linear edges, so gated tones do not click.
double Gate(double t, double start, double len, double edge = 0.004) {
  if (t < start || t >= start + len) return 0.0;
  return std::min(Ramp(t - start, edge), Ramp(start + len - t, edge));
}
// Exponential glide from a to b as x goes from 0 to 1.
double Glide(double a, double b, double x) {
  return a * std::pow(b / a, std::clamp(x, 0.0, 1.0));
}

struct OnePoleLow {
  double y = 0.0;
  double Run(double x, double fc) {
    double a = 1.0 - std::exp(-TWO_PI * std::min(fc, SR * 0.45) / SR);
    y += a * (x - y);
    return y;
  }
};

// State-variable filter (trapezoidal form): stable at every cutoff below half the rate.
struct Svf {
  double ic1 = 0.0, ic2 = 0.0;
  double low = 0.0, band = 0.0, high = 0.0;
  void Run(double x, double fc, double q) {
    double g = std::tan(PI * std::clamp(fc, 10.0, SR * 0.45) / SR);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

// Noise of exactly `period` samples that repeats without a seam: the filter runs round the
// cycle twice and the second lap, free of the start-up transient, is kept.
Buf CyclicNoise(size_t period, uint32_t seed, double lowCut, double highCut) {
  Rng rng(seed);
  Buf white(period);
  for (double& v : white) v = rng.Next();
  Buf out(period);
  OnePoleLow lp1, lp2, hp;
  for (int lap = 0; lap < 2; lap++) {
    for (size_t i = 0; i < period; i++) {
      double v = lp2.Run(lp1.Run(white[i], highCut), highCut);
      v -= hp.Run(v, lowCut);
      if (lap == 1) out[i] = v;
    }
  }
  return out;
}

void FadeEdges(Buf& b, double inSec, double outSec) {
  size_t in = size_t(inSec * SR), out = size_t(outSec * SR);
  for (size_t i = 0; i < in && i < b.size(); i++) b[i] *= double(i) / double(in);
  for (size_t i = 0; i < out && i < b.size(); i++) b[b.size() - 1 - i] *= double(i) / double(out);
}

void Normalise(Buf& b, double peak) {
  double m = 0.0;
  for (double v : b) m = std::max(m, std::fabs(v));
  if (m > 0.0)
    for (double& v : b) v *= peak / m;
}

// ---- the effects ----------------------------------------------------------------------------

// 0: the key click of the hot keys and menus: a tiny tick.
Buf Click() {
  Buf b = Make(0.03);
  Rng rng(1);
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    b[i] = Sine(2000.0 * t) * Decay(t, 0.004) + 0.5 * lp.Run(rng.Next(), 6000) * Decay(t, 0.0015);
  }
  return b;
}

// 1: pulse weapon: a short falling "pew".
Buf PulseShot() {
  Buf b = Make(0.2);
  Phase ph;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double f = 1800.0 * std::exp(-t / 0.05) + 240.0;
    b[i] = SoftSquare(ph.Step(f), 2.5) * Ramp(t, 0.002) * Decay(t, 0.07);
  }
  return b;
}

// 2: beam weapon: a buzzing, sustained discharge.
Buf BeamShot() {
  Buf b = Make(0.5);
  Phase a, c;
  Rng rng(2);
  Svf hiss;
  OnePoleLow tone;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double buzz = Saw(a.Step(95.0)) + Saw(c.Step(97.5));
    buzz *= 1.0 + 0.35 * Sine(1400.0 * t);
    hiss.Run(rng.Next(), 3200, 0.8);
    double v = tone.Run(buzz, 3000) + 0.35 * hiss.band;
    v *= 0.8 + 0.2 * Sine(30.0 * t);
    b[i] = v * Ramp(t, 0.015) * std::min(1.0, (0.5 - t) / 0.08);
  }
  return b;
}

// 3: alarm klaxon: two rising whoops.
Buf Klaxon() {
  Buf b = Make(0.85);
  Phase ph;
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double w = std::fmod(t, 0.42);
    double f = Glide(300.0, 900.0, w / 0.36);
    double env = Gate(t, 0.0, 0.4, 0.01) + Gate(t, 0.42, 0.4, 0.01);
    b[i] = lp.Run(Saw(ph.Step(f)), 2500) * env;
  }
  return b;
}

// 4: heavy cannon: a deep thump with a burst of noise.
Buf Cannon() {
  Buf b = Make(0.35);
  Phase ph;
  Rng rng(4);
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double f = Glide(160.0, 45.0, t / 0.3);
    b[i] = Sine(ph.Step(f)) * Decay(t, 0.1) + 0.8 * lp.Run(rng.Next(), 1200) * Decay(t, 0.03);
  }
  return b;
}

// 5: docking clamps: a metallic clunk, the hiss of the seal and a two-note confirmation.
Buf Docking() {
  Buf b = Make(0.75);
  Rng rng(5);
  Svf hiss;
  OnePoleLow knock;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double clunk = (Sine(180.0 * t) + 0.6 * Sine(410.0 * t)) * Decay(t, 0.08);
    clunk += 0.7 * knock.Run(rng.Next(), 2500) * Decay(t, 0.01);
    hiss.Run(rng.Next(), 3000, 1.2);
    double seal = hiss.band * Ramp(t - 0.1, 0.05) * Decay(t - 0.15, 0.15) * 0.8;
    double beep =
        0.35 * (Sine(660.0 * t) * Gate(t, 0.42, 0.12) + Sine(990.0 * t) * Gate(t, 0.56, 0.14));
    b[i] = clunk + seal + beep;
  }
  return b;
}

// 6: airlock: a long escape of air.
Buf Airlock() {
  Buf b = Make(0.8);
  Rng rng(6);
  OnePoleLow lp, hp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = lp.Run(rng.Next(), 7000);
    v -= hp.Run(v, 1500);
    b[i] = v * Ramp(t, 0.05) * (1.0 - t / 0.8);
  }
  return b;
}

// 7: beacon: a clear ping with a slight wobble.
Buf Beacon() {
  Buf b = Make(0.6);
  Phase ph;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double f = 1320.0 * (1.0 + 0.004 * Sine(6.0 * t));
    double p = ph.Step(f);
    b[i] = (Sine(p) + 0.3 * Sine(2.0 * p)) * Ramp(t, 0.003) * Decay(t, 0.12);
  }
  return b;
}

// An explosion: noise through a closing filter, a falling sub-bass thump and early crackle.
Buf Explosion(double seconds, uint32_t seed, double cutFrom, double cutTo, double tau,
              double subFrom, double subTo, double subTau, double secondBurst) {
  Buf b = Make(seconds);
  Rng rng(seed);
  OnePoleLow lp1, lp2;
  Phase sub;
  double crackle = 0.0;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double x = t / seconds;
    double cut = Glide(cutFrom, cutTo, x);
    double n = lp2.Run(lp1.Run(rng.Next(), cut), cut);
    double env = Ramp(t, 0.005) * Decay(t, tau);
    if (secondBurst > 0) env += 0.7 * Ramp(t - secondBurst, 0.01) * Decay(t - secondBurst, tau);
    if (t < 0.4 && rng.Unit() < 0.004 * (1.0 - t / 0.4)) crackle = rng.Next();
    crackle *= 0.9;
    double thump = Sine(sub.Step(Glide(subFrom, subTo, t / (subTau * 4)))) * Decay(t, subTau);
    b[i] = 2.5 * n * env + 0.8 * thump + 0.4 * crackle;
  }
  return b;
}

// 9: debris striking the hull: a short dull knock.
Buf Debris() {
  Buf b = Make(0.25);
  Rng rng(9);
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    b[i] = 1.5 * lp.Run(rng.Next(), 800) * Decay(t, 0.04) + 0.8 * Sine(110.0 * t) * Decay(t, 0.05);
  }
  return b;
}

// 11: missile detonation: a sharp crack ahead of the blast.
Buf MissileBlast() {
  Buf b = Explosion(0.9, 11, 3000, 400, 0.2, 80, 40, 0.1, 0.0);
  Rng rng(111);
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double n = rng.Next();
    b[i] += 1.2 * (n - lp.Run(n, 2000)) * Decay(t, 0.012);
  }
  return b;
}

// 12: machinery: a rhythmic chug over a mains-like hum.
Buf Machine() {
  Buf b = Make(0.8);
  Rng rng(12);
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double beat = std::fmod(t, 0.125);
    double chug = lp.Run(rng.Next(), 600) * 2.0 * Decay(beat, 0.03);
    double hum = 0.4 * SoftSquare(50.0 * t, 1.5) + 0.2 * Sine(100.0 * t);
    b[i] = (chug + hum) * Gate(t, 0.0, 0.8, 0.03);
  }
  return b;
}

// 13: power-up: a rising, vibrating sweep.
Buf PowerUp() {
  Buf b = Make(0.6);
  Phase ph;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double f = Glide(200.0, 1600.0, t / 0.5) * (1.0 + 0.03 * Sine(12.0 * t));
    b[i] = SoftSquare(ph.Step(f), 2.0) * Gate(t, 0.0, 0.6, 0.1);
  }
  return b;
}

// 14: refusal: two low buzzes.
Buf ErrorBuzz() {
  Buf b = Make(0.3);
  Phase ph;
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = lp.Run(Saw(ph.Step(150.0)), 1800);
    b[i] = v * (Gate(t, 0.0, 0.12) + Gate(t, 0.16, 0.12));
  }
  return b;
}

// 15: manoeuvring thrusters: a burst of band-limited roar.
Buf Thruster() {
  Buf b = Make(0.6);
  Rng rng(15);
  Svf bp;
  OnePoleLow rumble;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double n = rng.Next();
    bp.Run(n, 600, 1.5);
    double v = bp.band + 1.5 * rumble.Run(n, 150);
    b[i] = v * Ramp(t, 0.03) * Decay(t, 0.2);
  }
  return b;
}

// 16: a unit released from the hold: a latch, a falling whir and a clunk as it leaves.
Buf Deploy() {
  Buf b = Make(0.5);
  Rng rng(16);
  OnePoleLow hp, lp;
  Phase whir;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double n = rng.Next();
    double latch = (n - hp.Run(n, 3000)) * Decay(t, 0.005);
    double f = Glide(900.0, 300.0, t / 0.35);
    double w = Sine(whir.Step(f)) * (0.7 + 0.3 * Sine(25.0 * t)) * Gate(t, 0.02, 0.33, 0.02);
    double clunk =
        (Sine(140.0 * t) + 0.8 * lp.Run(n, 900)) * Decay(t - 0.36, 0.04) * (t >= 0.36 ? 1.0 : 0.0);
    b[i] = latch + 0.5 * w + clunk;
  }
  return b;
}

// 17: a hit on the hull: a metallic clang.
Buf HullHit() {
  Buf b = Make(0.6);
  Rng rng(17);
  OnePoleLow lp;
  const double freq[] = {310, 742, 1190, 1783, 2450};
  const double amp[] = {1.0, 0.7, 0.5, 0.35, 0.25};
  const double tau[] = {0.25, 0.18, 0.12, 0.09, 0.06};
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = 0.0;
    for (int k = 0; k < 5; k++) v += amp[k] * Sine(freq[k] * t) * Decay(t, tau[k]);
    v += 1.5 * lp.Run(rng.Next(), 5000) * Decay(t, 0.008);
    v += 0.8 * Sine(70.0 * t) * Decay(t, 0.05);
    b[i] = v * Ramp(t, 0.001);
  }
  return b;
}

// 18: a hit absorbed by the shield: an electric zap.
Buf ShieldHit() {
  Buf b = Make(0.4);
  Rng rng(18);
  Svf sizzle;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double index = 1.0 + 7.0 * Decay(t, 0.08);
    double v = Sine(700.0 * t + index * Sine(83.0 * t) / TWO_PI);
    sizzle.Run(rng.Next(), 3500, 2.0);
    v += 0.8 * sizzle.band * Decay(t, 0.05);
    b[i] = v * Ramp(t, 0.002) * Decay(t, 0.12);
  }
  return b;
}

// 19: the jump drive: half a second of run-up, then a drone that the player loops from 0.5 s.
// Every component of the drone repeats in exactly one second (whole-hertz frequencies and a
// noise cycle of one second), so the end joins the loop start without a seam.
Buf JumpStart() {
  const size_t intro = SR / 2, period = SR;
  Buf b(intro + period, 0.0);
  Buf noise = CyclicNoise(period, 19, 60, 800);
  Rng rng(119);
  Svf whoosh;
  Phase sweep;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double drone = 0.5 * Sine(55.0 * t) + 0.3 * Sine(110.0 * t) * (0.7 + 0.3 * Sine(3.0 * t)) +
                   0.12 * (Sine(221.0 * t) + Sine(223.0 * t)) + 0.08 * Sine(331.0 * t) +
                   1.2 * noise[i % period] * (0.6 + 0.4 * Sine(4.0 * t));
    double v = drone;
    if (i < intro) {
      double x = t / 0.5;
      whoosh.Run(rng.Next(), Glide(200.0, 4000.0, x), 2.0);
      double rise = std::sin(PI * x);
      v = drone * x * x + 0.9 * whoosh.band * rise +
          0.5 * Sine(sweep.Step(Glide(80.0, 440.0, x))) * rise;
    }
    b[i] = v;
  }
  return b;
}

// 20: arrival from the jump: a falling whoosh that ends in a thump.
Buf JumpEnd() {
  Buf b = Make(1.1);
  Rng rng(20);
  Svf whoosh;
  Phase tone, thump;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double x = std::min(t / 0.6, 1.0);
    whoosh.Run(rng.Next(), Glide(4000.0, 200.0, x), 2.0);
    double fall = Gate(t, 0.0, 0.62, 0.05);
    double v = (0.9 * whoosh.band + 0.5 * Sine(tone.Step(Glide(600.0, 60.0, x)))) * fall;
    v += 1.0 * Sine(thump.Step(Glide(70.0, 35.0, (t - 0.6) / 0.4))) * Decay(t - 0.6, 0.15) *
         (t >= 0.6 ? Ramp(t - 0.6, 0.003) : 0.0);
    b[i] = v;
  }
  return b;
}

// 21: a notice from the authorities or a reply on the radio: a two-tone call, twice.
Buf Notice() {
  Buf b = Make(0.52);
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = 0.0;
    for (int r = 0; r < 2; r++) {
      v += SoftSquare(988.0 * t) * Gate(t, r * 0.26, 0.12);
      v += SoftSquare(740.0 * t) * Gate(t, r * 0.26 + 0.13, 0.12);
    }
    b[i] = v;
  }
  return b;
}

// 22: a missile or item launched: an ignition pop and a rising rocket roar.
Buf Launch() {
  Buf b = Make(0.8);
  Rng rng(22);
  Svf roar;
  OnePoleLow flutter;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double n = rng.Next();
    double cut = t < 0.25 ? Glide(300.0, 2500.0, t / 0.25) : 2500.0;
    roar.Run(n, cut, 0.9);
    double f = 0.7 + 0.6 * flutter.Run(rng.Next(), 40);
    double v = 1.2 * roar.low * f * Ramp(t, 0.02) * Decay(t, 0.35);
    v += (0.8 * n * Decay(t, 0.01) + Sine(120.0 * t) * Decay(t, 0.03));
    b[i] = v;
  }
  return b;
}

// 23: engine hum, looped whole. Its length is half a second, and every frequency is a multiple
// of 2 Hz and the noise a cycle of the same length, so the end runs on into the start.
Buf EngineHum() {
  const size_t period = SR / 2;
  Buf b(period, 0.0);
  Buf noise = CyclicNoise(period, 23, 30, 400);
  for (size_t i = 0; i < period; i++) {
    double t = T(i);
    double v = 0.5 * Sine(62.0 * t) + 0.3 * Sine(124.0 * t) + 0.15 * Sine(186.0 * t) +
               0.08 * Sine(248.0 * t);
    v *= 0.85 + 0.15 * Sine(4.0 * t);
    v += 1.5 * noise[i] * (0.7 + 0.3 * Sine(62.0 * t));
    b[i] = v;
  }
  return b;
}

// 24: countermeasures: a pop, then sparks and a fading hiss.
Buf Countermeasure() {
  Buf b = Make(0.6);
  Rng rng(24);
  OnePoleLow hp;
  double sparkFreq = 0.0, sparkStart = -1.0;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double n = rng.Next();
    double v = 0.9 * n * Decay(t, 0.005) + Sine(300.0 * t) * Decay(t, 0.015);
    if (t > 0.03 && rng.Unit() < 0.003 * (1.0 - t / 0.6)) {
      sparkFreq = 2000.0 + 3000.0 * rng.Unit();
      sparkStart = t;
    }
    if (sparkStart >= 0)
      v += 0.6 * Sine(sparkFreq * (t - sparkStart)) * Decay(t - sparkStart, 0.01);
    v += 0.3 * (n - hp.Run(n, 4000)) * Ramp(t, 0.05) * Decay(t, 0.2);
    b[i] = v;
  }
  return b;
}

// 25: warning: three urgent beeps.
Buf WarningBeeps() {
  Buf b = Make(0.45);
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double env = Gate(t, 0.0, 0.08) + Gate(t, 0.14, 0.08) + Gate(t, 0.28, 0.08);
    b[i] = SoftSquare(1200.0 * t, 2.0) * env;
  }
  return b;
}

// A bell-like note: a sine with an inharmonic partial.
double Bell(double f, double t, double tau) {
  if (t < 0) return 0.0;
  return (Sine(f * t) + 0.4 * Sine(2.76 * f * t) * Decay(t, tau * 0.5)) * Ramp(t, 0.002) *
         Decay(t, tau);
}

// 26: permission granted, a switch thrown: a rising two-note chime.
Buf Chime() {
  Buf b = Make(0.4);
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = 0.0;
    if (t >= 0) v += (Sine(1047.0 * t) + 0.25 * Sine(2094.0 * t)) * Ramp(t, 0.003) * Decay(t, 0.15);
    if (t >= 0.12) {
      double u = t - 0.12;
      v += (Sine(1568.0 * u) + 0.25 * Sine(3136.0 * u)) * Ramp(u, 0.003) * Decay(u, 0.15);
    }
    b[i] = v;
  }
  return b;
}

// 27: scanner: a sonar ping and its echo.
Buf RadarPing() {
  Buf b = Make(0.8);
  Phase ph;
  OnePoleLow lp;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double p = ph.Step(1000.0 * (1.0 - 0.05 * t));
    double env =
        Ramp(t, 0.005) * Decay(t, 0.12) + 0.35 * Ramp(t - 0.3, 0.005) * Decay(t - 0.3, 0.12);
    b[i] = lp.Run(Sine(p), 3000) * env;
  }
  return b;
}

// 28: target picked: a quick rising double blip.
Buf TargetBlip() {
  Buf b = Make(0.11);
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    b[i] = SoftSquare(1760.0 * t, 1.5) * Gate(t, 0.0, 0.04, 0.003) +
           SoftSquare(2350.0 * t, 1.5) * Gate(t, 0.055, 0.04, 0.003);
  }
  return b;
}

// 29: a message comes in: a short burst of data tones.
Buf MessageChirp() {
  const double scale[] = {784, 880, 1047, 1175, 1319, 1568, 1760, 2093, 2349};
  const int tones = 10;
  const double len = 0.028;
  Buf b = Make(tones * len + 0.02);
  Rng rng(29);
  double f[tones];
  for (double& v : f) v = scale[rng.NextU() % 9];
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    int k = std::min(int(t / len), tones - 1);
    b[i] = Sine(f[k] * t) * Gate(t, k * len, len, 0.003);
  }
  return b;
}

// 30: overheating: a falling siren with vibrato.
Buf HeatSiren() {
  Buf b = Make(0.75);
  Phase ph;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double f = Glide(700.0, 350.0, t / 0.7) * (1.0 + 0.02 * Sine(7.0 * t));
    b[i] = Tri(ph.Step(f)) * Gate(t, 0.0, 0.75, 0.02);
  }
  return b;
}

// 31: the area device: a charging whine, then a crackling discharge.
Buf Discharge() {
  Buf b = Make(1.4);
  Rng rng(31);
  Phase whine, fm;
  OnePoleLow lp1, lp2;
  double crackle = 0.0;
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    double v = 0.6 * SoftSquare(whine.Step(Glide(400.0, 2000.0, t / 0.15)), 2.0) *
               Gate(t, 0.0, 0.15, 0.01);
    if (t >= 0.15) {
      double u = t - 0.15;
      double cut = Glide(6000.0, 300.0, u / 1.25);
      double n = lp2.Run(lp1.Run(rng.Next(), cut), cut);
      double zap = Sine(fm.Step(Glide(900.0, 60.0, u / 0.8)));
      if (rng.Unit() < 0.01 * Decay(u, 0.4)) crackle = rng.Next();
      crackle *= 0.85;
      v += (2.0 * n + 0.7 * zap + 0.6 * crackle) * Ramp(u, 0.004) * Decay(u, 0.4);
    }
    b[i] = v;
  }
  return b;
}

// 32: cargo taken into the hold: a rising three-note bell.
Buf CargoScooped() {
  Buf b = Make(0.4);
  for (size_t i = 0; i < b.size(); i++) {
    double t = T(i);
    b[i] = Bell(1319.0, t, 0.1) + Bell(1661.0, t - 0.07, 0.1) + Bell(1976.0, t - 0.14, 0.12);
  }
  return b;
}

struct Effect {
  std::function<Buf()> make;
  double peak;  // of full scale: kept well under 1 so that a few effects can overlap
  bool loops;   // no fades at the ends: the join must stay as made
};

std::vector<Effect> Effects() {
  return {
      {Click, 0.35, false},
      {PulseShot, 0.4, false},
      {BeamShot, 0.4, false},
      {Klaxon, 0.35, false},
      {Cannon, 0.5, false},
      {Docking, 0.4, false},
      {Airlock, 0.25, false},
      {Beacon, 0.3, false},
      {[] { return Explosion(1.2, 8, 4000, 200, 0.35, 60, 30, 0.15, 0.0); }, 0.5, false},
      {Debris, 0.4, false},
      {[] { return Explosion(2.2, 10, 2500, 120, 0.7, 45, 20, 0.4, 0.25); }, 0.55, false},
      {MissileBlast, 0.5, false},
      {Machine, 0.3, false},
      {PowerUp, 0.3, false},
      {ErrorBuzz, 0.3, false},
      {Thruster, 0.35, false},
      {Deploy, 0.35, false},
      {HullHit, 0.45, false},
      {ShieldHit, 0.4, false},
      {JumpStart, 0.4, true},
      {JumpEnd, 0.45, false},
      {Notice, 0.3, false},
      {Launch, 0.4, false},
      {EngineHum, 0.3, true},
      {Countermeasure, 0.35, false},
      {WarningBeeps, 0.33, false},
      {Chime, 0.3, false},
      {RadarPing, 0.3, false},
      {TargetBlip, 0.3, false},
      {MessageChirp, 0.28, false},
      {HeatSiren, 0.3, false},
      {Discharge, 0.5, false},
      {CargoScooped, 0.3, false},
  };
}

void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(char(uint8_t(v >> (8 * i))));
}

// A mono 16-bit PCM WAV file of the samples.
std::string Wav(const Buf& b) {
  std::string out;
  const uint32_t dataBytes = uint32_t(b.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLE(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(out, 16, 4);      // fmt chunk size
  PutLE(out, 1, 2);       // PCM
  PutLE(out, 1, 2);       // mono
  PutLE(out, SR, 4);      // samples a second
  PutLE(out, SR * 2, 4);  // bytes a second
  PutLE(out, 2, 2);       // bytes a frame
  PutLE(out, 16, 2);      // bits a sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLE(out, dataBytes, 4);
  for (double v : b) {
    long s = std::lround(v * 32767.0);
    PutLE(out, uint32_t(int16_t(std::clamp(s, -32768L, 32767L))), 2);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: sfxgen <output directory>\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    fprintf(stderr, "sfxgen: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  std::vector<Effect> effects = Effects();
  tools::OutputSet files("sfxgen");
  for (size_t n = 0; n < effects.size(); n++) {
    Buf b = effects[n].make();
    if (!effects[n].loops) FadeEdges(b, 0.0005, 0.005);
    Normalise(b, effects[n].peak);
    char name[32];
    snprintf(name, sizeof name, "sfx_%02d.wav", int(n));
    files.Add(std::string(argv[1]) + "/" + name, Wav(b));
  }
  return files.Commit() ? 0 : 1;
}
