#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = std::strerror(EISDIR);
    return false;
  }
  fs::path target(path);
  fs::path temp = target;
  temp += ".tmp~";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int saved = errno;
  ok = (std::fflush(f) == 0) && ok;
  if (!ok) saved = errno;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = std::strerror(saved ? saved : EIO);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = std::strerror(EISDIR);
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  // Grown by doubling, a large file would be copied about twice over on the way in.
  if (const auto size = fs::file_size(path, ec); !ec) bytes.reserve(static_cast<std::size_t>(size));
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  if (!ok) error = std::strerror(errno ? errno : EIO);
  std::fclose(f);
  return ok;
}
