#include "Cp949.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

QString FromCp949(std::string_view bytes) {
  QStringDecoder decoder("CP949");
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp949(const QString& text, bool* ok) {
  QStringEncoder encoder("CP949");
  QByteArray bytes = encoder(text);
  if (ok) *ok = !encoder.hasError();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
