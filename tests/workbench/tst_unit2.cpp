// The about box TAboutDlg: its texts and looks, and the one button that Enter, Esc and a click
// all press.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "Cp949.h"
#include "Unit2.h"
#include "WindowTexts.h"

// Each test builds its own TAboutDlg, so nothing carries over from one to the next. A slot ending
// in _data fills a table, and Qt Test runs the slot of the same name once per row. Texts, fonts
// and flags are read from a dialog that was not shown, while positions, keys and clicks need it on
// screen.
class TestUnit2 : public QObject {
  Q_OBJECT

 private slots:
  void labelsCarryTheirTextsAndFonts_data();
  void labelsCarryTheirTextsAndFonts();
  void windowHasOnlyTheCloseBox();
  void picture();
  void buttonClosesTheBox_data();
  void buttonClosesTheBox();
  void otherKeysLeaveTheBoxOpen();
};

void TestUnit2::labelsCarryTheirTextsAndFonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");  // empty: a line of the project's own, not checked word for word
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("italic");
  QTest::newRow("Label2") << "Label2"
                          << "SIC/XE"
                          << "Impact" << 26 << true;
  QTest::newRow("Label4") << "Label4"
                          << "Assembler"
                          << "Impact" << 36 << false;
  QTest::newRow("Label5") << "Label5" << FromCp949(Txt::AboutVersion) << "MS Sans Serif" << 8 << false;
  QTest::newRow("Label6") << "Label6" << QString() << "MS Sans Serif" << 8 << false;
  QTest::newRow("Label7") << "Label7" << QString() << "MS Sans Serif" << 10 << false;
  QTest::newRow("Label3") << "Label3" << QString() << "MS Sans Serif" << 8 << false;
}

void TestUnit2::labelsCarryTheirTextsAndFonts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, family);
  QFETCH(int, points);
  QFETCH(bool, italic);
  TAboutDlg dlg;
  // findChild searches by object name, so the dialog must name its labels as in the rows. A
  // missing one gives null, and QVERIFY leaves the test before the pointer is used.
  auto* label = dlg.findChild<QLabel*>(name);
  QVERIFY(label);
  if (text.isEmpty())
    QVERIFY(!label->text().trimmed().isEmpty());
  else
    QCOMPARE(label->text(), text);
  // family() returns the family that was asked for, not the substitute the system may draw with,
  // so this holds on a machine without these fonts.
  QCOMPARE(label->font().family(), family);
  QCOMPARE(label->font().pointSize(), points);
  QCOMPARE(label->font().italic(), italic);
}

void TestUnit2::windowHasOnlyTheCloseBox() {
  TAboutDlg dlg;
  QCOMPARE(dlg.windowTitle(), FromCp949(Txt::AboutCaption));
  QCOMPARE(dlg.size(), QSize(478, 285));
  const Qt::WindowFlags flags = dlg.windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
  // The background is compared with another role of the same palette, so the test expects no fixed
  // colour.
  QCOMPARE(dlg.palette().color(QPalette::Window), dlg.palette().color(QPalette::HighlightedText));

  QCOMPARE(dlg.Button1->text(), FromCp949(Txt::AboutOk));
  QCOMPARE(dlg.Button1->size(), QSize(97, 33));
  QCOMPARE(dlg.Button1->font().family(), FromCp949(Txt::FontGulim));
  QCOMPARE(dlg.Button1->font().pointSize(), 10);
  QVERIFY(dlg.Button1->isDefault());
}

void TestUnit2::picture() {
  TAboutDlg dlg;
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QCOMPARE(dlg.Image1->size(), QSize(105, 249));
  const QImage image = dlg.Image1->pixmap().toImage();
  QCOMPARE(image.size(), QSize(105, 249));
  // A picture filled with one colour would fail here. The size check above keeps both points
  // inside the image.
  QVERIFY(image.pixelColor(2, 2) != image.pixelColor(52, 85));  // something is drawn
  QVERIFY(dlg.Image1->x() < dlg.Label2->x());
  // right() is x + width - 1, so in a dialog 478 wide the button's last pixel must be at 459 or
  // beyond.
  QVERIFY(dlg.width() - dlg.Button1->geometry().right() < 20);
  QVERIFY(dlg.Button1->geometry().bottom() > dlg.Label3->geometry().bottom());
}

void TestUnit2::buttonClosesTheBox_data() {
  QTest::addColumn<int>("key");  // 0: a mouse click on the button
  // Qt has separate codes for the main Return key and the keypad Enter, hence two rows.
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Esc") << int(Qt::Key_Escape);
  QTest::newRow("click") << 0;
}

void TestUnit2::buttonClosesTheBox() {
  QFETCH(int, key);
  TAboutDlg dlg;
  QSignalSpy pressed(dlg.Button1, &QPushButton::clicked);
  dlg.show();
  dlg.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  if (key)
    QTest::keyClick(&dlg, Qt::Key(key));
  else
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
  QTRY_VERIFY(!dlg.isVisible());
  // Exactly one click is expected for the keys too: closing without the button gives 0, handling a
  // key twice gives 2.
  QCOMPARE(pressed.count(), 1);

  dlg.show();  // shown again, it works again
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTRY_VERIFY(!dlg.isVisible());
}

void TestUnit2::otherKeysLeaveTheBoxOpen() {
  TAboutDlg dlg;
  dlg.show();
  dlg.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  QTest::keyClick(&dlg, Qt::Key_A);
  // Shift+Esc counts as another key, so the modifiers matter as well as the key code.
  QTest::keyClick(&dlg, Qt::Key_Escape, Qt::ShiftModifier);
  QVERIFY(dlg.isVisible());
}

#include "WindowTestMain.h"
QTEST_MAIN(TestUnit2)
#include "tst_unit2.moc"
