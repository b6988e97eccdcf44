// The game's model sources as the preview and the tests lay them out in memory
// (model_content.h): the content in bytes is the image's content, every model's bytes with
// its hit data are the bytes at its label, and each source file compiled alone among the
// game's sources draws every one of its models as the image's models draw, children and all.
// And the memory they are laid out in lies where no draw reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "model_content.h"
#include "model_scene.h"
#include "scratch_memory.h"
#include "zt3_symbols.h"

namespace {

using namespace zt3_sym;

bool Load() {
  Harness_Reset();
  if (!Harness_Load(ZT3_IMAGE)) return false;
  for (int i = 1; i < HCALL_SLOTS; i++)
    if (i != 33) hcalls[i] = [] {};  // the fillers draw nothing here; a stop stays a stop
  return true;
}

// The image ends below the scratch memory, whose end lies below the draw buffer that
// SetDrawNodeBuffer makes.
TEST(ModelSources, TheScratchMemoryLiesBetweenTheImageAndTheDrawBuffer) {
  uint32_t end = uint32_t(std::filesystem::file_size(ZT3_IMAGE));
  for (const Sym& s : all) end = std::max(end, s.addr);
  EXPECT_LT(end, scratch::kStart) << "the image has grown into the scratch memory";
  EXPECT_EQ(scratch::kDrawBuffer, scratch::kStack - uint32_t(equ::DrawBufferBelowStack));
  EXPECT_LE(scratch::kEnd, scratch::kDrawBuffer);
}

// The game's sources compiled and laid out are, byte for byte, the content the image holds
// from its first table on (the title's); and so is every model's own bytes at its label, hit
// data and all.
TEST(ModelSources, TheContentInBytesIsTheImagesContent) {
  ASSERT_TRUE(Load());
  content::Laid laid;
  ASSERT_TRUE(content::CompileOver(GAME_MODEL_SOURCES, TEXT_IDS, "", laid)) << laid.error;
  const std::vector<uint8_t>& b = laid.bytes.bytes;
  ASSERT_GT(b.size(), 60000u);
  ASSERT_EQ(laid.compiled.tables[0].label, "titleModelTable");
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < b.size(); i++)
    if (uint8_t(MemReadByte(titleModelTable.addr + uint32_t(i))) != b[i] && differ++ == 0) first = i;
  EXPECT_EQ(differ, 0u) << "first at byte " << first << " of " << b.size();
  int withHits = 0;
  auto symbol = [&](const std::string& s, uint16_t& v) {
    auto it = laid.texts.find(s);
    return it != laid.texts.end() && (v = it->second, true);
  };
  for (const modelc::Model& m : laid.compiled.models) {
    const Sym* label = nullptr;
    for (const Sym& s : all)
      if (s.name == m.name + "Model") label = &s;
    ASSERT_NE(label, nullptr) << m.name;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(modelc::ModelBytes(m, symbol, bytes, error)) << error;
    ASSERT_EQ(int(bytes.size()), m.size) << m.name;
    size_t bad = 0;
    for (size_t i = 0; i < bytes.size(); i++) bad += uint8_t(MemReadByte(label->addr + uint32_t(i))) != bytes[i];
    EXPECT_EQ(bad, 0u) << m.name;
    withHits += m.hit.present;
  }
  EXPECT_GE(withHits, 30) << "the ships and stations with hit data are among them";
}

// What a draw made, to set one against another.
std::string Figures(const scene::Drawn& d) {
  return std::to_string(d.modelRun) + " run, " + std::to_string(d.opcodes) + " opcodes, " + std::to_string(d.nodes) +
         " nodes, " + std::to_string(d.bufferBytes) + " bytes, " + std::to_string(d.colours) + " colours, stack " +
         std::to_string(d.stackAfter) + ", at " + std::to_string(d.screenX) + "," + std::to_string(d.screenY) +
         (d.budgetSpent ? ", budget spent" : "") + (d.bufferFull ? ", buffer full" : "");
}

class EachSourceAlone : public testing::TestWithParam<std::string> {};

// A source file compiled by itself among the game's sources (as the preview's --source does):
// every model of it, laid out with the content, draws from three views exactly as the same
// model of the image draws, its children found in the laid-out table (the title's for a model
// only the title's table names, as when the title draws it).
TEST_P(EachSourceAlone, DrawsEachOfItsModelsAsTheImageDoes) {
  ASSERT_TRUE(Load());
  const std::string path = GetParam();
  content::Laid laid;
  ASSERT_TRUE(content::CompileOver(GAME_MODEL_SOURCES, TEXT_IDS, path, laid)) << laid.error;
  int models = 0;
  for (const modelc::Model& m : laid.compiled.models) {
    if (m.file != path) continue;
    models++;
    const bool title = !m.placements.empty() && m.placements[0].first == "title";
    const scene::Table table = content::TableNamed(laid, title ? "title" : "default");
    const scene::Table gameTable = title ? scene::TitleTable() : scene::GameTable();
    ASSERT_NE(table.at, 0u) << m.name;
    const uint32_t header = content::Header(laid, m.name);
    uint32_t label = 0;
    for (const Sym& s : all)
      if (s.name == m.name + "Model") label = s.addr;
    ASSERT_NE(label, 0u) << m.name;
    for (const auto& [yaw, pitch] : {std::pair{200.0, 25.0}, {20.0, -30.0}, {90.0, 80.0}}) {
      scene::View v;
      v.yaw = yaw, v.pitch = pitch;
      // Each draw's tree walked and its colours committed, which frees them for the next.
      const scene::Drawn game = scene::Draw(label, v, Harness_Call, gameTable);
      scene::Show(Harness_Call);
      content::Put(laid);
      const scene::Drawn source = scene::Draw(header, v, Harness_Call, table);
      scene::Show(Harness_Call);
      EXPECT_EQ(Figures(source), Figures(game)) << m.name << " from yaw " << yaw << ", pitch " << pitch;
      EXPECT_EQ(source.stackAfter, scene::kStack) << m.name;
    }
  }
  // Every model the file defines was drawn (a file of stats rows alone defines none).
  std::string text;
  ASSERT_TRUE(content::ReadText(path, text));
  int defined = 0;
  for (size_t at = 0; (at = text.find("model ", at)) != std::string::npos; at += 6) defined += at == 0 || text[at - 1] == '\n';
  EXPECT_EQ(models, defined) << path;
}

std::vector<std::string> SourceFiles() { return content::Paths(GAME_MODEL_SOURCES); }
std::string FileName(const testing::TestParamInfo<std::string>& p) {
  std::string n = std::filesystem::path(p.param).stem().string();
  for (char& c : n)
    if (!isalnum(uint8_t(c))) c = '_';
  return n;
}
INSTANTIATE_TEST_SUITE_P(ModelSources, EachSourceAlone, testing::ValuesIn(SourceFiles()), FileName);

}  // namespace
