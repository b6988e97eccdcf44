#pragma once

// One translated vector: its name, the code that runs it, the disassembled text, and why it
// could not be assembled back or translated (empty when it could).
struct VectorCode {
  const char* name;
  void (*run)();
  const char* text;
  const char* problem;
};
