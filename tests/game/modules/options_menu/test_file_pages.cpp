// Module 10's file routines and saved-game pages over the real file services in a temporary
// directory: the list (empty, 70 names, folders, long host names), the moves between folders,
// the save and the load through the host, the numbering, the failures injected at the create,
// the write and the close, the delete question, and the keys of each page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/gemdos.h"
#include "options_fixture.h"

namespace options {
namespace {

using namespace zt3_sym;
namespace fs = std::filesystem;

std::string Text(int off) { return StringAt(G + uint32_t(off)); }
void SetText(int off, const std::string& s) {
  for (size_t i = 0; i <= s.size(); i++) SetB(off + int(i), i < s.size() ? uint8_t(s[i]) : 0);
}
void HostFile(const fs::path& p, const std::string& content) { std::ofstream(p, std::ios::binary) << content; }
std::string HostRead(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::set<std::string> HostNames(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

class FilePages : public OptionsTest {
 protected:
  fs::path oldCwd, work;
  void SetUp() override {
    OptionsTest::SetUp();
    Stub(75);   // message 4
    Stub(142);  // RestartGameLoop: the load's end comes back here
    hcalls[26] = GemDOS_SetDTA;
    hcalls[60] = GemDOS_Create;
    hcalls[61] = GemDOS_Open;
    hcalls[62] = GemDOS_Close;
    hcalls[63] = GemDOS_Read;
    hcalls[64] = GemDOS_Write;
    hcalls[65] = GemDOS_UnLink;
    hcalls[78] = GemDOS_SFirst;
    hcalls[79] = GemDOS_SNext;
    if (work.empty()) {
      oldCwd = fs::current_path();
      std::string tmpl = testing::TempDir() + "filepages-XXXXXX";
      ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
      work = tmpl;
    }
    fs::current_path(work);
    for (const auto& e : fs::directory_iterator(work)) fs::remove_all(e.path());
    GemDOS_Init();
    GemDOS_InitDrives();
    GemDOS_InjectedFault = GEMDOS_FAULT_NONE;
    // A state a load takes back: the defaults, the name and suffix, time stopped.
    for (uint32_t i = 0; i < 33; i++) SetB(eq::optionSettings + int(i), MemReadByte(OptionDefaults.addr + i));
    SetText(eq::savedNameText, "VOYAGE");
    Call(CopySaveNameUpper.addr);
    SetText(eq::saveSuffix, ".A05");
    SetText(eq::currentDirectory, "");
    SetW(eq::mapViewZoom, 1);
    SetB(eq::ReferenceSlot, B(eq::playerSlot));  // a live object, as the ship's check wants
    SetW(focusModuleOffset, 80);
    SetL(eq::lastGameSize, 0);
  }
  void TearDown() override {
    GemDOS_UnInitDrives();
    if (!oldCwd.empty()) fs::current_path(oldCwd);
    fs::remove_all(work);
    OptionsTest::TearDown();
  }
  void Page(int state) {
    SetB(eq::optionsPageState, uint32_t(state));
    requests.clear();
    Run(state == 3 ? ShowSavePage : state == 4 ? ShowDeletePage : ShowLoadPage);
  }
  void Key(uint32_t key) {
    requests.clear();
    Regs[D0] = key;
    SetB(eq::keyQueueState, 0);
    Run(HandleFilePageKeys);
  }
  static int Count() { return int(W(eq::fileListCount)); }
  static std::string Name(int k) { return StringAt(G + uint32_t(eq::fileList) + 28u * uint32_t(k) + 6u); }
  static uint32_t Kind(int k) { return W(eq::fileList + 28 * k); }
  static int Entry(const std::string& name) {
    for (int k = 0; k < Count(); k++)
      if (Name(k) == name) return k;
    return -1;
  }
  static bool Shown(int32_t id) {
    for (uint32_t t : TextIds())
      if (t == uint32_t(id)) return true;
    return false;
  }
  void Answer(char key) {
    static char answer;
    answer = key;
    hcalls[31] = [] {
      MemWriteWord(kFrameCountdown, 0);
      if (answer) Press(uint8_t(answer));
      answer = 0;
    };
  }
};

// The list: the parent entry first, then the host's names, files and folders, at most 63
// entries; names cut to 13 by the host's transfer area.
TEST_F(FilePages, TheList) {
  Page(2);
  ASSERT_EQ(Count(), 1) << "an empty folder lists the parent entry alone";
  EXPECT_EQ(Kind(0), 4u);
  EXPECT_EQ(Name(0), "[Up a folder]");

  for (int i = 0; i < 70; i++) HostFile(work / ("G" + std::to_string(100 + i) + ".SAV"), "x");
  fs::create_directory(work / "OLD");
  HostFile(work / "a_rather_long_host_name.sav", "12345");
  Page(2);
  EXPECT_EQ(Count(), 63);
  SetUp();
  fs::create_directory(work / "OLD");
  HostFile(work / "a_rather_long_host_name.sav", "12345");
  Page(2);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Kind(Entry("OLD")), 2u);
  const int longOne = Entry("A_RATHER_LONG");
  ASSERT_GE(longOne, 0);
  EXPECT_EQ(Kind(longOne), 0u);
  EXPECT_EQ(L(eq::fileList + 28 * longOne + 2), 5u);
}

// The parent of each form of folder name, and the folder's bound of 49 characters.
TEST_F(FilePages, TheFoldersMoves) {
  const struct {
    const char* from;
    const char* to;
    bool listed;
  } parents[] = {
      {"A:\\GAMES\\OLD", "A:\\GAMES", true}, {"A:\\GAMES", "A:", true}, {"GAMES\\OLD", "GAMES", true},
      {"\\GAMES", "", true},                  {"GAMES", "GAMES", false}, {"A:", "A:", true},
      {"", "", false},
  };
  for (const auto& p : parents) {
    SetText(eq::currentDirectory, p.from);
    SetW(eq::fileListCount, 9);
    Run(GoToParentDirectory);
    EXPECT_EQ(Text(eq::currentDirectory), p.to) << p.from;
    EXPECT_EQ(W(eq::fileListCount) != 9, p.listed) << p.from;
  }
  const std::string forty(40, 'D');  // with '\' and 8 characters: 49
  for (const auto& [name, taken] : {std::pair{std::string(8, 'N'), true}, std::pair{std::string(9, 'N'), false}}) {
    SetText(eq::currentDirectory, forty);
    SetText(eq::textDrawBuffer, name);
    Regs[A0] = G + uint32_t(eq::textDrawBuffer);
    Run(EnterSubdirectory);
    EXPECT_EQ(Text(eq::currentDirectory), taken ? forty + "\\" + name : forty) << name;
    EXPECT_LE(Text(eq::currentDirectory).size(), 49u);
  }
  // Into a folder and out again through the list.
  SetUp();
  fs::create_directory(work / "OLD");
  HostFile(work / "OLD" / "INSIDE.A01", "x");
  Page(2);
  Key(0x80 + uint32_t(Entry("OLD")));
  EXPECT_EQ(Text(eq::currentDirectory), "\\OLD") << "below the root";
  EXPECT_GE(Entry("INSIDE.A01"), 0);
  Key(0x80);
  EXPECT_EQ(Text(eq::currentDirectory), "");
  EXPECT_GE(Entry("OLD"), 0);
}

// A save through the host and its load back: the game as it was saved, the number moved on,
// the file remembered; the saved game's clock comes back over a later one.
TEST_F(FilePages, SavedAndLoadedThroughTheHost) {
  SetL(gameClock, 0x11223344);
  Page(3);
  Key(13);
  ASSERT_TRUE(fs::exists(work / "VOYAGE.A05")) << "saved under the name and the number";
  EXPECT_EQ(Text(eq::saveSuffix), ".A06");
  EXPECT_EQ(Text(eq::lastGameName), "VOYAGE.A05");
  EXPECT_EQ(L(eq::lastGameSize), uint32_t(fs::file_size(work / "VOYAGE.A05")));
  EXPECT_GE(Entry("VOYAGE.A05"), 0) << "listed again";
  EXPECT_EQ(FilePageDrawn(), 3);

  SetL(gameClock, 0x55667788);
  Page(2);
  Key(0x80 + uint32_t(Entry("VOYAGE.A05")));
  EXPECT_EQ(OfService(142).size(), 1u) << "the game loop started again";
  EXPECT_EQ(L(gameClock), 0x11223344u);
  EXPECT_EQ(Text(eq::saveSuffix), ".A06") << "the file's number, moved on";
}

// The numbering: the current number when free, else the next free one; 99 followed by 00;
// all 100 taken refused with nothing written.
TEST_F(FilePages, TheSavesNumbers) {
  const struct {
    const char* what;
    const char* start;
    std::vector<std::string> taken;
    const char* written;  // null: refused
    const char* after;
  } cases[] = {
      {"free", ".A05", {}, "VOYAGE.A05", ".A06"},
      {"taken", ".A05", {"VOYAGE.A05", "voyage.a06"}, "VOYAGE.A07", ".A08"},
      {"99", ".A99", {}, "VOYAGE.A99", ".A00"},
      {"99 taken", ".A99", {"VOYAGE.A99"}, "VOYAGE.A00", ".A01"},
      {"all taken", ".A05", {"*"}, nullptr, ".A05"},
  };
  for (const auto& c : cases) {
    SetUp();
    SetText(eq::saveSuffix, c.start);
    std::vector<std::string> taken = c.taken;
    if (!taken.empty() && taken[0] == "*") {
      taken.clear();
      for (int n = 0; n < 100; n++) taken.push_back("VOYAGE.A" + std::to_string(n / 10) + std::to_string(n % 10));
    }
    for (const std::string& t : taken) HostFile(work / t, "old");
    Page(3);
    Key(13);
    for (const std::string& t : taken) EXPECT_EQ(HostRead(work / t), "old") << c.what << ": " << t;
    if (c.written) {
      EXPECT_TRUE(fs::exists(work / c.written)) << c.what;
      EXPECT_EQ(HostNames(work).size(), taken.size() + 1) << c.what;
    } else {
      EXPECT_TRUE(Shown(eq::txtNoFreeNumber)) << c.what;
      EXPECT_EQ(HostNames(work).size(), taken.size()) << c.what;
    }
    EXPECT_EQ(Text(eq::saveSuffix), c.after) << c.what;
  }
}

// With numbered saves off a file of the name is written over only after a yes; an empty
// name is refused.
TEST_F(FilePages, UnnumberedSavesAskFirst) {
  for (char answer : {'y', 'n'}) {
    SetUp();
    SetText(eq::saveSuffix, "");
    SetB(eq::SaveSuffixOption, 0);
    HostFile(work / "VOYAGE", "old");
    Page(3);
    Answer(answer);
    Key(13);
    EXPECT_TRUE(Shown(eq::txtOverwriteQuestion)) << answer;
    EXPECT_EQ(HostRead(work / "VOYAGE") == "old", answer != 'y') << answer;
  }
  SetUp();
  SetText(eq::savedNameText, "");
  Page(3);
  Key(13);
  EXPECT_TRUE(Shown(eq::txtEmptySaveName));
  EXPECT_EQ(HostNames(work).size(), 0u);
}

// Failures at the create, the write and the close: the old file as it was, no temporary
// left, the message by the failure's class, nothing remembered, the number where it was.
TEST_F(FilePages, AFailedSaveLosesNothing) {
  const struct {
    const char* what;
    GemDOS_Fault fault;
    int result;
    int32_t text;
  } cases[] = {
      {"the create write-protected", GEMDOS_FAULT_CREATE, -13, eq::txtWriteProtected},
      {"the create out of memory", GEMDOS_FAULT_CREATE, -39, eq::txtOutOfMemory},
      {"a short write", GEMDOS_FAULT_WRITE, 100, eq::txtShortTransfer},
      {"a short write past 32767", GEMDOS_FAULT_WRITE, 40000, eq::txtShortTransfer},
      {"a bad sector", GEMDOS_FAULT_WRITE, -16, eq::txtDiskError},
      {"the close", GEMDOS_FAULT_CLOSE, 0, eq::txtGeneralFileError},
  };
  for (const auto& c : cases) {
    SetUp();
    SetText(eq::saveSuffix, "");
    SetB(eq::SaveSuffixOption, 0);
    HostFile(work / "VOYAGE", "the old game");
    Page(3);
    Answer('y');
    GemDOS_InjectedFault = c.fault;
    GemDOS_InjectedResult = c.result;
    Key(13);
    EXPECT_EQ(HostRead(work / "VOYAGE"), "the old game") << c.what;
    EXPECT_EQ(HostNames(work), std::set<std::string>{"VOYAGE"}) << c.what;
    EXPECT_TRUE(Shown(c.text)) << c.what;
    EXPECT_EQ(L(eq::lastGameSize), 0u) << c.what;
    EXPECT_EQ(FilePageDrawn(), 3) << c.what << ": the page back";
  }
}

// A file that is no saved game, or shrank after its listing: its message, nothing changed.
TEST_F(FilePages, FilesThatDoNotLoad) {
  Page(3);
  Key(13);
  const std::string saved = HostRead(work / "VOYAGE.A05");
  const struct {
    const char* what;
    std::string content;
    bool shrinkAfterListing;
    int32_t text;
  } cases[] = {
      {"too small", "tiny", false, eq::txtNotASavedGame},
      {"damaged", [&] { std::string s = saved; s[s.size() - 2] ^= 1; return s; }(), false, eq::txtNotASavedGame},
      {"cut short", saved.substr(0, saved.size() - 2), false, eq::txtNotASavedGame},
      {"shrunk after its listing", saved, true, eq::txtShortTransfer},
  };
  for (const auto& c : cases) {
    HostFile(work / "OTHER.A01", c.content);
    SetL(gameClock, 777);
    Page(2);
    if (c.shrinkAfterListing) fs::resize_file(work / "OTHER.A01", 1000);
    Key(0x80 + uint32_t(Entry("OTHER.A01")));
    EXPECT_TRUE(Shown(c.text)) << c.what;
    EXPECT_TRUE(OfService(142).empty()) << c.what;
    EXPECT_EQ(L(gameClock), 777u) << c.what;
    EXPECT_EQ(Text(eq::lastGameName), "VOYAGE.A05") << c.what << ": the remembered file kept";
  }
}

// The delete question: 'y' deletes; 'Y' and any other key delete nothing; the page comes back
// listed afresh each time.
TEST_F(FilePages, TheDeleteQuestion) {
  for (char answer : {'y', 'Y', 'n', 'x'}) {
    SetUp();
    HostFile(work / "VOYAGE.A05", "x");
    Page(4);
    Answer(answer);
    Key(0x80 + uint32_t(Entry("VOYAGE.A05")));
    EXPECT_TRUE(Shown(eq::txtDeleteQuestion)) << answer;
    EXPECT_EQ(fs::exists(work / "VOYAGE.A05"), answer != 'y') << answer;
    EXPECT_EQ(Entry("VOYAGE.A05") >= 0, answer != 'y') << answer;
    EXPECT_EQ(FilePageDrawn(), 4) << answer;
  }
}

// The keys by kind and page: a file loads, names the save or is deleted; Return and the name
// box act on the save page alone; keys past the list and every other key go back.
TEST_F(FilePages, KeysByKindAndPage) {
  HostFile(work / "MYGAME.X07", "x");
  for (int state : {2, 3, 4}) {
    SetUp();
    HostFile(work / "MYGAME.X07", "x");
    Page(state);
    for (uint32_t key : {0x80u + uint32_t(Count()), 0xBFu, 0x41u, 0xE1u}) {
      Key(key);
      EXPECT_TRUE(HandedBack(key)) << state << " key " << key;
    }
    for (uint32_t key : {13u, 0xE0u}) {
      if (state == 3) continue;
      Key(key);
      EXPECT_TRUE(HandedBack(key)) << state << " key " << key;
    }
  }
  // MYGAME.X07 clicked on the save page: the name up to its '.', in capitals too.
  SetUp();
  HostFile(work / "MYGAME.X07", "x");
  Page(3);
  Key(0x80 + uint32_t(Entry("MYGAME.X07")));
  EXPECT_EQ(Text(eq::savedNameText), "MYGAME");
  EXPECT_EQ(Text(eq::saveNameUpper), "MYGAME");
  EXPECT_EQ(FilePageDrawn(), 3);
  // A longer host name is cut to the format's 8 characters.
  HostFile(work / "LONGERNAME", "x");
  Page(3);
  Key(0x80 + uint32_t(Entry("LONGERNAME")));
  EXPECT_EQ(Text(eq::savedNameText), "LONGERNA");
  // The name box: the line editor, 8 characters, then the page again.
  Page(3);
  std::string typed = "\bNEW\r";
  static std::string keys;
  keys = typed;
  hcalls[31] = [] {
    MemWriteWord(kFrameCountdown, 0);
    if (!keys.empty()) {
      Press(uint8_t(keys[0]));
      keys.erase(0, 1);
    }
  };
  Key(0xE0);
  EXPECT_EQ(Text(eq::savedNameText), "LONGERNN") << "one removed, one more taken, the rest past the room";
  EXPECT_EQ(Text(eq::saveNameUpper), "LONGERNN");
}

}  // namespace
}  // namespace options
