// Reading a file whole, within a limit, and the system's reasons in the user's language.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "AtomicFile.h"
#include "Texts.h"

std::string FileReason(int err) {
  switch (err) {
    case ENOENT: return std::string(Txt::ReasonNotFound);
    case EACCES:
    case EPERM: return std::string(Txt::ReasonNoPermission);
    case EISDIR: return std::string(Txt::ReasonIsFolder);
    case ENOSPC: return std::string(Txt::ReasonNoSpace);
    case EFBIG: return std::string(Txt::ReasonSizeLimit);
    case EROFS: return std::string(Txt::ReasonReadOnlyDisk);
    case ELOOP: return std::string(Txt::ReasonLinkLoop);
    case ENOTDIR: return std::string(Txt::ReasonNotFolder);
    case EIO: return std::string(Txt::ReasonIo);
    case EDQUOT: return std::string(Txt::ReasonQuota);
    case ENAMETOOLONG: return std::string(Txt::ReasonNameTooLong);
    case EPIPE: return std::string(Txt::ReasonClosed);
    case ENXIO: return std::string(Txt::ReasonNoReader);
    default: return std::strerror(err);
  }
}

bool ReadFilePrefix(const std::string& path, std::size_t limit, std::string& bytes, bool& more, std::string& error) {
  bytes.clear();
  more = false;
  // Not blocking in open: a FIFO nobody writes to would otherwise hang here before it could be
  // looked at.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = FileReason(path.empty() ? ENOENT : errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = FileReason(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? FileReason(EISDIR) : std::string(Txt::ReasonNotRegular);
    close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Read straight into the result, sized once for a regular file: a large source is copied
  // from the system exactly once. A pipe (or a file still growing) doubles as it comes, and one
  // byte past the limit tells that there was more.
  const std::size_t ceiling = limit + 1;
  std::size_t used = 0;
  bytes.resize(S_ISREG(st.st_mode) ? std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit) + 1
                                   : std::min<std::size_t>(1 << 16, ceiling));
  for (;;) {
    if (used == bytes.size()) {
      if (used >= ceiling) break;
      bytes.resize(std::min(std::max<std::size_t>(used * 2, 1 << 16), ceiling));
    }
    const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = FileReason(errno);
      close(fd);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  more = used > limit;
  bytes.resize(more ? limit : used);
  close(fd);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  bool more = false;
  return ReadFilePrefix(path, std::numeric_limits<std::size_t>::max() - 1, bytes, more, error);
}
