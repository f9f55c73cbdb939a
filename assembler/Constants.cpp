#include "Constants.h"

#include "HexText.h"
#include "SymbolValues.h"

bool ReadConstant(std::string_view text, std::string& hex) {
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

bool ReadNumber(std::string_view text, std::int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::uint64_t v = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint32_t h;
    if (!ParseHex32(text.substr(2), h)) return false;
    v = h;
  } else {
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
