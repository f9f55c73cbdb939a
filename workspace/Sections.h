#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Control sections and program blocks as the passes see them. A program is one section or more
// (CSECT starts the next); a section is one block or more (USE switches between them), each block
// with its own location counter. Once pass 1 has seen the whole source, the blocks of a section
// are laid one after the other in the order they first appeared, and every location inside a block
// becomes block address + the block-relative location.

/// A program block: the default one (number 0, empty name) or one named by USE.
///
/// The default block counts from the section's start (START's operand), so that a program without
/// USE keeps the locations it always had; a named block counts from 0.
struct ProgramBlock {
  std::string name;
  std::uint32_t origin = 0;   ///< the value its counter started from
  std::uint32_t counter = 0;  ///< its location counter
  std::uint32_t address = 0;  ///< where the block lands, known after AssignBlockAddresses
  std::uint32_t high = 0;     ///< the highest counter before an ORG moved it back

  std::uint32_t Length() const { return (high > counter ? high : counter) - origin; }
  /// The program address of a location counted in this block.
  std::uint32_t Locate(std::uint32_t location) const { return address + (location - origin); }
};

/// A control section: its blocks, and the names it offers to and takes from the others.
struct ControlSection {
  std::string name;
  std::uint32_t start = 0;  ///< START's operand for the first section, 0 for every later one
  std::vector<ProgramBlock> blocks{ProgramBlock{}};
  int current = 0;                      ///< the block being filled
  std::vector<std::string> defined;     ///< EXTDEF names, in the order written (see AddDefined)
  std::vector<std::string> referenced;  ///< EXTREF names, in the order written (see AddReferenced)
  int firstSymbolRow = 11;              ///< SYMtab rows from here on are this section's names
  int firstLiteralRow = 1;              ///< LTtab rows from here on are this section's literals
  int firstModRow = 1;                  ///< MRtab rows from here on are this section's (pass 2)
  bool orgSaved = false;                ///< ORG moved the counter: a bare ORG returns to orgReturn
  std::uint32_t orgReturn = 0;

  /// Sets the section's start: the default block counts from it.
  void Begin(std::uint32_t at);
  /// Saves counter as the current block's counter and makes the block named name current
  /// (the default block for the empty name), appending it when it is new. Returns its counter,
  /// which becomes the location counter.
  std::uint32_t Use(std::string_view name, std::uint32_t counter);
  /// The number of the block named name, or -1.
  int FindBlock(std::string_view name) const;
  /// Lays the blocks out from `start` in number order. `counter` is the location counter at the
  /// end of the section, which belongs to the current block.
  void AssignBlockAddresses(std::uint32_t counter);
  /// The section's length: the end of its last block less its start (after AssignBlockAddresses).
  std::uint32_t Length() const;
  /// Whether more than the default block was used.
  bool UsesBlocks() const { return blocks.size() > 1; }
  /// Whether name is declared by EXTREF in this section.
  bool IsReferenced(std::string_view name) const;
  /// Whether name is declared by EXTDEF in this section.
  bool IsDefined(std::string_view name) const;
  /// Appends name to `defined` (EXTDEF) or `referenced` (EXTREF) unless it is there already: the
  /// only way names enter them, so that IsDefined and IsReferenced know every one.
  void AddDefined(const std::string& name);
  void AddReferenced(const std::string& name);

 private:
  std::uint32_t end_ = 0;
  // The names of `defined` and `referenced` hashed: a section of 40 000 names looks each up at
  // once instead of through the list.
  std::unordered_set<std::string> definedSet_, referencedSet_;
};

/// Every section of the program, in source order; the first exists from the start.
struct ProgramLayout {
  std::vector<ControlSection> sections{ControlSection{}};
  std::string entry;        ///< END's operand: the first section's E record names it
  int active = 0;           ///< the section being assembled
  bool structured = false;  ///< ORG, USE or CSECT was met: lengths come from the layout

  /// Back to one unnamed section with only the default block.
  void Reset();
  ControlSection& Current() { return sections[static_cast<std::size_t>(active)]; }
  const ControlSection& Current() const { return sections[static_cast<std::size_t>(active)]; }
  /// Ends the current section at `counter` (its blocks get their addresses) and starts the next,
  /// named name, at 0.
  ControlSection& BeginSection(std::string_view name, std::uint32_t counter);
  /// Whether the program has more than one section: only then are D and R records written and
  /// names resolved per section.
  bool UsesSections() const { return sections.size() > 1; }
  /// Whether any section uses more than its default block: only then does the listing show
  /// block numbers.
  bool UsesBlocks() const;
};
