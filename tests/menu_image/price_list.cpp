// A docked port's price list (module 7's string 31) through the real host drawing, compared
// pixel for pixel with its reference picture beside this file (checked by eye when it was
// made): the docked start's own port (its place's ports set up as a new game's phase 1 sets
// them up), its lawful items two a line with their prices, drawn over the blue view as the
// menus draw a page's text. KESTRANE_WRITE_REFERENCE=dir writes it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_picture.h"
#include "docked_picture.h"

namespace {

using picture::Rgb;
using namespace ship;
namespace sym = zt3_sym;

using docked::Get, docked::CallGame;
constexpr uint32_t kG = docked::kG;
constexpr uint32_t kPriceList = 0x8E1F;

TEST(PriceListImage, TheDockedPortsPriceList) {
  const uint16_t palette[16] = {};
  std::vector<Rgb> got;
  std::string error;
  uint32_t lawful = 0;
  ASSERT_TRUE(picture::DrawThroughHost(
      ZT3_IMAGE, palette,
      [&] {
        docked::Start({});
        MemWriteLong(0x30, int(picture::kBack));
        MemWriteLong(0x34, int(picture::kFront));
        MemWriteLong(0x38, int(picture::kBack));
        CallGame(sym::FillViewAreaBlue.addr);
        Regs[0] = 1;  // the ports of the start place set up as a new game's phase 1 does
        CallGame(sym::Module7Init.addr);
        Regs[0] = MemReadByte(Get(eq::ReferenceObject) + ownSlot) & 0xFF;
        Regs[1] = 0;
        CallGame(sym::Module7Main.addr);
        const uint32_t record = Regs[9];
        EXPECT_EQ(nZ, 0u) << "the port's record found";
        for (uint32_t i = 0; i < 31; i++) lawful += !(MemReadByte(kG + eq::AreaItemFlags + i) & 0x80);
        Regs[0] = kPriceList, Regs[10] = record;
        Regs[4] = 15, Regs[5] = 4, Regs[6] = 8, Regs[7] = 0;
        CallGame(sym::DrawFormattedText.addr);
        for (uint32_t i = 0; i < 16; i++) {
          MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(kG + eq::panelPalette + 2 * i));
          MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(kG + eq::pendingPalettes + 2 * i));
        }
        onRequest = nullptr;
        harness_dispatch_hook = nullptr;
      },
      got, error))
      << error;
  EXPECT_GT(lawful, 20u) << "the start's port lists most kinds";
  picture::CheckReference(got, "price_list", REFERENCE_DIR, DRAWN_DIR, true);
}

}  // namespace
