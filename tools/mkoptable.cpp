// mkoptable: writes an operation-table file (OPTABLE.tab) from its readable text.
//   mkoptable [--instruction-set] OPTABLE.txt OPTABLE.tab
// With --instruction-set the text's instruction rows must be the machine's instruction set, line
// for line (the build makes the built-in table so): a row that differs stops it, naming the line.
#include <cstdio>
#include <cstring>
#include <string>

#include "AtomicFile.h"
#include "InstructionSet.h"
#include "OpTableFile.h"
#include "OpTableText.h"
#include "TextTable.h"

namespace {

// The rows with an operation code (the directives' is "--") are the instruction set's, in its order.
bool MatchesInstructionSet(std::string_view text, std::string& error) {
  const auto instructions = Instructions();
  std::size_t next = 0;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.find("| -- |") != std::string_view::npos) continue;
    const std::string expected = next < instructions.size() ? OpTableLine(instructions[next]) : std::string();
    if (line != expected) {
      error = "line " + std::to_string(lineNo) + ": \"" + std::string(line) + "\", the instruction set has \"" +
              expected + "\"";
      return false;
    }
    ++next;
  }
  if (next == instructions.size()) return true;
  error = "the instruction set's " + std::string(instructions[next].mnemonic) + " is missing";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool instructionSet = argc == 4 && std::strcmp(argv[1], "--instruction-set") == 0;
  if (argc != 3 && !instructionSet) {
    std::fprintf(stderr, "usage: %s [--instruction-set] TEXT-FILE TABLE-FILE\n", argv[0]);
    return 2;
  }
  const char* textFile = argv[argc - 2];
  const char* tableFile = argv[argc - 1];
  std::string text, error;
  if (!ReadWholeFile(textFile, text, error)) {
    std::fprintf(stderr, "%s: %s\n", textFile, error.c_str());
    return 1;
  }
  if (instructionSet && !MatchesInstructionSet(text, error)) {
    std::fprintf(stderr, "%s: %s\n", textFile, error.c_str());
    return 1;
  }
  TextTable table(5);
  if (!ParseOpTableText(text, table, error)) {
    std::fprintf(stderr, "%s: %s\n", textFile, error.c_str());
    return 1;
  }
  if (!WriteFileAtomically(tableFile, EncodeOpTable(table), error)) {
    std::fprintf(stderr, "%s: %s\n", tableFile, error.c_str());
    return 1;
  }
  return 0;
}
