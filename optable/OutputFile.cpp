/*
 * Finds out where an output name leads and writes there by the matching means. A name is tried as
 * a descriptor first, then as a pipe or character device, and what remains goes to
 * WriteFileAtomically. OutputIdentity also asks for a descriptor before it looks at the file
 * system, so identities compared ahead of a write describe the place that write would reach.
 * Failed writes and opens report their errno through FileReason.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "AtomicFile.h"

namespace {

constexpr int kMaxLinkHops = 40;

// The descriptor number a name spells without following anything, or -1.
int DescriptorSpelled(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  std::string_view rest = path;
  const std::string ownProc = "/proc/" + std::to_string(getpid()) + "/fd/";
  for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                  std::string_view("/proc/thread-self/fd/"), std::string_view(ownProc)}) {
    // The first prefix that matches decides, and the rest must be a number to its last character:
    // "/dev/fd/3" gives 3, "/dev/fd/3x" gives -1.
    if (rest.substr(0, prefix.size()) != prefix) continue;
    rest.remove_prefix(prefix.size());
    int fd = -1;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
    return ec == std::errc() && end == rest.data() + rest.size() && !rest.empty() && rest[0] != '+' ? fd : -1;
  }
  return -1;
}

FileIdentity IdentityFrom(const struct stat& st) {
  FileIdentity id;
  id.known = id.exists = true;
  id.regular = S_ISREG(st.st_mode);
  id.device = st.st_dev;
  id.inode = st.st_ino;
  return id;
}

bool IsStream(const struct stat& st) { return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode); }

}  // namespace

int DescriptorNamed(const std::string& path) {
  std::string name = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    // The spelling is tested before the link is followed, on every hop. On Linux /dev/stdout is
    // itself a link, and following it to the end would reach the file behind the descriptor and
    // lose the descriptor's offset.
    if (const int fd = DescriptorSpelled(name); fd >= 0) return fd;
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    std::string link(4096, '\0');
    const ssize_t n = readlink(name.c_str(), link.data(), link.size());
    // readlink cuts a long target without saying so, so a completely filled buffer counts as a
    // failure.
    if (n <= 0 || static_cast<std::size_t>(n) == link.size()) return -1;
    link.resize(static_cast<std::size_t>(n));
    name = link[0] == '/' ? link : FolderOf(name) + "/" + link;
  }
  return -1;
}

FileIdentity DescriptorIdentity(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return {};
  return IdentityFrom(st);
}

FileIdentity OutputIdentity(const std::string& path) {
  if (const int fd = DescriptorNamed(path); fd >= 0) return DescriptorIdentity(fd);
  std::string target;
  int err = 0;
  if (path.empty() || !FollowSymbolicLinks(path, target, err)) return {};
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return IdentityFrom(st);
  // Only a missing file goes on from here. It borrows the device and inode of its folder and adds
  // its own name: a missing "out/a.obj" is known by the inode of "out" plus the entry "a.obj".
  if (errno != ENOENT || stat(FolderOf(target).c_str(), &st) != 0) return {};
  FileIdentity id = IdentityFrom(st);
  id.exists = false;
  id.regular = true;
  const std::size_t slash = target.rfind('/');
  id.entry = slash == std::string::npos ? target : target.substr(slash + 1);
  return id;
}

bool WouldClash(const FileIdentity& a, const FileIdentity& b) { return a == b && a.regular; }

bool WriteToDescriptor(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing is reported as EIO, since going round again could loop without
    // end.
    if (n <= 0) {
      error = FileReason(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The descriptor as the shell opened it: its offset and its append mode are the user's.
  if (const int fd = DescriptorNamed(path); fd >= 0) return WriteToDescriptor(fd, bytes, error);
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0 || !IsStream(st)) return WriteFileAtomically(path, bytes, error);
  // Not blocking in open: a pipe nobody reads from fails at once (ENXIO) instead of hanging.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = FileReason(errno);
    return false;
  }
  // Blocking is restored once the open has succeeded. Otherwise a full pipe would make write fail
  // with EAGAIN, which WriteToDescriptor treats as an error.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool ok = WriteToDescriptor(fd, bytes, error);
  // A failing close is reported only after a good write, so an earlier reason is not overwritten.
  if (close(fd) != 0 && ok) {
    error = FileReason(errno);
    ok = false;
  }
  return ok;
}

bool RemoveStaleRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0;
}
