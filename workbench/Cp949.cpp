#include "Cp949.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <memory>

#include "SourceEncoding.h"

// ICU's "CP949" is IBM's code page 949, which lacks the 8822 Hangul syllables that Microsoft's
// code page adds (U+B620, for one); "windows-949" is the code page the texts and sources use.
constexpr const char* kCodePage = "windows-949";

namespace {

QString DecodeRun(std::string_view bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The code page's runs through its decoder, each carried character as itself.
QString DecodeWhole(std::string_view bytes) {
  QString out;
  while (true) {
    const std::size_t mark = bytes.find(kCarriedMark);
    out += DecodeRun(bytes.substr(0, mark));
    if (mark == std::string_view::npos) return out;
    // The mark and the UTF-8 character its lead byte says; a cut one shows as U+FFFD.
    const auto lead = mark + 1 < bytes.size() ? static_cast<unsigned char>(bytes[mark + 1]) : 0u;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || mark + 1 + length > bytes.size()) {
      out += QChar(0xFFFD);
      bytes.remove_prefix(mark + 1);
      continue;
    }
    out += QString::fromUtf8(bytes.data() + mark + 1, static_cast<qsizetype>(length));
    bytes.remove_prefix(mark + 1 + length);
  }
}

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x41;  // no trail byte of the code page is below 'A'

// What the code page's own decoder makes of each lead and trail byte pair, decoded alone. 0 marks
// a pair that does not decode to exactly one character of its own (an unmapped or invalid pair):
// a text holding one is decoded whole by the decoder instead.
struct PairTable {
  std::array<std::array<char16_t, 0x100>, kLastLead - kFirstLead + 1> pair{};
  // The code page keeps ASCII as it is and each piece of the probe came back as a piece of its
  // own; otherwise the table is not used and every text goes to the decoder.
  bool usable = true;

  PairTable() {
    // Every ASCII byte and every pair once, each followed by a line feed. The line feed is no trail
    // byte, so the decoder takes it as itself after any byte, and the pieces of the answer are the
    // pieces of the input whatever an invalid pair does.
    std::string probe;
    probe.reserve(0x80 * 2 + pair.size() * (0x100 - kFirstTrail) * 3);
    for (unsigned b = 0; b < 0x80; ++b) probe += {static_cast<char>(b), '\n'};
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
      for (unsigned trail = kFirstTrail; trail < 0x100; ++trail)
        probe += {static_cast<char>(lead), static_cast<char>(trail), '\n'};
    const QString decoded = DecodeRun(probe);
    if (decoded.count(u'\n') != static_cast<qsizetype>(std::count(probe.begin(), probe.end(), '\n'))) {
      usable = false;
      return;
    }

    qsizetype at = 0;
    for (unsigned b = 0; b < 0x80; ++b) {
      const qsizetype end = b == '\n' ? at + 1 : decoded.indexOf(u'\n', at);
      usable = usable && end == at + 1 && decoded[at] == QChar(b);
      at = end + 1;
    }
    for (auto& row : pair)
      for (unsigned trail = kFirstTrail; trail < 0x100; ++trail) {
        const qsizetype end = decoded.indexOf(u'\n', at);
        const char16_t c = end == at + 1 ? decoded[at].unicode() : 0;
        row[trail] = c == 0xFFFD ? 0 : c;
        at = end + 1;
      }
  }
};

const PairTable& Table() {
  static const auto table = std::make_unique<PairTable>();
  return *table;
}

}  // namespace

QString FromCp949(std::string_view bytes) {
  // The code page keeps ASCII as it is; the logs and listings are mostly nothing else, and Latin-1
  // decoding is many times faster than any other.
  if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

  // Korean texts (comments, messages) through the table: the same answer as the decoder's, more
  // than ten times faster. Anything the table does not hold goes to the decoder whole.
  const PairTable& table = Table();
  if (!table.usable) return DecodeWhole(bytes);
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* to = reinterpret_cast<char16_t*>(out.data());
  char16_t* const begin = to;
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = from + bytes.size();
  while (from < end) {
    const unsigned b = *from;
    if (b < 0x80) {
      *to++ = static_cast<char16_t>(b);
      ++from;
      continue;
    }
    if (b < kFirstLead || b > kLastLead || end - from < 2) return DecodeWhole(bytes);  // carried ones too
    const char16_t c = table.pair[b - kFirstLead][from[1]];
    if (c == 0) return DecodeWhole(bytes);
    *to++ = c;
    from += 2;
  }
  out.truncate(to - begin);
  return out;
}

std::string ToCp949(const QString& text, bool* ok) {
  QStringEncoder encoder(kCodePage);
  QByteArray bytes = encoder(text);
  if (ok) *ok = !encoder.hasError();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string ToCp949Carrying(const QString& text) {
  bool ok = true;
  std::string bytes = ToCp949(text, &ok);
  if (ok) return bytes;
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp949Carrying(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
