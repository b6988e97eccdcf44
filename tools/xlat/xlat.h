// The assembler and translator of the game program: one parse gives the data image and the
// native code, so that addresses, labels and line numbers always agree.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace xlat {

// ---------------------------------------------------------------- diagnostics
struct Diag {
  std::string file;
  int line = 0;
  std::string msg;
};

class Diagnostics {
 public:
  // The same fault at the same line is kept once: the layout passes and the repeats of a
  // rept or a macro would otherwise report it again and again.
  void error(const std::string& file, int line, const std::string& msg);
  bool failed() const { return !errors_.empty(); }
  const std::vector<Diag>& errors() const { return errors_; }
  void print() const;  // one line a fault: "file:line: error: what"

 private:
  std::vector<Diag> errors_;
  std::set<std::string> seen_;
};

// ---------------------------------------------------------------- source lines
// One line of the flattened source: its text and where it came from.
struct SrcLine {
  std::string text;
  std::string file;
  int fileLine = 0;
  bool comment = false;  // kept in the flattened source for reading only (macro call etc.)
};

// Reads a file with its includes and expands macros, rept and if: the result is the
// flattened source whose line numbers are the ones the machine reports.
// Symbols defined with equ/set on constant expressions are known to `if`.
std::vector<SrcLine> Preprocess(const std::string& path, const std::vector<std::string>& incdirs,
                                Diagnostics& diags, std::vector<std::string>* deps);
std::vector<SrcLine> PreprocessText(const std::string& text, const std::string& name,
                                    Diagnostics& diags);

// ---------------------------------------------------------------- values
struct Value {
  int64_t v = 0;
  bool reloc = false;  // an image address (derived from a label)
  bool known = true;   // every symbol it uses is defined
};

// ---------------------------------------------------------------- operands
enum class Mode : uint8_t {
  None,
  Dn,
  An,
  AI,      // (An)
  PI,      // (An)+
  PD,      // -(An)
  DI,      // d16(An)
  IX,      // d8(An,Xi)
  AbsW,    // xxx.w
  AbsL,    // xxx.l
  PCD,     // d16(pc)
  PCX,     // d8(pc,Xi)
  Imm,     // #xxx
  RegList, // movem register list
  CCR,
  SR,
  USP,
};

// Effective-address classes, as masks.
enum : uint32_t {
  M_Dn = 1 << 0,
  M_An = 1 << 1,
  M_AI = 1 << 2,
  M_PI = 1 << 3,
  M_PD = 1 << 4,
  M_DI = 1 << 5,
  M_IX = 1 << 6,
  M_AbsW = 1 << 7,
  M_AbsL = 1 << 8,
  M_PCD = 1 << 9,
  M_PCX = 1 << 10,
  M_Imm = 1 << 11,
  M_RegList = 1 << 12,
  M_CCR = 1 << 13,
  M_SR = 1 << 14,
  M_USP = 1 << 15,
  EA_ALL = 0xFFF,
  EA_DATA = EA_ALL & ~M_An,
  EA_MEM = EA_ALL & ~(M_Dn | M_An),
  EA_ALT = M_Dn | M_An | M_AI | M_PI | M_PD | M_DI | M_IX | M_AbsW | M_AbsL,
  EA_DALT = EA_ALT & ~M_An,
  EA_MALT = EA_ALT & ~(M_Dn | M_An),
  EA_CTRL = M_AI | M_DI | M_IX | M_AbsW | M_AbsL | M_PCD | M_PCX,
  EA_CALT = EA_CTRL & ~(M_PCD | M_PCX),
};

inline uint32_t ModeMask(Mode m) {
  switch (m) {
    case Mode::Dn: return M_Dn;
    case Mode::An: return M_An;
    case Mode::AI: return M_AI;
    case Mode::PI: return M_PI;
    case Mode::PD: return M_PD;
    case Mode::DI: return M_DI;
    case Mode::IX: return M_IX;
    case Mode::AbsW: return M_AbsW;
    case Mode::AbsL: return M_AbsL;
    case Mode::PCD: return M_PCD;
    case Mode::PCX: return M_PCX;
    case Mode::Imm: return M_Imm;
    case Mode::RegList: return M_RegList;
    case Mode::CCR: return M_CCR;
    case Mode::SR: return M_SR;
    case Mode::USP: return M_USP;
    default: return 0;
  }
}

struct Operand {
  Mode mode = Mode::None;
  int reg = 0;           // Dn/An number, base register
  int xreg = 0;          // index register 0..15 (8+ = address register)
  bool xlong = false;    // index .l
  bool sizeForced = false;  // absolute size written in the source
  std::string expr;      // displacement, address or immediate (text, evaluated per pass)
  Value val;             // its value in the current pass
  uint16_t regmask = 0;  // register list: bit k = d k (k < 8), a (k-8)
};

// The address an absolute, pc-relative or immediate operand names (a short absolute is
// sign-extended), and whether a transfer through it goes straight to that address.
inline uint32_t Target(const Operand& o) {
  return o.mode == Mode::AbsW ? uint32_t(int32_t(int16_t(o.val.v))) : uint32_t(o.val.v);
}
inline bool IsDirect(const Operand& o) {
  return o.mode == Mode::AbsW || o.mode == Mode::AbsL || o.mode == Mode::PCD;
}

// ---------------------------------------------------------------- statements
enum class Size : uint8_t { None, B, W, L, S };  // S = short branch written

inline int SizeBytes(Size s) { return s == Size::B ? 1 : s == Size::W ? 2 : s == Size::L ? 4 : 0; }

enum class Kind : uint8_t { Empty, Instr, Data, Space, Align, Org, Incbin };

struct Form;  // instruction encoding, isa.cpp

struct Stmt {
  int line = 0;                 // line number in the flattened source (1-based)
  Kind kind = Kind::Empty;
  std::string label;            // full label name placed at this line, if any
  std::string mnem;             // lower-case mnemonic without size
  Size size = Size::None;       // size written (or chosen)
  bool sizeWritten = false;
  std::vector<Operand> ops;
  const Form* form = nullptr;   // chosen encoding
  int cc = 0;                   // condition of bcc, dbcc, scc
  uint32_t addr = 0;            // address in the image
  uint32_t len = 0;             // bytes it occupies
  std::vector<uint8_t> bytes;   // encoded bytes (final pass)
  std::vector<uint32_t> relocs; // addresses of longs holding image addresses
  // data directives
  int dataSize = 0;             // dc.b/w/l: 1, 2, 4
  std::vector<std::string> items;
  std::string incbinPath;
  bool branchLong = false;      // unsized branch grown to .w
  bool branchFar = false;       // unsized bra/bsr grown past a word: jmp/jsr to the address
  bool absLong[2] = {false, false};  // unsized absolute grown to .l
};

struct Symbol {
  std::string name;
  Value val;
  int line = 0;     // defining line
  bool label = false;
  bool isSet = false;
};

struct Program {
  std::vector<SrcLine> src;
  std::vector<Stmt> stmts;
  std::map<std::string, Symbol> symbols;
  uint32_t origin = 0x1c;   // address of the first text byte
  uint32_t end = 0;         // address after the last byte
  std::vector<uint8_t> image;  // text bytes from origin to end
  std::vector<uint32_t> relocs;  // sorted
};

struct AsmOptions {
  uint32_t origin = 0x1c;
  // The program must end at or below this address: the game's memory image. The vector
  // programs stand anywhere in the 16 MiB of the 68000's address bus.
  uint32_t memoryEnd = 0x110000;
  std::vector<std::string> incdirs;
};

// Assembles the flattened source: layout (with branch and absolute sizes chosen), symbols,
// encoded bytes and relocations.
bool Assemble(Program& prog, const AsmOptions& opt, Diagnostics& diags);

// Encodes one statement whose operands are evaluated; used by the assembler's passes.
bool EncodeStmt(Stmt& st, Diagnostics& diags, const std::string& file,
                int fline, bool final);

// The image file: 28-byte header, text, relocation list.
std::vector<uint8_t> BuildImageFile(const Program& prog, Diagnostics& diags);

// ---------------------------------------------------------------- translation
struct GenOptions {
  bool allFlags = false;   // compute every defined flag (no omission)
  std::string name = "zt3";
  std::string nameSpace;   // wraps the native code, so that two builds can share a program
  // The source files whose routines are compiled apart, each in its unit, by file name (as
  // the preprocessor names it) to the unit's path (without ".cpp", under PREFIX_units/). The
  // routines of every other file are in the main file.
  std::map<std::string, std::string> units;
};

// How control leaves an instruction that transfers it, in the native code.
enum class Route : uint8_t {
  None,     // no transfer (or a host call): on to the next instruction
  Local,    // a direct branch or jump inside its routine: a goto
  Call,     // a direct call: a native call of the routine, native return when it returns here
  Tail,     // a direct branch or jump to another routine, or falling into one: a native
            // transfer to it (bounded), whose result is the routine's own
  Table,    // a computed jump or call: through the label table (a call returns natively)
  Return,   // rts: the popped address is the routine's result
  ExceptionReturn,  // rte
  Halt,     // a branch to itself
};

// A routine: the code from one routine start to the next, one C++ function. Its entries are
// the labels inside it in address order, its start first: a call or a dispatch into the
// routine names one by its index.
struct Routine {
  std::string name;       // the C++ function: Routine_<label>
  std::string label;      // the source label at its start, if any
  size_t first = 0;       // statements [first, end)
  size_t end = 0;
  uint32_t start = 0;     // address of its first instruction
  uint32_t limit = 0;     // address after its last statement
  int unit = -1;          // index into Analysis::units; -1: the main file
  std::vector<uint32_t> entries;
  std::vector<int> callers;      // indices into Analysis::calls of the direct calls into it
  std::vector<size_t> returns;   // its rts statements
};

// A direct or computed call and where its native return continues: the routine's exit
// flags live only where some return site of some caller reads them.
struct CallSite {
  size_t stmt = 0;        // the bsr or jsr
  size_t returnStmt = 0;  // the instruction after it, where the return continues
  uint32_t returnAddr = 0;
  int callee = -1;        // the routine called (-1: computed, through the table)
  uint32_t target = 0;    // the address called (direct calls)
};

// A run of consecutive statements from one source file, with its address range. A routine
// never crosses one, and an address inside the routine's run is written relative to the
// routine, so that an edit elsewhere changes none of its code.
struct Segment {
  std::string file;
  size_t first = 0, end = 0;
  uint32_t start = 0, limit = 0;  // [start, limit]: the end belongs to it too (a label there)
};

// What the translation must know of the program before it writes a line:
// - the label set: the instructions that control may reach other than by falling through
//   or a branch inside a routine; each has a place in the label table;
// - for each statement, the flag groups its body computes (the m68k::FlagGroup bits; the
//   omission rule of analysis.cpp);
// - the routines and their entries, the calls with their return sites, and the route of
//   each transfer (docs/architecture.md has the rules).
struct Analysis {
  std::set<uint32_t> labels;
  std::vector<unsigned> flags;  // indexed like Program::stmts; 0 for all but bodies
  std::set<uint32_t> entries;   // addresses that calls, jumps, tables and operands name
  std::vector<Segment> segments;
  std::vector<std::string> units;  // the unit paths, every one of GenOptions::units
  std::vector<Routine> routines;  // in address order
  std::vector<CallSite> calls;
  std::vector<int> routineOf;     // per statement: the routine of an instruction, else -1
  std::vector<int> segmentOf;     // per statement
  std::vector<std::string> scopes;  // per statement: the label its local labels belong to
  // The labels defined at each address (full names), with their statements, in source order.
  std::multimap<uint32_t, std::pair<std::string, size_t>> labelsAt;
  std::vector<Route> route;       // per statement
  std::vector<int> callOf;        // per statement: its index into calls, else -1
  std::map<uint32_t, int> routineAt;  // routine start -> index
  // The routine whose code holds address a (an instruction), or -1.
  int RoutineOfAddress(uint32_t a) const;
  // The entry index of label a in routine r, or -1.
  int EntryIndex(int r, uint32_t a) const;
};
// The full names of the labels that an expression names, as the assembler resolves them in
// `scope` (the last label without a dot) at address `here`.
std::vector<std::string> LabelsNamed(const Program& prog, const std::string& expr, const std::string& scope,
                                     uint32_t here);
// Whether control goes on to the next instruction after this one (not after bra, jmp, rts, rte).
bool FallsThrough(const Stmt& s);
// A C++ identifier from a label: local labels' dots (and anything else) become underscores.
std::string Identifier(const std::string& label);
// `units` maps source files to units (GenOptions::units); the routines of files not in it
// go to the main file.
bool Analyze(const Program& prog, bool allFlags, Analysis& out, Diagnostics& diags,
             const std::map<std::string, std::string>& units = {});

// The native code: the main file (Start680x0, the label table, the places of the routines
// and the routines of files without a unit of their own) and one file per unit.
struct NativeCode {
  std::string main;
  std::vector<std::pair<std::string, std::string>> units;  // path without ".cpp", code
  int bodies = 0;       // distinct bodies over all files
  int routines = 0;
};
bool WriteNative(const Program& prog, const Analysis& an, const GenOptions& opt, NativeCode& out,
                 Diagnostics& diags);

// The symbols: the header declares every label and equ constant, the source holds the values,
// so that a label that moves recompiles one file.
struct SymbolFiles {
  std::string header;
  std::string source;
};
SymbolFiles WriteSymbols(const Program& prog, const std::string& name);
// Line, address, bytes, `*` on the dispatch labels, text.
std::string WriteListing(const Program& prog, const Analysis& an);

struct GenOutput {
  NativeCode native;
  SymbolFiles symbols;
  std::string listing;
  int labels = 0;
};

// Everything above in one call.
bool Translate(const Program& prog, const GenOptions& opt, GenOutput& out, Diagnostics& diags);

// Building blocks shared with the vector generator.
bool IsInlineOp(const Stmt& st);
bool IsBody(const Stmt& st);
// C++ statements that carry out one straight-line instruction: a body's code or an inline op.
// `flags` selects the flag groups computed (m68k::FlagGroup).
std::string StraightCode(const Stmt& st, unsigned flags, Diagnostics& diags);

std::string Hex(uint64_t v);

}  // namespace xlat
