// Short-cut keys: keys that act on the host (debug dump, mouse grab, quit, full screen, the
// settings menu) instead of reaching the game.
#pragma once
#include <cstdint>

struct ShortCutState {
  uint16_t key;  // SDL key symbol; 0 when none is pending
  int shift;     // 1 when Shift was held
  int control;   // 1 when Control was held
};

extern ShortCutState ShortCutKey;

// Acts on the pending short-cut, then clears it.
void ShortCut_CheckKeys();
void ShortCut_MouseMode();
void ShortCut_FullScreen();
void ShortCut_ClearKeys();
