#pragma once
// What every object record must look like, whatever the source: upper-case hexadecimal fields,
// six-digit addresses inside the machine's 1 MB memory, text records whose length byte counts
// their digits. A loader reads columns, so one digit too many shifts everything after it.
#include <cstddef>
#include <string_view>

namespace record_check {

constexpr unsigned long kMemory = 0x100000;

inline bool IsHex(std::string_view digits) {
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

inline unsigned long Value(std::string_view digits) {
  unsigned long v = 0;
  for (char c : digits) v = v * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'A' + 10);
  return v;
}

// A six-digit address inside the memory.
inline bool Address(std::string_view field) { return field.size() == 6 && IsHex(field) && Value(field) < kMemory; }

/// Whether one line of the object program is a well-formed record.
inline bool WellFormed(std::string_view line) {
  if (line.empty()) return false;
  switch (line[0]) {
    case 'H':  // name, start, length: the program fits in memory
      return line.size() == 19 && Address(line.substr(7, 6)) && IsHex(line.substr(13, 6)) &&
             Value(line.substr(7, 6)) + Value(line.substr(13, 6)) <= kMemory;
    case 'T': {
      if (line.size() < 9 || !Address(line.substr(1, 6)) || !IsHex(line.substr(7))) return false;
      const std::string_view code = line.substr(9);
      return code.size() % 2 == 0 && code.size() <= 60 && Value(line.substr(7, 2)) * 2 == code.size() &&
             Value(line.substr(1, 6)) + code.size() / 2 <= kMemory;
    }
    case 'M': {
      if (line.size() < 9 || !Address(line.substr(1, 6)) || !IsHex(line.substr(7, 2))) return false;
      const std::string_view rest = line.substr(9);
      return rest.empty() || ((rest[0] == '+' || rest[0] == '-') && rest.size() > 1);
    }
    case 'E': return line.size() == 1 || (line.size() == 7 && Address(line.substr(1)));
    case 'D':  // names of six columns, each with its address
      if ((line.size() - 1) % 12 != 0 || line.size() == 1) return false;
      for (std::size_t i = 1; i < line.size(); i += 12)
        if (line[i] == ' ' || !Address(line.substr(i + 6, 6))) return false;
      return true;
    case 'R':  // names of six columns, none blank
      if (line.size() == 1 || (line.size() - 1) % 6 != 0) return false;
      for (std::size_t i = 1; i < line.size(); i += 6)
        if (line[i] == ' ') return false;
      return true;
    default: return false;
  }
}

/// Whether a record of kind `next` may follow one of kind `previous` ('\0' before the first): each
/// section is H, its D records, its R records, its T records, its M records, then E.
inline bool MayFollow(char previous, char next) {
  constexpr std::string_view kOrder = "HDRTME";
  if (previous == '\0' || previous == 'E') return next == 'H';
  if (next == 'H') return false;
  const std::size_t p = kOrder.find(previous), n = kOrder.find(next);
  return p != std::string_view::npos && n != std::string_view::npos && n >= p && (n > p || next != 'E');
}

}  // namespace record_check
