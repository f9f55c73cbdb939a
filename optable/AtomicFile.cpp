#include "AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <random>

#include "Texts.h"

namespace {

// Enough for any sane chain of links; the system's own limit is of the same order.
constexpr int kMaxLinkHops = 40;

std::string Failed(std::string_view step, int err) {
  std::string text(step);
  return text.append(": ").append(FileReason(err));
}

// The temporary file of the write in progress, for a signal handler to remove: a fixed buffer and
// a flag, because a handler may only read what is already there.
char pendingTemporary[4096];
volatile std::sig_atomic_t hasPendingTemporary = 0;

// Holds back the signals that end a command (and remove the pending temporary file) while the
// temporary file comes into being or goes, so that it is never there without being known.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void SetPendingTemporary(const std::string& temp) {
  if (temp.size() >= sizeof pendingTemporary) return;  // longer than any path the system opens
  temp.copy(pendingTemporary, temp.size());
  pendingTemporary[temp.size()] = '\0';
  hasPendingTemporary = 1;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void RemovePendingTemporary() {
  if (hasPendingTemporary) unlink(pendingTemporary);
  hasPendingTemporary = 0;
}

// Saving through a link replaces the file it names and leaves the link in place.
bool FollowSymbolicLinks(const std::string& path, std::string& target, int& err) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;
      err = errno;
      return false;
    }
    if (!S_ISLNK(st.st_mode)) return true;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) {
      err = errno;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    target = (!link.empty() && link[0] == '/') ? link : FolderOf(target) + "/" + link;
  }
  err = ELOOP;
  return false;
}

namespace {

// A name no other writer uses: created with O_EXCL, so an existing file or link of that name is
// never opened, and a hidden name, so a file left by a crash does not clutter the folder's list.
int CreateTemporary(const std::string& target, mode_t mode, std::string& temp) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string folder = FolderOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    const unsigned long long r = random();
    for (int i = 0; i < 16; ++i) suffix[i] = "0123456789abcdef"[(r >> (4 * i)) & 15];
    suffix[16] = '\0';
    temp = folder + "/." + base + "." + suffix + ".tmp~";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.seconds = st.st_mtim.tv_sec;
  stamp.nanoseconds = st.st_mtim.tv_nsec;
  return stamp;
}

// The rename is only durable once the folder's entry is on disk. Some file systems cannot sync a
// folder (EINVAL); the file itself is written and synced by then, so that is no failure.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return StampFrom(st);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error, FileStamp* written) {
  int err = 0;
  std::string target;
  if (path.empty()) {
    error = Failed(Txt::StepCreateTemp, ENOENT);
    return false;
  }
  if (!FollowSymbolicLinks(path, target, err)) {
    error = FileReason(err);
    return false;
  }
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    error = FileReason(EISDIR);
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    error = std::string(Txt::ReasonNotRegular);
    return false;
  }
  // A read-only file stays read-only: replacing it by rename would need only the folder's
  // permission, which is not what the file's owner said.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = FileReason(errno);
    return false;
  }

  std::string temp;
  int fd;
  {
    const EndingSignalsHeld held;
    fd = CreateTemporary(target, exists ? (old.st_mode & 07777) : 0666, temp);
    if (fd >= 0) SetPendingTemporary(temp);
  }
  if (fd < 0) {
    error = Failed(Txt::StepCreateTemp, errno);
    return false;
  }
  auto forget = [&] {
    const EndingSignalsHeld held;
    unlink(temp.c_str());
    hasPendingTemporary = 0;
  };
  auto fail = [&](std::string_view step, int code) {
    close(fd);
    forget();
    error = Failed(step, code);
    return false;
  };
  if (exists) {
    // The creation mode went through the umask; the old file's mode is what the user chose. The
    // owner can only be kept where the system permits it (root, or a group one belongs to).
    if (fchmod(fd, old.st_mode & 07777) != 0) return fail(Txt::StepCreateTemp, errno);
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // keeps the writer's own group: nothing better is allowed
    }
  }
  if (!WriteAll(fd, bytes, err)) return fail(Txt::StepWrite, err);
  if (fsync(fd) != 0) return fail(Txt::StepSync, errno);
  struct stat now {};
  if (fstat(fd, &now) != 0) return fail(Txt::StepSync, errno);
  if (close(fd) != 0) {
    err = errno;
    forget();
    error = Failed(Txt::StepSync, err);
    return false;
  }
  {
    const EndingSignalsHeld held;
    const bool renamed = rename(temp.c_str(), target.c_str()) == 0;
    err = errno;
    if (!renamed) unlink(temp.c_str());
    hasPendingTemporary = 0;
    if (!renamed) {
      error = Failed(Txt::StepReplace, err);
      return false;
    }
  }
  SyncFolder(FolderOf(target));
  if (written) *written = StampFrom(now);
  return true;
}
