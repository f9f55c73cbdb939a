#pragma once
// Where a command's output lands. A regular file (or a name that does not exist yet) is written by
// WriteFileAtomically; a name that leads to an open descriptor (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N), a pipe or a terminal is written through as it is, never replaced by rename,
// so that "-o /dev/stdout >> build.log" appends to the log instead of wiping it.
#include <cstdint>
#include <string>
#include <string_view>

/// What a file name finally names, symbolic links and descriptors followed. Two names with equal
/// identities are the same file, even when it does not exist yet (then the folder and the name
/// in it stand for it).
struct FileIdentity {
  bool known = false;    ///< false when the name cannot be looked at (a missing folder...)
  bool exists = false;   ///< a file is there now
  bool regular = false;  ///< it is a regular file, or would be created as one
  std::uint64_t device = 0, inode = 0;
  std::string entry;  ///< for a file not there yet: its name in the folder (device, inode)
  bool operator==(const FileIdentity& o) const {
    return known && o.known && device == o.device && inode == o.inode && entry == o.entry;
  }
};

/// The descriptor number a name leads to (/dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N,
/// /proc/self/fd/N, /proc/PID/fd/N of this process, or a symbolic link to one of them), or -1.
int DescriptorNamed(const std::string& path);

/// The identity of the file an output name would be written to.
FileIdentity OutputIdentity(const std::string& path);
/// The identity of descriptor fd (the object program on standard output).
FileIdentity DescriptorIdentity(int fd);

/// Whether writing to the two identities could lose what one of them holds: they are the same
/// file and it is a regular one (or would be one). Two writes into one pipe or terminal follow
/// each other and lose nothing.
bool WouldClash(const FileIdentity& a, const FileIdentity& b);

/// Writes bytes where path leads: through the descriptor it names, into the pipe, terminal or
/// other character device it names (a pipe nobody reads is refused rather than waited for), or
/// else by WriteFileAtomically. False with the reason (code page 949) on failure.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);

/// Writes every byte to an open descriptor, retrying on interruption; false with errno's reason.
bool WriteToDescriptor(int fd, std::string_view bytes, std::string& error);

/// Removes a regular file at path itself (not one a symbolic link names); true when one was there
/// and is gone. For a product that a failed run must not leave behind looking current.
bool RemoveStaleRegularFile(const std::string& path);
