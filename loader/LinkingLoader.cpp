/*
 * Places control sections in memory and joins them into one program. LoadObjectFiles reads every
 * file first and stops if that added an error; otherwise LinkAndLoad takes over with the sections
 * in file order. Its first pass fixes each section's place and fills the name table, so the second
 * can resolve a name defined in a later section. The second pass copies the code, then sums the
 * modifications for each field and applies them to the bytes just copied, so that order must stay.
 * Errors are collected rather than thrown, and work goes on after most of them so that one load
 * reports as many as it can.
 */
#include "LinkingLoader.h"

#include <map>
#include <unordered_map>

#include "Texts.h"

namespace {

// Fills the digits from the right and keeps only the low 24 bits: 0x1036 gives "001036", and
// 0x1000000 gives "000000".
std::string Hex6(std::uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(6, '0');
  for (int i = 5; i >= 0; --i, v >>= 4) s[i] = kDigits[v & 15];
  return s;
}

std::string Hex2(std::uint32_t v) { return Hex6(v).substr(4); }

// A modification record as it was written, for naming it in a message.
std::string RecordText(const ModificationRecord& m) {
  std::string text = "M" + Hex6(m.address) + Hex2(static_cast<std::uint32_t>(m.halfBytes));
  if (!m.name.empty()) text += m.sign + m.name;
  return text;
}

// Whether bytes from address lie inside the section's own range (its H record's start and length).
bool InsideSection(const ObjectSection& cs, std::uint64_t address, std::uint64_t bytes) {
  // The sum is taken in 64 bits so that a high address cannot wrap back into range. With start
  // 0x1000 and length 0x10, three bytes at 0x100E would end at 0x1011, past 0x1010, and are
  // refused.
  return address >= cs.start && address + bytes <= std::uint64_t{cs.start} + cs.length;
}

}  // namespace

bool LinkAndLoad(const std::vector<ObjectSection>& sections, std::optional<std::uint32_t> loadAddress,
                 std::span<std::uint8_t> memory, LoadedProgram& out, std::vector<LoadError>& errors) {
  // The caller's list may already hold errors, so success is judged by whether it grew, not by
  // whether it is empty.
  const std::size_t errorsBefore = errors.size();
  out = LoadedProgram{};
  if (sections.empty()) return false;
  const std::uint64_t size = memory.size();

  // Pass 1: where each section goes, and the external symbol table.
  std::vector<std::uint32_t> delta;  // load place minus the section's own start, mod 2^32
  std::unordered_map<std::string, std::uint32_t> table;
  auto define = [&](const std::string& name, std::uint32_t address, bool isSection, const RecordPlace& place) {
    // The first definition of a name wins: emplace leaves it in place, and the duplicate is
    // reported without entering out.symbols.
    if (!table.emplace(name, address).second) {
      errors.push_back({place, std::string(Txt::DuplicateExternal) + name});
      return;
    }
    out.symbols.push_back({name, address, isSection});
  };
  out.loadAddress = loadAddress.value_or(sections.front().start);
  // Kept in 64 bits so that the sum of many section lengths cannot wrap and pass the size check.
  std::uint64_t csaddr = out.loadAddress;
  for (const ObjectSection& cs : sections) {
    const auto place = static_cast<std::uint32_t>(csaddr);
    // The difference may wrap, and adding it in 32 bits wraps back: a start of 0x1000 placed at 0
    // gives 0xFFFFF000, and 0x1003 plus that is 3.
    delta.push_back(place - cs.start);
    if (!cs.name.empty()) define(cs.name, place, true, cs.place);
    for (const ExternalDefinition& d : cs.definitions) define(d.name, d.address + delta.back(), false, cs.At(d.line));
    csaddr += cs.length;
    if (csaddr > size)
      errors.push_back({cs.place, std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(csaddr - 1))});
  }
  out.length = static_cast<std::uint32_t>(csaddr - out.loadAddress);
  out.entry = out.loadAddress;
  out.entryFile = sections.front().place.file;
  // Sections of one file stand next to each other, so the search ends at the first section of
  // another file; a later file's entry is not considered.
  for (std::size_t i = 0; i < sections.size() && sections[i].place.file == out.entryFile; ++i) {
    if (sections[i].hasEntry) {
      const std::uint64_t entry = static_cast<std::uint32_t>(sections[i].entry + delta[i]);
      if (entry >= size)
        errors.push_back(
            {sections[i].At(sections[i].endLine), std::string(Txt::MemoryOutOfRange) + "E" + Hex6(sections[i].entry)});
      out.entry = static_cast<std::uint32_t>(entry);
      break;
    }
  }

  // Pass 2: the code, then the fields the modification records name.
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const ObjectSection& cs = sections[i];
    for (const TextRecord& t : cs.texts) {
      if (!InsideSection(cs, t.address, t.code.size())) {
        errors.push_back({cs.At(t.line), std::string(Txt::OutsideSection) + "T" + Hex6(t.address) +
                                             Hex2(static_cast<std::uint32_t>(t.code.size()))});
        continue;
      }
      // The cast undoes the wrap of delta before widening, so the end check below compares the
      // true address without overflow.
      const std::uint64_t at = static_cast<std::uint32_t>(t.address + delta[i]);
      if (at + t.code.size() > size) {
        errors.push_back({cs.At(t.line), std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(at))});
        continue;
      }
      for (std::size_t k = 0; k < t.code.size(); ++k) memory[at + k] = static_cast<std::uint8_t>(t.code[k]);
    }
  }
  // Every record's change to a field is summed first and the field written once, so that the
  // records of one field (+A then -B) are judged by their result, not by a step on the way.
  struct FieldChange {
    std::int64_t change = 0;
    const ModificationRecord* last = nullptr;
    std::size_t section = 0;
  };
  // Keyed by address and width, so records for the same address with different widths stay
  // separate changes and are applied one after the other, the narrower first.
  std::map<std::pair<std::uint64_t, int>, FieldChange> fields;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const ObjectSection& cs = sections[i];
    for (const ModificationRecord& m : cs.modifications) {
      // An odd count rounds up to whole bytes: 5 half-bytes occupy 3 bytes.
      const std::size_t bytes = (m.halfBytes + 1) / 2;
      if (!InsideSection(cs, m.address, bytes)) {
        errors.push_back({cs.At(m.line), std::string(Txt::OutsideSection) + RecordText(m)});
        continue;
      }
      // The relocation is a signed distance: a section assembled at 1000 and loaded at 0 moves down.
      std::int64_t value = static_cast<std::int32_t>(delta[i]);
      if (!m.name.empty()) {
        auto it = table.find(m.name);
        if (it == table.end()) {
          errors.push_back({cs.At(m.line), std::string(Txt::UndefinedExternal) + m.name});
          continue;
        }
        value = it->second;
      }
      const std::uint64_t at = static_cast<std::uint32_t>(m.address + delta[i]);
      if (at + bytes > size) {
        errors.push_back({cs.At(m.line), std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(at))});
        continue;
      }
      FieldChange& f = fields[{at, m.halfBytes}];
      f.change += m.sign == '-' ? -value : value;
      // An overflow shows only in the sum, so the last record that contributed stands for the
      // field in the message.
      f.last = &m;
      f.section = i;
    }
  }
  for (const auto& [key, f] : fields) {
    const auto [at, halfBytes] = key;
    const std::size_t bytes = (halfBytes + 1) / 2;
    std::uint32_t field = 0;
    for (std::size_t k = 0; k < bytes; ++k) field = field << 8 | memory[at + k];
    // The mask covers the low half-bytes. For 5 of them it is 0xFFFFF: bytes 10 00 00 hold 0 in
    // the field, adding 0x1036 gives 10 10 36, and the upper half 1 survives. The shift relies on
    // halfBytes being at most 6, which the record reader ensures.
    const std::uint32_t mask = (1u << (4 * halfBytes)) - 1;
    const std::int64_t result = static_cast<std::int64_t>(field & mask) + f.change;
    if (halfBytes < 6 && (result < 0 || result > mask)) {
      errors.push_back({sections[f.section].At(f.last->line), std::string(Txt::FieldOverflow) + RecordText(*f.last)});
      continue;
    }
    field = (field & ~mask) | (static_cast<std::uint32_t>(result) & mask);
    // Stores the lowest byte last, matching the high-byte-first order in which the field was read.
    for (std::size_t k = bytes; k-- > 0; field >>= 8) memory[at + k] = static_cast<std::uint8_t>(field);
  }
  return errors.size() == errorsBefore;
}

bool LoadObjectFiles(const std::vector<ObjectFile>& files, std::optional<std::uint32_t> loadAddress,
                     std::span<std::uint8_t> memory, LoadedProgram& out, std::vector<LoadError>& errors) {
  const std::size_t errorsBefore = errors.size();
  std::vector<ObjectSection> sections;
  for (const ObjectFile& f : files) {
    std::vector<ObjectSection> more = ReadObjectProgram(f.text, f.name, errors);
    for (ObjectSection& cs : more) sections.push_back(std::move(cs));
  }
  // Checked after all files are read, so malformed records from each of them are reported together
  // before memory is touched.
  if (errors.size() != errorsBefore) return false;
  return LinkAndLoad(sections, loadAddress, memory, out, errors);
}

std::string FormatLoadError(const LoadError& e) {
  std::string line = e.place.file.empty() ? std::string() : e.place.file + ": ";
  line += Txt::ErrorPrefix;
  line += std::to_string(e.place.line);
  line += Txt::LineSuffix;
  line += e.text;
  return line;
}
