// The options page through the real host drawing and display conversion, compared pixel for
// pixel with the reference pictures kept beside this file (checked by eye when they were
// made): every switch off, and every switch on, from the docked start with game time stopped
// and the hot key pressed, so the page, its labels, the console's orange strip, its status
// line and the menu's icons over F7 to F10 are what the game shows.
// KESTRANE_WRITE_REFERENCE=dir writes the pictures (BMP and PNG) there instead of comparing; a
// mismatch leaves the picture drawn in the build tree.
#include <gtest/gtest.h>

#include "docked_picture.h"

namespace {

using namespace docked;

void Page(uint32_t value) {
  for (int k = 0; k < eq::OptionByteCount; k++) Set(eq::optionSettings + k, 1, value);
  Set(eq::GameTimeStep, 4, 0);
  Regs[0] = 'p';
  Regs[1] = 80;
  CallGame(sym::OpenOptionsMenu.addr);
}

TEST(OptionsImage, EverySwitchOff) {
  Check("options_off", [] { Page(0); }, REFERENCE_DIR, DRAWN_DIR);
}

TEST(OptionsImage, EverySwitchOn) {
  Check("options_on", [] { Page(0xFF); }, REFERENCE_DIR, DRAWN_DIR);
}

}  // namespace
