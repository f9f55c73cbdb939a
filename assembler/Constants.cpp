/*
 * Checks the frame of a constant or number (letter, quotes, sign, prefix) and then its digits one
 * by one, without shared state. ConstantProblem applies the rules of ReadConstant again to name
 * the first one broken, so a change to what counts as a constant has to be made in both.
 */
#include "Constants.h"

#include "HexText.h"
#include "SymbolValues.h"
#include "Texts.h"

bool ReadConstant(std::string_view text, std::string& hex) {
  // Three characters are the least, as in X'', which reads as an empty constant; the size test
  // also keeps one quote from serving as both the opening and the closing one.
  if (text.size() < 3 || text[1] != '\'' || text.back() != '\'') return false;
  const std::string_view body = text.substr(2, text.size() - 3);
  const char kind = text[0];
  if (kind == 'C' || kind == 'c') {
    if (body.find('\'') != std::string_view::npos) return false;
    hex = CharsToHex(body);
    return true;
  }
  if (kind != 'X' && kind != 'x') return false;
  if (body.size() % 2 != 0) return false;
  hex.clear();
  hex.reserve(body.size());
  for (char c : body) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    hex.push_back(c);
  }
  return true;
}

std::string_view ConstantProblem(std::string_view text) {
  const std::size_t open = text.find('\'');
  if (open == std::string_view::npos) return {};
  const std::string_view kind = text.substr(0, open);
  const bool hex = kind == "X" || kind == "x";
  if (!hex && kind != "C" && kind != "c") return Txt::ByteReasonKind;
  const std::size_t close = text.find('\'', open + 1);
  if (close == std::string_view::npos) return Txt::ByteReasonNoClosingQuote;
  if (close + 1 != text.size()) return Txt::ByteReasonAfterQuote;
  if (!hex) return {};
  const std::string_view body = text.substr(open + 1, close - open - 1);
  for (const char c : body)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return Txt::ByteReasonNotHex;
  if (body.size() % 2 != 0) return Txt::ByteReasonOddDigits;
  return {};
}

// The sign comes off before the radix prefix is looked for, so -0x1F reads as -31. On failure
// `value` keeps what it held.
bool ReadNumber(std::string_view text, std::int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::uint64_t v = 0;
  if (HasRadixPrefix(text)) {
    std::uint32_t h;
    if (!ParsePrefixed32(text, h)) return false;
    v = h;
  } else {
    // Ten digits reach at most 9999999999, which cannot overflow the 64-bit sum; the test after
    // the loop then refuses 4294967296 and above.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
  }
  value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  return true;
}

bool ReadWordConstant(std::string_view text, std::int32_t& value) {
  // The bounds allow one to eight digits between the quotes: X'1' has 4 characters, X'FFFFFFFF'
  // has 11 and comes out as -1.
  if (text.size() < 4 || text.size() > 11 || (text[0] != 'X' && text[0] != 'x') || text[1] != '\'' ||
      text.back() != '\'')
    return false;
  std::uint32_t v;
  if (!ParseHex32(text.substr(2, text.size() - 3), v)) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}
