// The memory the model scenes, the previews and the test pictures keep their own data in:
// above the image (whose end a test holds below kStart) and below the draw-node buffer, which
// starts DrawBufferBelowStack bytes below the kernel's stack and which a draw fills upwards as
// far as it needs (a test holds the value). Nothing the game draws or keeps lies there, so a
// draw tree of any size leaves the palettes and the models drawn in place.
#pragma once
#include <cstdint>

namespace scratch {

constexpr uint32_t kStack = 0xF0000;            // the kernel's stack, the draw buffer below it
constexpr uint32_t kDrawBuffer = kStack - 65434;  // SetDrawNodeBuffer's buffer (0xE0062)
constexpr uint32_t kStart = 0x80000;            // the image ends below it
constexpr uint32_t kEnd = 0xE0000;              // below the draw buffer

constexpr bool Holds(uint32_t at, uint32_t bytes) { return at >= kStart && at + bytes <= kEnd; }

// The places in it, each with the bytes it may take.
constexpr uint32_t kPalettes = 0x80000;  // the palette pair CommitExtPalette fills, the main one first
constexpr uint32_t kMainPalette = kPalettes, kPanelPalette = kPalettes + 64;  // 16 words each
constexpr uint32_t kPaletteBytes = 96;
constexpr uint32_t kBitmap = 0x81000, kBitmapBytes = 0x8000;      // a bitmap to blit
constexpr uint32_t kTable = 0x89000;                              // a model's private table
constexpr uint32_t kModel = 0x89100, kModelBytes = 0x8000;        // and the model drawn with it
constexpr uint32_t kContent = 0x92000, kContentBytes = 0x40000;   // a compiled content, its tables first
// A few words a test points a register at (a matrix, a name, a record's flags).
constexpr uint32_t kWords = 0xD2000, kWordsBytes = 0x6000;

static_assert(kEnd <= kDrawBuffer);
static_assert(Holds(kPalettes, kPaletteBytes) && kPanelPalette + 32 <= kPalettes + kPaletteBytes);
static_assert(Holds(kBitmap, kBitmapBytes) && kPalettes + kPaletteBytes <= kBitmap);
static_assert(Holds(kTable, kModel - kTable) && kBitmap + kBitmapBytes <= kTable);
static_assert(Holds(kModel, kModelBytes) && kModel + kModelBytes <= kContent);
static_assert(Holds(kContent, kContentBytes));
static_assert(Holds(kWords, kWordsBytes) && kContent + kContentBytes <= kWords);

// A few bytes for a test's own block (a saved block, a name, a matrix), past the content.
constexpr uint32_t kBlock = 0xD8000, kBlockBytes = 0x8000;
static_assert(Holds(kBlock, kBlockBytes) && kWords + kWordsBytes <= kBlock);

}  // namespace scratch
