/*
 * Turns the text of an operation table into fixed-width cells in two passes. The encoding is
 * settled once for the whole text; then a line is trimmed, converted, split at its bars and
 * measured, in that order, because the field widths count converted bytes. Accepted rows wait in a
 * local vector until the last line has passed, and the first line refused ends the parse with its
 * number in the error.
 */
#include "OpTableText.h"

#include <iconv.h>

#include <array>
#include <vector>

#include "OpTableFile.h"
#include "TextTable.h"

namespace {

// A name is picked with the column number that also indexes kOpFields, so the two must keep the
// same order.
constexpr std::array<const char*, 5> kNames = {"mnemonic", "operand pattern", "format", "opcode", "effect"};

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i++]);
    std::size_t more = 0;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0)
        more = 1;
      else if ((c & 0xF0) == 0xE0)
        more = 2;
      else if ((c & 0xF8) == 0xF0)
        more = 3;
      else
        return false;
    }
    // i is at most s.size(), so the subtraction cannot wrap. A text that ends inside a sequence is
    // refused here, before the loop below would read past its end.
    if (s.size() - i < more) return false;
    for (; more > 0; --more)
      if ((static_cast<unsigned char>(s[i++]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// Cells are cut to byte widths of code page 949, so a UTF-8 source must be converted before its
// lengths mean anything.
bool Utf8ToCp949(std::string_view in, std::string& out) {
  iconv_t cd = iconv_open("CP949", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // A character takes at least one byte in UTF-8 and at most two in code page 949, so twice the
  // input is room enough for iconv. What it leaves unused, dstLeft, is cut off at the end.
  out.assign(in.size() * 2 + 1, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    // The second byte of a code page 949 character is a letter or lies above 80 hex, so a 7C found
    // here is a real bar. Empty cells are kept: "a||b" gives three.
    const std::size_t bar = line.find('|');
    cells.push_back(Trim(line.substr(0, bar)));
    if (bar == std::string_view::npos) return cells;
    line.remove_prefix(bar + 1);
  }
}

}  // namespace

bool ParseOpTableText(std::string_view text, TextTable& table, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const bool utf8 = IsValidUtf8(text);
  // Rows are collected first so that a refused text leaves the table as it was.
  std::vector<std::array<std::string, 5>> rows;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;

    const std::string where = "line " + std::to_string(lineNo) + ": ";
    std::string bytes(line);
    if (utf8 && !Utf8ToCp949(line, bytes)) {
      error = where + "a character that code page 949 cannot hold";
      return false;
    }
    const std::vector<std::string_view> cells = Split(bytes);
    if (cells.size() != std::size(kOpFields)) {
      error = where + std::to_string(cells.size()) + " cells, expected 5";
      return false;
    }
    // Tested before the row is added, so exactly OpRecordCount rows are accepted; skipped lines do
    // not count.
    if (rows.size() == static_cast<std::size_t>(OpRecordCount)) {
      error = where + "more than " + std::to_string(OpRecordCount) + " rows";
      return false;
    }
    auto& out = rows.emplace_back();
    for (std::size_t col = 0; col < cells.size(); ++col) {
      if (cells[col].size() > static_cast<std::size_t>(kOpFields[col].width)) {
        error = where + kNames[col] + " \"" + std::string(cells[col]) + "\" is longer than " +
                std::to_string(kOpFields[col].width) + " bytes";
        return false;
      }
      out[col] = cells[col];
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t col = 0; col < std::size(kOpFields); ++col)
      table.SetCell(static_cast<int>(col), static_cast<int>(r) + 1, rows[r][col]);
  return true;
}
