// File services driven as the game drives them: arguments on the 68000 stack, results in d0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/file.h"
#include "host/gemdos.h"
#include "machine/machine.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kStack = 0xE0000;
// The name, the transfer buffer and the two DTAs lie far enough apart that the longest name used
// here, 300 characters, does not reach the buffer.
constexpr uint32_t kName = 0x1000;
constexpr uint32_t kBuf = 0x2000;
constexpr uint32_t kDta = 0x3000;
constexpr uint32_t kDta2 = 0x3100;
// Put in d0 before a service runs. Finding it there afterwards means that the service gave no
// result.
constexpr int kSentinel = 0x5EED1234;

void WriteHostFile(const fs::path& p, const std::string& content) {
  // The stream is a temporary that closes at the end of the statement, so the content is in the
  // file when the function returns.
  std::ofstream(p, std::ios::binary) << content;
}

std::string ReadHostFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetMTime(const fs::path& p, int year, int mon, int day, int h, int m, int s) {
  struct tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = mon - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  // The fields are local time, and -1 lets the C library decide whether daylight saving applied on
  // that date. The search test then expects the same local hour in the DTA.
  tm.tm_isdst = -1;
  struct timeval tv[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  ASSERT_EQ(utimes(p.c_str(), tv), 0);
}

std::string GameString(uint32_t addr, size_t max) {
  std::string s;
  // Stops at a zero byte or after max characters, so a field that lacks its terminator still gives
  // a bounded string. The address is not checked against the image.
  for (size_t i = 0; i < max && m68kram[addr + i]; i++) s += char(m68kram[addr + i]);
  return s;
}

class GemDosTest : public ::testing::Test {
 protected:
  fs::path oldCwd, top, work;

  void SetUp() override {
    // Each test gets a fresh directory and makes its subdirectory the current one before the
    // drives are set up, because the services work relative to it. The old directory is kept for
    // TearDown.
    oldCwd = fs::current_path();
    std::string tmpl = testing::TempDir() + "gemdos-XXXXXX";
    // mkdtemp replaces the X's in the string itself, which is why it is passed as writable data
    // and read back on the following line.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    top = tmpl;
    work = top / "work";  // the game's drive; its parent shows any escape
    fs::create_directory(work);
    fs::current_path(work);
    memset(m68kram, 0, sizeof m68kram);
    memset(Regs, 0, sizeof Regs);
    SetReg(15, int(kStack));
    GemDOS_Init();
    GemDOS_InitDrives();
  }

  void TearDown() override {
    GemDOS_UnInitDrives();
    // Steps out of the temporary directory before deleting it, so the process is not left in a
    // directory that no longer exists.
    fs::current_path(oldCwd);
    fs::remove_all(top);
  }

  static void PutName(const std::string& s) {
    // Writes the name and its zero byte at kName. The stack argument is separate, which lets
    // NameCall pass a different address for the same text.
    for (size_t i = 0; i < s.size(); i++) MemWriteByte(kName + uint32_t(i), s[i]);
    MemWriteByte(kName + uint32_t(s.size()), 0);
  }

  static int Run(void (*fn)()) {
    // Callers must have placed the arguments already; this only marks d0, runs the service and
    // returns what d0 then holds.
    SetReg(0, kSentinel);
    fn();
    return GetReg(0);
  }

  // Services that take a name address and a word.
  static int NameCall(void (*fn)(), const std::string& name, int word = 0, uint32_t addr = kName) {
    PutName(name);
    // The address is a long at a7 and the word follows at +4. The word carries the open mode or
    // the attributes; UnLink takes no such word, and the zero written for it is harmless.
    MemWriteLong(kStack, int(addr));
    MemWriteWord(kStack + 4, word);
    return Run(fn);
  }
  static int Open(const std::string& n, int mode = 0) { return NameCall(GemDOS_Open, n, mode); }
  static int Create(const std::string& n, int attr = 0) { return NameCall(GemDOS_Create, n, attr); }
  static int UnLink(const std::string& n) { return NameCall(GemDOS_UnLink, n); }
  static int SFirst(const std::string& n, int attr = 0x11) {
    return NameCall(GemDOS_SFirst, n, attr);
  }
  static int SNext() { return Run(GemDOS_SNext); }

  static int Close(int handle) {
    MemWriteWord(kStack, handle);
    return Run(GemDOS_Close);
  }
  // A handle closed at once; the handle (or the error) as the call gave it.
  static int Closed(int handle) {
    // Errors are negative and so fall below the first handle number; they are passed on without a
    // close.
    if (handle >= BASE_FILEHANDLE) Close(handle);
    return handle;
  }
  static int Transfer(void (*fn)(), int handle, uint32_t count, uint32_t buf) {
    // The arguments are packed: the handle as a word at +0, the count as a long at +2 and the
    // buffer address as a long at +6.
    MemWriteWord(kStack, handle);
    MemWriteLong(kStack + 2, int(count));
    MemWriteLong(kStack + 6, int(buf));
    return Run(fn);
  }
  static int Read(int h, uint32_t count, uint32_t buf = kBuf) {
    return Transfer(GemDOS_Read, h, count, buf);
  }
  static int Write(int h, uint32_t count, uint32_t buf = kBuf) {
    return Transfer(GemDOS_Write, h, count, buf);
  }
  static void SetDTA(uint32_t addr) {
    MemWriteLong(kStack, int(addr));
    GemDOS_SetDTA();
  }
  static std::string DtaName(uint32_t dta = kDta) { return GameString(dta + DTA_OFS_NAME, 14); }

  // The services that take the name of one file.
  struct NameService {
    const char* what;
    std::function<int(const std::string&)> call;
  };
  static std::vector<NameService> FileNameServices() {
    // The order matters: the table of calls against kinds of names lists its expected cells in
    // this order, with the search appended last.
    return {
        {"Fopen 0", [](const std::string& n) { return Open(n, 0); }},
        {"Fopen 1", [](const std::string& n) { return Open(n, 1); }},
        {"Fopen 2", [](const std::string& n) { return Open(n, 2); }},
        // A create puts its file in place at the close.
        {"Fcreate 0", [](const std::string& n) { return Closed(Create(n, 0)); }},
        {"Fcreate 1", [](const std::string& n) { return Closed(Create(n, 1)); }},
        {"Fdelete", [](const std::string& n) { return UnLink(n); }},
    };
  }

  static std::string Mapped(const std::string& game) {
    char out[GEMDOS_PATH_MAX];
    // The mapped path can carry a leading "./" or doubled slashes. Normalising removes them, so
    // tests can name plain relative paths.
    EXPECT_EQ(GemDOS_CreateHardDriveFileName(game.c_str(), out), 1) << game;
    return fs::path(out).lexically_normal().string();
  }
};

TEST_F(GemDosTest, CreateWriteCloseOpenReadDelete) {
  const std::string data = "SAVED GAME";
  for (size_t i = 0; i < data.size(); i++) m68kram[kBuf + i] = uint8_t(data[i]);

  // 64 is the lowest handle. It comes back for the later open because the close in between frees
  // it.
  EXPECT_EQ(Create("\\GAME1.SAV"), 64);
  EXPECT_EQ(Write(64, uint32_t(data.size())), int(data.size()));
  EXPECT_EQ(Close(64), 0);
  EXPECT_EQ(ReadHostFile(work / "GAME1.SAV"), data);  // a new file keeps the game's name

  EXPECT_EQ(Open("\\GAME1.SAV", 0), 64);
  // Reads to a different place than the data was written from, so the comparison cannot succeed on
  // the bytes left from the write. Asking for 100 bytes returns the 10 there are, and the next
  // read returns 0 at the end of the file.
  EXPECT_EQ(Read(64, 100, kBuf + 0x100), int(data.size()));
  EXPECT_EQ(GameString(kBuf + 0x100, 100), data);
  EXPECT_EQ(Read(64, 100, kBuf + 0x100), 0);
  EXPECT_EQ(Close(64), 0);

  EXPECT_EQ(UnLink("\\GAME1.SAV"), 0);
  EXPECT_FALSE(fs::exists(work / "GAME1.SAV"));
  EXPECT_EQ(UnLink("\\GAME1.SAV"), GEMDOS_EFILNF);
  EXPECT_EQ(Open("\\GAME1.SAV"), GEMDOS_EFILNF);
}

TEST_F(GemDosTest, ReadStopsAtEndOfFile) {
  std::string data;
  for (int i = 0; i < 100; i++) data += char('A' + i % 26);
  WriteHostFile(work / "DATA.BIN", data);
  memset(m68kram + kBuf, 0xAA, 200);

  ASSERT_EQ(Open("DATA.BIN"), 64);
  EXPECT_EQ(Read(64, 60), 60);
  // 60 of the 100 bytes are gone, so this read returns 40 and fills kBuf + 100 up to kBuf + 139.
  // The byte at 140 must keep its filler.
  EXPECT_EQ(Read(64, 100, kBuf + 100), 40);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m68kram + kBuf + 100), 40), data.substr(60));
  EXPECT_EQ(m68kram[kBuf + 140], 0xAA) << "nothing written past the bytes read";
  EXPECT_EQ(Read(64, 100), 0);
}

TEST_F(GemDosTest, OpenModesAndCreateTruncate) {
  // One byte, J, is written over HELLOWORLD in each mode. Mode 0 reports 0 bytes written, mode 1
  // leaves just the J, and mode 2 replaces the first letter in place.
  struct Case {
    int mode;
    int written;
    const char* after;
  } cases[] = {
      {0, 0, "HELLOWORLD"},  // read only: the write goes nowhere
      {1, 1, "J"},           // write: emptied first
      {2, 1, "JELLOWORLD"},  // read and write: overwritten in place
  };
  m68kram[kBuf] = 'J';
  for (const Case& c : cases) {
    WriteHostFile(work / "HELLO.TXT", "HELLOWORLD");
    ASSERT_EQ(Open("HELLO.TXT", c.mode), 64) << c.mode;
    EXPECT_EQ(Write(64, 1), c.written) << c.mode;
    EXPECT_EQ(Close(64), 0);
    EXPECT_EQ(ReadHostFile(work / "HELLO.TXT"), c.after) << c.mode;
  }
  // Mode 3 is refused with the same error as a missing file, although the file is there.
  EXPECT_EQ(Open("HELLO.TXT", 3), GEMDOS_EFILNF);

  for (int attr : {0, 1}) {
    WriteHostFile(work / "HELLO.TXT", "HELLOWORLD");
    ASSERT_EQ(Create("\\HELLO.TXT", attr), 64);
    EXPECT_EQ(Close(64), 0);
    EXPECT_EQ(ReadHostFile(work / "HELLO.TXT"), "") << attr;
  }
}

TEST_F(GemDosTest, NamesMapCaseInsensitively) {
  fs::create_directories("saves");
  fs::create_directories("longnamedir");
  // Both "save" and "saves" exist, so SAVE could match either. The exact name has to win; once it
  // is removed further down, the prefix rule finds "saves".
  fs::create_directories("save");
  WriteHostFile("saves/Game1.sav", "1");
  WriteHostFile("longnamedir/abcdefghij.sav", "2");

  struct Case {
    const char* game;
    const char* host;
  } cases[] = {
      {"\\SAVES\\GAME1.SAV", "saves/Game1.sav"},
      {"A:\\SAVES\\GAME1.SAV", "saves/Game1.sav"},  // the drive letter does not matter
      {"c:\\saves\\game1.sav", "saves/Game1.sav"},
      {"SAVES\\GAME1.SAV", "saves/Game1.sav"},  // relative to the working directory
      {"\\LONGNAME\\ABCDEFGHIJ.SAV", "longnamedir/abcdefghij.sav"},  // 8+ letters: a prefix
      {"\\SAVE\\GAME1.SAV", "save/GAME1.SAV"},  // short: the exact directory first
      {"\\SAVES\\GAME1", "saves/GAME1"},        // short file name: no prefix match
      {"\\SAVES\\*.SAV", "saves/*.SAV"},        // a mask keeps its wildcards
  };
  // A last part that matches no host file keeps the game's spelling: "save" is empty, so the path
  // ends in GAME1.SAV in capitals, the name a create would then give the file.
  for (const Case& c : cases) EXPECT_EQ(Mapped(c.game), c.host) << c.game;

  fs::remove("save");
  EXPECT_EQ(Mapped("\\SAVE\\GAME1.SAV"), "saves/Game1.sav") << "then any entry beginning so";

  EXPECT_EQ(Open("\\SAVES\\GAME1.SAV"), 64);
  // The file opened just before still holds 64, so the create gets 65.
  EXPECT_EQ(Create("\\SAVES\\GAME2.SAV"), 65);
  EXPECT_EQ(Close(65), 0);
  EXPECT_TRUE(fs::exists("saves/GAME2.SAV"));

  testing::internal::CaptureStderr();
  // A missing directory does not make the mapping fail: it returns the name as given and the
  // message goes to stderr. The open is what reports the error.
  EXPECT_EQ(Mapped("\\NOPE\\X.SAV"), "NOPE/X.SAV");
  EXPECT_EQ(Open("\\NOPE\\X.SAV"), GEMDOS_EFILNF);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no path for"), std::string::npos);
}

TEST_F(GemDosTest, NamesOutsideWorkingDirectoryAreRefused) {
  WriteHostFile(top / "ESCAPE.SAV", "victim");
  fs::create_directories("saves");
  const std::string absolute = (top / "ESCAPE.SAV").string();
  // The list covers parent steps behind either kind of slash and behind a drive letter, an
  // absolute host path, and control characters. "\SAVES\.." would end up in the working directory
  // itself and is refused all the same: a parent step is not resolved first.
  const std::vector<std::string> bad = {
      "..\\ESCAPE.SAV",
      "\\..\\ESCAPE.SAV",
      "A:..\\ESCAPE.SAV",
      "A:\\..\\ESCAPE.SAV",
      "SAVES\\..\\..\\ESCAPE.SAV",
      "../ESCAPE.SAV",
      "\\SAVES/../../ESCAPE.SAV",
      absolute,
      "ESC\x01.SAV",
      "ESC\x7F.SAV",
      "SAVES\\\tX.SAV",
      "\\SAVES\\..",
  };
  for (const std::string& name : bad) {
    char out[GEMDOS_PATH_MAX];
    // The mapping itself must refuse the name, and then each service that uses it. The file calls
    // answer file not found, and the search answers path not found.
    EXPECT_EQ(GemDOS_CreateHardDriveFileName(name.c_str(), out), 0) << name;
    EXPECT_EQ(Create(name), GEMDOS_EFILNF) << name;
    EXPECT_EQ(Open(name, 2), GEMDOS_EFILNF) << name;
    EXPECT_EQ(UnLink(name), GEMDOS_EFILNF) << name;
    SetDTA(kDta);
    EXPECT_EQ(SFirst(name), GEMDOS_EPTHNF) << name;
  }
  EXPECT_EQ(ReadHostFile(top / "ESCAPE.SAV"), "victim");
  EXPECT_EQ(std::distance(fs::directory_iterator(top), {}), 2) << "only work/ and the victim";
  EXPECT_EQ(std::distance(fs::directory_iterator(work), {}), 1) << "only saves/";
}

// Everything below a folder as it lies on the host, links not followed: each entry's kind
// and content (a link's target, a file's bytes).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).string();
    // Links must be tested first, because the other tests follow them: a link to a directory would
    // otherwise be recorded as a directory. Pipes and devices fall through to "other" and are not
    // read, since reading a pipe without a writer would block.
    if (e.is_symlink())
      tree[rel] = "link " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      tree[rel] = "dir";
    else if (e.is_regular_file())
      tree[rel] = "file " + ReadHostFile(e.path());
    else
      tree[rel] = "other";
  }
  return tree;
}

// A working directory whose links lead out (to a file, to a directory, to nothing) and in
// (to a file, to a directory), with the real files beside them.
class GemDosLinkTest : public GemDosTest {
 protected:
  void SetUp() override {
    // The base set-up creates top and work and enters work, so it has to run before the links and
    // files are made.
    GemDosTest::SetUp();
    WriteHostFile(top / "victim.sav", "victim");
    fs::create_directory(top / "outdir");
    WriteHostFile(top / "outdir" / "inner.sav", "inner");
    WriteHostFile(work / "real.sav", "real");
    fs::create_directory(work / "realdir");
    WriteHostFile(work / "realdir" / "in.sav", "in");
    fs::create_symlink(top / "victim.sav", work / "filelink.sav");
    fs::create_symlink("../victim.sav", work / "rellink.sav");
    fs::create_symlink(top / "outdir", work / "dirlink");
    fs::create_symlink("../outdir", work / "longnamedir");  // reached by the prefix rule
    fs::create_symlink(top / "made.sav", work / "dangling.sav");
    fs::create_symlink("real.sav", work / "inside.sav");
    fs::create_symlink("realdir", work / "insidedir");
  }
};

TEST_F(GemDosLinkTest, EveryServiceRefusesEveryLink) {
  struct Case {
    const char* name;
    int sfirst;  // a search fails as for a missing name: the directory, or no match
  } cases[] = {
      {"FILELINK.SAV", GEMDOS_EFILNF},
      {"\\RELLINK.SAV", GEMDOS_EFILNF},
      {"DANGLING.SAV", GEMDOS_EFILNF},
      {"INSIDE.SAV", GEMDOS_EFILNF},
      {"DIRLINK", GEMDOS_EFILNF},
      {"DIRLINK\\INNER.SAV", GEMDOS_EPTHNF},
      {"DIRLINK\\NEW.SAV", GEMDOS_EPTHNF},
      {"C:\\DIRLINK\\*.*", GEMDOS_EPTHNF},
      {"\\LONGNAME\\INNER.SAV", GEMDOS_EPTHNF},
      {"\\LONGNAME\\*.SAV", GEMDOS_EPTHNF},
      {"INSIDEDIR\\IN.SAV", GEMDOS_EPTHNF},
      {"INSIDEDIR\\*.*", GEMDOS_EPTHNF},
  };
  // A link as the last part of a name gives a search file not found, and a link used as a
  // directory gives path not found. Links that stay inside the working directory are refused just
  // like those leading out.
  const std::vector<NameService> services = FileNameServices();
  const auto before = Tree(top);
  SetDTA(kDta);
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    for (const NameService& s : services) {
      EXPECT_EQ(s.call(c.name), GEMDOS_EFILNF) << s.what << " " << c.name;
      // The whole tree is compared after each call, so a link that was replaced, a target that was
      // emptied or a new file on the far side would be noticed at the call that caused it.
      EXPECT_EQ(Tree(top), before) << s.what << " " << c.name;
    }
    memset(m68kram + kDta, 0, DTA_SIZE);
    EXPECT_EQ(SFirst(c.name), c.sfirst) << c.name;
    // A failed search takes no slot, and the DTA, cleared just before, must still hold no name.
    EXPECT_EQ(DTAIndex, 0) << c.name;
    EXPECT_EQ(DtaName(), "") << c.name;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(GemDOS_FindFreeFileHandle(), 0) << "no handle was taken";

  // The same files by their own names still work.
  EXPECT_EQ(Open("REAL.SAV"), 64);
  EXPECT_EQ(Read(64, 10), 4);
  EXPECT_EQ(GameString(kBuf, 4), "real");
  EXPECT_EQ(Open("REALDIR\\IN.SAV"), 65);
}

TEST_F(GemDosLinkTest, SearchesListNoLinks) {
  SetDTA(kDta);
  std::set<std::string> listed;
  // Follows the game's way of listing: one first search, then next calls until one answers
  // something other than 0. Of the nine entries in the directory only the two real ones appear.
  for (int r = SFirst("*.*"); r == 0; r = SNext()) listed.insert(DtaName());
  EXPECT_EQ(listed, (std::set<std::string>{"REAL.SAV", "REALDIR"}));

  // An entry that becomes a link after the search started is not shown either.
  WriteHostFile(work / "realdir" / "later.sav", "later");
  // The first search has already found both files. "later.sav" is then swapped for a link, so the
  // next call has to look at the entry again rather than trust the earlier listing. It ends the
  // search and leaves the DTA with "IN.SAV" and its 2 bytes.
  ASSERT_EQ(SFirst("\\REALDIR\\*.SAV"), 0);
  EXPECT_EQ(DtaName(), "IN.SAV");
  fs::remove(work / "realdir" / "later.sav");
  fs::create_symlink(top / "victim.sav", work / "realdir" / "later.sav");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(DtaName(), "IN.SAV");
  EXPECT_EQ(do_get_mem_long(m68kram + kDta + DTA_OFS_SIZE), 2u) << "not the victim's size";
}

TEST_F(GemDosTest, DirectoriesAndPipesAreNoFiles) {
  fs::create_directory("saves");
  // Opening a pipe with nobody at the other end would normally block, so the services must
  // recognise it before they open it, or the test hangs.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const auto before = Tree(work);
  for (const char* name : {"SAVES", "\\SAVES", "PIPE"}) {
    for (int mode : {0, 1, 2}) EXPECT_EQ(Open(name, mode), GEMDOS_EFILNF) << name << " " << mode;
    for (int attr : {0, 1}) EXPECT_EQ(Create(name, attr), GEMDOS_EFILNF) << name << " " << attr;
  }
  EXPECT_EQ(Tree(work), before);
  EXPECT_EQ(GemDOS_FindFreeFileHandle(), 0) << "no handle was taken";
}

TEST_F(GemDosTest, CreateRefusesWildcards) {
  fs::create_directory("saves");
  for (const char* name : {"*.*", "GAME?.SAV", "\\SAVES\\*.SAV", "A:*", "SAVES\\G*"})
    EXPECT_EQ(Create(name), GEMDOS_EFILNF) << name;
  // The tree holds just the directory: no file with a literal wildcard in its name was made.
  EXPECT_EQ(Tree(work), (std::map<std::string, std::string>{{"saves", "dir"}}));
}

// Every call that takes a name, against every kind of name: a plain file, a missing one, the
// wildcards, a directory, a link, a pipe and a device, each cell from the same working
// directory, with the result and what exists afterwards. An open never creates a file; a
// name holding "?" or "*" names no one file, so only a search takes it; and the services see
// regular files and directories alone, so a pipe or a device is neither opened, listed nor
// deleted.
TEST_F(GemDosTest, EveryCallAgainstEveryKindOfName) {
  // Making a device node needs a privilege the process may lack. This tries once with a throwaway
  // name, and the unlink does nothing if the node was not made.
  const bool device = [] {
    const bool made = mknod("probe", S_IFCHR | 0600, makedev(1, 3)) == 0;
    unlink("probe");
    return made;
  }();
  auto setUp = [&] {
    // Empties the directory first, since the previous cell may have deleted, emptied or created a
    // file. The assertions here leave only this lambda.
    for (const auto& e : fs::directory_iterator(work)) fs::remove_all(e.path());
    WriteHostFile(work / "PLAIN.SAV", "plain");
    fs::create_directory(work / "SAVES");
    WriteHostFile(work / "SAVES" / "B1.SAV", "b1");
    fs::create_symlink("PLAIN.SAV", work / "LINK.SAV");
    ASSERT_EQ(mkfifo("PIPE", 0600), 0);
    if (device) ASSERT_EQ(mknod("DEVICE", S_IFCHR | 0600, makedev(1, 3)), 0);
  };
  // What a cell leaves: the directory as it was, or with one change.
  enum Change { Same, Emptied, Created, Removed };
  // Seven calls in all, matching the seven cells of a row by position; adding a service to the
  // list means adding a column to the table.
  std::vector<NameService> calls = FileNameServices();
  calls.push_back({"Fsfirst", [](const std::string& n) { return SFirst(n); }});
  struct Cell {
    int d0;
    Change change;
  };
  // The cells: a handle (64) and the file as it was, emptied or made; deleted; a search that
  // found something; -33 and the directory as it was.
  const Cell opened = {64, Same}, emptied = {64, Emptied}, created = {64, Created}, removed = {0, Removed},
             found = {0, Same}, no = {GEMDOS_EFILNF, Same};
  struct Row {
    const char* name;
    bool isDevice;
    Cell cells[7];       // in the order of the calls
    // Also shows what a search passes over. "*" matches names without a dot, among them PIPE and
    // SAVES. PIPE sorts first, yet SAVES is the first entry listed.
    const char* listed;  // the search's first entry
  } rows[] = {
      {"PLAIN.SAV", false, {opened, emptied, opened, emptied, emptied, removed, found}, "PLAIN.SAV"},
      {"MISSING.SAV", false, {no, no, no, created, created, no, no}, ""},
      {"P*.SAV", false, {no, no, no, no, no, no, found}, "PLAIN.SAV"},
      {"A*.SAV", false, {no, no, no, no, no, no, no}, ""},
      {"?.SAV", false, {no, no, no, no, no, no, no}, ""},
      {"*", false, {no, no, no, no, no, no, found}, "SAVES"},
      {"*.*", false, {no, no, no, no, no, no, found}, "PLAIN.SAV"},
      {"SAVES\\B?.SAV", false, {no, no, no, no, no, no, found}, "B1.SAV"},
      {"C:\\*.SAV", false, {no, no, no, no, no, no, found}, "PLAIN.SAV"},
      {"SAVES", false, {no, no, no, no, no, no, found}, "SAVES"},
      {"LINK.SAV", false, {no, no, no, no, no, no, no}, ""},
      {"PIPE", false, {no, no, no, no, no, no, no}, ""},
      {"DEVICE", true, {no, no, no, no, no, no, no}, ""},
  };
  if (!device) std::printf("the device row is left out: this process may not make a device node\n");
  SetDTA(kDta);
  for (const Row& r : rows) {
    if (r.isDevice && !device) continue;
    for (size_t c = 0; c < calls.size(); c++) {
      setUp();
      auto want = Tree(work);
      const std::string host = r.name;
      // The expected tree is the starting one with one edit. An emptied file and a created one
      // look alike in it, a file without content, so both cases share the line.
      switch (r.cells[c].change) {
        case Same: break;
        case Emptied:
        case Created: want[host] = "file "; break;
        case Removed: want.erase(host); break;
      }
      // Starts with no handles in use, so a successful open or create answers 64 in every cell.
      GemDOS_Init();
      memset(m68kram + kDta, 0, DTA_SIZE);
      testing::internal::CaptureStderr();
      const int d0 = calls[c].call(r.name);
      testing::internal::GetCapturedStderr();
      GemDOS_Init();  // closes what the call opened
      EXPECT_EQ(d0, r.cells[c].d0) << calls[c].what << " " << r.name;
      EXPECT_EQ(Tree(work), want) << calls[c].what << " " << r.name;
      if (std::string(calls[c].what) == "Fsfirst") EXPECT_EQ(DtaName(), r.listed) << r.name;
    }
  }
  // Nothing left the working directory either.
  EXPECT_EQ(std::distance(fs::directory_iterator(top), {}), 1);
}

TEST_F(GemDosTest, OverlongAndUnterminatedNamesAreRefused) {
  // No terminator within the path buffer.
  EXPECT_EQ(Create(std::string(300, 'A')), GEMDOS_EFILNF);
  EXPECT_EQ(SFirst(std::string(300, 'A')), GEMDOS_EPTHNF);
  // Short enough in game memory, too long once the drive root is put in front.
  std::string deep = "\\B\\" + std::string(252, 'C');
  testing::internal::CaptureStderr();
  EXPECT_EQ(Create(deep), GEMDOS_EFILNF);
  testing::internal::GetCapturedStderr();
  // A name that runs off the end of the image, and one wholly outside it.
  memset(m68kram + M68K_RAM_SIZE - 8, 'A', 8);
  for (uint32_t addr : {M68K_RAM_SIZE - 8, M68K_RAM_SIZE, 0x200000u}) {
    MemWriteLong(kStack, int(addr));
    MemWriteWord(kStack + 4, 0);
    EXPECT_EQ(Run(GemDOS_Create), GEMDOS_EFILNF) << addr;
    EXPECT_EQ(Run(GemDOS_UnLink), GEMDOS_EFILNF) << addr;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(work), {}), 0);
}

TEST_F(GemDosTest, AddressesKeepOnlyTheirLow24Bits) {
  WriteHostFile(work / "X.DAT", "xyz");
  // The name is stored at kName, but the address passed has 0xFF in its top byte. Masking to 24
  // bits turns 0xFF001000 back into 0x1000; the buffer address in the read is treated alike.
  EXPECT_EQ(NameCall(GemDOS_Open, "X.DAT", 0, 0xFF000000u | kName), 64);
  EXPECT_EQ(Read(64, 3, 0xAB000000u | kBuf), 3);
  EXPECT_EQ(GameString(kBuf, 3), "xyz");
}

TEST_F(GemDosTest, HandlesRunFrom64To95ThenRunOut) {
  WriteHostFile(work / "F.DAT", "f");
  for (int i = 0; i < MAX_FILE_HANDLES; i++) EXPECT_EQ(Open("F.DAT"), 64 + i);
  EXPECT_EQ(Open("F.DAT"), GEMDOS_ENHNDL);
  // The check for a free slot comes before the file is looked up, so a missing file gives the
  // no-handles error here and file not found once a slot is free.
  EXPECT_EQ(Open("MISSING.DAT"), GEMDOS_ENHNDL) << "whether or not the file exists";
  EXPECT_EQ(Create("NEW.DAT"), GEMDOS_ENHNDL);
  EXPECT_FALSE(fs::exists(work / "NEW.DAT"));

  EXPECT_EQ(Close(70), 0);
  EXPECT_EQ(Close(80), 0);
  EXPECT_EQ(Open("F.DAT"), 70) << "the lowest free slot";
  // Comes between two successful opens: if the failed one had kept its slot, the next open would
  // get 81 or more instead of 80, or run out of handles.
  EXPECT_EQ(Open("MISSING.DAT"), GEMDOS_EFILNF);
  EXPECT_EQ(Open("F.DAT"), 80) << "a failed open keeps the slot free";
}

// A handle that is not open is refused by every call that takes one, with the invalid-handle
// error: never a success left in d0 from before the call.
TEST_F(GemDosTest, HandlesThatAreNotOpenAreRefused) {
  WriteHostFile(work / "F.DAT", "content");
  // Handle 64 stays open for writing throughout, so a bad handle that was mistaken for it would
  // alter the file.
  ASSERT_EQ(Open("F.DAT", 2), 64);
  ASSERT_EQ(Open("F.DAT"), 65);
  ASSERT_EQ(Close(65), 0);
  memset(m68kram + kBuf, 0xAA, 16);
  // 63 and 96 lie just outside the handle range, 65 was opened and closed, and 66 was never
  // opened. Negative values are stored as words.
  for (int handle : {63, 96, 0, -1, -64, 0x7FFF, 65, 66}) {
    EXPECT_EQ(Close(handle), GEMDOS_EIHNDL) << handle;
    EXPECT_EQ(Read(handle, 4), GEMDOS_EIHNDL) << handle;
    EXPECT_EQ(Write(handle, 4), GEMDOS_EIHNDL) << handle;
  }
  EXPECT_EQ(m68kram[kBuf], 0xAA);
  EXPECT_EQ(ReadHostFile(work / "F.DAT"), "content");
  EXPECT_EQ(Close(64), 0);
  EXPECT_EQ(Close(64), GEMDOS_EIHNDL) << "a closed handle is not open";
  EXPECT_EQ(Read(64, 4), GEMDOS_EIHNDL);
}

TEST_F(GemDosTest, TransfersOutsideTheImageAreRefused) {
  WriteHostFile(work / "F.DAT", "0123456789");
  ASSERT_EQ(Open("F.DAT", 2), 64);
  // The cases overrun the end by one byte, start at the end, or overflow: 0xFFFFFF + 2 leaves the
  // 24-bit range, and 0x100 + 0xFFFFFFFF comes to 0xFF in 32 bits. The last asks for one byte more
  // than the whole image.
  struct Case {
    uint32_t buf, count;
  } cases[] = {
      {M68K_RAM_SIZE - 4, 5}, {M68K_RAM_SIZE, 1},     {0xFFFFFF, 2},
      {0x100, 0xFFFFFFFF},    {0, M68K_RAM_SIZE + 1},
  };
  memset(m68kram + M68K_RAM_SIZE - 4, 0xAA, 4);
  for (const Case& c : cases) {
    EXPECT_EQ(Read(64, c.count, c.buf), GEMDOS_EIMBA) << c.buf << " " << c.count;
    EXPECT_EQ(Write(64, c.count, c.buf), GEMDOS_EIMBA) << c.buf << " " << c.count;
  }
  for (int i = 1; i <= 4; i++) EXPECT_EQ(m68kram[M68K_RAM_SIZE - i], 0xAA);
  EXPECT_EQ(ReadHostFile(work / "F.DAT"), "0123456789");
  // Right up to the end of the image is fine, from where the file stood.
  EXPECT_EQ(Read(64, 4, M68K_RAM_SIZE - 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m68kram + M68K_RAM_SIZE - 4), 4), "0123");
}

TEST_F(GemDosTest, SearchFillsTheDTAInListingOrder) {
  // The directory's name matches the mask too, so it must be listed, with the subdirectory
  // attribute. The hidden file and the text file created below must not be.
  fs::create_directories("saves/dirs.sav");
  WriteHostFile("saves/b.sav", "bb");
  WriteHostFile("saves/A.SAV", "aaaaa");
  WriteHostFile("saves/.hidden.sav", "h");
  WriteHostFile("saves/notes.txt", "n");
  SetMTime("saves/A.SAV", 2003, 7, 14, 13, 45, 37);
  SetMTime("saves/b.sav", 1975, 3, 9, 12, 0, 0);
  memset(m68kram + kDta, 0xAA, DTA_SIZE);
  SetDTA(kDta);

  ASSERT_EQ(SFirst("\\SAVES\\*.SAV"), 0);
  const uint8_t* d = m68kram + kDta;
  EXPECT_EQ(do_get_mem_word(d + DTA_OFS_INDEX), 0u);
  EXPECT_EQ(do_get_mem_long(d + DTA_OFS_MAGIC), DTA_MAGIC_NUMBER);
  // The search writes the slot index and the marker in the first six bytes and leaves the rest of
  // the reserved area as it was.
  for (int i = 6; i < 21; i++) EXPECT_EQ(d[i], 0xAA) << "reserved byte " << i;
  EXPECT_EQ(d[DTA_OFS_ATTRIB], 0);
  // The time packs hours * 2048 + minutes * 32 + seconds / 2, so 37 seconds become 18 and the odd
  // second is lost. The date packs years since 1980 * 512 + month * 32 + day, so 2003 gives 23.
  EXPECT_EQ(do_get_mem_word(d + DTA_OFS_TIME), 13u * 2048 + 45 * 32 + 18);
  EXPECT_EQ(do_get_mem_word(d + DTA_OFS_DATE), 23u * 512 + 7 * 32 + 14);
  EXPECT_EQ(do_get_mem_long(d + DTA_OFS_SIZE), 5u);
  EXPECT_EQ(std::vector<uint8_t>(d + DTA_OFS_NAME, d + DTA_SIZE),
            std::vector<uint8_t>({'A', '.', 'S', 'A', 'V', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The index names the slot the next search will take; the one just started has slot 0, as its
  // DTA says.
  EXPECT_EQ(DTAIndex, 1);

  ASSERT_EQ(SNext(), 0);
  EXPECT_EQ(DtaName(), "B.SAV");
  EXPECT_EQ(do_get_mem_long(d + DTA_OFS_SIZE), 2u);
  // A year before 1980 has no place in the field and becomes 0, while the month and day are kept.
  EXPECT_EQ(do_get_mem_word(d + DTA_OFS_DATE), 0u * 512 + 3 * 32 + 9) << "1975 counts as 1980";
  ASSERT_EQ(SNext(), 0);
  EXPECT_EQ(DtaName(), "DIRS.SAV");
  EXPECT_EQ(d[DTA_OFS_ATTRIB], GEMDOS_FILE_ATTRIB_SUBDIRECTORY);
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL);
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL);
}

TEST_F(GemDosTest, SearchFailures) {
  fs::create_directories("empty");
  fs::create_directories("saves");
  WriteHostFile("saves/A.SAV", "a");
  SetDTA(kDta);
  // A directory that exists but holds no match gives file not found, and a directory that does not
  // exist gives path not found. None of them uses up a slot.
  struct Case {
    const char* pattern;
    int result;
  } cases[] = {
      {"\\EMPTY\\*.*", GEMDOS_EFILNF},
      {"\\SAVES\\*.XYZ", GEMDOS_EFILNF},
      {"\\NOPE\\*.SAV", GEMDOS_EPTHNF},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    EXPECT_EQ(SFirst(c.pattern), c.result) << c.pattern;
    EXPECT_EQ(DTAIndex, 0) << c.pattern;
  }
  testing::internal::GetCapturedStderr();

  // A DTA that no search marked: Fsnext does nothing.
  SetDTA(kDta2);
  // The second DTA is still zero and lacks the marker a search writes, so d0 keeps the value Run
  // put there.
  EXPECT_EQ(SNext(), kSentinel);

  // A DTA outside the image is no DTA at all.
  SetDTA(M68K_RAM_SIZE - 10);
  // Ten bytes are too few for a DTA. Setting it is not reported as an error; the calls that need
  // one fail instead, and nothing is written near the end of the image.
  EXPECT_EQ(SFirst("\\SAVES\\*.SAV"), GEMDOS_EFILNF);
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL);
  EXPECT_EQ(DTAIndex, 0);
  for (uint32_t i = M68K_RAM_SIZE - 10; i < M68K_RAM_SIZE; i++) EXPECT_EQ(m68kram[i], 0);
}

TEST_F(GemDosTest, VolumeLabelSearch) {
  SetDTA(kDta);
  memset(m68kram + kDta, 0xAA, DTA_SIZE);
  EXPECT_EQ(SFirst("\\*.*", 0x08), 0);
  // Thirteen bytes are the twelve characters and their zero. The label is answered without reading
  // the directory, which is empty here, and takes no slot, so the following next call finds no
  // more entries.
  EXPECT_EQ(memcmp(m68kram + kDta + DTA_OFS_NAME, "EMULATED.001", 13), 0);
  EXPECT_EQ(m68kram[kDta + 43], 0xAA);
  EXPECT_EQ(DTAIndex, 0);
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL);
}

TEST_F(GemDosTest, EntryThatVanishedEndsTheSearch) {
  fs::create_directories("saves");
  WriteHostFile("saves/A.SAV", "a");
  WriteHostFile("saves/B.SAV", "b");
  SetDTA(kDta);
  ASSERT_EQ(SFirst("\\SAVES\\*.SAV"), 0);
  // B.SAV was found by the first search and is deleted before its turn. The next call cannot fill
  // the DTA for it and must report the end, leaving the DTA with A.SAV.
  fs::remove("saves/B.SAV");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SNext(), GEMDOS_ENMFIL) << "not success with a stale DTA";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError setting DTA.\n");
  EXPECT_EQ(DtaName(), "A.SAV");
}

TEST_F(GemDosTest, LongHostNamesAreCutAndTerminated) {
  struct Case {
    const char* host;
    const char* dta;
  } cases[] = {
      {"abcdefgh.sav", "ABCDEFGH.SAV"},     // 12: name and two zero bytes
      {"abcdefghi.sav", "ABCDEFGHI.SAV"},   // 13: just fits with its zero byte
      {"abcdefghij.sav", "ABCDEFGHIJ.SA"},  // 14
      {"a-very-long-host-name.sav", "A-VERY-LONG-H"},
  };
  for (const Case& c : cases) {
    // Each file gets a directory of its own, so "*.*" has one thing to find. The directory bears
    // the same long name, which the path given to the search must also get through.
    fs::path dir = fs::path("d") / c.host;
    fs::create_directories(dir);
    WriteHostFile(dir / c.host, "x");
    memset(m68kram + kDta, 0xAA, DTA_SIZE);
    SetDTA(kDta);
    ASSERT_EQ(SFirst("D\\" + std::string(c.host) + "\\*.*"), 0) << c.host;
    std::string expect = c.dta;
    // The field is 14 bytes: at most 13 characters and a zero. Padding the expected text with
    // zeros checks that the 0xAA filler behind a short name is cleared as well.
    expect.resize(DTA_NAME_SIZE, '\0');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m68kram + kDta + DTA_OFS_NAME), DTA_NAME_SIZE),
              expect)
        << c.host;
  }
}

TEST_F(GemDosTest, SearchesKeepTheirOwnSlotsRoundRobin) {
  fs::create_directories("one");
  fs::create_directories("two");
  for (const char* n : {"one/X1.SAV", "one/X2.SAV", "two/Y1.SAV", "two/Y2.SAV"})
    WriteHostFile(n, "");

  SetDTA(kDta);
  ASSERT_EQ(SFirst("\\ONE\\*.SAV"), 0);
  SetDTA(kDta2);
  ASSERT_EQ(SFirst("\\TWO\\*.SAV"), 0);
  // The slot index is a big-endian word at the start of the DTA, so its low byte is at +1. It ties
  // a DTA to its own search, which lets the two listings advance in turn.
  EXPECT_EQ(m68kram[kDta2 + 1], 1);
  SetDTA(kDta);
  ASSERT_EQ(SNext(), 0);
  EXPECT_EQ(DtaName(kDta), "X2.SAV");
  SetDTA(kDta2);
  ASSERT_EQ(SNext(), 0);
  EXPECT_EQ(DtaName(kDta2), "Y2.SAV");

  // 256 slots: the 257th search takes the first one over.
  for (int i = 2; i < MAX_DTAS_FILES; i++) ASSERT_EQ(SFirst("\\TWO\\*.SAV"), 0);
  EXPECT_EQ(DTAIndex, 0);
  ASSERT_EQ(SFirst("\\TWO\\*.SAV"), 0);
  EXPECT_EQ(m68kram[kDta2 + 1], 0);
  SetDTA(kDta);
  ASSERT_EQ(SNext(), 0);
  EXPECT_EQ(DtaName(kDta), "Y2.SAV") << "the old DTA now follows the search that took its slot";
}

TEST_F(GemDosTest, ServicesChangeOnlyD0) {
  WriteHostFile(work / "A.SAV", "abc");
  struct Step {
    const char* name;
    std::function<void()> args;
    void (*fn)();
  } steps[] = {
      {"SetDTA", [] { MemWriteLong(kStack, kDta); }, GemDOS_SetDTA},
      {"SFirst",
       [] {
         PutName("*.SAV");
         MemWriteLong(kStack, kName);
         MemWriteWord(kStack + 4, 0x11);
       },
       GemDOS_SFirst},
      {"SNext", [] {}, GemDOS_SNext},
      {"Create",
       [] {
         PutName("B.SAV");
         MemWriteLong(kStack, kName);
         MemWriteWord(kStack + 4, 0);
       },
       GemDOS_Create},
      {"Write",
       [] {
         MemWriteWord(kStack, 64);
         MemWriteLong(kStack + 2, 3);
         MemWriteLong(kStack + 6, kBuf);
       },
       GemDOS_Write},
      {"Close", [] { MemWriteWord(kStack, 64); }, GemDOS_Close},
      {"Open",
       [] {
         PutName("A.SAV");
         MemWriteLong(kStack, kName);
         MemWriteWord(kStack + 4, 0);
       },
       GemDOS_Open},
      {"Read",
       [] {
         MemWriteWord(kStack, 64);
         MemWriteLong(kStack + 2, 3);
         MemWriteLong(kStack + 6, kBuf);
       },
       GemDOS_Read},
      {"Close bad", [] { MemWriteWord(kStack, 90); }, GemDOS_Close},
      {"UnLink",
       [] {
         PutName("B.SAV");
         MemWriteLong(kStack, kName);
       },
       GemDOS_UnLink},
  };
  for (const Step& s : steps) {
    s.args();
    // Set after the step's arguments, because placing them could itself disturb a register. Each
    // register gets its own value, so two that were swapped would show.
    for (int r = 0; r < 15; r++) SetReg(r, int(0x11110000u + uint32_t(r)));
    SetReg(15, int(kStack));
    N = 1, nZ = 0, C = 1, V = 1, X = 1;
    std::vector<uint8_t> stack(m68kram + kStack, m68kram + kStack + 16);
    s.fn();
    // Starts at 1, as d0 carries the result. The sixteen stack bytes are compared too: a service
    // must not use its argument area as scratch space.
    for (int r = 1; r < 16; r++)
      EXPECT_EQ(uint32_t(GetReg(r)), r == 15 ? kStack : 0x11110000u + uint32_t(r))
          << s.name << " reg " << r;
    EXPECT_TRUE(N == 1 && nZ == 0 && C == 1 && V == 1 && X == 1) << s.name;
    EXPECT_EQ(std::vector<uint8_t>(m68kram + kStack, m68kram + kStack + 16), stack) << s.name;
  }
  EXPECT_EQ(GetReg(0), 0) << "the last call (UnLink) succeeded";
}

TEST(GemDosMatch, WildcardRules) {
  // A star needs at least one character, so "GAME*" does not match "GAME", and it runs on to the
  // dot without backing up, so "*1.SAV" does not match "GAME1.SAV". "*" alone stops at a dot,
  // while "*.*" also takes names with no dot or with several. Case is ignored.
  struct Case {
    const char* mask;
    const char* name;
    int result;
  } cases[] = {
      {"*.SAV", "GAME1.SAV", 1},
      {"*.SAV", "game1.sav", 1},
      {"*.SAV", "GAME1.SAVX", 0},
      {"*.SAV", "GAME1", 0},
      {"*", "ABC", 1},
      {"*", "ABC.D", 0},
      {"*.*", "ABC", 1},
      {"*.*", ".", 0},
      {"*.*", "..", 0},
      {"*.SAV", ".HIDDEN.SAV", 0},
      {"GAME?.SAV", "GAME1.SAV", 1},
      {"GAME?.SAV", "GAME.SAV", 0},
      {"a.sav", "A.SAV", 1},
      {"G*.S*", "GAME1.SAV", 1},
      {"*1.SAV", "GAME1.SAV", 0},
      {"GAME*", "GAME", 0},
      {"*.*", "A.B.C", 1},
      {"", "A", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(match(c.mask, c.name), c.result) << c.mask << " " << c.name;
}

TEST(GemDosPieces, SearchPathSplitAndBaseLength) {
  char dir[GEMDOS_PATH_MAX], mask[GEMDOS_PATH_MAX];
  fsfirst_dirname(".//saves/*.SAV", dir);
  fsfirst_dirmask(".//saves/*.SAV", mask);
  EXPECT_STREQ(dir, ".//saves");
  EXPECT_STREQ(mask, "*.SAV");
  // Without a slash the directory is "." and the whole text is the mask, so such a search runs in
  // the current directory.
  fsfirst_dirname("*.SAV", dir);
  fsfirst_dirmask("*.SAV", mask);
  EXPECT_STREQ(dir, ".");
  EXPECT_STREQ(mask, "*.SAV");
  // Counts the characters before the dot, or the whole name when it has none.
  EXPECT_EQ(baselen("ABCDEFGH.SAV"), 8);
  EXPECT_EQ(baselen("NODOT"), 5);
  EXPECT_EQ(baselen(".X"), 0);
}

TEST(FileNames, PathHelpers) {
  // One trailing slash is removed if the text is longer than two characters: "ab/" loses it, "a/"
  // keeps it, and "abc//" still ends in one. Text over 255 characters is cut, which the 400-byte
  // buffer below allows for.
  struct Clean {
    std::string in, out;
  } cleans[] = {{"./", "./"},      {"a/", "a/"},   {"ab/", "ab"},
                {"abc//", "abc/"}, {"abc", "abc"}, {std::string(300, 'x'), std::string(255, 'x')}};
  for (const Clean& c : cleans) {
    char buf[400];
    strcpy(buf, c.in.c_str());
    File_CleanFileName(buf);
    EXPECT_EQ(buf, c.out) << c.in;
  }

  EXPECT_STREQ(File_RemoveFileNameDrive("C:\\X.SAV"), "\\X.SAV");
  EXPECT_STREQ(File_RemoveFileNameDrive("\\X.SAV"), "\\X.SAV");
  EXPECT_STREQ(File_RemoveFileNameDrive(""), "");

  char p[MAX_FILENAME_LENGTH] = "dir";
  File_AddSlashToEndFileName(p);
  EXPECT_STREQ(p, "dir/");
  // A second call changes nothing: the slash is added only where it is missing.
  File_AddSlashToEndFileName(p);
  EXPECT_STREQ(p, "dir/");
  EXPECT_EQ(File_DoesFileNameEndWithSlash(p), 1);
  EXPECT_EQ(File_DoesFileNameEndWithSlash(""), 0);
  strcpy(p, "dir//");
  File_RemoveFileNameTrailingSlashes(p);
  EXPECT_STREQ(p, "dir/");
  // Two characters are left alone, so a path made only of slashes is not shortened.
  strcpy(p, "//");
  File_RemoveFileNameTrailingSlashes(p);
  EXPECT_STREQ(p, "//");
  EXPECT_EQ(File_IsRootFileName("/x"), 1);
  EXPECT_EQ(File_IsRootFileName("x/"), 0);

  // The directory keeps its slash and becomes "./" when the path has none. The extension is what
  // follows the last dot, without the dot, and a dot at the very start of the name does not begin
  // one.
  struct Split {
    const char *path, *dir, *name, *ext;
  } splits[] = {
      {"dir/sub/name.ext", "dir/sub/", "name", "ext"},
      {"name.tar.gz", "./", "name.tar", "gz"},
      {".profile", "./", ".profile", ""},
      {"dir/", "dir/", "", ""},
      {"/abs", "/", "abs", ""},
  };
  for (const Split& s : splits) {
    char d[MAX_FILENAME_LENGTH], n[MAX_FILENAME_LENGTH], e[MAX_FILENAME_LENGTH];
    File_splitpath(s.path, d, n, e);
    EXPECT_STREQ(d, s.dir) << s.path;
    EXPECT_STREQ(n, s.name) << s.path;
    EXPECT_STREQ(e, s.ext) << s.path;
  }
  char n2[MAX_FILENAME_LENGTH], d2[MAX_FILENAME_LENGTH];
  File_splitpath("a/b.c", d2, n2, nullptr);
  EXPECT_STREQ(n2, "b.c") << "without an extension buffer the name keeps it";

  // The slash and the dot are added only where they are missing, so "st" and ".st" give the same
  // ending. An empty or null extension adds no dot, and an empty directory becomes "./".
  struct Make {
    const char *dir, *name, *ext, *path;
  } makes[] = {
      {"", "x", "st", "./x.st"},
      {"dir", "x", ".st", "dir/x.st"},
      {"dir/", "x", "", "dir/x"},
      {"dir", "x", nullptr, "dir/x"},
  };
  for (const Make& m : makes) {
    char out[MAX_FILENAME_LENGTH];
    File_makepath(out, m.dir, m.name, m.ext);
    EXPECT_STREQ(out, m.path);
  }
  std::string longDir(300, 'd');
  char out[MAX_FILENAME_LENGTH];
  File_makepath(out, longDir.c_str(), "x", "y");
  EXPECT_EQ(strlen(out), size_t(MAX_FILENAME_LENGTH - 1)) << "cut to the buffer";
}

TEST(FileNames, ShrinkAndExtensions) {
  // Three places go to the dots, and the rest is shared between front and tail, with the odd one
  // going to the tail. A limit of 10 leaves 7, so 3 in front and 4 behind; 9 leaves 3 and 3; 3
  // leaves the dots alone.
  struct Shrink {
    const char* text;
    int limit;
    const char* out;
  } shrinks[] = {
      {"short", 10, "short"},
      {"abcdefghij", 10, "abc...ghij"},  // as long as the limit: shortened too
      {"abcdefghijklmnop", 10, "abc...mnop"},
      {"abcdefghijklmnop", 9, "abc...nop"},
      {"abcdefghijklmnop", 3, "..."},
  };
  for (const Shrink& s : shrinks) {
    char out[64];
    File_ShrinkName(out, s.text, s.limit);
    EXPECT_STREQ(out, s.out) << s.text << " " << s.limit;
  }

  EXPECT_EQ(File_FileNameIsZIP("GAME.ZIP"), 1);
  // The text must have an extension: "zip" on its own does not count. A compressed image is told
  // apart by its double ending, so "a.st.gz" is not a plain ST image.
  EXPECT_EQ(File_FileNameIsZIP("zip"), 0);
  EXPECT_EQ(File_FileNameIsST("disk.St"), 1);
  EXPECT_EQ(File_FileNameIsST("a.st.gz"), 0);
  EXPECT_EQ(File_FileNameIsSTGZ("a.st.gz"), 1);
  EXPECT_EQ(File_FileNameIsMSA("A.MSA"), 1);
  EXPECT_EQ(File_FileNameIsMSAGZ("a.MSA.GZ"), 1);
}

TEST_F(GemDosTest, FileReadSaveAndFind) {
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(File_Save("keys.map", data, 5, 1), 1);
  EXPECT_EQ(File_Exists("keys.map"), 1);
  EXPECT_EQ(File_Exists("none.map"), 0);
  EXPECT_EQ(File_Length("keys.map"), 5);
  EXPECT_EQ(File_Length("none.map"), -1);

  long len = 0;
  // With no buffer given, the function allocates one and the caller has to free it. With a buffer
  // it returns that same pointer, or null when the file does not fit.
  uint8_t* got = File_Read("keys.map", nullptr, 0, &len, nullptr);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(memcmp(got, data, 5), 0);
  free(got);

  uint8_t small[4];
  EXPECT_EQ(File_Read("keys.map", small, sizeof small, &len, nullptr), nullptr)
      << "a file larger than the given buffer is refused";

  const char* const exts[] = {"cfg", "map", nullptr};
  char path[MAX_FILENAME_LENGTH] = "keys.txt";
  // The list ends with a null pointer and is tried in order: there is no keys.cfg, so keys.map is
  // found. The path is rewritten in place with the extension replaced and "./" in front, so its
  // buffer must have room to grow.
  EXPECT_EQ(File_FindPossibleExtFileName(path, exts), 1);
  EXPECT_STREQ(path, "./keys.map");
  uint8_t big[8];
  EXPECT_EQ(File_Read("keys", big, sizeof big, &len, exts), big);

  File_Delete("keys.map");
  EXPECT_EQ(File_Exists("keys.map"), 0);
  EXPECT_EQ(File_Read("keys.map", nullptr, 0, &len, nullptr), nullptr);
}

}  // namespace

namespace {

// The host files of the working directory but the test's own: what a listing would find and
// any temporary left behind.
std::set<std::string> HostNames(const fs::path& dir) {
  std::set<std::string> out;
  // Reads the host directory directly, so it shows exact spelling and hidden names that a game
  // search would leave out.
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// A save writes a temporary beside the file and renames it over the name at its close: the
// old file stays whole until then, and a failure at the create, a write or the close leaves
// it whole with no temporary behind. The close answers the failure.
TEST_F(GemDosTest, ASaveThatFailsLosesNothing) {
  const struct {
    const char* what;
    GemDOS_Fault fault;
    // The value the faulty step gives in place of its real result. A short write of 3 out of 6
    // bytes is reported as 3 by the write itself; the failure is remembered and makes the close
    // answer a write error.
    int injected;
    int createResult, writeResult, closeResult;
    bool replaced;
  } cases[] = {
      {"no fault", GEMDOS_FAULT_NONE, 0, 64, 6, 0, true},
      {"the create refused", GEMDOS_FAULT_CREATE, -13, -13, 0, 0, false},
      {"a short write", GEMDOS_FAULT_WRITE, 3, 64, 3, GEMDOS_EWRITF, false},
      {"a failed write", GEMDOS_FAULT_WRITE, -39, 64, -39, GEMDOS_EWRITF, false},
      {"the close failing", GEMDOS_FAULT_CLOSE, 0, 64, 6, GEMDOS_EWRITF, false},
  };
  for (const auto& c : cases) {
    // Written again for each case, because the case without a fault has replaced the content.
    WriteHostFile(work / "VOYAGE.A05", "the old game");
    memcpy(m68kram + kBuf, "NEWONE", 6);
    // Set before the create. The fault is used up by the step it names, as the last check of the
    // loop shows, so one case cannot affect the next.
    GemDOS_InjectedFault = c.fault;
    GemDOS_InjectedResult = c.injected;
    const int h = Create("VOYAGE.A05");
    EXPECT_EQ(h, c.createResult) << c.what;
    if (h >= 64) {
      // While it is written the old file is there, and no search lists the temporary.
      EXPECT_EQ(ReadHostFile(work / "VOYAGE.A05"), "the old game") << c.what;
      SetDTA(kDta);
      EXPECT_EQ(SFirst("*.*"), 0) << c.what;
      EXPECT_EQ(DtaName(), "VOYAGE.A05") << c.what;
      EXPECT_EQ(SNext(), GEMDOS_ENMFIL) << c.what;
      EXPECT_EQ(Write(h, 6), c.writeResult) << c.what;
      EXPECT_EQ(Close(h), c.closeResult) << c.what;
    }
    EXPECT_EQ(ReadHostFile(work / "VOYAGE.A05"), c.replaced ? "NEWONE" : "the old game") << c.what;
    EXPECT_EQ(HostNames(work), std::set<std::string>{"VOYAGE.A05"}) << c.what << ": a temporary left";
    EXPECT_EQ(GemDOS_InjectedFault, GEMDOS_FAULT_NONE) << c.what;
  }
}

// A handle of a save that is never closed (the game reset, or ended) leaves the old file
// and discards its temporary.
TEST_F(GemDosTest, ASaveNeverClosedLeavesTheOldFile) {
  WriteHostFile(work / "GAME.SAV", "old");
  ASSERT_EQ(Create("GAME.SAV"), 64);
  EXPECT_EQ(Write(64, 100), 100);
  // The reset drops the open handle without putting its file in place, so the 100 bytes written
  // are discarded with the temporary.
  GemDOS_Reset();
  EXPECT_EQ(ReadHostFile(work / "GAME.SAV"), "old");
  EXPECT_EQ(HostNames(work), std::set<std::string>{"GAME.SAV"});
}

// A read-only folder takes no new file: the create answers as a write-protected medium and
// the old file is left.
TEST_F(GemDosTest, AReadOnlyFolderIsWriteProtected) {
  // Folder permissions do not hold root back, so the create would succeed and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  fs::create_directory(work / "RO");
  WriteHostFile(work / "RO" / "GAME.SAV", "old");
  // Read and search permission let the existing file be found, but no entry can be added, so the
  // temporary cannot be made.
  fs::permissions(work / "RO", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Create("RO\\GAME.SAV"), GEMDOS_EWRPRO);
  // Write permission must come back before the test ends, or TearDown could not delete the file
  // inside the folder.
  fs::permissions(work / "RO", fs::perms::owner_all);
  EXPECT_EQ(ReadHostFile(work / "RO" / "GAME.SAV"), "old");
  EXPECT_EQ(HostNames(work / "RO"), std::set<std::string>{"GAME.SAV"});
}

// The create and the delete take a name as it is (any case), never by the prefix rule that
// lets an 8-character name open a longer host file: the longer file is left alone.
TEST_F(GemDosTest, CreateAndDeleteMatchWholeNames) {
  WriteHostFile(work / "voyagers.log", "keep");
  memcpy(m68kram + kBuf, "GAME", 4);
  // VOYAGERS has eight letters, so the open may take a longer name that begins with it. The delete
  // of the same text finds nothing, and the create makes a second file beside the log.
  EXPECT_EQ(Open("VOYAGERS"), 64) << "an open still finds the longer file";
  EXPECT_EQ(Close(64), 0);
  EXPECT_EQ(UnLink("VOYAGERS"), GEMDOS_EFILNF);
  ASSERT_EQ(Create("VOYAGERS"), 64);
  EXPECT_EQ(Write(64, 4), 4);
  EXPECT_EQ(Close(64), 0);
  EXPECT_EQ(ReadHostFile(work / "voyagers.log"), "keep");
  EXPECT_EQ(ReadHostFile(work / "VOYAGERS"), "GAME");
  // A name in another case is the same file.
  ASSERT_EQ(Create("voyagers"), 64);
  EXPECT_EQ(Close(64), 0);
  // The create in lower case replaced the existing file and kept its spelling on the host; it did
  // not add a third entry.
  EXPECT_EQ(HostNames(work), (std::set<std::string>{"voyagers.log", "VOYAGERS"}));
  EXPECT_EQ(UnLink("Voyagers"), 0);
  EXPECT_EQ(HostNames(work), std::set<std::string>{"voyagers.log"});
}

}  // namespace
