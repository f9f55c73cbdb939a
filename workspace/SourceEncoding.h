#pragma once
// The two encodings a source file may come in and the conversions between them. The workspace
// works in code page 949; a UTF-8 file is converted at the edge and saved back as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

/// How a source file's bytes are encoded; it is saved back the way it was read.
enum class SourceEncoding { Cp949, Utf8, Utf8WithBom };

/// Where in a text something is: line from 1, byte within the line from 1.
struct TextPosition {
  std::size_t line = 0, column = 0;
};

/// The byte offset of the first byte that does not begin a valid UTF-8 sequence (overlong forms,
/// surrogates and code points past U+10FFFF included), or npos for valid UTF-8.
std::size_t FirstInvalidUtf8(std::string_view bytes);
/// The byte offset of the first byte that does not begin a character of code page 949 (a stray
/// lead or trail byte, or a code the code page leaves unassigned), or npos.
std::size_t FirstInvalidCp949(std::string_view bytes);
/// Whether every byte is below 128: such a text reads the same in both encodings.
bool IsAscii(std::string_view bytes);

/// The line and byte of an offset; CR LF, a lone CR and a lone LF each end a line.
TextPosition PositionOf(std::string_view text, std::size_t offset);
/// The code point that begins at offset of valid UTF-8 text.
char32_t CodePointAt(std::string_view utf8, std::size_t offset);

/// A source character that code page 949 cannot hold (č, →, an emoji) is carried through the
/// workspace as this byte followed by the character's own UTF-8 bytes. No character of the code
/// page begins with it, so a comment keeps such a character exactly, from the file or the editor
/// to the listing, the trace and back; only text that becomes object code must be the code page's.
inline constexpr char kCarriedMark = '\x80';

/// Whether a text holds a carried character.
inline bool HasCarried(std::string_view text) { return text.find(kCarriedMark) != std::string_view::npos; }

/// Valid code page 949 as UTF-8; carried characters become themselves again.
std::string Cp949ToUtf8(std::string_view bytes);
/// Code page 949 for the terminal: a byte that does not decode shows as U+FFFD; carried characters
/// become themselves again.
std::string Cp949ToUtf8Lenient(std::string_view bytes);
/// Valid UTF-8 as code page 949. False when a character has no place in the code page; badOffset
/// is then its offset in utf8.
bool Utf8ToCp949(std::string_view utf8, std::string& out, std::size_t& badOffset);
/// Valid UTF-8 as code page 949 for the workspace: a character with no place in the code page is
/// carried (kCarriedMark and its UTF-8 bytes).
std::string Utf8ToCp949Carrying(std::string_view utf8);
