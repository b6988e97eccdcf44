// The body description of the model language (docs/models.md): a planet, moon or star drawn
// by the body opcode, written in named parts between 'body' and 'endbody', checked against
// what the opcode reads and encoded into its operand words.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modelc {

// One line of the description, split into tokens (its part's name first).
struct BodyPart {
  int line = 0;
  std::vector<std::string> toks;
};

// The 'body' line's tokens after its keyword, and the part lines up to 'endbody'.
struct BodyDescription {
  int line = 0;
  std::vector<std::string> head;
  std::vector<BodyPart> parts;
};

// What the compiler of the whole model lends the body: the operand and colour forms of the
// language, and the way a fault is reported (it does not return).
struct BodyServices {
  std::function<uint8_t(int line, const std::vector<std::string>& toks, size_t& at)> operand;
  std::function<int(int line, const std::string& tok)> colour;  // $RGB, 0 to $fff
  std::function<void(int line, const std::string& message)> fail;
};

struct BodyOperands {
  std::string centre;           // the centre's vertex, for the caller to number
  std::vector<uint16_t> words;  // the opcode word, then the operands (the centre byte 0)
  double radius = 0;            // in model units
  double bound = 0;             // the radius the model's bound must reach
};

// The words the statement takes as its parts count them (its opcode word included).
int BodyWords(const BodyDescription& d);

// The description checked and encoded; a fault goes to services.fail.
void CompileBody(const BodyDescription& d, const BodyServices& services, BodyOperands& out);

}  // namespace modelc
