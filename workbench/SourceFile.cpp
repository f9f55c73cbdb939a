#include "SourceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "Cp949.h"
#include "FileError.h"
#include "Texts.h"

namespace {

constexpr const char* kCodePage = "windows-949";
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString Describe(std::string_view what, const QString& path, const QString& reason = {}) {
  QString text = FromCp949(what) + path;
  if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
  return text;
}

// The byte structure of code page 949: ASCII, or a lead byte 81-FE with a trail byte in 41-5A,
// 61-7A or 81-FE. The converter itself maps the stray bytes 80 and FF to characters instead of
// failing, which would take most UTF-8 Korean text for code page 949.
bool HasCp949Structure(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = p[i];
    if (b < 0x80) continue;
    if (b == 0x80 || b == 0xFF || i + 1 == n) return false;
    const unsigned char t = p[++i];
    if (!((t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE))) return false;
  }
  return true;
}

bool Decode(const char* encoding, QByteArrayView bytes, QString& text) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  text = decoder(bytes);
  return !decoder.hasError();
}

QString NormaliseLineEnds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The first character of text that the encoder cannot hold, with its line number, for the message.
QString FirstUnencodable(const QString& text, const char* encoding) {
  int line = 1;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, width);
    QStringEncoder encoder(encoding);
    (void)encoder(ch);
    if (encoder.hasError())
      return QStringLiteral("'%1' U+%2, %3").arg(ch).arg(static_cast<uint>(ch.toUcs4().value(0)), 4, 16, QLatin1Char('0')).arg(line);
    if (text[i] == QLatin1Char('\n')) ++line;
    i += width;
  }
  return {};
}

}  // namespace

SourceText ReadSourceFile(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    throw FileError(FileError::Kind::CannotRead, Describe(Txt::FileReadFailed, path, QFile(path).errorString()));
  if (info.isDir()) throw FileError(FileError::Kind::CannotRead, Describe(Txt::FileReadFailed, path));
  if (info.size() > MaxSourceBytes) throw FileError(FileError::Kind::Refused, Describe(Txt::FileTooLarge, path));

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw FileError(FileError::Kind::CannotRead, Describe(Txt::FileReadFailed, path, file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw FileError(FileError::Kind::CannotRead, Describe(Txt::FileReadFailed, path, file.errorString()));
  if (bytes.size() > MaxSourceBytes) throw FileError(FileError::Kind::Refused, Describe(Txt::FileTooLarge, path));
  if (bytes.contains('\0')) throw FileError(FileError::Kind::Refused, Describe(Txt::FileNotText, path));

  SourceText source;
  QString text;
  if (bytes.startsWith(kUtf8Bom)) {
    if (!Decode("UTF-8", QByteArrayView(bytes).sliced(kUtf8Bom.size()), text))
      throw FileError(FileError::Kind::Refused, Describe(Txt::FileNotText, path));
    source.encoding = SourceEncoding::Utf8WithBom;
  } else if (HasCp949Structure(bytes) && Decode(kCodePage, bytes, text)) {
    source.encoding = SourceEncoding::Cp949;
  } else if (Decode("UTF-8", bytes, text)) {
    source.encoding = SourceEncoding::Utf8;
  } else {
    throw FileError(FileError::Kind::Refused, Describe(Txt::FileNotText, path));
  }
  source.text = NormaliseLineEnds(std::move(text));
  return source;
}

void WriteSourceFile(const QString& path, const QString& text, SourceEncoding encoding) {
  const char* name = encoding == SourceEncoding::Cp949 ? kCodePage : "UTF-8";
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QStringEncoder encoder(name);
  QByteArray bytes = encoder(crlf);
  if (encoder.hasError())
    throw FileError(FileError::Kind::CannotWrite,
                    Describe(Txt::CharNotEncodable, path, FirstUnencodable(text, name)));
  if (encoding == SourceEncoding::Utf8WithBom) bytes.prepend(kUtf8Bom);

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw FileError(FileError::Kind::CannotWrite, Describe(Txt::FileWriteFailed, path, file.errorString()));
}
