#include "shape_source.h"

#include <cstdio>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// The half-width of the run of cells for which `in` holds: 0 when there is none, -1 when
// they are not one run centred on the middle column.
template <typename In>
int CentredRun(const std::string& row, In in) {
  int first = -1, last = -1, count = 0;
  for (int c = 0; c < kShapeColumns; c++)
    if (in(row[size_t(c)])) {
      if (first < 0) first = c;
      last = c;
      count++;
    }
  if (count == 0) return 0;
  if (count != last - first + 1 || first + last != 2 * kShapeMiddle) return -1;
  return kShapeMiddle - first + 1;
}

}  // namespace

bool CompileShapeSource(const std::string& text, ShapeTableImage& out, std::string& error) {
  out = ShapeTableImage();
  std::array<bool, kShapeCount> seen{};
  std::array<int, kShapeCount> startLine{};
  std::istringstream in(text);
  std::string raw;
  int line = 0, current = -1, rows = 0;
  while (std::getline(in, raw)) {
    line++;
    const std::string s = Trim(raw);
    if (current >= 0 && rows < kShapeRows) {
      if (s.empty() || s[0] == ';') return Fail(error, line, "the shape has only " + std::to_string(rows) + " of its 15 rows");
      if (int(s.size()) != kShapeColumns) return Fail(error, line, "a row has 15 columns, this one " + std::to_string(s.size()));
      for (char ch : s)
        if (ch != '.' && ch != '+' && ch != '#') return Fail(error, line, std::string("'") + ch + "' is not one of . + #");
      const int all = CentredRun(s, [](char ch) { return ch != '.'; });
      const int inner = CentredRun(s, [](char ch) { return ch == '#'; });
      if (all < 0) return Fail(error, line, "the marked pixels are not one run centred on column 7");
      if (inner < 0) return Fail(error, line, "the '#' pixels are not one run centred on column 7");
      out.art[size_t(current)].push_back(s);
      rows++;
      continue;
    }
    if (s.empty() || s[0] == ';') continue;
    int n = 0;
    char tail = 0;
    if (std::sscanf(s.c_str(), "shape %d %c", &n, &tail) != 1) {
      const bool row = current >= 0 && s.find_first_not_of(".+#") == std::string::npos;
      return Fail(error, line, row ? "the shape has more than 15 rows" : "expected 'shape N'");
    }
    if (n < kShapeFirst || n > kShapeLast) return Fail(error, line, "shape numbers run from -7 to 13");
    current = n - kShapeFirst;
    if (seen[size_t(current)])
      return Fail(error, line, "shape " + std::to_string(n) + " again (first at line " + std::to_string(startLine[size_t(current)]) + ")");
    seen[size_t(current)] = true;
    startLine[size_t(current)] = line;
    rows = 0;
  }
  if (current >= 0 && rows < kShapeRows) return Fail(error, line, "the last shape has only " + std::to_string(rows) + " of its 15 rows");
  for (int i = 0; i < kShapeCount; i++)
    if (!seen[size_t(i)]) return Fail(error, line, "shape " + std::to_string(kShapeFirst + i) + " is missing");

  for (const auto& art : out.art) {
    std::vector<uint8_t> outer, inner;
    for (const std::string& row : art) {
      const bool glow = row.find('+') != std::string::npos;
      outer.push_back(uint8_t(glow ? CentredRun(row, [](char ch) { return ch != '.'; }) : 0));
      inner.push_back(uint8_t(CentredRun(row, [](char ch) { return ch == '#'; })));
    }
    while (!outer.empty() && outer.back() == 0) outer.pop_back();
    while (!inner.empty() && inner.back() == 0) inner.pop_back();
    std::vector<uint8_t> rec = outer;
    rec.push_back(kShapeRunEnd);
    rec.insert(rec.end(), inner.begin(), inner.end());
    rec.push_back(kShapeRunEnd);
    rec.resize(kShapeRecordBytes, 0);  // 15 + 1 + 15 + 1 at most
    out.records.insert(out.records.end(), rec.begin(), rec.end());
  }
  return true;
}

std::string ShapeTableAssembly(const ShapeTableImage& image, const std::string& sourceName) {
  std::ostringstream s;
  s << "; Made by shapec from " << sourceName << ". Do not edit.\n"
    << "; 32 bytes a shape from -7 to 13: the outer rows, $80, the inner rows, $80.\n";
  for (int i = 0; i < kShapeCount; i++) {
    if (kShapeFirst + i == 0) s << "ShapeTable:\n";
    for (int half = 0; half < 2; half++) {
      s << "        dc.b    ";
      for (int k = 0; k < 16; k++) {
        char b[8];
        std::snprintf(b, sizeof b, "$%02x", image.records[size_t(i * kShapeRecordBytes + half * 16 + k)]);
        s << (k ? "," : "") << b;
      }
      if (half == 0) s << "     ; shape " << kShapeFirst + i;
      s << "\n";
    }
  }
  return s.str();
}
