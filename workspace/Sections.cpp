/*
 * Keeps a location counter per block and turns the counters into addresses when a section ends.
 * Use parks the counter of the block being left and hands back that of the block entered;
 * AssignBlockAddresses later stacks the blocks, and BeginSection has it do so for the old section
 * before opening the next.
 */
#include "Sections.h"

#include <algorithm>

std::uint32_t ControlSection::Use(std::string_view blockName, std::uint32_t counter) {
  blocks[static_cast<std::size_t>(current)].counter = counter;
  int number = FindBlock(blockName);
  if (number < 0) {
    // A block appended here has counter 0, which is what Use then returns.
    blocks.push_back(ProgramBlock{std::string(blockName)});
    number = static_cast<int>(blocks.size()) - 1;
  }
  current = number;
  return blocks[static_cast<std::size_t>(number)].counter;
}

int ControlSection::FindBlock(std::string_view blockName) const {
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i].name == blockName) return static_cast<int>(i);
  return -1;
}

void ControlSection::Begin(std::uint32_t at) {
  start = at;
  blocks[0].origin = at;
  blocks[0].counter = at;
}

void ControlSection::AssignBlockAddresses(std::uint32_t counter) {
  blocks[static_cast<std::size_t>(current)].counter = counter;
  std::uint32_t next = start;
  // In hex, with start 1000, a default block counted to 1030 and a second block of length 20, the
  // addresses are 1000 and 1030 and end_ is 1050.
  for (ProgramBlock& b : blocks) {
    b.address = next;
    next += b.Length();
  }
  end_ = next;
}

std::uint32_t ControlSection::Length() const { return end_ >= start ? end_ - start : 0; }

bool ControlSection::IsReferenced(std::string_view n) const {
  return !referencedSet_.empty() && referencedSet_.count(std::string(n)) != 0;
}

bool ControlSection::IsDefined(std::string_view n) const {
  return !definedSet_.empty() && definedSet_.count(std::string(n)) != 0;
}

void ControlSection::AddDefined(const std::string& name) {
  if (definedSet_.insert(name).second) defined.push_back(name);
}

void ControlSection::AddReferenced(const std::string& name) {
  if (referencedSet_.insert(name).second) referenced.push_back(name);
}

void ProgramLayout::Reset() {
  sections.assign(1, ControlSection{});
  entry.clear();
  active = 0;
  structured = false;
}

ControlSection& ProgramLayout::BeginSection(std::string_view n, std::uint32_t counter) {
  // Must run while active still names the old section. The emplace_back below may move the
  // sections, so references taken earlier no longer hold.
  Current().AssignBlockAddresses(counter);
  sections.emplace_back().name.assign(n);
  active = static_cast<int>(sections.size()) - 1;
  return sections.back();
}

bool ProgramLayout::UsesBlocks() const {
  return std::any_of(sections.begin(), sections.end(), [](const ControlSection& s) { return s.UsesBlocks(); });
}
