// mkoptable: writes an operation-table file (OPTABLE.tab) from its readable text.
//   mkoptable OPTABLE.txt OPTABLE.tab
#include <cstdio>
#include <string>

#include "AtomicFile.h"
#include "OpTableFile.h"
#include "OpTableText.h"
#include "TextTable.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEXT-FILE TABLE-FILE\n", argv[0]);
    return 2;
  }
  std::string text, error;
  if (!ReadWholeFile(argv[1], text, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  TextTable table(5);
  if (!ParseOpTableText(text, table, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteFileAtomically(argv[2], EncodeOpTable(table), error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
