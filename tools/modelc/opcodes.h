// The one definition of the model byte code's numbers: which handler each opcode number
// leads to, which edge command each command byte of an outline polygon names (and the skip
// handler that passes over it), and which routine each arithmetic operation number runs.
// The build writes the game's tables from it (`modelc --tables`: ModelOpcodeTable,
// EdgeCommandTable, EdgeSkipTable and ModelArithmeticTable as label differences), and
// modelc encodes the byte code with the same numbers, so the two cannot disagree.
#pragma once
#include <string_view>

namespace modeldef {

// The handlers, one each; the interpreter's table names them by number below.
enum class Opcode {
  SkipUnlessBitSet,
  Face,
  Quad,
  MirroredFacePair,
  MirroredQuadPair,
  Line,
  ModelText,
  Arithmetic,
  OutlinePolygon,
  SelectColour,
  Circle,
  PointList,
  CurveLine,
  Teardrop,
  Tube,
  TubeShort,
  ShiftVertexWindow,
  OpenListNode,
  SubTreeNode,
  VertexLabel,
  SkipIfFacingAwayOrFar,
  SkipIfFacingOrNear,
  SkipIfBitSet,
  SkipIfSmall,
  PermuteAuxMatrix,
  AlignAuxMatrix,
  SubModelColour,
  SubModel,
  SphereBody,
  PlayModelSound,
  Count
};

// A handler: its label in the game program, and whether bit 4 of its opcode word is part of
// its colour (then its number lies below 16, so that every colour it draws has an even blue,
// or it has a twin 16 higher for the odd ones).
struct Handler {
  Opcode op;
  const char* label;
  bool colourBit4;
};

inline constexpr Handler kHandlers[] = {
    {Opcode::SkipUnlessBitSet, "SkipUnlessBitSetOp", false},
    {Opcode::Face, "FaceOpcode", true},
    {Opcode::Quad, "QuadOpcode", true},
    {Opcode::MirroredFacePair, "DrawMirroredFacePair", true},
    {Opcode::MirroredQuadPair, "DrawMirroredQuadPair", true},
    {Opcode::Line, "LineOpcode", true},
    {Opcode::ModelText, "DrawModelTextOp", true},
    {Opcode::Arithmetic, "ModelArithmeticOp", true},  // bit 4 is the operation's low bit
    {Opcode::OutlinePolygon, "DrawOutlinePolygonOp", true},
    {Opcode::SelectColour, "SelectColourOp", false},
    {Opcode::Circle, "CircleOpcode", false},
    {Opcode::PointList, "DrawPointListOp", false},
    {Opcode::CurveLine, "DrawCurveLineOp", false},
    {Opcode::Teardrop, "DrawTeardropOp", false},
    {Opcode::Tube, "DrawTubeOp", false},
    {Opcode::TubeShort, "DrawTubeShortOp", false},
    {Opcode::ShiftVertexWindow, "ShiftVertexWindowOp", false},
    {Opcode::OpenListNode, "OpenListNodeOp", false},
    {Opcode::SubTreeNode, "SubTreeNodeOp", false},
    {Opcode::VertexLabel, "DrawVertexLabelOp", false},
    {Opcode::SkipIfFacingAwayOrFar, "SkipIfFacingAwayOrFarOp", false},
    {Opcode::SkipIfFacingOrNear, "SkipIfFacingOrNearOp", false},
    {Opcode::SkipIfBitSet, "SkipIfBitSetOp", false},
    {Opcode::SkipIfSmall, "SkipIfSmallOp", false},
    {Opcode::PermuteAuxMatrix, "PermuteAuxMatrixOp", false},
    {Opcode::AlignAuxMatrix, "AlignAuxMatrixOp", false},
    {Opcode::SubModelColour, "DrawSubModelColourOp", false},
    {Opcode::SubModel, "DrawSubModelOp", false},
    {Opcode::SphereBody, "DrawSphereBodyOp", false},
    {Opcode::PlayModelSound, "PlayModelSoundOp", false},
};

// ModelOpcodeTable: the handler of each opcode number 0 to 31. The arithmetic opcode has a
// twin 16 higher (its operation's low bit is bit 4 of the word). An opcode number no handler
// takes is Opcode::Count, which ends the program (ModelProgramExit) in one word: number 24,
// the end of every glyph of a font, whose bits 6 to 15 name the glyph's advance vertex (the
// outline polygon draws even blues only, as the faces do).
inline constexpr Opcode kOpcodeTable[32] = {
    Opcode::SkipUnlessBitSet,  // 0: so that two zero words end a program
    Opcode::Face,
    Opcode::Quad,
    Opcode::MirroredFacePair,
    Opcode::MirroredQuadPair,
    Opcode::Line,
    Opcode::ModelText,
    Opcode::Arithmetic,
    Opcode::OutlinePolygon,
    Opcode::SelectColour,
    Opcode::Circle,
    Opcode::PointList,
    Opcode::CurveLine,
    Opcode::Teardrop,
    Opcode::Tube,
    Opcode::TubeShort,
    Opcode::ShiftVertexWindow,  // 16 up: its part-list words $8010 to $801F need bit 4
    Opcode::OpenListNode,
    Opcode::SubTreeNode,
    Opcode::VertexLabel,
    Opcode::SkipIfFacingAwayOrFar,
    Opcode::SkipIfFacingOrNear,
    Opcode::SkipIfBitSet,
    Opcode::Arithmetic,      // 23: the odd operations
    Opcode::Count,           // 24: the one-word end (a glyph's, with its advance vertex)
    Opcode::SkipIfSmall,
    Opcode::PermuteAuxMatrix,
    Opcode::AlignAuxMatrix,
    Opcode::SubModelColour,
    Opcode::SubModel,
    Opcode::SphereBody,
    Opcode::PlayModelSound,
};

inline constexpr const char* kProgramExitLabel = "ModelProgramExit";

constexpr const Handler& HandlerOf(Opcode op) { return kHandlers[int(op)]; }

// The label an entry of ModelOpcodeTable names: its handler's, or the program's end.
constexpr const char* EntryLabel(Opcode op) { return op == Opcode::Count ? kProgramExitLabel : HandlerOf(op).label; }

// The opcode word's number for `op` (its first entry), or with `odd` the twin 16 higher.
constexpr int Number(Opcode op, bool odd = false) {
  for (int n = 0; n < 32; n++)
    if (kOpcodeTable[n] == op) return odd ? n + 16 : n;
  return -1;
}

// The outline polygons' edge commands: command byte 2k names entry k of EdgeCommandTable.
// Each has its operand bytes; the skip handler of EdgeSkipTable passes over as many, except
// the end's, which cancels the polygon.
enum class EdgeCommand { StartLine, LineTo, CurveTo, StartCurve, Circle, CloseContour, End, Count };

struct EdgeEntry {
  EdgeCommand command;
  const char* label;
  int operandBytes;
};

inline constexpr EdgeEntry kEdgeCommands[7] = {
    {EdgeCommand::StartLine, "EdgeCmdStartLine", 3},
    {EdgeCommand::LineTo, "EdgeCmdLineTo", 1},
    {EdgeCommand::CurveTo, "EdgeCmdCurveTo", 3},
    {EdgeCommand::StartCurve, "EdgeCmdStartCurve", 5},
    {EdgeCommand::Circle, "EdgeCmdCircle", 3},
    {EdgeCommand::CloseContour, "EdgeCmdCloseContour", 1},
    {EdgeCommand::End, "EdgeCmdEnd", 1},
};

inline constexpr const char* kCancelPolygonLabel = "CancelOutlinePolygon";
inline constexpr const char* kSkipOperandLabels[6] = {nullptr, "SkipEdgeOperands1", nullptr,
                                                     "SkipEdgeOperands3", nullptr, "SkipEdgeOperands5"};

constexpr int CommandByte(EdgeCommand c) {
  for (int k = 0; k < 7; k++)
    if (kEdgeCommands[k].command == c) return 2 * k;
  return -1;
}
constexpr const char* SkipLabel(const EdgeEntry& e) {
  return e.command == EdgeCommand::End ? kCancelPolygonLabel : kSkipOperandLabels[e.operandBytes];
}

// The arithmetic opcode's operations: operation number k (bits 4 to 7 of the word) runs entry
// k of ModelArithmeticTable on A and B, the result into the destination variable.
enum class Arith {
  Add,
  Subtract,
  Multiply,
  Divide,
  ShiftRight,
  ShiftLeft,
  ShiftRightSigned,
  Maximum,
  Below,
  AtLeast,
  AtMost,
  ObjectWord,
  Sine,
  Cosine,
  And,
  Copy,
  Count
};

struct ArithEntry {
  Arith op;
  const char* label;
};

inline constexpr ArithEntry kArithmetic[16] = {
    {Arith::Add, "ArithAdd"},
    {Arith::Subtract, "ArithSubtract"},
    {Arith::Multiply, "ArithMultiply"},
    {Arith::Divide, "ArithDivide"},
    {Arith::ShiftRight, "ArithShiftRight"},
    {Arith::ShiftLeft, "ArithShiftLeft"},
    {Arith::ShiftRightSigned, "ArithShiftRightSigned"},
    {Arith::Maximum, "ArithMaximum"},
    {Arith::Below, "ArithBelow"},
    {Arith::AtLeast, "ArithAtLeast"},
    {Arith::AtMost, "ArithAtMost"},
    {Arith::ObjectWord, "ArithObjectWord"},
    {Arith::Sine, "ArithSine"},
    {Arith::Cosine, "ArithCosine"},
    {Arith::And, "ArithAnd"},
    {Arith::Copy, "StoreModelVariable"},  // A as it is: the store itself
};

constexpr int OperationNumber(Arith a) {
  for (int k = 0; k < 16; k++)
    if (kArithmetic[k].op == a) return k;
  return -1;
}

// ---- Checks, at compile time, that the tables name every handler exactly as meant.

constexpr bool SameText(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

constexpr bool HandlersInOrder() {
  if (sizeof kHandlers / sizeof kHandlers[0] != size_t(Opcode::Count)) return false;
  for (int i = 0; i < int(Opcode::Count); i++)
    if (int(kHandlers[i].op) != i || kHandlers[i].label == nullptr || kHandlers[i].label[0] == 0) return false;
  return true;
}
static_assert(HandlersInOrder(), "every opcode has one handler with a label, in order");

constexpr int Entries(Opcode op) {
  int n = 0;
  for (Opcode o : kOpcodeTable) n += o == op;
  return n;
}
constexpr bool EveryHandlerHasItsNumbers() {
  for (int i = 0; i < int(Opcode::Count); i++) {
    const Opcode op = Opcode(i);
    const bool twin = op == Opcode::Arithmetic;
    if (Entries(op) != (twin ? 2 : 1)) return false;
    if (twin && (Number(op) >= 16 || kOpcodeTable[Number(op) + 16] != op)) return false;
    if (!twin && kHandlers[i].colourBit4 && Number(op) >= 16) return false;
  }
  return true;
}
static_assert(EveryHandlerHasItsNumbers(),
              "30 handlers, once each, the arithmetic's twin 16 above it, colour-bit-4 handlers below 16");
static_assert(Number(Opcode::ShiftVertexWindow) >= 16, "the part list's words $8010 to $801F need bit 4");
static_assert(Number(Opcode::SkipUnlessBitSet) == 0, "two zero words end a program");
static_assert(Entries(Opcode::Count) == 1, "one number ends a program in one word (a glyph's end)");

constexpr bool EdgeCommandsInPlace() {
  for (int k = 0; k < 7; k++) {
    if (int(kEdgeCommands[k].command) != k || kEdgeCommands[k].label == nullptr) return false;
    if (SkipLabel(kEdgeCommands[k]) == nullptr) return false;  // 1, 3 or 5 operand bytes
  }
  return true;
}
static_assert(EdgeCommandsInPlace(), "every edge command once, with a skip handler for its operands");

constexpr bool OperationsInPlace() {
  for (int k = 0; k < 16; k++)
    if (int(kArithmetic[k].op) != k || kArithmetic[k].label == nullptr) return false;
  return SameText(kArithmetic[int(Arith::Copy)].label, "StoreModelVariable");
}
static_assert(OperationsInPlace(), "sixteen operations, once each; the copy is the store itself");

}  // namespace modeldef
