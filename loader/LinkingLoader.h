#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ObjectProgram.h"

/// One name of the external symbol table: a control section's name or a name a D record defines.
struct ExternalSymbol {
  std::string name;
  std::uint32_t address;  // where it was loaded
  bool isSection;
};

/// What the loader placed in memory.
struct LoadedProgram {
  std::uint32_t loadAddress = 0;        ///< where the first section begins
  std::uint32_t length = 0;             ///< of all sections together
  std::uint32_t entry = 0;              ///< where the run starts
  std::string entryFile;                ///< the file whose entry it is (the first file's)
  std::vector<ExternalSymbol> symbols;  ///< in the order the sections and definitions came
};

/// A linking loader: places the sections one after the other from loadAddress (when none is given,
/// the first section's own start), relocates each section's addresses by the distance between its
/// place and its start, builds the external symbol table, writes the text records into memory and
/// applies the modification records: one without a name adds the section's relocation, one with a
/// name adds or subtracts the name's address, in a field of the given number of half-bytes (an odd
/// number leaves the first byte's upper half alone). The run starts at the first E record address
/// of the first file's sections (the sections that share the first one's file), relocated, or at
/// the load address when none of them gives one: the program named first is the one that runs.
/// Every duplicate name, undefined name, record outside memory, T or M record outside its own
/// section's H length, entry outside memory and modified field whose result does not fit in it
/// (below 0 or above its half-bytes; a field of 6 half-bytes is a word and wraps as the machine's
/// arithmetic does) is reported in errors with its record's place; the result is false when any
/// error was reported (memory may hold part of the program then; the caller does not run it).
bool LinkAndLoad(const std::vector<ObjectSection>& sections, std::optional<std::uint32_t> loadAddress,
                 std::span<std::uint8_t> memory, LoadedProgram& out, std::vector<LoadError>& errors);

/// A whole load: each file's text (name, bytes) read as an object program, then linked and loaded.
/// Malformed records are reported with the rest; nothing is loaded when any record is malformed.
struct ObjectFile {
  std::string name, text;
};
bool LoadObjectFiles(const std::vector<ObjectFile>& files, std::optional<std::uint32_t> loadAddress,
                     std::span<std::uint8_t> memory, LoadedProgram& out, std::vector<LoadError>& errors);

/// "file:line: Error N번 라인 text" style line for a message log (code page 949 but for the file name).
std::string FormatLoadError(const LoadError& e);
