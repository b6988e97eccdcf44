// The menu module through the real host drawing and display conversion, compared pixel for
// pixel with the reference pictures kept beside this file (checked by eye when they were
// made): the message window's three layouts in the console's middle, the docked main page
// with its picture still to come, a long list scrolled (both markers), the flight menu over
// the view, the penalty desk and the end notice. Each starts from the game's docked start
// as the title's key '1' makes it. KESTRANE_WRITE_REFERENCE=dir writes the pictures (BMP and
// PNG) there instead of comparing; a mismatch leaves the picture drawn in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host_picture.h"
#include "docked_picture.h"

namespace {

using picture::Rgb;
using namespace ship;
namespace sym = zt3_sym;

using docked::Get, docked::Set, docked::CallGame;
constexpr uint32_t kG = docked::kG;

// The docked start, the port named; the closing sequence of the end notice stood in for.
void Start() {
  docked::Start({eq::svcRunTimedSequence / 6});
  const uint32_t port = Get(eq::ReferenceObject);
  const char* name = "Harrow Deep";
  for (uint32_t i = 0; i <= 11; i++) MemWriteByte(port + 246 + i, i < 11 ? name[i] : 0);
  Set(eq::MoneyBalance, 4, 1000);
}

enum class Shown { Drawing, Flipped };

// The drawing screen back at kBack (the one the host shows), the shown one at kFront, so
// that a page drawn after another is drawn where the picture is taken.
void DrawIntoBack() {
  MemWriteLong(0x30, int(picture::kBack));
  MemWriteLong(0x34, int(picture::kFront));
  MemWriteLong(0x38, int(picture::kBack));
}

// The screen on show copied where the host shows it from; the palettes as the flip makes
// them current, the console's as its pages stored it.
void Finish(Shown shown) {
  const uint32_t from = uint32_t(MemReadLong(shown == Shown::Flipped ? 0x34 : 0x30));
  EXPECT_EQ(from, picture::kBack) << "the screen on show is the one the host shows";
  for (uint32_t i = 0; i < 16; i++) {
    MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(kG + eq::panelPalette + 2 * i));
    MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(kG + eq::pendingPalettes + 2 * i));
  }
  onRequest = nullptr;
  harness_dispatch_hook = nullptr;
}

void Check(const std::string& name, Shown shown, const std::function<void()>& draw) {
  const uint16_t palette[16] = {};
  std::vector<Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(
      ZT3_IMAGE, palette,
      [&] {
        Start();
        draw();
        Finish(shown);
      },
      got, error))
      << error;
  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR, true);
}

// A message through slot 7: d0 the text, d3 its value (and face), d7 the layout, a0 the port.
void Post(uint32_t id, uint32_t d3, int d7) {
  Regs[0] = id, Regs[1] = 0, Regs[2] = 0, Regs[3] = d3, Regs[7] = uint32_t(d7);
  Regs[8] = Get(eq::ReferenceObject);
  Regs[10] = 0;
  CallGame(sym::MenuServiceEntry.addr);
}

// The framed layout: the port's name over the docking fee, on the face.
TEST(MenuImage, TheFramedWindow) {
  Check("menu_window_framed", Shown::Drawing, [] { Post(eq::txtDockingFeePaid, 20, 24); });
}

// The bare layout: the message alone on the other grille, with the alarm icon.
TEST(MenuImage, TheBareWindowWithTheAlarm) {
  Check("menu_window_bare", Shown::Drawing, [] { Post(eq::txtLaunchedAtPlayer, 1, 7); });
}

// The plain layout: no face, the text across the whole middle.
TEST(MenuImage, ThePlainWindow) {
  Check("menu_window_plain", Shown::Drawing, [] { Post(eq::txtOutOfFuel, 0, -1); });
}

// Esc docked: the docked main page, its four rows, the status line and the picture area
// waiting for the port's picture; the title window in the console's middle.
TEST(MenuImage, TheDockedMainPage) {
  Check("menu_docked", Shown::Flipped, [] { CallGame(sym::OpenTopMenu.addr); });
}

// A list longer than the page, scrolled down a row: the more-items row with both markers.
TEST(MenuImage, ALongListScrolledShowsBothMarkers) {
  Check("menu_markers", Shown::Flipped, [] {
    CallGame(sym::OpenTopMenu.addr);
    for (uint32_t i = 0; i < 6; i++) {
      Regs[0] = 0x980D + (i % 4);
      Regs[8] = Get(eq::ReferenceObject);
      Regs[1] = Regs[2] = Regs[3] = Regs[4] = Regs[5] = 0;
      CallGame(sym::AddMenuItem.addr);
    }
    Set(eq::menuPictureCountdown, 2, 0);
    DrawIntoBack();
    Regs[0] = 1;
    CallGame(sym::ScrollMenu.addr);
  });
}

// In flight, Esc: the ship's own row and the station's, drawn over the view.
TEST(MenuImage, TheFlightMenu) {
  Check("menu_flight", Shown::Drawing, [] {
    Set(eq::ShipStateByte, 1, 108);
    Set(eq::PenaltyTotal, 4, 750);
    const uint32_t player = Get(eq::playerObject);
    MemWriteByte(player + 68, MemReadByte(Get(eq::ReferenceObject) + 93));
    CallGame(sym::OpenTopMenu.addr);
    CallGame(sym::FillViewAreaBlue.addr);
    Set(eq::frameRealTicks, 4, 994);
    CallGame(sym::HandleMenuNumberKeys.addr);
  });
}

// The penalty desk with a penalty owed: its eight rows on the dialogue page, the default
// action's button, what is owed in the window.
TEST(MenuImage, ThePenaltyDesk) {
  Check("menu_desk", Shown::Flipped, [] {
    Set(eq::PenaltyTotal, 4, 2750);
    CallGame(sym::OpenTopMenu.addr);
    DrawIntoBack();
    Regs[0] = 0x980F;
    CallGame(sym::RunMenuAction.addr);
  });
}

// A new day in port with the penalty unpaid: the end notice, a key, then the closing
// sequence (stood in for).
TEST(MenuImage, TheEndNotice) {
  Check("menu_end_notice", Shown::Flipped, [] {
    Set(eq::PenaltyTotal, 4, 40);
    CallGame(sym::OpenTopMenu.addr);
    static int idles;
    idles = 0;
    const auto idle = hcalls[31];
    hcalls[31] = [] {
      if (++idles == 2) {
        MemWriteByte(kG + 16336, 0xFF);
        MemWriteByte(kG + 16337, 'q');
      }
    };
    DrawIntoBack();
    Regs[0] = 15;
    CallGame(sym::HandleMenuMessage.addr);
    hcalls[31] = idle;
    EXPECT_EQ(idles, 2);
  });
}

// The ship and trade pages from the docked menu: the market with its prices, stock and hold,
// the equipment on sale, the ships for sale with their trade-in prices (each still waiting
// for its picture), and a ship's page with its model turned and drawn.
void DockedRow(uint32_t code) {
  // The port's record: each kind 40 in stock at 10 + 7k, four ships for sale.
  const uint32_t port = Get(eq::ReferenceObject), record = kG + eq::portRecordList;
  Set(eq::portRecordCount, 2, 1);
  for (uint32_t k = 0; k < 31; k++) {
    MemWriteWord(record + 4 * k, 40);
    MemWriteWord(record + 4 * k + 2, 10 + 7 * k);
  }
  MemWriteByte(record + 124, MemReadByte(port + 93));
  const uint16_t ships[] = {20, 7, 22, 3, 32, 5, 56, 9};
  for (uint32_t i = 0; i < 8; i++) MemWriteWord(record + 416 + 2 * i, ships[i]);
  MemWriteWord(record + 472, 4);
  CallGame(sym::OpenTopMenu.addr);
  DrawIntoBack();
  Regs[0] = code;
  CallGame(sym::RunMenuAction.addr);
}
TEST(MenuImage, TheTradePage) {
  Check("menu_trade", Shown::Flipped, [] { DockedRow(0x9818); });
}
TEST(MenuImage, TheEquipmentPage) {
  Check("menu_equipment", Shown::Flipped, [] { DockedRow(0x980A); });
}
TEST(MenuImage, TheShipsForSale) {
  Check("menu_ships", Shown::Flipped, [] { DockedRow(0x980D); });
}

}  // namespace
