#pragma once
// The window's side of the core's source reader and file writer: the same rules as sicasm, with
// the text as the editor holds it.
#include <QString>

#include "AtomicFile.h"
#include "SourceReader.h"

class QTextDocument;

struct SourceText {
  QString text;  ///< lines separated by LF
  SourceEncoding encoding = SourceEncoding::Cp949;
  FileStamp stamp;  ///< the file as it was read, to tell later whether someone changed it
};

/// Reads a whole source with the core's reader (ReadSourceFile). Throws FileError: CannotRead when
/// the file cannot be opened or read (the message names the system's reason), Refused for a file
/// over MaxSourceBytes, one that is no text in either encoding, or one holding a character the
/// editor cannot keep as it is (U+2029, U+FDD0, U+FDD1: the editor would make line breaks of them).
SourceText ReadSourceFile(const QString& path);

/// Writes a text with the core's writer, lines ended by CR LF, in the given encoding; returns the
/// new file's stamp. A character the encoding cannot hold stops the save before anything is
/// written, and the message names it and its line. Throws FileError (CannotWrite); the old file
/// is then as it was.
FileStamp WriteSourceFile(const QString& path, const QString& text, SourceEncoding encoding);

/// The editor's text exactly as it shows it, lines separated by LF: unlike toPlainText, a
/// no-break space stays a no-break space and a line separator stays a line separator.
QString ShownText(const QTextDocument& document);

/// The file name as the system takes it.
std::string LocalPath(const QString& path);
