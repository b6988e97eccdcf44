// Shared set-up for the tests of the body generator (module 0) and the area records (module
// 6): the real modules 0, 2, 6 and 16 in the module table, module 9 a probe that writes a
// name of its own for each kind and seed (ProbeName), the list buffer in free memory with
// guard bytes after it, and the reference generator over the image's tables.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "modules/body_generator/body_reference.h"
#include "ship_fixture.h"
#include "scratch_memory.h"

namespace gen {

using namespace ship;

constexpr uint32_t kList = 0x80000;                     // the 3,908-byte buffer
constexpr uint32_t kGuard = kList + bodyref::kListBytes;  // bytes that must stay as they are
constexpr int kGuardBytes = 256;
constexpr uint32_t kBaseName = scratch::kWords + 0x1000;
constexpr int kBodyModule = 1;

// What the probe of module 9 writes: the kind and the seed, 16 characters (the longest name
// module 9's table lets a body kind have), so that the names' bounds are tested.
inline std::string ProbeName(int kind, uint32_t seed) {
  char b[32];
  std::snprintf(b, sizeof b, "N%02d:%08X:%03u", kind % 100, seed, seed % 1000);
  return b;
}

inline uint32_t Sym(const char* name) { return SymAddr(name); }

// The generator's tables as the image holds them.
inline bodyref::Tables ImageTables() {
  bodyref::Tables t{};
  auto w = [](uint32_t a) { return uint16_t(AbsW(a)); };
  const uint32_t base = Sym("BodyClassHandlerBase");
  const std::pair<const char*, bodyref::Handler> handlers[] = {
      {"TemperatureBandHandler", bodyref::TemperatureBand}, {"ColdBodyHandler", bodyref::Cold},
      {"WarmBodyHandler", bodyref::Warm},                   {"HotBodyHandler", bodyref::Hot},
      {"MasslessBodyHandler", bodyref::Massless},           {"ChanceConversionHandler", bodyref::ChanceTwoDraws},
      {"ChanceConversionOnce", bodyref::ChanceOneDraw}};
  for (uint32_t i = 0; i < 23; i++) {
    t.code[i] = w(Sym("BodyClassCodes") + 2 * i);
    t.model[i] = w(Sym("BodyClassModels") + 2 * i);
    t.below[i] = AbsL(Sym("BodyClassThresholds") + 4 * i);
    t.childSlot[i] = w(Sym("BodyClassChildSlots") + 2 * i);
    t.kelvin[i] = w(Sym("BodyClassTemperatures") + 2 * i);
    t.heat[i] = AbsL(Sym("BodyClassHeats") + 4 * i);
    const uint16_t off = w(Sym("BodyClassHandlers") + 2 * i);
    t.handler[i] = bodyref::None;
    for (const auto& [name, h] : handlers)
      if (off && base + off == Sym(name)) t.handler[i] = h;
    if (off) EXPECT_NE(t.handler[i], bodyref::None) << "class " << i << " names no handler";
  }
  for (uint32_t k = 0; k < 256; k++) t.curve[k] = w(Sym("BodyCurveTable") + 2 * k);
  for (uint32_t k = 0; k < 16; k++)
    for (uint32_t j = 0; j < 2; j++) t.placement[k][j] = w(Sym("TemplatePlacementTable") + 4 * k + 2 * j);
  for (uint32_t i = 0; i < 64; i++) {
    t.templ[i] = uint8_t(MemReadByte(Sym("TemplateBodyRecord") + i));
    t.sized[0][i] = uint8_t(MemReadByte(Sym("SizedTemplateRecord0") + i));
    t.sized[1][i] = uint8_t(MemReadByte(Sym("SizedTemplateRecord1") + i));
    t.sized[2][i] = uint8_t(MemReadByte(Sym("SizedTemplateRecord2") + i));
  }
  for (uint32_t i = 0; i < 48; i++) t.templateModels[i] = w(Sym("TemplateModelTable") + 2 * i);
  t.desert = eq::mdlWorldDesert, t.ocean = eq::mdlWorldOcean, t.settled = eq::mdlWorldSettled;
  t.temperate = eq::mdlWorldTemperate, t.earthlike = eq::mdlWorldEarthlike, t.greyMoon = eq::mdlGreyMoon;
  t.frozenMoon = eq::mdlMoonFrozen, t.whiteDwarf = eq::mdlStarWhiteDwarf;
  return t;
}

class Generator : public ShipTest {
 protected:
  std::vector<std::pair<int, uint32_t>> names;  // the probe's calls: kind, seed
  bool realNames = false;

  void SetUp() override {
    ShipTest::SetUp();
    for (int n : {0, 2, 6, 16}) {
      const uint32_t h = SymAddr("ModuleHeader" + std::to_string(n));
      SetModule(n, h, uint32_t(MemReadLong(h)));
    }
    Probe(9, 7);
    onRequest = [this](Request& c) {
      if (!c.Is(Request::Module, 9, 7)) return;
      const int kind = int(c.d[0] & 0xFFFF);
      names.push_back({kind, c.d[1]});
      const std::string n = ProbeName(kind, c.d[1]);
      for (size_t i = 0; i < n.size(); i++) MemWriteByte(c.a[0] + uint32_t(i), uint8_t(n[i]));
      MemWriteByte(c.a[0] + uint32_t(n.size()), 0);
      Regs[8] = c.a[0] + uint32_t(n.size()) + 1;
      Regs[0] = 0xD0D0D0D0, Regs[1] = 0xD1D1D1D1, Regs[2] = 0xD2D2D2D2, Regs[3] = 0xD3D3D3D3;
    };
  }

  static void SetBaseName(const std::string& s) {
    for (size_t i = 0; i <= s.size(); i++) MemWriteByte(kBaseName + uint32_t(i), i < s.size() ? uint8_t(s[i]) : 0);
  }
  static void FillBuffer(uint8_t v) {
    for (uint32_t a = kList; a < kGuard + kGuardBytes; a++) MemWriteByte(a, v);
  }
  static bool GuardKept(uint8_t v) {
    for (uint32_t a = kGuard; a < kGuard + kGuardBytes; a++)
      if (uint8_t(MemReadByte(a)) != v) return false;
    return true;
  }
  // GenerateBodies through its slot as the callers reach it (a1 = module 0's header).
  void Generate(uint32_t d0, uint32_t d1, uint32_t stars, uint32_t development, uint32_t d6 = 0) {
    Regs[D0] = d0, Regs[D1] = d1, Regs[D2] = 0, Regs[D3] = stars, Regs[D6] = d6, Regs[D7] = development;
    Regs[A0] = kList, Regs[A2] = kBaseName;
    Regs[A1] = zt3_sym::ModuleHeader0.addr;
    Run(zt3_sym::ModuleHeader0.addr + 32);
  }
  void MakeObjects(uint32_t clockLow, uint32_t clockDay) {
    Regs[D2] = 1, Regs[D4] = clockLow, Regs[D5] = clockDay, Regs[A0] = kList;
    Regs[A1] = zt3_sym::ModuleHeader0.addr;
    Run(zt3_sym::ModuleHeader0.addr + 32);
  }
  // The list's records up to its end long (the end long included).
  static std::vector<uint8_t> ListBytes(uint32_t base = kList) {
    std::vector<uint8_t> out;
    for (uint32_t a = base;; a += 64) {
      const uint32_t first = AbsL(a);
      for (uint32_t i = 0; i < (first ? 64u : 4u); i++) out.push_back(uint8_t(MemReadByte(a + i)));
      if (!first || a >= base + 61 * 64) break;
    }
    return out;
  }
  static int Records(uint32_t base = kList) {
    int n = 0;
    while (n < 62 && AbsL(base + 64 * uint32_t(n))) n++;
    return n;
  }
  static uint32_t Record(int n) { return kList + 64 * uint32_t(n - 1); }
  static std::string NameAt(uint32_t a, int max = 24) {
    std::string s;
    for (int i = 0; i < max; i++) {
      const int c = MemReadByte(a + uint32_t(i)) & 0xFF;
      if (!c) break;
      s += char(c);
    }
    return s;
  }
  static std::string BodyName(int n) { return NameAt(Record(n) + 34); }
  static std::string ObjectName(int slot) { return NameAt(Rec(slot) + objectName, 20); }
};

}  // namespace gen
