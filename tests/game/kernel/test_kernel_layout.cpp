// Fixed memory layout, start values of the global block, and the service jump table.
#include <fstream>
#include <regex>
#include <set>
#include <vector>

#include "kernel_fixture.h"

namespace kt {
namespace {

using Layout = Kernel;

// Checks the memory map in two steps: first the symbol addresses of the low areas, then a table of
// start values read from memory by width. The body calls no kernel routine, so a wrong value comes
// from the image or from the fixture's set-up, not from code run here.
TEST_F(Layout, FixedAddressesAndStartValuesOfTheImage) {
  // The areas stand close together, so a change in the size of one moves the next. 0x30 to 0x40
  // has room for exactly four longs, the screen pointers that the start-up test reads at 0x30,
  // 0x34, 0x38 and 0x3c; the global block takes the 0xD000 bytes from 0x148 to the object slots at
  // 0xD148.
  EXPECT_EQ(zt3_sym::screenPointers.addr, 0x30u);
  EXPECT_EQ(zt3_sym::ExtPaletteList.addr, 0x40u);
  EXPECT_EQ(zt3_sym::frameCountdown.addr, 0x144u);
  EXPECT_EQ(zt3_sym::GlobalVariableBlock.addr, 0x148u);
  EXPECT_EQ(zt3_sym::ObjectSlotTable.addr, 0xD148u);
  // The object area ends before anything else the assembler places.
  EXPECT_GE(zt3_sym::flipCount.addr, 0xD148u + 33006u);
  // Rows with G hold an offset in the global block and the others an address used as it stands;
  // frameCounter is given that way to pin down the block's base and the field's offset together.
  struct {
    uint32_t addr;
    // Bytes to read: 4 is a long, 2 a word, and every other value falls through to a single byte.
    // It must match the width of the field, or the bytes of its neighbour join in the comparison.
    int size;
    // Compared as an unsigned number after the read, so a word of all ones is written 0xFFFF and a
    // long 0xFFFFFFFF. The 136 of lastModuleOffset is 17 * 8, the last of 18 module entries of
    // eight bytes.
    uint32_t value;
    const char* what;
  } cases[] = {
      {G + lastModuleOffset, 2, 136, "lastModuleOffset"},
      {0x362, 1, 1, "frameCounter at its absolute address"},
      {G + targetClockDay, 4, 0xFFFFFFFF, "no target time"},
      {G + titleKeyMask, 1, 0xFF, "every key counts at the title"},
      {G + objectAreaBase, 4, 0xD148, "objectAreaBase"},
      {G + mainObjectAreaBase, 4, 0xD148, "mainObjectAreaBase"},
      {G + savedStackLevel, 4, 0xF0000, "savedStackLevel"},
      {G + gameTicksPerVbl, 4, 994, "gameTicksPerVbl"},
      {G + clickZoneList, 2, 0xFFFF, "an empty click-zone list"},
      {G + extPaletteLimit, 2, 0x34, "extPaletteLimit"},
      {0x40, 2, 0, "an empty extended-palette list"},
      {zt3_sym::frameRateDivider.addr, 2, 50, "frameRateDivider"},
      {zt3_sym::frameRateFlag.addr, 2, 0, "the frame-rate figure off"},
  };
  for (const auto& c : cases) {
    // AbsL and AbsW put the value together from several bytes of memory; a byte field is taken
    // straight from m68kram.
    const uint32_t v = c.size == 4 ? AbsL(c.addr) : c.size == 2 ? AbsW(c.addr) : m68kram[c.addr];
    EXPECT_EQ(v, c.value) << c.what;
  }
}

// The offsets of the global block are fixed (saved games and every module read them): the
// source's equates, as xlat exports them, are the offsets the fixture names.
TEST(LayoutOffsets, TheSourceDefinesEveryFieldAtItsFixedOffset) {
  // No image is loaded, since both columns are constants known when the test is built. The list is
  // kept by hand: a field added to the fixture is compared once it has a row here.
  struct {
    const char* name;
    // The offset that the fixture and the tests use to reach the field.
    int fixed;
    // The same equate taken from the assembler source. If the two differ, the tests would read and
    // write a neighbouring field while the program uses the right one.
    int32_t source;
  } cases[] = {
      {"focusModuleOffset", focusModuleOffset, zt3_sym::equ::focusModuleOffset},
      {"currentModuleOffset", currentModuleOffset, zt3_sym::equ::currentModuleOffset},
      {"lastModuleOffset", lastModuleOffset, zt3_sym::equ::lastModuleOffset},
      {"ModuleTable", ModuleTable, zt3_sym::equ::ModuleTable},
      {"gameClock", gameClock, zt3_sym::equ::gameClock},
      {"gameClockDay", gameClockDay, zt3_sym::equ::gameClockDay},
      {"lastSecondMark", lastSecondMark, zt3_sym::equ::lastSecondMark},
      {"viewFlags", viewFlags, zt3_sym::equ::viewFlags},
      {"panelPaletteFlag", panelPaletteFlag, zt3_sym::equ::panelPaletteFlag},
      {"frameCounter", frameCounter, zt3_sym::equ::frameCounter},
      {"detailThresholds", detailThresholds, zt3_sym::equ::detailThresholds},
      {"randomState", randomState, zt3_sym::equ::randomState},
      {"sceneLightBlock", sceneLightBlock, zt3_sym::equ::sceneLightBlock},
      {"clickPosition", clickPosition, zt3_sym::equ::clickPosition},
      {"objectsReusableCount", objectsReusableCount, zt3_sym::equ::objectsReusableCount},
      {"modeFlags", modeFlags, zt3_sym::equ::modeFlags},
      {"targetClock", targetClock, zt3_sym::equ::targetClock},
      {"targetClockDay", targetClockDay, zt3_sym::equ::targetClockDay},
      {"realTimeCounter", realTimeCounter, zt3_sym::equ::realTimeCounter},
      {"consoleOwnerOffset", consoleOwnerOffset, zt3_sym::equ::consoleOwnerOffset},
      {"titleKeyMask", titleKeyMask, zt3_sym::equ::titleKeyMask},
      {"rightButtonFires", rightButtonFires, zt3_sym::equ::rightButtonFires},
      {"keyClickEnabled", keyClickEnabled, zt3_sym::equ::keyClickEnabled},
      {"contractsFlagByte", contractsFlagByte, zt3_sym::equ::contractsFlagByte},
      {"shipActivateWord", shipActivateWord, zt3_sym::equ::shipActivateWord},
      {"frameGameTicks", frameGameTicks, zt3_sym::equ::frameGameTicks},
      {"gameTickAccumulator", gameTickAccumulator, zt3_sym::equ::gameTickAccumulator},
      {"frameRealTicks", frameRealTicks, zt3_sym::equ::frameRealTicks},
      {"realTickAccumulator", realTickAccumulator, zt3_sym::equ::realTickAccumulator},
      {"objectAreaBase", objectAreaBase, zt3_sym::equ::objectAreaBase},
      {"mainObjectAreaBase", mainObjectAreaBase, zt3_sym::equ::mainObjectAreaBase},
      {"savedStackLevel", savedStackLevel, zt3_sym::equ::savedStackLevel},
      {"gameTicksPerVbl", gameTicksPerVbl, zt3_sym::equ::gameTicksPerVbl},
      {"mouseMotion", mouseMotion, zt3_sym::equ::mouseMotion},
      {"mouseMotionButtons", mouseMotionButtons, zt3_sym::equ::mouseMotionButtons},
      {"pointerPosition", pointerPosition, zt3_sym::equ::pointerPosition},
      {"pointerButtons", pointerButtons, zt3_sym::equ::pointerButtons},
      {"previousButtons", previousButtons, zt3_sym::equ::previousButtons},
      {"mousePacket", mousePacket, zt3_sym::equ::mousePacket},
      {"stickDirectionBits", stickDirectionBits, zt3_sym::equ::stickDirectionBits},
      {"stickAxes", stickAxes, zt3_sym::equ::stickAxes},
      {"clickZoneList", clickZoneList, zt3_sym::equ::clickZoneList},
      {"vblCount", vblCount, zt3_sym::equ::vblCount},
      {"activePalettes", activePalettes, zt3_sym::equ::activePalettes},
      {"pendingPalettes", pendingPalettes, zt3_sym::equ::pendingPalettes},
      {"panelPalette", panelPalette, zt3_sym::equ::panelPalette},
      {"panelPaletteCopy", panelPaletteCopy, zt3_sym::equ::panelPaletteCopy},
      {"colour14Value", colour14Value, zt3_sym::equ::colour14Value},
      {"extPaletteLimit", extPaletteLimit, zt3_sym::equ::extPaletteLimit},
      {"previousHoldCount", previousHoldCount, zt3_sym::equ::previousHoldCount},
      {"previousPendingKey", previousPendingKey, zt3_sym::equ::previousPendingKey},
      {"keyQueueState", keyQueueState, zt3_sym::equ::keyQueueState},
      {"pendingKey", pendingKey, zt3_sym::equ::pendingKey},
      {"lastPressedKey", lastPressedKey, zt3_sym::equ::lastPressedKey},
      {"heldKey", heldKey, zt3_sym::equ::heldKey},
      {"holdCount", holdCount, zt3_sym::equ::holdCount},
      {"keyStateTable", keyStateTable, zt3_sym::equ::keyStateTable},
      {"pointerFlags", pointerFlags, zt3_sym::equ::pointerFlags},
      {"pointerImagePosition", pointerImagePosition, zt3_sym::equ::pointerImagePosition},
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run lists all the fields that moved,
  // each by its name.
  for (const auto& c : cases) EXPECT_EQ(c.source, c.fixed) << c.name;
}

// Entry k, as the modules name the services.
const char* const kEntries[145] = {
    "SquareRoot32",
    "VectorLength3",
    "FloatSquareRootWord",
    "FloatSquareRoot",
    "NextRandom",
    "RandomBelow",
    "NextSeededRandom",
    "ReadKeyFromQueue",
    "UngetKey",
    "ReadClickEvent",
    "ClearClickEvent",
    "SetFocusModule",
    "ProjectToScreen",
    "RenderObject",
    "RenderModelAtViewPosition",
    "RenderModelAtViewPositionB",
    "RenderBuiltInModelAtViewPosition",
    "GetRelativePosition",
    "GetObjectWorldPosition",
    "ComputeObjectViewMatrix",
    "DrawStalkMarker",
    "BlitBitmap",
    "BlitBitmapBothBuffers",
    "BlitBitmap",
    "AddClickZones",
    "AddSquareClickZone",
    "AddClickZone",
    "SetDefaultClickZones",
    "RemoveClickZone",
    "ClearClickZones",
    "GetTextById",
    "DrawFormattedText",
    "GetTextWrapped",
    "DrawFormattedTextBothBuffers",
    "DrawStringBothBuffers",
    "DrawString",
    "DrawStringShadowed",
    "DrawFormattedTextShadowed",
    "FormatSignedDecimal",
    "FillDiscInColour",
    "DrawClippedLine",
    "DrawUnclippedLine",
    "FillQuad",
    "AllocExtPaletteSlotForColour",
    "GetExtPaletteIndex",
    "ComputeScreenAddress",
    "ReturnAtOnce",
    "SetFillColour",
    "SetPalettePair",
    "SetDefaultPalettes",
    "FillViewAreaBlue",
    "ClearViewArea",
    "ClearScreenHidingPointer",
    "StorePaletteRegisters",
    "CopyPanelToFrontScreen",
    "SetPaletteColour14",
    "FlipScreensHidingPointer",
    "DrawToFrontScreen",
    "DrawToBackScreen",
    "WaitCountdownZero",
    "CopyFrontToBackScreen",
    "WaitNextVerticalBlank",
    "CopyIndexedString",
    "PlaySoundEffect",
    "PlaySoundEffect",
    "PlaySoundEffect",
    "PlaySoundEffect",
    "ReturnAtOnce+4",
    "ReturnAtOnce",
    "ReturnAtOnce",
    "ReturnAtOnce+6",
    "ReturnAtOnce+2",
    "ReturnAtOnce+4",
    "SetModelAndTextTables",
    "ResetModelAndTextTables",
    "BroadcastModuleMessage",
    "AllocateObject",
    "AllocateObjectHighSlot",
    "RemoveObject",
    "RemoveObjectSilently",
    "RemoveTransientObjects",
    "ApplyObjectHit",
    "StepShipSystems",
    "AgeShipSystems",
    "InitObjectFromTemplate",
    "InitObjectSlots",
    "ObjectAddressToA0",
    "ObjectAddressToA6",
    "SetObjectSlotStatus",
    "GetMouseMotion",
    "SetMouseMotion",
    "AnglesToMatrixA",
    "AnglesToMatrixB",
    "AnglesToMatrixC",
    "Subtract64",
    "AddObjectPosition64",
    "PlaceObjectByAngles",
    "UpdateObjectPlacement",
    "AddOffsetToObjectPosition",
    "RenderObjectsWithEffects",
    "RenderAllObjects",
    "UpdateAllObjects",
    "RenderModelInFrontOfObject",
    "ForEachObject",
    "ForEachObjectOnScreen",
    "ClearObjectMarks",
    "MatrixTransposeTimesVector",
    "MatrixTimesVector",
    "InputTextLine",
    "ParseSignedDecimal",
    "SetDefaultPalettes",
    "RotateMatrixAxes",
    "ApplyObjectRotations",
    "SteeringTermsA",
    "TurnTermsToFaceObject",
    "RollTermFromGlobalVector",
    "TurnTermsFromDirection",
    "TurnTermsFromDirectionB",
    "PointAlongObjectAxis",
    "RelativeDirectionToObjectB",
    "RelativeDirectionToObject",
    "ClampToObjectRange",
    "ApplyLimitedThrustToVelocity",
    "ApplyThrustToVelocity",
    "NormaliseVector32To16",
    "ApplyParentGravity",
    "UpdateGravityFrame",
    "OrthonormaliseMatrix",
    "NormaliseVector16",
    "RelativePositionVector",
    "RelativePosition64",
    "TestObjectCollisionMarked",
    "TestObjectCollision",
    "FireObjectWeapon",
    "CreateObjectForObject",
    "LaunchObjectFromObject",
    "BurnObjectFuel",
    "TraceRayFromObject",
    "TraceReflectedRay",
    "ScaleVector32ToLength",
    "GetModelAddress",
    "RunTimedSequence",
    "RestartGameLoop",
    "MarkObjectState2",
    "MarkObjectState7",
};

// Walks the table by index and compares each jump target with the symbol named in kEntries.
// Modules reach a service through its index, so the order of kEntries is part of the check:
// swapping two names fails at both entries.
TEST_F(Layout, EveryServiceEntryJumpsToItsRoutine) {
  // Four return instructions in a row, one word each. The names ReturnAtOnce, +2, +4 and +6 pick
  // one of them, and the targets must lie among these addresses as well as match their names.
  const uint32_t returns[] = {0x28, 0x2a, 0x2c, 0x2e};
  // Names met so far. Some routines serve several entries, for example PlaySoundEffect at 63 to 66
  // and SetDefaultPalettes at 49 and 110, and the stop check below applies to the first of them.
  std::set<std::string> seen;
  for (int k = 0; k < 145; k++) {
    const uint32_t e = Entry(k);
    // 0x4EF9 is the 68000 jump to an absolute long address, so the target is the long two bytes
    // on. Without that opcode the long means nothing, hence the ASSERT, which ends the test here.
    ASSERT_EQ(AbsW(e), 0x4EF9u) << "entry " << k << " is not an absolute jmp";
    const uint32_t target = AbsL(e + 2);
    const std::string name = kEntries[k];
    uint32_t want;
    // rfind with position 0 is a test for a prefix. The names with an offset are not symbols of
    // their own, so the number after the 13 characters of the prefix is added to ReturnAtOnce:
    // "ReturnAtOnce+4" gives its address plus 4.
    if (name.rfind("ReturnAtOnce+", 0) == 0)
      want = zt3_sym::ReturnAtOnce.addr + uint32_t(std::stoi(name.substr(13)));
    else
      want = SymAddr(name);
    EXPECT_EQ(target, want) << "entry " << k << " " << name;
    // The prefix without the plus sign matches the plain name and the ones with an offset, so all
    // the return entries come through here.
    if (name.rfind("ReturnAtOnce", 0) == 0) {
      EXPECT_NE(std::find(std::begin(returns), std::end(returns), target), std::end(returns));
      // 0x4E75 is the 68000 rts. Matching the address alone would not show that something returns
      // from there.
      EXPECT_EQ(AbsW(target), 0x4E75u) << "entry " << k << " must be a bare rts";
    }
    // A routine not written yet loads its first entry number and stops.
    if (AbsW(target) == 0x303C && AbsW(target + 4) == 0x41F9 && AbsW(target + 10) == 0xA000 &&
        !seen.count(name)) {
      // The stop begins with a move of a constant to d0, whose constant is the word at +2; the
      // other words tested mark the rest of its shape. Entries that share a stop share that
      // number, so for four entries 63 to 66 it would be 63, and 64 to 66 are left out through
      // seen.
      EXPECT_EQ(AbsW(target + 2), uint32_t(k)) << name;
    }
    // Added after the check above; if it came first, every name would count as seen and the number
    // would not be compared at all.
    seen.insert(name);
  }
  // Index 145 is one past the last service, so this fixes the length of the table: an entry added
  // or taken out moves the address and fails here, even if the other targets still agree.
  EXPECT_EQ(zt3_sym::InitModuleTable.addr, Entry(145)) << "the module table's init follows";
}

TEST_F(Layout, ReturnEntriesChangeNoRegisterAndNoFlag) {
  // The seven indices whose names in kEntries begin with ReturnAtOnce. A change to one of those
  // entries has to be made in both places.
  for (int k : {46, 67, 68, 69, 70, 71, 72}) {
    // d0 to d7 and a0 to a6 get 0x1111, 0x2222 and so on up to 0xFFFF. As all fifteen differ, an
    // exchange of two registers shows up as well as a changed one.
    for (int i = 0; i < 15; i++) Regs[i] = 0x1111 * uint32_t(i + 1);
    // The flags are given a known state with carry and overflow on. Even a plain move on the 68000
    // clears those two, so an entry that did more than return would be noticed.
    N = 1, nZ = 0, C = 1, V = 1, X = 1;
    Harness_Call(Entry(k));
    for (int i = 0; i < 15; i++) EXPECT_EQ(Regs[i], 0x1111 * uint32_t(i + 1)) << k << " reg " << i;
    // Register 15 is the stack pointer and is checked apart from the pattern: the rts must have
    // taken the return address off and nothing else.
    EXPECT_EQ(Regs[15], 0xF0000u);
    EXPECT_TRUE(N == 1 && nZ == 0 && C && V == 1 && X) << k;
  }
}

// An entry whose routine is still to come ends the process with a failure status, naming
// the entry by number and name.
TEST(LayoutDeath, AnEntryWithoutItsRoutineStopsNamingTheEntry) {
  // Runs in the child process that EXPECT_EXIT starts for each entry, so the exit ends that child
  // and the loop below goes on. Loading the image afresh keeps each call independent of what the
  // parent did before.
  const auto stops = [](int k) {
    Harness_Reset();
    Harness_Load(ZT3_IMAGE);
    Harness_Call(Entry(k));
  };
  // The entries whose routine is still a stop (it loads the entry's number and names it).
  Harness_Reset();
  // The parent needs the image too, as it reads the jump targets from memory to find the entries
  // to try.
  Harness_Load(ZT3_IMAGE);
  std::vector<int> pending;
  for (int k = 0; k < 145; k++) {
    const uint32_t target = AbsL(Entry(k) + 2);
    // The number in the stop must equal k, so of several entries that share one stop just the
    // first is collected. The others would name that first entry and not match the text expected
    // for their own index.
    if (AbsW(target) == 0x303C && AbsW(target + 2) == uint32_t(k) && AbsW(target + 10) == 0xA000) pending.push_back(k);
  }
  // With no stops left there is nothing to run, and the test reports itself as skipped instead of
  // passing without a check.
  if (pending.empty()) GTEST_SKIP() << "every service is written";
  for (int k : pending) {
    // The text is a regular expression matched against what the child writes to stderr; the
    // brackets and the full stop are escaped to stand for themselves. Exit status 1 sets this
    // apart from HaltForever, which ends with 0.
    EXPECT_EXIT(stops(k), ::testing::ExitedWithCode(1),
                "Service " + std::to_string(k) + " \\(" + kEntries[k] + "\\) is not written yet\\.");
  }
}

}  // namespace
}  // namespace kt
