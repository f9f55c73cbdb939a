#pragma once
// Reading the examples and the expected files of the golden programs, and showing where a text
// first departs from its expected file.
#include <iconv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline std::string ExampleDir() { return std::string(SICXE_SOURCE_DIR) + "/examples"; }
inline std::string GoldenDir() { return std::string(SICXE_SOURCE_DIR) + "/tests/golden"; }

inline bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The workspace's code page 949 text as UTF-8, the encoding of the expected files. A byte that
/// is not code page 949 becomes "<?XX>", so that the difference still shows.
inline std::string Cp949ToUtf8(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv has no CP949>";
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      char bad[8];
      std::snprintf(bad, sizeof bad, "<?%02X>", static_cast<unsigned char>(*in));
      out += bad;
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

/// "line N" with the expected and the actual line (tabs shown as \t), or the line count that
/// differs when one text is the other's beginning.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  };
  auto shown = [](std::string line) {
    std::string out;
    for (char c : line) out += c == '\t' ? std::string("\\t") : std::string(1, c);
    return "\"" + out + "\"";
  };
  const auto e = lines(expected), a = lines(actual);
  const std::size_t common = std::min(e.size(), a.size());
  for (std::size_t i = 0; i < common; ++i)
    if (e[i] != a[i])
      return "first difference at line " + std::to_string(i + 1) + "\n  expected: " + shown(e[i]) +
             "\n  actual:   " + shown(a[i]);
  if (e.size() != a.size())
    return "expected " + std::to_string(e.size()) + " lines, got " + std::to_string(a.size()) +
           (e.size() > a.size() ? "; first missing: " + shown(e[common]) : "; first extra: " + shown(a[common]));
  return "same lines, different line ends";
}

}  // namespace golden
