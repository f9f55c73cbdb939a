#pragma once
// The one reader of source files, for the window and for sicasm alike, and the encoder that
// saves a source back the way it was read.
#include <cstddef>
#include <string>
#include <string_view>

#include "SourceEncoding.h"

/// Larger sources are refused: no program a person edits is this big, and a bound keeps a
/// mistaken file (a disk image, /dev/zero through a pipe) from taking the machine's memory.
inline constexpr std::size_t MaxSourceBytes = 50u * 1024 * 1024;

/// A source file as read: its bytes (without a byte order mark) and their encoding.
struct SourceFile {
  std::string bytes;
  SourceEncoding encoding = SourceEncoding::Cp949;
};

/// Why a file could not be used. Each front end writes it as what + the file's name + " (" +
/// detail + ")", the name in its own form (a path is no code page 949 text).
struct FileProblem {
  std::string_view what;  ///< one of the Txt::File... texts
  std::string detail;     ///< the reason, code page 949
};

/// Decides the encoding of a file's bytes: UTF-8 when they begin with the UTF-8 byte order mark,
/// or are valid UTF-8 holding a byte above 127; otherwise code page 949. Bytes valid in neither,
/// or holding a NUL, are no source: false, and the problem names the line and byte where the
/// reading that got further stops.
bool DecodeSourceBytes(std::string bytes, SourceFile& out, FileProblem& problem);

/// Reads the source file path names: a regular file or a pipe of at most MaxSourceBytes, decoded
/// by DecodeSourceBytes. False with the problem (what failed and the system's reason) otherwise.
bool ReadSourceFile(const std::string& path, SourceFile& out, FileProblem& problem);

/// The source as the workspace holds it, code page 949, moved out of file without a copy when it
/// is code page 949 already. A UTF-8 character with no place in the code page is carried
/// (kCarriedMark): a comment keeps it, and the passes refuse it where it would become object code.
/// True for every source DecodeSourceBytes gives; the problem is kept for the readers to come.
bool SourceToCp949(SourceFile&& file, std::string& text, FileProblem& problem);

/// The source as UTF-8 text with LF line ends (CR LF and a lone CR become LF): what the window
/// shows.
std::string SourceToUtf8(const SourceFile& file);

/// A character that the file's encoding cannot hold.
struct Unencodable {
  std::size_t line = 0;  ///< from 1
  char32_t codePoint = 0;
};

/// Encodes UTF-8 text with LF line ends as the bytes of a file in the given encoding: every LF
/// becomes CR LF, and a file read with a byte order mark gets it back. Nothing else changes: every
/// character is written as it is. False when a character has no place in the encoding; bad names
/// the first one.
bool EncodeSource(std::string_view utf8, SourceEncoding encoding, std::string& bytes, Unencodable& bad);

/// "U+00E9, 3번 라인": how the messages name a character the encoding cannot hold (code page 949).
std::string DescribeUnencodable(const Unencodable& bad);
