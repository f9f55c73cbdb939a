/*
 * Converts text between code page 949 and UTF-8 with iconv. One loop does the conversions and also
 * the validity tests, which are trial conversions with the output dropped. Lenient mode replaces
 * bad bytes and goes on; strict mode stops at the first.
 */
#include "Encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// Converts as far as it can; returns the number of input bytes left unconverted (0 on success).
std::size_t Convert(const char* to, const char* from, std::string_view in, std::string& out, bool lenient) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return in.size();
  out.clear();
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    // E2BIG only means buf is full; iconv has already advanced src and left, so the loop resumes
    // there.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      if (!lenient) break;
      // U+FFFD in UTF-8, so lenient mode suits only a UTF-8 target.
      out.append("\xEF\xBF\xBD");
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return left;
}

bool ValidCp949(std::string_view in) {
  std::string ignored;
  return Convert("UTF-8", "CP949", in, ignored, false) == 0;
}

bool ValidUtf8(std::string_view in) {
  std::string ignored;
  return Convert("UTF-16LE", "UTF-8", in, ignored, false) == 0;
}

}  // namespace

std::string Cp949ToUtf8(std::string_view bytes) {
  std::string out;
  Convert("UTF-8", "CP949", bytes, out, true);
  return out;
}

bool SourceToCp949(std::string_view file, std::string& out, int& badLine) {
  // Plain ASCII reads the same in every one of these encodings.
  if (std::all_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.assign(file);
    return true;
  }
  const bool bom = file.substr(0, 3) == "\xEF\xBB\xBF";
  // Code page 949 wins when both fit: the bytes C3 A9 are valid in either, and stay unchanged.
  if (!bom && (ValidCp949(file) || !ValidUtf8(file))) {
    out.assign(file);
    return true;
  }
  if (bom) file.remove_prefix(3);
  std::size_t left = Convert("CP949", "UTF-8", file, out, false);
  if (left == 0) return true;
  // left starts at the character that failed, so two line feeds before it give badLine 3.
  std::string_view done = file.substr(0, file.size() - left);
  badLine = 1 + static_cast<int>(std::count(done.begin(), done.end(), '\n'));
  return false;
}
