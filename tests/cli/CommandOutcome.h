#pragma once
#include <string>

/// How a command the tests ran through the shell ended: its exit status (-1 when a signal ended
/// it) and what it wrote to standard output and standard error.
struct Outcome {
  int status;
  std::string out, err;
};
