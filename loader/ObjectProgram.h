#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Object programs as the assembler writes them, one record per line:
//   H name(6) start(6) length(6)            a control section begins
//   D (name(6) address(6))...               names it defines for other sections
//   R name(6)...                            names it refers to (a last name may be shorter)
//   T start(6) length(2) code(2 per byte)   code to load
//   M address(6) half-bytes(2) [+|- name]   a field to relocate, or to add a name's address to
//   E [address(6)]                          the section ends; the first address given starts the run
// Addresses are hexadecimal, relative to the section's own start. Blank lines are skipped, and a
// carriage return before a line's end is not part of the record.

/// Where a record came from: the file's name as the user gave it and its line, counted from 1.
struct RecordPlace {
  std::string file;
  int line = 0;
};

// A record inside a section keeps only its line: the file is the section's (place.file), so that
// a program of a million records does not hold a million copies of its file's name.

struct ExternalDefinition {
  std::string name;
  std::uint32_t address;
  int line;
};

struct TextRecord {
  std::uint32_t address;
  std::string code;  // bytes
  int line;
};

struct ModificationRecord {
  std::uint32_t address;
  int halfBytes;
  char sign;         // '+' or '-'
  std::string name;  // empty: relocate by the section's load address
  int line;
};

struct ObjectSection {
  std::string name;
  std::uint32_t start = 0, length = 0;
  RecordPlace place;  // of the H record; its file is every record's of the section
  int endLine = 0;    // of the E record
  std::vector<ExternalDefinition> definitions;
  std::vector<TextRecord> texts;
  std::vector<ModificationRecord> modifications;
  bool hasEntry = false;
  std::uint32_t entry = 0;  // the E record's address, when it has one

  /// The place of one of the section's records, by its line.
  RecordPlace At(int line) const { return {place.file, line}; }
};

/// A problem with a record or a name, at the record's place; text is code page 949.
struct LoadError {
  RecordPlace place;
  std::string text;
};

/// The control sections of one object file, in order. Every malformed record is reported in
/// errors with its line and skipped; a section that the file ends without an E record is kept and
/// reported.
std::vector<ObjectSection> ReadObjectProgram(std::string_view text, const std::string& file,
                                             std::vector<LoadError>& errors);
