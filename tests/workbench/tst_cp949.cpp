// The code page 949 conversion of the window: the table behind FromCp949 must give exactly what
// the code page's own decoder gives, for every pair and for texts that mix them with ASCII, and
// leave what it does not hold (invalid pairs, a lead byte at the end) to the decoder.
#include <QStringDecoder>
#include <QTest>
#include <string>

#include "Cp949.h"

namespace {

QString Decoded(const std::string& bytes) {
  QStringDecoder decoder("windows-949");
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

class TestCp949 : public QObject {
  Q_OBJECT

 private slots:
  void sameAsTheDecoder_data();
  void sameAsTheDecoder();
  void everyPairAloneAndTogether();
  void carriedCharacters_data();
  void carriedCharacters();
  void aCutCarriedCharacterShowsAsReplacement();
};

void TestCp949::sameAsTheDecoder_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("expected");  // empty: only compared with the decoder
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("ASCII with tabs and controls")
      << QByteArray("COPY\tSTART\t1000\r\n\x01\x7F", 20) << QString::fromLatin1("COPY\tSTART\t1000\r\n\x01\x7F", 20);
  QTest::newRow("Hangul") << QByteArray("\xB0\xA1\xB3\xAA\xB4\xD9") << QString::fromUtf8("가나다");
  QTest::newRow("mixed") << QByteArray("LDA\t#3\t. \xC7\xD1\xB1\xDB \xC1\xD6\xBC\xAE!\n")
                         << QString::fromUtf8("LDA\t#3\t. 한글 주석!\n");
  QTest::newRow("extension area") << QByteArray("A\x8C\x63Z") << QString::fromUtf8("A똠Z");
  QTest::newRow("pair whose trail is ASCII") << QByteArray("\x81\x41\x81\x5A\xFE\xFE") << QString();
  QTest::newRow("invalid pair") << QByteArray(
                                       "AB\x81\x20"
                                       "CD")
                                << QString();
  QTest::newRow("unmapped pair") << QByteArray("\xB0\xA1\xA2\xE8\xB0\xA1") << QString();
  QTest::newRow("lone lead byte at the end") << QByteArray("\xB0\xA1\xB0") << QString();
  QTest::newRow("lead byte before a line feed") << QByteArray("\xB0\n\xB0\xA1") << QString();
  QTest::newRow("bytes that lead nothing") << QByteArray("\xB0\xA1\xFF") << QString();
}

// Characters the code page lacks, carried behind the mark byte 0x80 as their UTF-8 bytes: shown as
// themselves, and carried again on the way back, beside Hangul whose lead bytes look like UTF-8's
// continuation bytes.
void TestCp949::carriedCharacters_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::newRow("two, three and four bytes")
      << QByteArray("A . \x80\xC4\x8D\x80\xE2\x9C\x93\x80\xF0\x9F\x98\x80!") << QString::fromUtf8("A . č✓😀!");
  QTest::newRow("before Hangul") << QByteArray("\x80\xC5\xBE\xB0\xA1") << QString::fromUtf8("ž가");
  QTest::newRow("in a long text") << QByteArray(std::string(5000, 'x').append("\x80\xE2\x9C\x93").c_str())
                                  << QString(5000, u'x').append(QString::fromUtf8("✓"));
}

void TestCp949::carriedCharacters() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  QCOMPARE(FromCp949(bytes.toStdString()), shown);
  QCOMPARE(QByteArray::fromStdString(ToCp949Carrying(shown)), bytes);
  bool ok = true;
  ToCp949(shown, &ok);
  QVERIFY(!ok);  // the plain encoder still says the code page lacks them
}

void TestCp949::aCutCarriedCharacterShowsAsReplacement() {
  QCOMPARE(FromCp949("A\x80\xE2\x9C"), QString::fromUtf8("A\uFFFD") + FromCp949("\xE2\x9C"));
  QCOMPARE(FromCp949("A\x80"), QString::fromUtf8("A\uFFFD"));
}

void TestCp949::sameAsTheDecoder() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, expected);
  const std::string text = bytes.toStdString();
  QCOMPARE(FromCp949(text), Decoded(text));
  if (!expected.isEmpty()) QCOMPARE(FromCp949(text), expected);
}

// All 126 x 256 pairs, each alone (the invalid ones too) and every valid one in one long text
// between ASCII bytes, the way a log holds them.
void TestCp949::everyPairAloneAndTogether() {
  std::string together;
  int valid = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const QString expected = Decoded(pair);
      QVERIFY2(FromCp949(pair) == expected, qPrintable(QString::asprintf("%02X %02X", lead, trail)));
      if (expected.size() == 1 && expected[0] != QChar(0xFFFD)) {
        together += pair + static_cast<char>(' ' + valid % 64);
        ++valid;
      }
    }
  QVERIFY(valid > 17000);  // KS X 1001 and Microsoft's extension: 8822 + 8 000-odd
  QCOMPARE(FromCp949(together), Decoded(together));
}

#include "WindowTestMain.h"
QTEST_MAIN(TestCp949)
#include "tst_cp949.moc"
