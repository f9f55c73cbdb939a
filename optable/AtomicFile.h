#pragma once
// The one way this system writes a file and the plain way it reads one. Every file written (a
// source, OPTABLE.tab, OPTABLE.ta, a listing, an object program) goes through
// WriteFileAtomically, so that no failure anywhere can leave a cut or empty file behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// One version of a file on disk: when any field changes, someone has written the file since.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t seconds = 0, nanoseconds = 0;  ///< time of the last change to the contents
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file path names, symbolic links followed; exists is false when there is none.
FileStamp StampOf(const std::string& path);

/// The system's reason for errno value err, as a code page 949 text the user can read.
std::string FileReason(int err);

/// Writes bytes as the file path names, the way careful editors do: a temporary file with a
/// unique name is created exclusively in the target's folder, written, flushed and synced, given
/// the old file's mode (and owner, where the system permits), then renamed over the target and
/// the folder synced. A symbolic link is followed (the file it names is replaced, the link stays);
/// a target that is not a regular file, or a file the caller may not write, is refused.
///
/// On failure the old file is byte for byte as it was, no temporary file is left, error holds
/// the failed step and the system's reason (code page 949) and the result is false. On success
/// written (when given) receives the new file's stamp.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         FileStamp* written = nullptr);

/// Follows the symbolic links of path one at a time to the name they finally lead to (a dangling
/// link gives the name it would create). False with errno's value in err for a loop or an error.
bool FollowSymbolicLinks(const std::string& path, std::string& target, int& err);

/// The folder part of path ("." for a bare name).
std::string FolderOf(const std::string& path);

/// Removes the temporary file of a write in progress, if there is one, so that an interrupted
/// command leaves nothing behind. Only async-signal-safe calls: meant for a signal handler.
void RemovePendingTemporary();

/// Reads at most limit bytes of a regular file or a pipe into bytes; more is set when the file
/// held more than that. Folders, devices and sockets are refused without reading a byte, so
/// /dev/zero or a folder never fills memory. False with the reason (code page 949) on failure.
bool ReadFilePrefix(const std::string& path, std::size_t limit, std::string& bytes, bool& more, std::string& error);

/// Reads a whole regular file or pipe (ReadFilePrefix without a limit).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);
