// The name generator's rules written again in C++: the name of a kind for a seed, from a
// name table given as its texts and the pattern ranges of kinds 6 to 14. The tests hold the
// game's module 9 to it byte for byte; name_reference.cpp prints its names on the command
// line for the end-to-end runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace names_ref {

struct NameTable {
  std::vector<std::string> texts;  // as stored: "\xff\x30\x01" places the surname ({str a2})
  int patternFirst[9] = {}, patternCount[9] = {};  // kinds 6 to 14
};

inline uint32_t Rotl(uint32_t v, int n) { return n % 32 ? v << n | v >> (32 - n) : v; }

// The state of one call, two longs, and a draw of range n from it.
struct State {
  uint32_t s, t;
  int Draw(int n) {
    s += t;
    t = Rotl(t, 5);
    s += t;
    s = Rotl(s, 16);
    return int(((s & 0xFFFF) * uint32_t(n & 0xFFFF)) >> 16);
  }
};

// Text i of the table, the surname in place of {str a2}; an index past the table is empty.
inline std::string Copy(const NameTable& t, int i, const std::string& surname = "") {
  if (i < 0 || i >= int(t.texts.size())) return "";
  std::string out;
  const std::string& x = t.texts[size_t(i)];
  for (size_t k = 0; k < x.size(); k++) {
    if (x[k] == '\xff' && k + 2 < x.size() && x[k + 1] == '\x30' && x[k + 2] == '\x01') {
      out += surname;
      k += 2;
    } else {
      out += x[k];
    }
  }
  return out;
}

inline std::string PlainSurname(const NameTable& t, State& st) { return Copy(t, 89 + st.Draw(138)); }

// A stem with s, or son when bit 11 of s is clear after the stem's draw, when the low byte
// of s is below 25; else a plain surname.
inline std::string Surname(const NameTable& t, State& st) {
  if ((st.s & 0xFF) >= 25) return PlainSurname(t, st);
  std::string r = Copy(t, 79 + st.Draw(10)) + "s";
  if (!(st.s & 1u << 11)) r += "on";
  return r;
}

inline State Mixed(uint32_t seed) {
  return {seed + Rotl(seed, 16) + Rotl(seed, 23) + Rotl(seed, 27), Rotl(seed, 27)};
}

inline char Letter(State& st) { return char('A' + st.Draw(26)); }
inline char Digit(State& st) { return char('0' + st.Draw(10)); }

inline std::string Name(const NameTable& t, uint16_t kind, uint32_t seed) {
  if (kind < 6) {
    State st{seed, Rotl(seed + Rotl(seed, 16), 7)};
    if (kind == 4) {
      st.Draw(4);
      return PlainSurname(t, st);
    }
    const bool groupB = kind == 2 || (kind != 1 && (seed & 1));
    const std::string first = Copy(t, groupB ? 224 + st.Draw(60) : st.Draw(105));
    return first + " " + Surname(t, st);
  }
  State st = Mixed(seed);
  std::string r;
  if (kind < 15) {
    const std::string surname = Surname(t, st);
    const int k = kind - 6;
    return Copy(t, t.patternFirst[k] + st.Draw(t.patternCount[k]), surname);
  }
  if (kind == 15) {
    r += Letter(st);
    r += Letter(st);
    r += '-';
    for (int i = 0; i < 3; i++) r += Digit(st);
  } else if (kind == 16) {
    r += "+ ";
    for (int i = 0; i < 3; i++) r += Digit(st);
    r += Letter(st);
  } else {
    r += Letter(st);
    r += Letter(st);
    r += " * ";
    r += Digit(st);
  }
  return r;
}

// The table as an image holds it: at `table` a signed word a text, its offset from `table`,
// the number of those words in the word before it; the pattern words at `first` and `count`.
inline NameTable FromImage(const uint8_t* image, uint32_t table, uint32_t first, uint32_t count) {
  auto word = [&](uint32_t a) { return int16_t(image[a] << 8 | image[a + 1]); };
  NameTable t;
  const int n = word(table - 2) / 2;
  for (int i = 0; i < n; i++) {
    std::string x;
    for (uint32_t a = table + uint32_t(word(table + 2 * uint32_t(i))); image[a]; a++) x += char(image[a]);
    t.texts.push_back(x);
  }
  for (int k = 0; k < 9; k++) {
    t.patternFirst[k] = word(first + 2 * uint32_t(k));
    t.patternCount[k] = word(count + 2 * uint32_t(k));
  }
  return t;
}

}  // namespace names_ref
