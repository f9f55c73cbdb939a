#include "LinkingLoader.h"

#include <unordered_map>

#include "Texts.h"

namespace {

std::string Hex6(std::uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(6, '0');
  for (int i = 5; i >= 0; --i, v >>= 4) s[i] = kDigits[v & 15];
  return s;
}

}  // namespace

bool LinkAndLoad(const std::vector<ObjectSection>& sections, std::optional<std::uint32_t> loadAddress,
                 std::span<std::uint8_t> memory, LoadedProgram& out, std::vector<LoadError>& errors) {
  const std::size_t errorsBefore = errors.size();
  out = LoadedProgram{};
  if (sections.empty()) return false;
  const std::uint64_t size = memory.size();

  // Pass 1: where each section goes, and the external symbol table.
  std::vector<std::uint32_t> delta;  // load place minus the section's own start, mod 2^32
  std::unordered_map<std::string, std::uint32_t> table;
  auto define = [&](const std::string& name, std::uint32_t address, bool isSection, const RecordPlace& place) {
    if (!table.emplace(name, address).second) {
      errors.push_back({place, std::string(Txt::DuplicateExternal) + name});
      return;
    }
    out.symbols.push_back({name, address, isSection});
  };
  out.loadAddress = loadAddress.value_or(sections.front().start);
  std::uint64_t csaddr = out.loadAddress;
  for (const ObjectSection& cs : sections) {
    const auto place = static_cast<std::uint32_t>(csaddr);
    delta.push_back(place - cs.start);
    if (!cs.name.empty()) define(cs.name, place, true, cs.place);
    for (const ExternalDefinition& d : cs.definitions) define(d.name, d.address + delta.back(), false, d.place);
    csaddr += cs.length;
    if (csaddr > size)
      errors.push_back({cs.place, std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(csaddr - 1))});
  }
  out.length = static_cast<std::uint32_t>(csaddr - out.loadAddress);
  out.entry = out.loadAddress;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].hasEntry) {
      out.entry = sections[i].entry + delta[i];
      break;
    }
  }

  // Pass 2: the code, then the fields the modification records name.
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (const TextRecord& t : sections[i].texts) {
      const std::uint64_t at = static_cast<std::uint32_t>(t.address + delta[i]);
      if (at + t.code.size() > size) {
        errors.push_back({t.place, std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(at))});
        continue;
      }
      for (std::size_t k = 0; k < t.code.size(); ++k) memory[at + k] = static_cast<std::uint8_t>(t.code[k]);
    }
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (const ModificationRecord& m : sections[i].modifications) {
      std::uint32_t value = delta[i];
      if (!m.name.empty()) {
        auto it = table.find(m.name);
        if (it == table.end()) {
          errors.push_back({m.place, std::string(Txt::UndefinedExternal) + m.name});
          continue;
        }
        value = it->second;
      }
      const std::uint64_t at = static_cast<std::uint32_t>(m.address + delta[i]);
      const std::size_t bytes = (m.halfBytes + 1) / 2;
      if (at + bytes > size) {
        errors.push_back({m.place, std::string(Txt::MemoryOutOfRange) + Hex6(static_cast<std::uint32_t>(at))});
        continue;
      }
      std::uint32_t field = 0;
      for (std::size_t k = 0; k < bytes; ++k) field = field << 8 | memory[at + k];
      const std::uint32_t mask = (1u << (4 * m.halfBytes)) - 1;
      const std::uint32_t changed = (m.sign == '-' ? field - value : field + value) & mask;
      field = (field & ~mask) | changed;
      for (std::size_t k = bytes; k-- > 0; field >>= 8) memory[at + k] = static_cast<std::uint8_t>(field);
    }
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
