// Shape sources: the two-colour shapes of the ShapeNode as text art, compiled to the rows
// of ShapeTable (docs/drawtree.md).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kShapeFirst = -7, kShapeLast = 13;
constexpr int kShapeCount = kShapeLast - kShapeFirst + 1;
constexpr int kShapeRows = 15, kShapeColumns = 15, kShapeMiddle = 7;
constexpr int kShapeRecordBytes = 32;
constexpr uint8_t kShapeRunEnd = 0x80;

struct ShapeTableImage {
  std::array<std::vector<std::string>, kShapeCount> art;  // shape kShapeFirst + i
  // 32 bytes a shape, shape kShapeFirst first: the outer rows (half-widths, 0 an empty
  // row) and an end byte, the inner rows and an end byte, zeros after.
  std::vector<uint8_t> records;
};

// Compiles a source text. On an error returns false with "line N: what" in error.
bool CompileShapeSource(const std::string& text, ShapeTableImage& out, std::string& error);
// The assembler source of the table: the records in order, ShapeTable at shape 0.
std::string ShapeTableAssembly(const ShapeTableImage& image, const std::string& sourceName);
