/*
 * Parses an object program line by line into control sections. ReadObjectProgram keeps one flag,
 * open, that tells whether a section is under way: an H record opens one, an E record closes it,
 * and the records between go through ReadRecord into the last section of the list. A malformed
 * record is reported and reading goes on, so the caller must compare the error count before using
 * the result.
 */
#include "ObjectProgram.h"

#include "Texts.h"

namespace {

// Eight digits at most, so the value always fits in 32 bits. On failure out keeps its old value.
bool HexValue(std::string_view t, std::uint32_t& out) {
  if (t.empty() || t.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  out = v;
  return true;
}

std::string_view TrimRight(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

std::string Name(std::string_view field) { return std::string(TrimRight(field)); }

// Reads one record into the open section; false when the record is malformed.
bool ReadRecord(std::string_view rec, int line, ObjectSection& cs) {
  // The record is never empty here, because the caller skips blank lines; rec[0] depends on that.
  std::uint32_t a = 0, b = 0;
  switch (rec[0]) {
    case 'D':
      // Each definition takes 12 characters, so "D" plus two definitions is 25 long, and a lone
      // "D" is accepted as defining nothing.
      if ((rec.size() - 1) % 12 != 0) return false;
      for (std::size_t i = 1; i < rec.size(); i += 12) {
        if (!HexValue(rec.substr(i + 6, 6), a)) return false;
        const std::string name = Name(rec.substr(i, 6));
        if (name.empty()) return false;
        cs.definitions.push_back({name, a, line});
      }
      return true;
    case 'R': return rec.size() > 1;
    case 'T': {
      if (rec.size() < 9 || !HexValue(rec.substr(1, 6), a) || !HexValue(rec.substr(7, 2), b)) return false;
      const std::string_view code = rec.substr(9);
      // The length field counts bytes and each takes two digits: length 03 needs exactly 6
      // characters of code.
      if (code.size() != 2 * b) return false;
      TextRecord t{a, std::string(b, '\0'), line};
      for (std::uint32_t i = 0; i < b; ++i) {
        std::uint32_t byte = 0;
        if (!HexValue(code.substr(2 * i, 2), byte)) return false;
        t.code[i] = static_cast<char>(byte);
      }
      cs.texts.push_back(std::move(t));
      return true;
    }
    case 'M': {
      if (rec.size() < 9 || !HexValue(rec.substr(1, 6), a) || !HexValue(rec.substr(7, 2), b)) return false;
      // The linker works on a field of at most three bytes, so this range also protects its shifts
      // and its mask.
      if (b < 1 || b > 6) return false;
      ModificationRecord mod{a, static_cast<int>(b), '+', {}, line};
      if (rec.size() > 9) {
        if (rec[9] != '+' && rec[9] != '-') return false;
        mod.sign = rec[9];
        mod.name = Name(rec.substr(10));
        if (mod.name.empty()) return false;
      }
      cs.modifications.push_back(std::move(mod));
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::vector<ObjectSection> ReadObjectProgram(std::string_view text, const std::string& file,
                                             std::vector<LoadError>& errors) {
  std::vector<ObjectSection> sections;
  bool open = false;
  int lineNo = 0;
  // Line of the last record that was not blank, so a missing E record is reported there and not at
  // trailing empty lines.
  int lastLine = 0;
  auto fail = [&](int line, std::string_view what, std::string_view detail) {
    errors.push_back({{file, line}, std::string(what) + std::string(detail)});
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view rec = TrimRight(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (rec.empty()) continue;
    lastLine = lineNo;
    if (rec[0] == 'H') {
      // A new H record while a section is open reports the missing E record but still starts the
      // new section.
      if (open) fail(lineNo, Txt::NoEndRecord, sections.back().name);
      std::uint32_t start = 0, length = 0;
      if (rec.size() != 19 || !HexValue(rec.substr(7, 6), start) || !HexValue(rec.substr(13, 6), length)) {
        fail(lineNo, Txt::RecordFormatError, rec);
        // With no section open, the records that follow are reported as lacking a header until the
        // next valid H record, instead of landing in the previous section.
        open = false;
        continue;
      }
      ObjectSection cs;
      cs.name = Name(rec.substr(1, 6));
      cs.start = start;
      cs.length = length;
      cs.place = {file, lineNo};
      sections.push_back(std::move(cs));
      open = true;
    } else if (!open) {
      fail(lineNo, Txt::NoHeaderRecord, "");
    } else if (rec[0] == 'E') {
      std::uint32_t entry = 0;
      if (rec.size() == 7 && HexValue(rec.substr(1, 6), entry)) {
        sections.back().hasEntry = true;
        sections.back().entry = entry;
      } else if (rec.size() != 1) {
        fail(lineNo, Txt::RecordFormatError, rec);
      }
      // Even a malformed E record closes the section, so one bad address does not also count as a
      // missing end.
      sections.back().endLine = lineNo;
      open = false;
    } else if (!ReadRecord(rec, lineNo, sections.back())) {
      fail(lineNo, Txt::RecordFormatError, rec);
    }
  }
  if (open) fail(lastLine, Txt::NoEndRecord, sections.back().name);
  if (sections.empty() && errors.empty()) fail(lastLine, Txt::NoHeaderRecord, "");
  return sections;
}
