#pragma once
#include <functional>
#include <string>

#include "xlat.h"

namespace xlat {

// Finds a symbol's value; returns false when the symbol is not defined (yet).
using Lookup = std::function<bool(const std::string& name, Value& out)>;

// Evaluates an expression with the C operators, '*' for the current address, $hex, %bin,
// 0x, decimal and 'chars'. Returns false with a message on a syntax error; undefined
// symbols give known = false without an error.
bool EvalExpr(const std::string& text, const Lookup& lookup, int64_t here, Value& out,
              std::string& err);

// Splits an operand field at commas outside parentheses and quotes.
std::vector<std::string> SplitArgs(const std::string& s);

std::string Trim(const std::string& s);
std::string Lower(std::string s);

// Splits one source line into its label, operation and operand fields (comment removed).
struct LineParts {
  std::string label;
  std::string op;
  std::string args;
  bool labelColon = false;
};
LineParts SplitLine(const std::string& line);

}  // namespace xlat
