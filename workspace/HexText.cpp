/*
 * Turns number texts into 32-bit integers and back, and cuts statement text by byte positions
 * counted from 1. The parsers return false on bad input and write their output just on success;
 * TextToInt and HexCalc turn that false into a ConversionError. HexCalc parses both operands with
 * ParseHex32, computes in unsigned arithmetic and formats through ToHexText. The cutting functions
 * return views into the caller's bytes, so that text must outlive them. No state is kept here;
 * HexCalc alone touches the workspace, to report an empty operand.
 */
#include "HexText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "ConversionError.h"
#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

// The value of each byte as a hexadecimal digit, -1 for a byte that is none: one load per digit of
// the locations the passes read back.
constexpr std::array<std::int8_t, 256> MakeHexDigits() {
  std::array<std::int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    digits[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(d);
  }
  return digits;
}

constexpr std::array<std::int8_t, 256> kHexDigits = MakeHexDigits();

// The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

bool ParseUnsignedDec(std::string_view t, std::uint64_t limit, std::uint64_t& out) {
  if (t.empty()) return false;
  std::uint64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after every digit keeps v within limit before the next multiplication, so 64 bits
    // cannot overflow however long the text is.
    if (v > limit) return false;
  }
  out = v;
  return true;
}

}  // namespace

bool ParseHex32(std::string_view t, std::uint32_t& out) {
  if (t.empty()) return false;
  if (t.size() <= 8) {  // no overflow to watch for
    std::uint32_t v = 0;
    for (char c : t) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    out = v;
    return true;
  }
  // More than eight digits can still fit when they lead with zeros: "000000001" is 1. The check
  // inside the loop stops before the shift could lose bits.
  std::uint64_t v = 0;
  for (char c : t) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool HasRadixPrefix(std::string_view t) {
  if (t.size() < 2 || t[0] != '0') return false;
  const char p = t[1];
  return p == 'x' || p == 'X' || p == 'o' || p == 'O' || p == 'b' || p == 'B';
}

bool ParsePrefixed32(std::string_view t, std::uint32_t& out) {
  if (!HasRadixPrefix(t) || t.size() < 3) return false;
  const char p = t[1];
  if (p == 'x' || p == 'X') return ParseHex32(t.substr(2), out);
  // Each octal digit carries 3 bits and each binary digit 1, so 1 << bits is the radix: "0o17"
  // gives (1 << 3) | 7 = 15, and an 8 is refused.
  const int bits = p == 'o' || p == 'O' ? 3 : 1;
  std::uint64_t v = 0;
  for (char c : t.substr(2)) {
    const int d = c - '0';
    if (d < 0 || d >= (1 << bits)) return false;
    v = (v << bits) | static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool ParseDec32(std::string_view t, std::int32_t& out) {
  bool negative = !t.empty() && t[0] == '-';
  if (negative) t.remove_prefix(1);
  std::uint64_t v;
  // The negative side reaches one further, so "-2147483648" is accepted; negating in 64 bits keeps
  // that magnitude representable. A lone "-" leaves no digits and fails.
  if (!ParseUnsignedDec(t, negative ? 2147483648ull : 2147483647ull, v)) return false;
  out = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
  return true;
}

// The first character after leading spaces picks the notation. A sign allows decimal digits alone,
// so "-0x10" throws. Trailing spaces are not skipped and make the text invalid.
std::int32_t TextToInt(std::string_view t) {
  std::string_view s = t;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::int32_t value = 0;
  bool ok = false;
  if (!s.empty()) {
    char c = s.front();
    if (c == '-' || c == '+') {
      std::string_view digits = s.substr(1);
      std::uint64_t v;
      if (ParseUnsignedDec(digits, c == '-' ? 2147483648ull : 2147483647ull, v)) {
        value = static_cast<std::int32_t>(c == '-' ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
        ok = true;
      }
    } else if (HasRadixPrefix(s)) {
      std::uint32_t v;
      if (ParsePrefixed32(s, v)) {
        // Hexadecimal, octal and binary texts fill all 32 bits, so "0xFFFFFFFF" comes back as -1,
        // while unsigned decimal stops at 2147483647.
        value = static_cast<std::int32_t>(v);
        ok = true;
      }
    } else if (c == '$' || c == 'x' || c == 'X') {
      std::string_view digits = s.substr(1);
      std::uint32_t v;
      if (ParseHex32(digits, v)) {
        value = static_cast<std::int32_t>(v);
        ok = true;
      }
    } else {
      std::uint64_t v;
      if (ParseUnsignedDec(s, 2147483647ull, v)) {
        value = static_cast<std::int32_t>(v);
        ok = true;
      }
    }
  }
  if (!ok) throw ConversionError(t);
  return value;
}

std::string ToHexText(std::int32_t v, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char buf[16];
  int n = 0;
  std::uint32_t u = static_cast<std::uint32_t>(v);
  // The body runs once even for zero, which gives "0". Digits come out lowest first and are read
  // back in reverse below.
  do {
    buf[n++] = kDigits[u & 0xF];
    u >>= 4;
  } while (u);
  std::string out;
  int pad = (width <= 16 && width > n) ? width - n : 0;
  out.reserve(static_cast<std::size_t>(pad) + static_cast<std::size_t>(n));
  out.append(static_cast<std::size_t>(pad), '0');
  while (n) out.push_back(buf[--n]);
  return out;
}

std::string ToDecText(std::int32_t v) { return std::to_string(v); }

std::string RepeatChar(char ch, long long n) {
  // A negative count would become a huge size after the cast.
  return n <= 0 ? std::string() : std::string(static_cast<std::size_t>(n), ch);
}

int FieldEnd(std::string_view t) {
  // A plain loop: find_first_of on a two-byte set costs a library call per byte.
  std::size_t p = 0;
  while (p < t.size() && t[p] != ' ' && t[p] != '\t') ++p;
  // With no separator this is one past the end, where TextPart gives an empty rest.
  return static_cast<int>(p) + 1;
}

std::string_view TextPart(std::string_view t, long long start, long long count) {
  const long long len = static_cast<long long>(t.size());
  if (start > len || count <= 0) return {};
  if (start <= 0) start = 1;
  // The count is clipped to what remains: start 4, count 10 on "ABCDE" takes min(10, 2) bytes,
  // "DE".
  return t.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, len - start + 1)));
}

int TextPos(std::string_view t, std::string_view part) {
  // find would place an empty part at the first byte, so it is ruled out beforehand.
  if (t.empty() || part.empty()) return 0;
  std::size_t p = t.find(part);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string_view TrimText(std::string_view t) {
  // Compared as unsigned, or the bytes of Korean characters could count as negative and be
  // trimmed.
  auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!t.empty() && low(t.front())) t.remove_prefix(1);
  while (!t.empty() && low(t.back())) t.remove_suffix(1);
  return t;
}

std::string HexCalc(Workspace& ws, std::string_view a, std::string_view b, char op) {
  if (a.empty() || b.empty()) {
    std::string message(Txt::HexCalcError);
    message.append(a).append("?").append(b);
    ReportError(ws, message);
    return "0";
  }
  const int width = static_cast<int>(std::max(a.size(), b.size()));
  std::uint32_t x, y;
  if (!ParseHex32(a, x)) throw ConversionError("0x" + std::string(a));
  if (!ParseHex32(b, y)) throw ConversionError("0x" + std::string(b));
  if (op == '+') return ToHexText(static_cast<std::int32_t>(x + y), width);
  std::string s = ToHexText(static_cast<std::int32_t>(x - y), width);
  // A negative difference wraps to eight digits, and the low ones are kept: "000" - "3" is
  // FFFFFFFD, cut to "FFD".
  if (static_cast<int>(s.size()) > width) s.erase(0, s.size() - static_cast<std::size_t>(width));
  return s;
}
