// The encoder against GNU as for m68k, on every instruction form that the project's 68000
// sources and the instruction vectors use. The forms are taken as the disassembler prints
// them (explicit sizes and addresses), assembled by xlat and by GNU as, and compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "expr.h"
#include "host/disasm.h"
#include "isa.h"
#include "xlat.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  std::string text;  // as the disassembler prints it
  uint32_t addr;
};

// Our bytes for one instruction text at an address.
bool Ours(const Case& c, std::vector<uint8_t>& bytes, xlat::Stmt& st) {
  xlat::Diagnostics d;
  xlat::Program p;
  std::string t = c.text;
  for (size_t at; (at = t.find("???")) != std::string::npos;) t.erase(at, 3);
  p.src = xlat::PreprocessText(" " + t + "\n", "gas", d);
  xlat::AsmOptions opt;
  opt.origin = c.addr;
  opt.memoryEnd = 0x1000000;  // anywhere on the 24-bit bus
  if (d.failed() || !xlat::Assemble(p, opt, d)) return false;
  bytes = p.image;
  for (auto& s : p.stmts)
    if (s.kind == xlat::Kind::Instr) st = s;
  return true;
}

std::string HexNum(const std::string& h) { return "0x" + h; }

// The same instruction in GNU as syntax: 0x numbers, (x).w, displacements written out for the
// pc-relative modes and branches relative to the instruction.
std::string ToGas(const Case& c, const xlat::Stmt& st) {
  std::string t = c.text;
  for (size_t at; (at = t.find("???")) != std::string::npos;) t.erase(at, 3);
  size_t tab = t.find('\t');
  std::string mn = t.substr(0, tab);
  std::string args = tab == std::string::npos ? "" : t.substr(tab + 1);
  std::vector<std::string> ops = xlat::SplitArgs(args);
  bool branch = st.form->enc == xlat::Enc::Bcc || st.form->enc == xlat::Enc::Dbcc;
  // Extension word of a pc-relative source: after the mask or bit number where there is one.
  int ext = (st.form->enc == xlat::Enc::BitImm || st.form->enc == xlat::Enc::MovemM2R) ? 4 : 2;
  for (size_t k = 0; k < ops.size(); k++) {
    std::string& o = ops[k];
    std::smatch m;
    if (std::regex_match(o, m, std::regex(R"(\$([0-9a-f]+)\(pc(.*)\))"))) {
      long target = strtol(m[1].str().c_str(), nullptr, 16);
      o = std::to_string(target - long(c.addr) - ext) + "(pc" + m[2].str() + ")";
    } else if (branch && k + 1 == ops.size() && std::regex_match(o, m, std::regex(R"(\$([0-9a-f]+))"))) {
      long target = strtol(m[1].str().c_str(), nullptr, 16);
      o = ".+(" + std::to_string(target - long(c.addr)) + ")";
    } else if (std::regex_match(o, m, std::regex(R"(\$([0-9a-f]+)\.([wl]))"))) {
      o = "(" + HexNum(m[1]) + ")." + m[2].str();
    } else if (st.form->op == xlat::Op::LINK && k == 1) {
      o = "#" + std::to_string(int16_t(st.ops[1].val.v));
    } else {
      o = std::regex_replace(o, std::regex(R"(\$([0-9a-f]+))"), "0x$1");
      // register ranges: d0-7 is d0-d7
      o = std::regex_replace(o, std::regex(R"(([da])([0-7])-([0-7]))"), "$1$2-$1$3");
    }
  }
  std::string s = mn + " ";
  for (size_t k = 0; k < ops.size(); k++) s += (k ? "," : "") + ops[k];
  return s;
}

// Forms in which GNU as does not write what is written: it optimises. Each is named with its
// reason and left out of the comparison for the cases it names.
const char* GasOptimises(const xlat::Stmt& st) {
  for (const auto& o : st.ops)
    if (o.mode == xlat::Mode::DI && o.val.v == 0) return "GNU as writes 0(An) as (An)";
  const auto& a = st.ops.empty() ? xlat::Operand{} : st.ops[0];
  bool imm = a.mode == xlat::Mode::Imm;
  xlat::Op op = st.form->op;
  if (op == xlat::Op::MOVE && imm && st.size == xlat::Size::L && st.ops[1].mode == xlat::Mode::Dn &&
      int64_t(int32_t(a.val.v)) >= -128 && int64_t(int32_t(a.val.v)) <= 127)
    return "GNU as writes move.l #n,Dn as moveq";
  bool quickable = imm && a.val.v >= 1 && a.val.v <= 8 && st.form->enc != xlat::Enc::QuickEa;
  if (quickable && (op == xlat::Op::ADD || op == xlat::Op::SUB || op == xlat::Op::ADDA || op == xlat::Op::SUBA))
    return "GNU as writes add and sub of 1 to 8 as addq and subq";
  if (imm && st.form->enc == xlat::Enc::EaDn) return "GNU as writes op #n,Dn as the immediate instruction";
  return nullptr;
}

std::string Find(const char* tool) {
  for (const char* d : {"/usr/bin/", "/usr/local/bin/"}) {
    std::string p = std::string(d) + tool;
    if (fs::exists(p)) return p;
  }
  return "";
}

// Collects the instruction texts of an image through its listing and the disassembler.
std::vector<uint8_t> g_image;
uint32_t g_base;
int Rb(uint32_t a) { return a - g_base < g_image.size() ? int8_t(g_image[a - g_base]) : 0; }
int Rw(uint32_t a) { return int16_t((Rb(a) & 0xFF) << 8 | (Rb(a + 1) & 0xFF)); }
int Rl(uint32_t a) { return int32_t(uint32_t(Rw(a) & 0xFFFF) << 16 | (Rw(a + 2) & 0xFFFF)); }

void FromListing(const std::string& lst, const std::string& bin, std::vector<Case>& out) {
  std::ifstream b(bin, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  if (file.size() < 28) return;
  g_image.assign(file.begin(), file.end());  // file offset = address
  g_base = 0;
  Disasm_SetReader(Rb, Rw, Rl);
  std::ifstream f(lst);
  std::string line;
  while (std::getline(f, line)) {
    if (line.size() < 40) continue;
    uint32_t addr = uint32_t(strtoul(line.substr(8, 6).c_str(), nullptr, 16));
    xlat::LineParts p = xlat::SplitLine(line.substr(40));
    std::string mn = xlat::Lower(p.op.substr(0, p.op.find('.')));
    if (mn.empty() || mn == "hcall" || !xlat::IsKnownMnemonic(mn)) continue;
    char text[128];
    Disasm_One(addr, text, sizeof text);
    if (std::string(text).rfind("dc.w", 0) == 0) continue;
    out.push_back({text, addr});
  }
  Disasm_SetReader(nullptr, nullptr, nullptr);
}

void FromVectorLists(const std::string& dir, std::vector<Case>& out) {
  if (!fs::is_directory(dir)) return;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().string().find(".asm.txt") == std::string::npos) continue;
    std::ifstream f(e.path());
    std::string line;
    while (std::getline(f, line)) {
      size_t bar = line.find('|'), bar2 = line.rfind('|');
      std::string text = line.substr(0, bar);
      if (text.rfind("dc.w", 0) == 0 || bar2 == bar) continue;
      out.push_back({text, uint32_t(strtoul(line.substr(bar2 + 1).c_str(), nullptr, 16))});
    }
  }
}

// The form of an instruction: mnemonic, size and addressing modes.
std::string FormKey(const xlat::Stmt& st) {
  std::string k = st.mnem + "." + std::to_string(int(st.size)) + "." + std::to_string(st.cc);
  for (auto& o : st.ops) k += "/" + std::to_string(int(o.mode));
  return k;
}

TEST(Gas, EncoderAgreesOnEveryForm) {
  std::string as = Find("m68k-linux-gnu-as"), nm = Find("m68k-linux-gnu-nm"),
              objcopy = Find("m68k-linux-gnu-objcopy");
  if (as.empty() || nm.empty() || objcopy.empty())
    GTEST_SKIP() << "GNU binutils for m68k are not installed (scripts/setup.sh installs them)";
  std::vector<Case> all;
  for (auto& [lst, bin] : std::vector<std::pair<std::string, std::string>>{
           {GAME_LISTING, GAME_IMAGE}, {MACHINE_LISTING, MACHINE_IMAGE}, {BENCH_LISTING, BENCH_IMAGE}})
    FromListing(lst, bin, all);
  size_t fromSources = all.size();
  FromVectorLists(VECTOR_LISTS, all);
  ASSERT_GT(fromSources, 50u);

  // One case a form, but every case with a pc-relative or branch operand, whose
  // displacements vary.
  std::map<std::string, std::vector<std::pair<Case, xlat::Stmt>>> forms;
  for (const Case& c : all) {
    std::vector<uint8_t> b;
    xlat::Stmt st;
    ASSERT_TRUE(Ours(c, b, st)) << c.text;
    auto& v = forms[FormKey(st)];
    if (v.size() < 4) v.push_back({c, st});
  }
  std::string dir = fs::temp_directory_path() / ("kestrane-gas-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream src(dir + "/forms.s");
  std::vector<std::pair<Case, xlat::Stmt>> cases;
  std::map<std::string, int> exempt;
  for (auto& [k, v] : forms)
    for (auto& cs : v) {
      if (const char* why = GasOptimises(cs.second)) {
        exempt[why]++;
        continue;
      }
      src << "L" << cases.size() << ": " << ToGas(cs.first, cs.second) << "\n";
      cases.push_back(cs);
    }
  src << "L" << cases.size() << ":\n";
  src.close();
  std::string cmd = as + " -m68000 --register-prefix-optional -o " + dir + "/forms.o " + dir +
                    "/forms.s 2>" + dir + "/as.err && " + objcopy + " -O binary -j .text " + dir +
                    "/forms.o " + dir + "/forms.bin && " + nm + " " + dir + "/forms.o > " + dir + "/forms.nm";
  int rc = system(cmd.c_str());
  std::ifstream errs(dir + "/as.err");
  std::string errText((std::istreambuf_iterator<char>(errs)), std::istreambuf_iterator<char>());
  ASSERT_EQ(rc, 0) << errText;
  std::map<int, uint32_t> at;
  std::ifstream nmf(dir + "/forms.nm");
  std::string line;
  while (std::getline(nmf, line)) {
    std::istringstream in(line);
    std::string a, t, n;
    in >> a >> t >> n;
    if (n.size() > 1 && n[0] == 'L') at[atoi(n.c_str() + 1)] = uint32_t(strtoul(a.c_str(), nullptr, 16));
  }
  std::ifstream binf(dir + "/forms.bin", std::ios::binary);
  std::vector<uint8_t> gas((std::istreambuf_iterator<char>(binf)), std::istreambuf_iterator<char>());
  int differ = 0;
  size_t compared = 0;
  for (size_t i = 0; i < cases.size(); i++) {
    uint32_t a = at[int(i)], e = at[int(i + 1)];
    std::vector<uint8_t> g(gas.begin() + a, gas.begin() + std::min<size_t>(e, gas.size()));
    std::vector<uint8_t> ours;
    xlat::Stmt st;
    Ours(cases[i].first, ours, st);
    compared += ours.size();
    if (g != ours && ++differ <= 20)
      ADD_FAILURE() << cases[i].first.text << "  (as " << ToGas(cases[i].first, st) << ")";
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(compared, gas.size());
  printf("%zu forms, %zu cases compared with GNU as; left out:\n", forms.size(), cases.size());
  for (auto& [why, n] : exempt) printf("  %d: %s\n", n, why.c_str());
  fs::remove_all(dir);
}

}  // namespace
