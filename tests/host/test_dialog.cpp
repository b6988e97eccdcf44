// The settings menu: the dialog toolkit, the file selector and the menu's dialogs, worked
// headless on SDL's dummy video driver by mouse events pushed into SDL's queue before each
// modal call. The display is the 320x240 window, 40 x 30 cells of the 8 x 8 menu font.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/main.h"
#include "host/configuration.h"
#include "host/dialog.h"
#include "host/file.h"
#include "host/keymap.h"
#include "host/screen.h"
#include "host/sdlgui.h"


namespace {

const std::string kRunDir = std::string(KESTRANE_BINARY_DIR) + "/run";

// ---- Events and pixels ------------------------------------------------------------------------

void PushButton(Uint8 type, int px, int py) {
  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = type;
  ev.button.type = type;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = Uint16(px);
  ev.button.y = Uint16(py);
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}
int Px(int cell) { return cell * 8 + 4; }  // the middle of a cell
void Down(int col, int row) { PushButton(SDL_MOUSEBUTTONDOWN, Px(col), Px(row)); }
void Up(int col, int row) { PushButton(SDL_MOUSEBUTTONUP, Px(col), Px(row)); }
void Click(int col, int row) {
  Down(col, row);
  Up(col, row);
}
void PushQuit() {
  SDL_Event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}
void DrainEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
  }
}

uint32_t ReadPixel(SDL_Surface* s, int x, int y) {
  const uint8_t* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: return p[0];
    case 2: {
      uint16_t v;
      memcpy(&v, p, 2);
      return v;
    }
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: {
      uint32_t v;
      memcpy(&v, p, 4);
      return v;
    }
  }
}
SDL_Color PixelRgb(SDL_Surface* s, int x, int y) {
  SDL_Color c = {0, 0, 0, 0};
  SDL_GetRGB(ReadPixel(s, x, y), s->format, &c.r, &c.g, &c.b);
  return c;
}
bool IsRgb(SDL_Surface* s, int x, int y, int r, int g, int b) {
  const SDL_Color c = PixelRgb(s, x, y);
  // The 5-6-5 display keeps the top bits of each component.
  return abs(c.r - r) < 8 && abs(c.g - g) < 8 && abs(c.b - b) < 8;
}

// Whether the font cell of a code holds any ink (anything not pure white).
bool CellInked(SDL_Surface* font, int code, int cw, int ch) {
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < cw; x++) {
      const SDL_Color c = PixelRgb(font, (code % 16) * cw + x, (code / 16) * ch + y);
      if (c.r != 255 || c.g != 255 || c.b != 255) return true;
    }
  return false;
}
bool CellsEqual(SDL_Surface* font, int a, int b) {
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      if (ReadPixel(font, (a % 16) * 8 + x, (a / 16) * 8 + y) !=
          ReadPixel(font, (b % 16) * 8 + x, (b / 16) * 8 + y))
        return false;
  return true;
}

// Whether the display cell shows a glyph over the face grey: ink of the loaded font where the
// glyph has ink, face grey elsewhere.
bool DisplayShowsGlyph(int col, int row, int code) {
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const SDL_Color f = PixelRgb(stdfontgfx, (code % 16) * 8 + x, (code / 16) * 8 + y);
      const bool ink = !(f.r == 255 && f.g == 255 && f.b == 255);
      const int px = col * 8 + x, py = row * 8 + y;
      if (ink ? !IsRgb(sdlscrn, px, py, f.r, f.g, f.b) : !IsRgb(sdlscrn, px, py, 192, 192, 192))
        return false;
    }
  return true;
}

// ---- Fixture ------------------------------------------------------------------------------------

class MenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Configuration_SetDefault();
    ConfigureParams.fullScreen = 0;
    Screen_SetWindowRes();
    LoadFont(kRunDir);
  }
  static void TearDownTestSuite() {
    SDLGui_UnInit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static void LoadFont(const std::string& dir) {
    SDLGui_UnInit();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const int r = SDLGui_Init();
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(r, 0) << "no font8.bmp in " << dir;
    ASSERT_EQ(SDLGui_PrepareFont(), 0);
  }

  void SetUp() override {
    if (bInFullScreen) Screen_ReturnFromFullScreen();
    Configuration_SetDefault();
    ConfigureParams.fullScreen = 0;
    if (!sdlscrn || sdlscrn->w != 320) Screen_SetWindowRes();
    VideoBase = 0;  // Screen_Draw paints nothing
    bQuitProgram = 0;
    SDL_WarpMouse(0, 0);  // the pointer away from every dialog, no button held
    DrainEvents();
    alarm(60);  // a dialog waiting for an event that never comes ends the run
  }
  void TearDown() override {
    alarm(0);
    DrainEvents();
    bQuitProgram = 0;
    if (bInFullScreen) Screen_ReturnFromFullScreen();
  }
};

// ---- The font file ------------------------------------------------------------------------------

TEST_F(MenuTest, FontFileIsA16By16GridOf8By8GlyphsWithTheMenuMarks) {
  SDL_Surface* font = SDL_LoadBMP((kRunDir + "/font8.bmp").c_str());
  ASSERT_NE(font, nullptr) << SDL_GetError();
  EXPECT_EQ(font->w, 128);
  EXPECT_EQ(font->h, 128);
  for (int code : {1, 2, 5, 12, 13, 14, 15}) EXPECT_TRUE(CellInked(font, code, 8, 8)) << code;
  for (int code = 33; code < 127; code++) EXPECT_TRUE(CellInked(font, code, 8, 8)) << code;
  EXPECT_FALSE(CellInked(font, ' ', 8, 8));
  // Each pair of states must look different.
  EXPECT_FALSE(CellsEqual(font, 1, 2));
  EXPECT_FALSE(CellsEqual(font, 12, 13));
  EXPECT_FALSE(CellsEqual(font, 14, 15));
  SDL_FreeSurface(font);
  EXPECT_EQ(fontwidth, 8);
  EXPECT_EQ(fontheight, 8);
}

TEST_F(MenuTest, GlyphsComeFromTheCellOfTheirUnsignedCodeAndSizeFollowsThePicture) {
  // A 256 x 128 picture: 16 x 8 cells, each filled with its row in green and column in blue.
  char dir[] = "/tmp/menufontXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 128, 24, 0xff0000, 0xff00, 0xff, 0);
  ASSERT_NE(pic, nullptr);
  for (int code = 0; code < 256; code++) {
    SDL_Rect r = {Sint16((code % 16) * 16), Sint16((code / 16) * 8), 16, 8};
    SDL_FillRect(pic, &r, SDL_MapRGB(pic->format, 64, Uint8((code / 16) * 16), Uint8((code % 16) * 16)));
  }
  ASSERT_EQ(SDL_SaveBMP(pic, (std::string(dir) + "/font8.bmp").c_str()), 0);
  SDL_FreeSurface(pic);
  LoadFont(dir);
  EXPECT_EQ(fontwidth, 16);
  EXPECT_EQ(fontheight, 8);

  SDLGui_Text(0, 100, "\x85\x05\xff");
  struct {
    int x, row, col;
  } cases[] = {{0, 8, 5}, {16, 0, 5}, {32, 15, 15}};
  for (auto& c : cases) {
    const SDL_Color px = PixelRgb(sdlscrn, c.x + 3, 103);
    EXPECT_EQ(px.g / 16, c.row) << "at x " << c.x;
    EXPECT_EQ(px.b / 16, c.col) << "at x " << c.x;
  }
  unlink((std::string(dir) + "/font8.bmp").c_str());
  rmdir(dir);
  LoadFont(kRunDir);
}

TEST_F(MenuTest, NoFontRefusesToPrepare) {
  SDLGui_UnInit();
  testing::internal::CaptureStderr();
  EXPECT_EQ(SDLGui_PrepareFont(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: The font has not been loaded!\n");

  char dir[] = "/tmp/menunofontXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SDLGui_Init(), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(chdir(cwd), 0);
  rmdir(dir);
  EXPECT_EQ(err.rfind("Error: Can't load image font8.bmp: ", 0), 0u) << err;
  LoadFont(kRunDir);
}

// ---- The toolkit --------------------------------------------------------------------------------

using D = DialogObject;
enum {
  T_BUTTON = 1, T_R1, T_R2, T_SEPARATOR, T_S1, T_S2, T_CHECK, T_EXITTEXT, T_TEXT, T_TOUCH, T_POPUP,
  T_INNERBOX
};

// A dialog with one object of each kind; object 0 at cells (5, 2).
struct ToolkitDialog {
  DialogObject d[14] = {
      {D::Box, 0, 0, 5, 2, 30, 26, nullptr},
      {D::Button, 0, 0, 1, 1, 6, 1, "Button"},
      {D::RadioButton, 0, D::selected, 1, 3, 6, 1, "r1"},
      {D::RadioButton, 0, 0, 1, 4, 6, 1, "r2"},
      {D::Text, 0, 0, 1, 5, 6, 1, "--"},
      {D::RadioButton, 0, 0, 1, 6, 6, 1, "s1"},
      {D::RadioButton, 0, D::selected, 1, 7, 6, 1, "s2"},
      {D::CheckBox, 0, 0, 1, 9, 6, 1, "check"},
      {D::Text, D::exit, 0, 1, 11, 6, 1, "done"},
      {D::Text, 0, 0, 1, 12, 6, 1, "text"},
      {D::Button, D::touchExit, 0, 1, 14, 2, 1, "^"},
      {D::PopupButton, 0, 0, 1, 16, 8, 1, "pop"},
      {D::Box, 0, 0, 20, 1, 5, 5, nullptr},
      {D::End, 0, 0, 0, 0, 0, 0, nullptr},
  };
  // Absolute cell of an object's first cell.
  int Col(int i) const { return d[0].objX + d[i].objX; }
  int Row(int i) const { return d[0].objY + d[i].objY; }
  void Click(int i) const { ::Click(Col(i), Row(i)); }
  void Finish() const { Click(T_EXITTEXT); }  // ends the dialog with T_EXITTEXT
};

TEST_F(MenuTest, ButtonEndsTheDialogOnlyWhenPressedAndReleasedOverIt) {
  struct {
    const char* what;
    int down, up;
    int expect;
  } cases[] = {
      {"press and release over it", T_BUTTON, T_BUTTON, T_BUTTON},
      {"release elsewhere", T_BUTTON, T_TEXT, T_EXITTEXT},
      {"press elsewhere", T_TEXT, T_BUTTON, T_EXITTEXT},
  };
  for (auto& c : cases) {
    ToolkitDialog t;
    Down(t.Col(c.down), t.Row(c.down));
    Up(t.Col(c.up), t.Row(c.up));
    t.Finish();
    EXPECT_EQ(SDLGui_DoDialog(t.d), c.expect) << c.what;
    EXPECT_EQ(t.d[T_BUTTON].objState & D::selected, 0) << c.what;
    // Drawn up again: light bevel above, shadow below.
    const int x = t.Col(T_BUTTON) * 8, y = t.Row(T_BUTTON) * 8;
    EXPECT_TRUE(IsRgb(sdlscrn, x + 4, y - 1, 255, 255, 255)) << c.what;
    EXPECT_TRUE(IsRgb(sdlscrn, x + 4, y + 8, 128, 128, 128)) << c.what;
    DrainEvents();
  }
}

TEST_F(MenuTest, RadioGroupsAreSeparatedByOtherObjectsAndCheckBoxesFlip) {
  ToolkitDialog t;
  t.Click(T_R2);
  t.Click(T_S1);
  t.Click(T_CHECK);
  t.Finish();
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_EXITTEXT);
  EXPECT_EQ(t.d[T_R1].objState, 0);
  EXPECT_EQ(t.d[T_R2].objState, D::selected);
  EXPECT_EQ(t.d[T_S1].objState, D::selected);
  EXPECT_EQ(t.d[T_S2].objState, 0);
  EXPECT_EQ(t.d[T_CHECK].objState, D::selected);
  // Redrawn in place with the matching glyphs.
  EXPECT_TRUE(DisplayShowsGlyph(t.Col(T_R1), t.Row(T_R1), GLYPH_RADIO_OFF));
  EXPECT_TRUE(DisplayShowsGlyph(t.Col(T_R2), t.Row(T_R2), GLYPH_RADIO_ON));
  EXPECT_TRUE(DisplayShowsGlyph(t.Col(T_CHECK), t.Row(T_CHECK), GLYPH_CHECK_ON));

  t.Click(T_CHECK);
  t.Click(T_R2);  // choosing the chosen one keeps it
  t.Finish();
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_EXITTEXT);
  EXPECT_EQ(t.d[T_CHECK].objState, 0);
  EXPECT_EQ(t.d[T_R2].objState, D::selected);
  EXPECT_EQ(t.d[T_R1].objState, 0);
  EXPECT_TRUE(DisplayShowsGlyph(t.Col(T_CHECK), t.Row(T_CHECK), GLYPH_CHECK_OFF));
}

TEST_F(MenuTest, ReleasesOverTextsBoxesAndTheFrameDoNothingWithoutExit) {
  ToolkitDialog t;
  t.Click(T_TEXT);
  t.Click(T_SEPARATOR);
  Click(t.Col(T_INNERBOX) + 2, t.Row(T_INNERBOX) + 2);
  Click(t.d[0].objX + 28, t.d[0].objY + 24);  // the frame alone
  Click(1, 1);                                  // off the dialog
  t.Click(T_POPUP);                             // ends it on the release
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_POPUP);
  EXPECT_EQ(t.d[T_POPUP].objState, D::selected);
  for (int i : {T_BUTTON, T_CHECK, T_TEXT, T_SEPARATOR, T_INNERBOX}) EXPECT_EQ(t.d[i].objState, 0) << i;
}

TEST_F(MenuTest, TouchExitEndsOnThePressAndRepeatsWhileThePointerRestsOnIt) {
  ToolkitDialog t;
  // The press alone ends the call; no release is queued.
  Down(t.Col(T_TOUCH), t.Row(T_TOUCH));
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_TOUCH);
  EXPECT_EQ(t.d[T_TOUCH].objState & D::selected, D::selected);

  // Released with the pointer resting on it: remembered as pressed, so it ends once more and
  // is drawn up.
  SDL_WarpMouse(Uint16(Px(t.Col(T_TOUCH))), Uint16(Px(t.Row(T_TOUCH))));
  Up(t.Col(T_TOUCH), t.Row(T_TOUCH));
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_TOUCH);
  EXPECT_EQ(t.d[T_TOUCH].objState & D::selected, 0);

  // Released without the pointer on it: nothing.
  SDL_WarpMouse(0, 0);
  Down(t.Col(T_TOUCH), t.Row(T_TOUCH));
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_TOUCH);
  Up(t.Col(T_TOUCH), t.Row(T_TOUCH));
  t.Finish();
  EXPECT_EQ(SDLGui_DoDialog(t.d), T_EXITTEXT);
}

TEST_F(MenuTest, QuitEventEndsTheDialogWithMinusOne) {
  ToolkitDialog t;
  PushQuit();
  t.Finish();
  EXPECT_EQ(SDLGui_DoDialog(t.d), -1);
  EXPECT_EQ(bQuitProgram, 1);
  // With the flag set a later call ends at its first event.
  EXPECT_EQ(SDLGui_DoDialog(t.d), -1);
}

TEST_F(MenuTest, FindObjTakesTheLastObjectUnderTheCellAndNeverTheFrame) {
  ToolkitDialog t;
  // An inner box lying under a later text: the text wins.
  t.d[T_INNERBOX] = {D::Box, 0, 0, 0, 8, 10, 6, nullptr};
  struct {
    int col, row, expect;
  } cases[] = {
      {t.Col(T_BUTTON), t.Row(T_BUTTON), T_BUTTON},
      {t.Col(T_BUTTON) + 5, t.Row(T_BUTTON), T_BUTTON},   // last cell of its width
      {t.Col(T_BUTTON) + 6, t.Row(T_BUTTON), -1},         // one past it: the frame
      {t.Col(T_CHECK), t.Row(T_CHECK), T_INNERBOX},       // the box lies over the check box
      {t.Col(T_TEXT), t.Row(T_TEXT), T_INNERBOX},
      {t.d[0].objX + 8, t.d[0].objY + 10, T_INNERBOX},
      {t.d[0].objX, t.d[0].objY, -1},
      {0, 0, -1},
  };
  for (auto& c : cases)
    EXPECT_EQ(SDLGui_FindObj(t.d, c.col * 8 + 7, c.row * 8 + 7), c.expect)
        << "cell " << c.col << "," << c.row;
}

TEST_F(MenuTest, CenterDlgUsesWholeCells) {
  DialogObject d[] = {{D::Box, 0, 0, 0, 0, 24, 17, nullptr}, {D::End, 0, 0, 0, 0, 0, 0, nullptr}};
  SDLGui_CenterDlg(d);
  EXPECT_EQ(d[0].objX, 8);
  EXPECT_EQ(d[0].objY, 6);  // (30 - 17) / 2, truncated
}

// ---- The file selector --------------------------------------------------------------------------

// The selector is 40 x 25 cells: object 0 at (0, 2) on this display.
constexpr int FS_Y0 = 2;
int ListRow(int k) { return FS_Y0 + 6 + k; }
void ClickLine(int k) { Click(10, ListRow(k)); }
void ClickOkay() { Click(12, FS_Y0 + 23); }
void ClickCancel() { Click(26, FS_Y0 + 23); }
void ClickParent() { Click(32, FS_Y0 + 1); }
void ClickRoot() { Click(37, FS_Y0 + 1); }
void ClickDown() { Click(38, FS_Y0 + 21); }
void ClickUp() { Click(38, FS_Y0 + 6); }

class FileSelectTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    char tmpl[] = "/tmp/menufsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    MenuTest::TearDown();
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  void MakeFile(const std::string& rel) {
    FILE* f = fopen((dir + "/" + rel).c_str(), "w");
    ASSERT_NE(f, nullptr) << rel;
    fputs("1,2\n", f);
    fclose(f);
  }
  void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((dir + "/" + rel).c_str(), 0755), 0) << rel; }

  // The caller's 256-byte buffer, with a guard behind it.
  struct Buffer {
    char path[MAX_FILENAME_LENGTH];
    char guard[32];
  };
  int Select(Buffer& b, const std::string& start) {
    memset(&b, 0x5a, sizeof b);
    snprintf(b.path, sizeof b.path, "%s", start.c_str());
    const int r = SDLGui_FileSelect(b.path, 0);
    for (char g : b.guard) EXPECT_EQ(g, 0x5a) << "written past the caller's buffer";
    return r;
  }
  std::string dir;
};

// Entries are listed sorted, "." and ".." first: for a.txt, b.txt and sub they are
// ".", "..", "a.txt", "b.txt", "sub" on lines 0 to 4.
TEST_F(FileSelectTest, ClicksOnTheListChooseFilesAndEnterFolders) {
  MakeFile("a.txt");
  MakeFile("b.txt");
  MakeDir("sub");
  MakeFile("sub/inner");
  struct {
    const char* what;
    std::vector<int> lines;  // list lines clicked in turn
    bool okay;
    std::string expectRel;  // the path returned, after dir
    int expect;
  } cases[] = {
      {"a file, Okay", {3}, true, "/b.txt", 1},
      {"a file, Cancel", {2}, false, "/a.txt", 0},
      {"a file, then a folder", {2, 4}, true, "/sub/", 1},
      {"a folder, then a file in it", {4, 2}, true, "/sub/inner", 1},
      {"into a folder and back by its ..", {4, 1, 3}, true, "/b.txt", 1},
      {". stays and empties the name", {2, 0}, true, "/", 1},
      {"below the last entry", {12}, true, "/start", 1},
  };
  for (auto& c : cases) {
    for (int k : c.lines) ClickLine(k);
    if (c.okay)
      ClickOkay();
    else
      ClickCancel();
    Buffer b;
    EXPECT_EQ(Select(b, dir + "/start"), c.expect) << c.what;
    EXPECT_EQ(std::string(b.path), dir + c.expectRel) << c.what;
    DrainEvents();
  }
}

TEST_F(FileSelectTest, FoldersAndZipFilesCarryTheFolderMark) {
  MakeFile("a.txt");
  MakeFile("b.ZIP");
  MakeDir("sub");
  ClickOkay();
  Buffer b;
  EXPECT_EQ(Select(b, dir + "/"), 1);
  // The dialog is still on the display: lines 0 ".", 1 "..", 2 a.txt, 3 b.ZIP, 4 sub.
  EXPECT_TRUE(DisplayShowsGlyph(2, ListRow(0), GLYPH_FOLDER));
  EXPECT_TRUE(DisplayShowsGlyph(2, ListRow(1), GLYPH_FOLDER));
  EXPECT_TRUE(DisplayShowsGlyph(2, ListRow(2), ' '));
  EXPECT_TRUE(DisplayShowsGlyph(2, ListRow(3), GLYPH_FOLDER));
  EXPECT_TRUE(DisplayShowsGlyph(2, ListRow(4), GLYPH_FOLDER));
  EXPECT_TRUE(DisplayShowsGlyph(4, ListRow(2), 'a'));
}

TEST_F(FileSelectTest, ParentAndRootButtons) {
  MakeDir("sub");
  struct {
    const char* what;
    std::string start;
    void (*button)();
    std::string expect;
  } cases[] = {
      {"parent of a folder", dir + "/sub/x", ClickParent, dir + "/"},
      {"parent of ./ does nothing", "x", ClickParent, "./x"},
      {"root", dir + "/x", ClickRoot, "/"},
  };
  for (auto& c : cases) {
    c.button();
    ClickOkay();
    Buffer b;
    EXPECT_EQ(Select(b, c.start), 1) << c.what;
    EXPECT_EQ(std::string(b.path), c.expect) << c.what;
    DrainEvents();
  }
}

TEST_F(FileSelectTest, DotEntriesAtTheRoot) {
  // At "/", ".." stays at "/" and "." gives "/./".
  ClickLine(1);
  ClickOkay();
  Buffer b;
  EXPECT_EQ(Select(b, "/"), 1);
  EXPECT_EQ(std::string(b.path), "/");
  DrainEvents();
  ClickLine(0);
  ClickOkay();
  EXPECT_EQ(Select(b, "/"), 1);
  EXPECT_EQ(std::string(b.path), "/./");
}

TEST_F(FileSelectTest, ArrowsScrollOnlyWhileEntriesLieBeyondTheList) {
  struct {
    int files;  // plus "." and ".."
    int downs, ups;
    const char* lastLine;  // the name on list line 15 afterwards; "" when empty
  } cases[] = {
      {14, 1, 0, "f13"},  // 16 entries: no scrolling
      {15, 1, 0, "f14"},  // 17 entries: one line
      {15, 3, 0, "f14"},  // and no further
      {15, 1, 1, "f13"},
      {15, 0, 2, "f13"},  // up at the top does nothing
  };
  for (auto& c : cases) {
    ASSERT_EQ(system(("rm -rf '" + dir + "'/*").c_str()), 0);
    for (int i = 0; i < c.files; i++) {
      char name[16];
      snprintf(name, sizeof name, "f%02d", i);
      MakeFile(name);
    }
    for (int i = 0; i < c.downs; i++) ClickDown();
    for (int i = 0; i < c.ups; i++) ClickUp();
    ClickLine(15);
    ClickOkay();
    Buffer b;
    EXPECT_EQ(Select(b, dir + "/"), 1);
    EXPECT_EQ(std::string(b.path), dir + "/" + c.lastLine)
        << c.files << " files, " << c.downs << " down, " << c.ups << " up";
    DrainEvents();
  }
}

TEST_F(FileSelectTest, LongNamesAreChosenWholeAndLongPathsNeverOverrunTheBuffers) {
  const std::string name40(40, 'n');
  MakeFile(name40);
  const std::string name200(200, 'm');
  MakeFile(name200);
  // Entries: ".", "..", mmm..., nnn...
  ClickLine(3);
  ClickOkay();
  Buffer b;
  EXPECT_EQ(Select(b, dir + "/"), 1);
  EXPECT_EQ(std::string(b.path), dir + "/" + name40);
  DrainEvents();

  // A name longer than the selector holds is not taken.
  ClickLine(2);
  ClickOkay();
  EXPECT_EQ(Select(b, dir + "/keep"), 1);
  EXPECT_EQ(std::string(b.path), dir + "/keep");
  DrainEvents();

  // A folder of about 240 characters holding a long sub-folder and a long file.
  std::string deep;
  while (dir.size() + deep.size() + 50 <= 240) {
    deep += "/" + std::string(49, 'd');
    MakeDir(deep.substr(1));
  }
  deep += "/" + std::string(240 - dir.size() - deep.size() - 1, 'e');
  MakeDir(deep.substr(1));
  const std::string deepAbs = dir + deep;
  const std::string sub = std::string(30, 's');
  MakeDir(deep.substr(1) + "/" + sub);
  MakeFile(deep.substr(1) + "/" + std::string(30, 't'));
  ASSERT_LT(deepAbs.size(), 250u);
  ASSERT_GT(deepAbs.size() + 1 + sub.size(), 255u);
  // Entries: ".", "..", sss..., ttt...

  // Entering the sub-folder would make a folder path over 255 characters.
  ClickLine(2);
  ClickOkay();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Select(b, deepAbs + "/x"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SDLGui_FileSelect: Path name too long!\n");
  EXPECT_EQ(std::string(b.path), deepAbs + "/x");  // left as it was
  DrainEvents();

  // The file joined with the folder would not fit the caller's buffer: not taken.
  ClickLine(3);
  ClickOkay();
  EXPECT_EQ(Select(b, deepAbs + "/x"), 1);
  EXPECT_EQ(std::string(b.path), deepAbs + "/x");
}

TEST_F(FileSelectTest, AFolderThatCannotBeReadEndsAtOnce) {
  Buffer b;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Select(b, dir + "/missing/file"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SDLGui_FileSelect: Path not found.\n");
  EXPECT_EQ(std::string(b.path), dir + "/missing/file");
}

TEST_F(FileSelectTest, QuitEndsLikeCancel) {
  MakeFile("a.txt");
  ClickLine(2);
  PushQuit();
  Buffer b;
  EXPECT_EQ(Select(b, dir + "/"), 0);
  EXPECT_EQ(std::string(b.path), dir + "/a.txt");
  EXPECT_EQ(bQuitProgram, 1);
}

// ---- The menu's dialogs -------------------------------------------------------------------------

// Cells of the objects on this display (each dialog centred on 40 x 30 cells).
void MainAbout() { Click(18, 10); }
void MainScreen() { Click(18, 12); }
void MainKeyboard() { Click(18, 14); }
void MainOkay() { Click(13, 19); }
void MainCancel() { Click(13, 21); }
void MainQuit() { Click(24, 20); }
void ScreenFullscreen() { Click(12, 11); }
void ScreenSize(int n) { Click(12, 15 + 2 * n); }
void ScreenBack() { Click(15, 22); }
void KeyMapping(int n) { Click(3 + 12 * n, 14); }
void KeyBrowse() { Click(33, 16); }
void KeyBack() { Click(15, 19); }
void AboutYes() { Click(19, 23); }

class MenuDialogTest : public FileSelectTest {};

TEST_F(MenuDialogTest, CancelKeepsTheSettingsButTheRealFullScreenState) {
  ConfigureParams.fullScreen = 1;  // wanted, but the display is a window
  ConfigureParams.keyMapping = 0;
  MainScreen();
  ScreenSize(1);
  ScreenFullscreen();
  ScreenBack();
  MainKeyboard();
  KeyMapping(1);
  KeyBack();
  MainCancel();
  EXPECT_EQ(Dialog_DoProperty(), 0);
  EXPECT_EQ(ConfigureParams.fullScreen, 0);
  EXPECT_EQ(ConfigureParams.screenSize, 0);
  EXPECT_EQ(ConfigureParams.keyMapping, 0);
  EXPECT_EQ(bInFullScreen, 0);
  // The working copy holds what was chosen.
  EXPECT_EQ(DialogParams.screenSize, 1);
  EXPECT_EQ(DialogParams.fullScreen, 1);
  EXPECT_EQ(DialogParams.keyMapping, 1);
}

TEST_F(MenuDialogTest, OkayAppliesSizeAndMappingAndChoicesShowAgain) {
  MainScreen();
  ScreenSize(1);
  ScreenBack();
  MainScreen();  // "Zoomed" still chosen when the dialog opens again
  ScreenBack();
  MainKeyboard();
  KeyMapping(1);
  KeyBack();
  MainOkay();
  EXPECT_EQ(Dialog_DoProperty(), 1);
  EXPECT_EQ(ConfigureParams.screenSize, 1);
  EXPECT_EQ(ConfigureParams.keyMapping, 1);
  EXPECT_EQ(ConfigureParams.fullScreen, 0);
  EXPECT_EQ(screendlg[6].objState & D::selected, D::selected);
  EXPECT_EQ(screendlg[5].objState & D::selected, 0);

  // Next opening: the dialogs start from the settings in force.
  MainScreen();
  ScreenSize(2);
  ScreenBack();
  MainOkay();
  EXPECT_EQ(Dialog_DoProperty(), 1);
  EXPECT_EQ(ConfigureParams.screenSize, 2);
  EXPECT_EQ(ConfigureParams.keyMapping, 1);
}

TEST_F(MenuDialogTest, FullscreenTickEntersAndLeavesFullScreenOnOkay) {
  MainScreen();
  ScreenFullscreen();
  ScreenBack();
  MainOkay();
  EXPECT_EQ(Dialog_DoProperty(), 1);
  EXPECT_EQ(bInFullScreen, 1);
  EXPECT_EQ(ConfigureParams.fullScreen, 1);

  // Opened in full screen the box starts ticked; unticking it returns to the window.
  MainScreen();
  ScreenFullscreen();
  ScreenBack();
  MainOkay();
  EXPECT_EQ(Dialog_DoProperty(), 1);
  EXPECT_EQ(bInFullScreen, 0);
  EXPECT_EQ(ConfigureParams.fullScreen, 0);
}

TEST_F(MenuDialogTest, BrowseChoosesTheRemapFileAndOkayLoadsIt) {
  FILE* f = fopen((dir + "/map.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("97,59\n", f);  // 'a' to the ST code of F1
  fclose(f);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);  // an empty file name starts in the working directory
  char real[4096];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);

  MainKeyboard();
  KeyMapping(2);
  KeyBrowse();
  ClickLine(2);  // ".", "..", "map.txt"
  ClickOkay();
  KeyBack();
  MainOkay();
  LoadedKeyToSTScanCode[97] = 0;
  const int r = Dialog_DoProperty();
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(r, 1);
  const std::string chosen = std::string(real) + "/map.txt";
  EXPECT_EQ(std::string(ConfigureParams.keyMapFile), chosen);
  EXPECT_EQ(ConfigureParams.keyMapping, 2);
  EXPECT_EQ(LoadedKeyToSTScanCode[97], 59);
  char shown[64];
  File_ShrinkName(shown, chosen.c_str(), 36);
  EXPECT_STREQ(keyboarddlg[7].objText, shown);

  // Cancel in the selector keeps the file; a folder chosen shows no name.
  MainKeyboard();
  KeyBrowse();
  ClickCancel();
  KeyBrowse();
  ClickLine(0);
  ClickOkay();
  KeyBack();
  MainCancel();
  EXPECT_EQ(Dialog_DoProperty(), 0);
  EXPECT_EQ(std::string(DialogParams.keyMapFile), std::string(real) + "/");
  EXPECT_STREQ(keyboarddlg[7].objText, "");
  EXPECT_EQ(std::string(ConfigureParams.keyMapFile), chosen);
}

TEST_F(MenuDialogTest, AboutReturnsToTheMainDialog) {
  MainAbout();
  AboutYes();
  MainAbout();
  Click(1, 1);  // off the box: nothing
  AboutYes();
  MainCancel();
  EXPECT_EQ(Dialog_MainDlg(), 0);
  EXPECT_EQ(bQuitProgram, 0);
}

TEST_F(MenuDialogTest, QuitLeavesTheMainDialogWithoutApplying) {
  MainScreen();
  ScreenSize(2);
  ScreenBack();
  MainQuit();
  DialogParams = ConfigureParams;
  EXPECT_EQ(Dialog_MainDlg(), 0);
  EXPECT_EQ(bQuitProgram, 1);
  EXPECT_EQ(ConfigureParams.screenSize, 0);
}

TEST_F(MenuDialogTest, QuitFromTheMenuEndsTheProcessWithCodeZero) {
  EXPECT_EXIT(
      {
        MainQuit();
        Dialog_DoProperty();
        exit(3);  // not reached
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        MainScreen();
        PushQuit();  // the window closed while a sub-dialog is open
        Dialog_DoProperty();
        exit(3);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(MenuDialogTest, WithoutAFontTheMenuDoesNotOpen) {
  SDLGui_UnInit();
  ConfigureParams.fullScreen = 1;
  ConfigureParams.screenSize = 2;
  testing::internal::CaptureStderr();
  const int r = Dialog_DoProperty();  // no events queued: it must not wait for any
  const std::string err = testing::internal::GetCapturedStderr();
  LoadFont(kRunDir);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(err, "Error: The font has not been loaded!\n");
  EXPECT_EQ(ConfigureParams.fullScreen, 0);
  EXPECT_EQ(ConfigureParams.screenSize, 2);
}

}  // namespace
