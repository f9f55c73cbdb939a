#pragma once
#include <QString>

/// How a source file's bytes are encoded; it is saved back the way it was read.
enum class SourceEncoding { Cp949, Utf8, Utf8WithBom };

struct SourceText {
  QString text;  ///< lines separated by LF
  SourceEncoding encoding = SourceEncoding::Cp949;
};

/// Larger files are refused: a source of this size is no assembly program a person edits.
inline constexpr qint64 MaxSourceBytes = 50LL * 1024 * 1024;

/// Reads a whole source. Its bytes are code page 949 unless they are not valid code page 949 but
/// are valid UTF-8 (or begin with the UTF-8 byte order mark). CR LF, a lone CR and a lone LF all
/// end a line. Throws FileError: CannotRead when the file cannot be opened or read, Refused for
/// a file over MaxSourceBytes or one that is no text in either encoding (NUL bytes, say).
SourceText ReadSourceFile(const QString& path);

/// Writes a text atomically, lines ended by CR LF, in the given encoding. A character the encoding
/// cannot hold stops the save before anything is written. Throws FileError (CannotWrite).
void WriteSourceFile(const QString& path, const QString& text, SourceEncoding encoding);
