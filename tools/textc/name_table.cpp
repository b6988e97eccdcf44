// The name table's checks and measures (name_table.h).
#include "name_table.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace textc {

namespace {

// The generator's index ranges. The ranges overlap: a stem is also a first name of group A,
// and 89 to 104 and 224 to 226 are first names and plain surnames at once.
struct Range {
  const char* what;
  // A range covers the indices first to first + count - 1, so the stems, 79 and 10, are 79 to 88.
  int first, count;
};
constexpr Range kFirstNamesA = {"the first names of group A", 0, 105};
constexpr Range kFirstNamesB = {"the first names of group B", 224, 60};
constexpr Range kStems = {"the surname stems", 79, 10};
constexpr Range kPlainSurnames = {"the plain surnames", 89, 138};
// Group B ends the names: 224 + 60 = 284, so patterns can begin at 284 at the earliest.
constexpr int kNameCount = 284;       // every index below it is a name
constexpr int kStemEnding = 3;        // "son", the longer of the two endings
constexpr int kScratchLength = 29;    // the surname's scratch area: 30 bytes with the 0
constexpr int kLastKind = 17;         // 17 stands for every kind above it
constexpr int kCodeLength = 6;        // kinds 15, 16 and 17 up: six characters
constexpr int kObjectNameLength = 19; // objectName: 20 bytes with the 0
constexpr int kBodyNameLength = 16;   // bodyName: 24 bytes, less the 0 and the derived characters

// A search that finds nothing leaves length 0 and a null text. The code kinds set a length alone,
// with neither text nor example.
struct Measure {
  int length = 0;
  const Text* text = nullptr;  // the text that makes it the longest
  std::string example;         // a name of that length
};

std::string Plain(const Text& x) { return std::string(x.bytes.begin(), x.bytes.end()); }

bool IsPrintable(uint8_t c) { return c >= 32 && c <= 126; }

// A text as a source writes it: {str a2} for the surname, {char N} for any other byte that
// is not printable.
std::string Shown(const Text& x) {
  // Both bounds are tested before the two bytes after a 255 are read, so a 255 near the end of a
  // text is shown as {char 255}.
  std::string s;
  for (size_t b = 0; b < x.bytes.size(); b++) {
    if (IsPrintable(x.bytes[b])) {
      s += char(x.bytes[b]);
    } else if (x.bytes[b] == kEscInsert && b + 2 < x.bytes.size() && x.bytes[b + 1] == 0x30 &&
               x.bytes[b + 2] == FormatterIndex("str", "a2")) {
      s += "{str a2}";
      // With the loop's own step this passes all three bytes of the escape.
      b += 2;
    } else {
      s += "{char " + std::to_string(x.bytes[b]) + "}";
    }
  }
  return s;
}

// Indexes the table's texts by position, checks the layout, then measures. It keeps pointers into
// t.texts, so the table must outlive it and must not grow meanwhile.
class NameTable {
 public:
  NameTable(const Source& s, const Table& t) : s_(s), t_(t) {
    for (const Text& x : t.texts) {
      // A source can jump ahead with @N; the indices it skips stay null here, and each check has
      // to expect that.
      if (x.index >= int(at_.size())) at_.resize(size_t(x.index) + 1, nullptr);
      at_[size_t(x.index)] = &x;
    }
  }

  // The order matters: CheckPatternRuns fills patternKind_, and MeasureSurnames sets plain_ and
  // surname_, all of which MeasureKind reads. A reported fault does not stop the run, so one pass
  // reports as many as it can.
  std::string Run() {
    CheckNames();
    CheckPatternRuns();
    CheckAlike();
    MeasureSurnames();
    for (int k = 0; k <= kLastKind; k++) MeasureKind(k);
    return Output();
  }

 private:
  void Fault(int line, const std::string& msg) { Error(s_.path, line, msg); }
  // Null means either a gap or an index past the last text; callers need not tell them apart.
  const Text* At(int i) const { return i < int(at_.size()) ? at_[size_t(i)] : nullptr; }
  int Count() const { return int(at_.size()); }

  // Every index below kNameCount holds a name: plain text, no escapes.
  void CheckNames() {
    for (int i = 0; i < kNameCount; i++) {
      const Text* x = At(i);
      if (!x) {
        Fault(t_.line, "index " + std::to_string(i) + " has no text: indices 0 to " +
                           std::to_string(kNameCount - 1) + " are all names");
        continue;
      }
      if (x->bytes.empty()) Fault(x->line, "an empty name");
      if (!x->refs.empty() || !std::all_of(x->bytes.begin(), x->bytes.end(), IsPrintable))
        Fault(x->line, "a name is plain text, without escapes");
    }
  }

  // Each kind 6 to 14 has one run of patterns after the names, without gaps, and each pattern
  // places the surname once by {str a2}.
  void CheckPatternRuns() {
    const int strA2 = FormatterIndex("str", "a2");
    std::map<int, const PatternRun*> seen;
    for (size_t r = 0; r < t_.patterns.size(); r++) {
      const PatternRun& run = t_.patterns[r];
      // A run stops where the next one begins, and the last at the table's end: runs begun at 284
      // and 290 give the first one 284 to 289, six patterns.
      const int end = r + 1 < t_.patterns.size() ? t_.patterns[r + 1].first : Count();
      // insert leaves an earlier entry in place, so on a repeated kind `it` still points to the
      // first run, whose line the message names. The repeat changes neither first_ nor count_.
      auto [it, fresh] = seen.insert({run.kind, &run});
      if (!fresh) {
        Fault(run.line, "the patterns of kind " + std::to_string(run.kind) + " were begun at line " +
                            std::to_string(it->second->line));
        continue;
      }
      if (run.first < kNameCount) {
        Fault(run.line, "the patterns of kind " + std::to_string(run.kind) + " begin at index " +
                            std::to_string(run.first) + ", among the names (0 to " +
                            std::to_string(kNameCount - 1) + ")");
        continue;
      }
      // This catches a run at the end of the table with no text after it; the test below catches
      // one followed at once by another `patterns` line.
      if (run.first >= Count()) {
        Fault(run.line, "the patterns of kind " + std::to_string(run.kind) +
                            " leave the table: no text follows this line");
        continue;
      }
      if (end == run.first) {
        Fault(run.line, "kind " + std::to_string(run.kind) + " has no patterns");
        continue;
      }
      first_[run.kind] = run.first;
      count_[run.kind] = end - run.first;
      for (int i = run.first; i < end; i++) {
        const Text* x = At(i);
        if (!x) {
          Fault(run.line, "index " + std::to_string(i) + " among the patterns of kind " +
                              std::to_string(run.kind) + " has no text");
          continue;
        }
        // Recorded before the pattern is checked, so MeasureKind also meets patterns that were
        // refused here.
        patternKind_[x] = run.kind;
        int places = 0;
        // {text Name} starts with the same byte 255 as a formatter, so its entry in refs is enough
        // to refuse it, whatever id fills the other two bytes.
        bool plain = x->refs.empty();
        for (size_t b = 0; b < x->bytes.size(); b++) {
          if (IsPrintable(x->bytes[b])) continue;
          if (x->bytes[b] == kEscInsert && b + 2 < x->bytes.size() && x->bytes[b + 1] == 0x30 &&
              x->bytes[b + 2] == strA2) {
            places++;
            b += 2;
          } else {
            plain = false;
          }
        }
        if (!plain)
          Fault(x->line, "a pattern holds only text and {str a2}");
        else if (places != 1)
          Fault(x->line, "a pattern places the surname once, by {str a2}");
      }
    }
    // seen also holds the kinds whose run was refused above, so those are not reported a second
    // time as missing.
    for (int k = kFirstPatternKind; k <= kLastPatternKind; k++)
      if (!seen.count(k)) Fault(t_.line, "kind " + std::to_string(k) + " has no patterns ('patterns " +
                                             std::to_string(k) + "')");
  }

  // No two entries alike, and no plain surname that a stem makes as well.
  void CheckAlike() {
    // Keyed by the bytes, over names and patterns together. The walk goes up by index, so the
    // later entry is reported and the earlier one cited. A name shared by two ranges is one entry
    // and does not clash with itself.
    std::map<std::vector<uint8_t>, const Text*> seen;
    for (const Text* x : at_) {
      if (!x) continue;
      auto [it, fresh] = seen.insert({x->bytes, x});
      if (!fresh)
        Fault(x->line, "\"" + Shown(*x) + "\" is at index " + std::to_string(it->second->index) + " already (line " +
                           std::to_string(it->second->line) + ")");
    }
    for (int i = kStems.first; i < kStems.first + kStems.count; i++) {
      const Text* stem = At(i);
      if (!stem) continue;
      for (const char* ending : {"s", "son"})
        for (int j = kPlainSurnames.first; j < kPlainSurnames.first + kPlainSurnames.count; j++)
          if (const Text* x = At(j); x && Plain(*x) == Plain(*stem) + ending)
            Fault(x->line, "\"" + Plain(*x) + "\" is stem " + Plain(*stem) + " with " + ending + " already");
    }
  }

  // `extra` must be the length of `ending`. Only a strictly longer text replaces the best so far,
  // so the lowest index wins a tie.
  Measure Longest(const Range& r, int extra, const std::string& ending) const {
    Measure m;
    for (int i = r.first; i < r.first + r.count; i++)
      if (const Text* x = At(i); x && int(x->bytes.size()) + extra > m.length)
        m = {int(x->bytes.size()) + extra, x, Plain(*x) + ending};
    return m;
  }

  void MeasureSurnames() {
    plain_ = Longest(kPlainSurnames, 0, "");
    // Measuring with the longer ending covers "s" too: a stem of 9 letters counts as 12 and beats
    // a plain surname of 11.
    const Measure stem = Longest(kStems, kStemEnding, "son");
    surname_ = stem.length > plain_.length ? stem : plain_;
    if (surname_.length > kScratchLength)
      Fault(surname_.text->line, "the surname \"" + surname_.example + "\" has " + std::to_string(surname_.length) +
                                     " characters: its scratch area holds " + std::to_string(kScratchLength));
  }

  // Builds the longest name kind k can give and holds it against the buffer that receives it.
  // Kinds 0 to 5 are made from names, 6 to 14 from patterns, and the rest are codes of fixed
  // length.
  void MeasureKind(int k) {
    Measure m;
    int limit = kObjectNameLength;
    const char* buffer = "objectName holds 19";
    if (k < kFirstPatternKind) {
      if (k == 4) {
        // Kind 4 is a plain surname alone, so a longer surname made from a stem does not count
        // here.
        m = plain_;
      } else {
        Measure first = Longest(kFirstNamesA, 0, "");
        const Measure b = Longest(kFirstNamesB, 0, "");
        // Kind 1 keeps group A and kind 2 takes group B; 0, 3 and 5 take whichever group has the
        // longer name.
        if (k == 2 || (k != 1 && b.length > first.length)) first = b;
        // The 1 is the space: a first name of 7 and a surname of 11 make 19, which just fits
        // objectName.
        m = {first.length + 1 + surname_.length, first.text, first.example + " " + surname_.example};
      }
    } else if (k <= kLastPatternKind) {
      // Kinds 11 to 14 keep the objectName limit set above.
      if (k <= 10) limit = kBodyNameLength, buffer = "bodyName leaves 16 for it";
      for (const auto& [x, kind] : patternKind_) {
        if (kind != k) continue;
        const std::string p = Plain(*x);
        const size_t at = p.find(char(kEscInsert));
        if (at == std::string::npos) continue;
        // at + 3 steps over the escape's three bytes. With 4 characters before it, 5 after and a
        // surname of 8, the name has 17, one too many for kinds 6 to 10.
        const std::string name = p.substr(0, at) + surname_.example + p.substr(at + 3);
        if (int(name.size()) > m.length) m = {int(name.size()), x, name};
        // Taken over every pattern of the kind, since the longest lead need not belong to the
        // longest name.
        lead_[k] = std::max(lead_[k], int(at));
      }
    } else {
      // Six is below the limit of 19, so the message below, which needs m.text, is not reached for
      // these kinds.
      m.length = kCodeLength;
    }
    longest_[k] = m;
    if (m.length > limit)
      Fault(m.text->line, "kind " + std::to_string(k) + " makes \"" + m.example + "\", " +
                              std::to_string(m.length) + " characters: " + buffer);
  }

  std::string Output() const {
    std::ostringstream o;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path.
    o << "; Made by textc from " << s_.path.substr(s_.path.find_last_of('/') + 1)
      << ": the name generator's figures (docs/naming.md).\n\n";
    o << "; The longest name of each kind (17 for every kind above it).\n";
    for (int k = 0; k <= kLastKind; k++) {
      o << "NameLongest" << k << " equ " << longest_[k].length;
      if (!longest_[k].example.empty()) o << "  ; " << longest_[k].example;
      o << "\n";
    }
    o << "; The longest text before the surname in a pattern of each kind.\n";
    for (int k = kFirstPatternKind; k <= kLastPatternKind; k++) o << "NameLead" << k << " equ " << lead_[k] << "\n";
    o << "\n; A word per kind 6 to 14: the first index of its patterns, and their number.\n";
    // The 68000 reads words only at even addresses. Both tables start with kind 6, so kind k is at
    // byte 2 * (k - 6).
    o << "        even\nNamePatternFirst:\n";
    for (int k = kFirstPatternKind; k <= kLastPatternKind; k++)
      o << "        dc.w    " << first_[k] << "\t\t; kind " << k << "\n";
    o << "NamePatternCount:\n";
    for (int k = kFirstPatternKind; k <= kLastPatternKind; k++)
      o << "        dc.w    " << count_[k] << "\t\t; kind " << k << "\n";
    return o.str();
  }

  const Source& s_;
  const Table& t_;
  std::vector<const Text*> at_;
  std::map<const Text*, int> patternKind_;
  // Indexed by the kind itself, so entries 0 to 5 stay unused. A kind whose run was refused keeps
  // 0 in first_ and count_.
  int first_[kLastPatternKind + 1] = {}, count_[kLastPatternKind + 1] = {}, lead_[kLastPatternKind + 1] = {};
  Measure plain_, surname_, longest_[kLastKind + 1];
};

}  // namespace

// The text is returned even after faults; the caller must look at the error count before writing
// it.
std::string NameKindsSource(const Source& s, const Table& t) { return NameTable(s, t).Run(); }

}  // namespace textc
