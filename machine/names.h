// Names that the translator writes and the generated code reads: the flag groups a body
// computes and the registers. Nothing else, so that the translator (a build-time tool) can
// include it without the machine.
#pragma once

namespace m68k {

// Flag groups, as the second template argument of the operations in machine/ops.h and as the
// translator's omission rule counts them. Z stands apart from N, V and C because a divide
// may leave it alone; X because few instructions read it.
enum FlagGroup : unsigned { WNONE = 0, WX = 1, WNVC = 2, WZ = 4, WALL = WX | WNVC | WZ };

// Indices into Regs.
enum Reg : int { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7 };

}  // namespace m68k
