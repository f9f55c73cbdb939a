#include "Cp949.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

// ICU's "CP949" is IBM's code page 949, which lacks the 8822 Hangul syllables that Microsoft's
// code page adds (U+B620, for one); "windows-949" is the code page the texts and sources use.
constexpr const char* kCodePage = "windows-949";

QString FromCp949(std::string_view bytes) {
  // The code page keeps ASCII as it is; the logs and listings are mostly nothing else, and Latin-1
  // decoding is many times faster than the code page's.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder decoder(kCodePage);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp949(const QString& text, bool* ok) {
  QStringEncoder encoder(kCodePage);
  QByteArray bytes = encoder(text);
  if (ok) *ok = !encoder.hasError();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
