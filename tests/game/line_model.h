// The line drawer's run rule, for the tests of the lines and of everything drawn with them:
// a shallow line (|dy| <= |dx|) one run a line, a steep one a pixel a line, the end point left
// out, the error starting at -(M >> 1). Coordinates are taken as 16-bit words.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

struct LineRun {
  int line, x, n;
};

inline std::vector<LineRun> LineRuns(int x0, int y0, int x1, int y1) {
  std::vector<LineRun> out;
  int x = x0, y = y0;
  const int dx = int16_t(x1 - x0), dy = int16_t(y1 - y0);
  const int adx = std::abs(dx), ady = std::abs(dy), ystep = dy >= 0 ? 1 : -1;
  const bool shallow = ady <= adx;
  const int M = shallow ? adx : ady, m = shallow ? ady : adx;
  int e = -(M >> 1);
  if (shallow) {
    int run = 0;
    for (int i = 0; i < M; i++) {
      run++;
      if (dx < 0) x--;
      e += m;
      if (e > 0) {
        e -= M;
        out.push_back({y, x, run});
        if (dx >= 0) x += run;
        y += ystep;
        run = 0;
      }
    }
    if (run > 0) out.push_back({y, x, run});
  } else {
    for (int i = 0; i < M; i++) {
      out.push_back({y, x, 1});
      y += ystep;
      e += m;
      if (e > 0) e -= M, x += dx >= 0 ? 1 : -1;
    }
  }
  return out;
}
