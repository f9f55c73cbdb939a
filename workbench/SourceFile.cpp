/*
 * Carries a source between disk and editor, turning the core's failures into FileError with a
 * message naming the path. Reading goes from bytes through UTF-8 to QString, then refuses
 * characters the editor would turn into line breaks. Writing encodes the whole text in memory
 * before the file is touched.
 */
#include "SourceFile.h"

#include <QFile>
#include <QTextDocument>

#include "Cp949.h"
#include "FileError.h"
#include "WindowTexts.h"

namespace {

// QTextDocument ends a block at each of these when it is given text, so a file holding one
// could not be saved back as it was read.
constexpr char16_t kBlockBreakers[] = {u'\u2029', u'\uFDD0', u'\uFDD1'};

QString Describe(std::string_view what, const QString& path, const QString& reason) {
  return FromCp949(what) + path + QStringLiteral(" (") + reason + QLatin1Char(')');
}

// "'é' U+00E9, 3번 라인": the character itself, then how the core names it.
QString NameCharacter(const Unencodable& bad) {
  // fromUcs4 takes a pointer to UTF-32, and makes a surrogate pair of a code point above U+FFFF.
  const char32_t cp = bad.codePoint;
  return QLatin1Char('\'') + QString::fromUcs4(&cp, 1) + QStringLiteral("' ") + FromCp949(DescribeUnencodable(bad));
}

}  // namespace

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

SourceText ReadSourceFile(const QString& path) {
  SourceFile file;
  FileProblem problem;
  if (!ReadSourceFile(LocalPath(path), file, problem)) {
    const auto kind = problem.what == Txt::FileReadFailed ? FileError::Kind::CannotRead : FileError::Kind::Refused;
    throw FileError(kind, Describe(problem.what, path, FromCp949(problem.detail)));
  }
  SourceText source;
  source.encoding = file.encoding;
  source.stamp = StampOf(LocalPath(path));
  const std::string utf8 = SourceToUtf8(file);
  // The explicit length keeps a NUL character inside the text from ending it early.
  source.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The first breaker in array order that occurs is reported, even if another one stands earlier
  // in the text.
  for (char16_t breaker : kBlockBreakers) {
    const qsizetype at = source.text.indexOf(QChar(breaker));
    if (at < 0) continue;
    const Unencodable bad{static_cast<std::size_t>(source.text.left(at).count(QLatin1Char('\n')) + 1), breaker};
    throw FileError(FileError::Kind::Refused, Describe(Txt::CharNotEditable, path, NameCharacter(bad)));
  }
  return source;
}

FileStamp WriteSourceFile(const QString& path, const QString& text, SourceEncoding encoding) {
  std::string bytes;
  Unencodable bad;
  if (!EncodeSource(text.toStdString(), encoding, bytes, bad))
    throw FileError(FileError::Kind::CannotWrite, Describe(Txt::CharNotEncodable, path, NameCharacter(bad)));
  std::string error;
  FileStamp stamp;
  if (!WriteFileAtomically(LocalPath(path), bytes, error, &stamp))
    throw FileError(FileError::Kind::CannotWrite, Describe(Txt::FileWriteFailed, path, FromCp949(error)));
  return stamp;
}

QString ShownText(const QTextDocument& document) {
  QString text = document.toRawText();
  // toRawText separates blocks with U+2029, which ReadSourceFile lets through from no file, so
  // this replaces block ends only.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}
