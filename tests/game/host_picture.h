// A picture drawn by game routines through the real host: the host's drawing services in
// the host-call table, the screens announced to the host, and the frame made by its display
// conversion into SDL's (dummy) screen, read back as RGB. Shared by the reference pictures
// (tests/draw_image) and the model preview (tests/preview), with the picture files they
// write: 8-bit BMPs (small, and read back for the comparisons) and PNGs.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "host/configuration.h"
#include "host/hostcall.h"
#include "host/screen.h"
#include "machine/body.h"
#include "scratch_memory.h"

namespace picture {

constexpr uint32_t kBack = 0xF0000, kFront = 0x100000;
// The palettes the picture is shown with, where no draw reaches (scratch_memory.h): the main
// one is the first of the pair that CommitExtPalette fills.
constexpr uint32_t kMainPal = scratch::kMainPalette, kCtrlPal = scratch::kPanelPalette;
constexpr int kWidth = 320, kHeight = 200;

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The real host services, kept while a test's recorders stand in the machine's table.
inline HostCall hostTable[HCALL_SLOTS];

// Pushes longs as the game does (the last one at a7) and makes a host call of the real table.
inline void HostCall(int slot, std::initializer_list<uint32_t> args) {
  for (uint32_t a : args) {
    Regs[15] -= 4;
    MemWriteLong(Regs[15], int(a));
  }
  hostTable[slot]();
  Regs[15] += 4 * uint32_t(args.size());
}

// The w x h pixels of an SDL surface as RGB.
inline void ReadSurface(SDL_Surface* s, int w, int h, std::vector<Rgb>& px) {
  px.assign(size_t(w * h), {});
  SDL_LockSurface(s);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      Uint32 v = 0;
      memcpy(&v, p, s->format->BytesPerPixel);
      Rgb& c = px[size_t(y * w + x)];
      SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    }
  SDL_UnlockSurface(s);
}

// Resets the machine, loads `image` with the real host services and the screens at kBack and
// kFront, the main palette from `palette` (16 colour words) and the panel's; runs `draw`,
// which draws into kBack; then shows kBack through the host's conversion. Out: the 320 x 200
// pixels. False, with a message, when SDL or the image fails.
inline bool DrawThroughHost(const char* image, const uint16_t palette[16], const std::function<void()>& draw,
                            std::vector<Rgb>& got, std::string& error) {
  memcpy(hostTable, hcalls.data(), sizeof hostTable);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return error = SDL_GetError(), false;
  Configuration_SetDefault();
  ConfigureParams.fullScreen = 0;
  ConfigureParams.screenSize = 0;
  Screen_SetWindowRes();
  if (!sdlscrn) return error = "no SDL screen", false;
  Harness_Reset();
  if (!Harness_Load(image)) return error = std::string("cannot load ") + image, false;
  memcpy(hcalls.data(), hostTable, sizeof hostTable);  // the real services, not recorders
  MemWriteLong(0x30, int(kBack));
  MemWriteLong(0x34, int(kFront));
  MemWriteLong(0x38, int(kBack));
  MemWriteLong(0x3C, int(kBack));
  HostCall(25, {0x30, 0x34, 0x38, 0x3C});
  for (uint32_t i = 0; i < 16; i++) {
    MemWriteWord(kMainPal + 2 * i, palette[i]);
    MemWriteWord(kCtrlPal + 2 * i, int(0x111 * i ^ 0x00F));
  }
  draw();
  HostCall(12, {kMainPal});
  HostCall(13, {kCtrlPal});
  HostCall(14, {kBack});
  Screen_DrawFrame();
  ReadSurface(sdlscrn, kWidth, kHeight, got);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// A picture of up to 256 colours as an 8-bit BMP, which stays small.
inline bool WriteBmp8(const std::string& path, const std::vector<Rgb>& px, int w, int h) {
  std::vector<Rgb> colours;
  std::vector<uint8_t> idx(px.size());
  for (size_t i = 0; i < px.size(); i++) {
    size_t k = 0;
    while (k < colours.size() && !(colours[k] == px[i])) k++;
    if (k == colours.size()) {
      if (colours.size() == 256) return false;
      colours.push_back(px[i]);
    }
    idx[i] = uint8_t(k);
  }
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  if (!s) return false;
  SDL_Color pal[256] = {};
  for (size_t k = 0; k < colours.size(); k++) pal[k] = {colours[k].r, colours[k].g, colours[k].b, 0};
  SDL_SetColors(s, pal, 0, 256);
  for (int y = 0; y < h; y++) memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &idx[size_t(y * w)], size_t(w));
  const int r = SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  return r == 0;
}

inline bool ReadBmp(const std::string& path, std::vector<Rgb>& px, int& w, int& h) {
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (!s) return false;
  w = s->w, h = s->h;
  ReadSurface(s, w, h, px);
  SDL_FreeSurface(s);
  return true;
}

// An RGB PNG: its pixel rows in stored (uncompressed) deflate blocks, so no library is needed.
inline bool WritePng(const std::string& path, const std::vector<Rgb>& px, int w, int h) {
  auto crc = [](const std::string& s) {
    uint32_t c = 0xFFFFFFFF;
    for (unsigned char b : s) {
      c ^= b;
      for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFF;
  };
  auto be32 = [](uint32_t v) {
    std::string s(4, 0);
    for (int i = 0; i < 4; i++) s[size_t(i)] = char(v >> (24 - 8 * i));
    return s;
  };
  auto chunk = [&](const char* type, const std::string& data) {
    const std::string body = std::string(type) + data;
    return be32(uint32_t(data.size())) + body + be32(crc(body));
  };
  std::string raw;
  for (int y = 0; y < h; y++) {
    raw += char(0);  // no filter
    for (int x = 0; x < w; x++) {
      const Rgb& c = px[size_t(y * w + x)];
      raw += char(c.r), raw += char(c.g), raw += char(c.b);
    }
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF), z += char(n >> 8), z += char(~n & 0xFF), z += char((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  z += be32(b << 16 | a);
  std::string ihdr = be32(uint32_t(w)) + be32(uint32_t(h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  const std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  return fclose(f) == 0 && ok;
}

// Compares a picture of 320 x 200 with the reference `name`.bmp in `references`; a mismatch
// writes the picture drawn as `name`_drawn.bmp in `drawnDir` and fails the test.
// KESTRANE_WRITE_REFERENCE=dir writes it there (and a PNG with `png`) and skips instead.
inline void CheckReference(const std::vector<Rgb>& got, const std::string& name, const std::string& references,
                           const std::string& drawnDir, bool png = false) {
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    const std::string out = std::string(dir) + "/" + name;
    ASSERT_TRUE(WriteBmp8(out + ".bmp", got, kWidth, kHeight));
    if (png) WritePng(out + ".png", got, kWidth, kHeight);
    GTEST_SKIP() << "reference written to " << out << ".bmp";
  }
  const std::string reference = references + "/" + name + ".bmp";
  const std::string drawn = drawnDir + "/" + name + "_drawn.bmp";
  std::vector<Rgb> want;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadBmp(reference, want, w, h)) << reference;
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  int bad = 0, first = -1;
  for (size_t i = 0; i < got.size(); i++)
    if (!(got[i] == want[i]) && bad++ == 0) first = int(i);
  if (bad) WriteBmp8(drawn, got, kWidth, kHeight);
  EXPECT_EQ(bad, 0) << "first at x " << first % kWidth << " y " << first / kWidth << "; drawn picture in " << drawn;
}

}  // namespace picture
