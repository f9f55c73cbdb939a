// HexCalc and TextToInt on any texts, each checked against a plain model of its rules.
// Input: one byte whose lowest bit picks "+" or "-", then a, a NUL byte, b. TextToInt is given
// the whole text after the first byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ConversionError.h"
#include "FuzzWorkspace.h"
#include "HexText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or more hex digits, leading zeros free, at most 32 bits of value.
std::optional<std::uint32_t> ModelHex(std::string_view t) {
  if (t.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : t) {
    const int d = HexValue(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

// One or more digits of an octal or binary number, at most 32 bits of value.
std::optional<std::uint32_t> ModelRadix(std::string_view t, int base) {
  if (t.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : t) {
    const int d = c - '0';
    if (d < 0 || d >= base) return std::nullopt;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

// One or more decimal digits; the magnitude may reach 2^31 when negative.
std::optional<std::int32_t> ModelDec(std::string_view t, bool negative) {
  if (t.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char c : t) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> ModelTextToInt(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::optional<std::uint32_t> prefixed;
  if (t[0] == '-') return ModelDec(t.substr(1), true);
  if (t[0] == '+') return ModelDec(t.substr(1), false);
  if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') {
    prefixed = ModelHex(t.substr(1));
  } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    prefixed = ModelHex(t.substr(2));
  } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'o' || t[1] == 'O')) {
    prefixed = ModelRadix(t.substr(2), 8);
  } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B')) {
    prefixed = ModelRadix(t.substr(2), 2);
  } else {
    return ModelDec(t, false);
  }
  if (!prefixed) return std::nullopt;
  return static_cast<std::int32_t>(*prefixed);
}

std::string ModelToHex(std::uint32_t v, std::size_t width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v % 16]);
    v /= 16;
  } while (v != 0);
  if (width <= 16 && s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string NotAnInteger(std::string_view text) { return ConversionError(text).what(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char op = (data[0] & 1) ? '-' : '+';
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  // TextToInt: the same value or the same failure, naming the whole text.
  const std::optional<std::int32_t> expected = ModelTextToInt(rest);
  try {
    const std::int32_t got = TextToInt(rest);
    Check(expected && *expected == got);
  } catch (const ConversionError& e) {
    Check(!expected && e.what() == NotAnInteger(rest));
  }

  // HexCalc.
  const std::size_t cut = rest.find('\0');
  const std::string_view a = rest.substr(0, cut);
  const std::string_view b = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  SilentPlatform platform;
  Workspace ws(platform);
  std::string got;
  try {
    got = HexCalc(ws, a, b, op);
  } catch (const ConversionError& e) {
    // a is converted first, and the message names the operand with its "0x".
    const bool aBad = !ModelHex(a);
    Check(!a.empty() && !b.empty() && (aBad || !ModelHex(b)));
    Check(e.what() == NotAnInteger("0x" + std::string(aBad ? a : b)));
    Check(ws.ErrorCount == 0);
    return 0;
  }
  if (a.empty() || b.empty()) {
    Check(got == "0" && ws.ErrorCount == 1 && ws.MessageWindow.Count() == 1);
    return 0;
  }
  const std::optional<std::uint32_t> x = ModelHex(a), y = ModelHex(b);
  Check(x && y && ws.ErrorCount == 0);
  const std::size_t width = std::max(a.size(), b.size());
  std::string model = ModelToHex(op == '+' ? *x + *y : *x - *y, width);
  if (op == '-' && model.size() > width) model = model.substr(model.size() - width);
  Check(got == model);
  return 0;
}
