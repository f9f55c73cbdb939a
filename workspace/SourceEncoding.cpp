#include "SourceEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// glibc's CP949 is Microsoft's code page 949 (unified Hangul code): the same 17 048 two-byte
// codes the window's converter knows.
constexpr const char* kCodePage = "CP949";

// Converts with iconv; stops at the first input byte that cannot be converted and returns its
// offset (npos when everything was converted). With keep false nothing is stored: a check.
std::size_t Convert(const char* to, const char* from, std::string_view in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  if (out) {
    out->clear();
    out->reserve(in.size() + in.size() / 2);
  }
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[1 << 14];
  std::size_t result = std::string_view::npos;
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    if (out) out->append(buf, static_cast<std::size_t>(dst - buf));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      result = in.size() - left;
      break;
    }
  }
  iconv_close(cd);
  return result;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (char c : bytes) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

std::size_t FirstInvalidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return i;
    }
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::size_t FirstInvalidCp949(std::string_view bytes) { return Convert("UTF-8", kCodePage, bytes, nullptr); }

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  TextPosition pos{1, 1};
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++pos.line;
      pos.column = 1;
    } else if (text[i] != '\r') {
      ++pos.column;
    }
  }
  return pos;
}

char32_t CodePointAt(std::string_view utf8, std::size_t offset) {
  if (offset >= utf8.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data()) + offset;
  const std::size_t left = utf8.size() - offset;
  if (p[0] < 0x80) return p[0];
  const std::size_t len = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
  if (len > left) return 0xFFFD;
  char32_t cp = p[0] & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[k] & 0x3F);
  return cp;
}

namespace {

// The length of the UTF-8 character a lead byte begins (1 for anything that begins none).
std::size_t Utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// The carried character at text[at] (the mark): its UTF-8 bytes, or nothing when a cut took them.
std::string_view CarriedAt(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return {};
  const std::size_t length = Utf8Length(static_cast<unsigned char>(text[at + 1]));
  if (length < 2 || at + 1 + length > text.size()) return {};
  const std::string_view character = text.substr(at + 1, length);
  return FirstInvalidUtf8(character) == std::string_view::npos ? character : std::string_view();
}

// Code page 949 text with carried characters as UTF-8: each run of the code page through decode,
// each carried character as itself (U+FFFD when it was cut).
template <typename Decode>
std::string WithCarried(std::string_view bytes, Decode decode) {
  std::string out, piece;
  while (!bytes.empty()) {
    const std::size_t mark = bytes.find(kCarriedMark);
    decode(bytes.substr(0, mark), piece);
    out += piece;
    if (mark == std::string_view::npos) break;
    const std::string_view character = CarriedAt(bytes, mark);
    out += character.empty() ? std::string_view("\xEF\xBF\xBD") : character;
    bytes.remove_prefix(mark + 1 + character.size());
  }
  return out;
}

void DecodeLenient(std::string_view bytes, std::string& out) {
  out.clear();
  std::string piece;
  while (!bytes.empty()) {
    const std::size_t bad = Convert("UTF-8", kCodePage, bytes, &piece);
    out += piece;
    if (bad == std::string_view::npos) break;
    out += "\xEF\xBF\xBD";
    bytes.remove_prefix(bad + 1);
  }
}

}  // namespace

std::string Cp949ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  if (HasCarried(bytes))
    return WithCarried(bytes, [](std::string_view in, std::string& out) {
      out.clear();
      Convert("UTF-8", kCodePage, in, &out);
    });
  std::string out;
  Convert("UTF-8", kCodePage, bytes, &out);
  return out;
}

std::string Cp949ToUtf8Lenient(std::string_view bytes) {
  if (HasCarried(bytes)) return WithCarried(bytes, DecodeLenient);
  std::string out;
  DecodeLenient(bytes, out);
  return out;
}

bool Utf8ToCp949(std::string_view utf8, std::string& out, std::size_t& badOffset) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  badOffset = Convert(kCodePage, "UTF-8", utf8, &out);
  return badOffset == std::string_view::npos;
}

std::string Utf8ToCp949Carrying(std::string_view utf8) {
  std::string out, piece;
  std::size_t bad = 0;
  if (Utf8ToCp949(utf8, out, bad)) return out;
  out.resize(0);
  while (true) {
    const bool whole = Utf8ToCp949(utf8, piece, bad);
    out += piece;
    if (whole) return out;
    // iconv stops at the character it cannot convert; what it wrote before it stands.
    const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[bad]));
    out += kCarriedMark;
    out.append(utf8.substr(bad, length));
    utf8.remove_prefix(bad + length);
  }
}
