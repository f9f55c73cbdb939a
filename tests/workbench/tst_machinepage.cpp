// The machine's page: the program just assembled, loaded and run in the window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "MachineFixture.h"
#include "MachinePage.h"
#include "WindowTexts.h"

class MachinePageTest : public QObject {
  Q_OBJECT
 private slots:
  void copyRunsReadingF1AndWritingDevice05();
  void breakpointOnAListingLineThenStep();
  void stopEndsAnEndlessRunAndTheStepLimitHoldsIt();
  void aProgramWithErrorsIsNotLoaded_data();
  void aProgramWithErrorsIsNotLoaded();
  void aNewPass2LoadsItsProgramAndKeepsBreakpoints();
  void runAfterAnEndStartsAgain_data();
  void runAfterAnEndStartsAgain();
};

namespace {

/// "Error N번 라인 " + the message, as the passes write it.
QString ErrorLine(int line, std::string_view message) {
  return Ui(Txt::ErrorPrefix) + QString::number(line) + Ui(Txt::LineSuffix) + Ui(message);
}

/// Selects the editor's whole text and types a new one, as a user would.
void Retype(MainFormWidgets& ui, const QString& text) {
  ui.PageControl2->setCurrentWidget(ui.TabSheet4);
  ui.EditWindow->setFocus();
  QTest::keyClick(ui.EditWindow, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(ui.EditWindow, Qt::Key_Delete);
  for (const QString& line : text.split(u'\n')) {
    QTest::keyClicks(ui.EditWindow, line);
    QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  }
}

void DoubleClickLine(MachinePage& page, int line) {
  QListWidgetItem* item = page.ListingView->item(line);
  page.ListingView->scrollToItem(item);
  const QPoint at = page.ListingView->visualItemRect(item).center();
  QTest::mouseClick(page.ListingView->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(page.ListingView->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

void MachinePageTest::copyRunsReadingF1AndWritingDevice05() {
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  WriteBytes(f.Path("F1.dev"), QByteArray("HELLO\0WORLD\0\0", 13));
  MainFormWidgets& ui = f.ui();
  ui.mRun->trigger();
  QCOMPARE(ui.PageControl2->currentWidget(), ui.MachinePage1);
  QTRY_VERIFY_WITH_TIMEOUT(!ui.MachinePage1->Running(), 20000);
  MachinePage& page = *ui.MachinePage1;
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::ProgramEnded)), qPrintable(page.StatusLabel->text()));
  QCOMPARE(ReadBytes(f.Path("05.dev")), QByteArray("HELLOWORLDEOF"));
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("FFFFFF"));  // PC: returned to the first L
  QCOMPARE(page.RegisterView->item(2, 0)->text(), QStringLiteral("00002A"));  // L: after the last +JSUB WRREC
  QVERIFY(page.DeviceView->toPlainText().contains(Ui(Txt::DeviceWrittenSoFar) + QStringLiteral("HELLOWORLDEOF")));
  QVERIFY(page.DeviceView->toPlainText().contains(Ui(Txt::DeviceReadSoFar) + QStringLiteral("HELLO.WORLD..")));

  // Run again from the start: the devices start over and give the same output.
  ui.mReset->trigger();
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("000000"));
  ui.mRun->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  QCOMPARE(ReadBytes(f.Path("05.dev")), QByteArray("HELLOWORLDEOF"));
}

void MachinePageTest::breakpointOnAListingLineThenStep() {
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  WriteBytes(f.Path("F1.dev"), QByteArray("AB\0\0", 4));
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  ui.PageControl2->setCurrentWidget(&page);
  w.show();
  ui.mReset->trigger();
  // RD INPUT is at 1046 (RDREC at 1036: CLEAR X, CLEAR A, CLEAR S, +LDT, TD, JEQ).
  const int line = page.ListingLineOf(0x1046);
  QVERIFY(line > 0);
  QVERIFY(page.ListingView->item(line)->text().contains(QStringLiteral("RD")));
  QListWidgetItem* item = page.ListingView->item(line);
  page.ListingView->scrollToItem(item);
  const QPoint at = page.ListingView->visualItemRect(item).center();
  QTest::mouseClick(page.ListingView->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(page.ListingView->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(item->text().startsWith(QStringLiteral("\u25CF")));

  ui.mRun->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  QCOMPARE(page.StatusLabel->text().left(Ui(Txt::BreakpointReached).size()), Ui(Txt::BreakpointReached));
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("001046"));
  QCOMPARE(page.ListingView->currentRow(), line);
  QCOMPARE(ui.EditWindow->textCursor().selectedText(), QStringLiteral("\tRD\tINPUT"));

  ui.mStep->trigger();  // RD: A gets the first byte
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("001049"));
  QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000041"));
  QCOMPARE(page.ListingView->currentRow(), page.ListingLineOf(0x1049));
  QCOMPARE(ui.EditWindow->textCursor().selectedText(), QStringLiteral("\tCOMPR\tA,S"));

  // Memory around a typed address: RETADR (0030) holds the first L, FFFFFF; the record buffer at
  // 0036 holds "A".
  ui.mRun->trigger();  // stops at RD again, for the second byte
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  page.AddressEdit->setText(QStringLiteral("00036"));
  QVERIFY2(page.MemoryView->toPlainText().contains(QStringLiteral("000030  FF FF FF 00 00 00[41")),
           qPrintable(page.MemoryView->toPlainText()));
}

void MachinePageTest::stopEndsAnEndlessRunAndTheStepLimitHoldsIt() {
  MachineFixture f;
  f.Assemble("LOOP\tSTART\t0\nNEXT\tTIXR\tT\n\tJ\tNEXT\n\tEND\tNEXT\n");
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  w.show();
  ui.mRun->trigger();
  QTest::qWait(100);
  QVERIFY2(page.Running(), qPrintable(page.StatusLabel->text()));  // the window answers during the run
  QVERIFY(page.StopButton->isEnabled());
  QTest::mouseClick(page.StopButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::RunStopped)), qPrintable(page.StatusLabel->text()));

  const std::uint64_t before = page.machine().Executed();
  page.StepLimitEdit->setText(QStringLiteral("1001"));
  QTest::mouseClick(page.RunButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::StepLimitReached) + QStringLiteral("1001")),
           qPrintable(page.StatusLabel->text()));
  QCOMPARE(page.machine().Executed(), before + 1001);
}

void MachinePageTest::aProgramWithErrorsIsNotLoaded_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QString>("firstError");  // empty: the program loads
  QTest::newRow("undefined symbol") << QByteArray("P\tSTART\t0\n\tLDA\t#1\n\tLDX\tNOSUCH\nH\tJ\tH\n\tEND\tP\n")
                                    << ErrorLine(3, "NOSUCH" + std::string(Txt::Undefined));
  QTest::newRow("two undefined symbols: the first named")
      << QByteArray("P\tSTART\t0\n\tLDA\tNONE\n\tLDX\tNOSUCH\nH\tJ\tH\n\tEND\tP\n")
      << ErrorLine(2, "NONE" + std::string(Txt::Undefined));
  QTest::newRow("no error") << QByteArray("P\tSTART\t0\n\tLDA\t#1\n\tLDX\t#2\nH\tJ\tH\n\tEND\tP\n") << QString();
}

void MachinePageTest::aProgramWithErrorsIsNotLoaded() {
  QFETCH(QByteArray, source);
  QFETCH(QString, firstError);
  MachineFixture f;
  f.Assemble(source);
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  const QString status = page.StatusLabel->text();
  if (firstError.isEmpty()) {
    QVERIFY2(status.startsWith(Ui(Txt::ProgramEnded)), qPrintable(status));
    QCOMPARE(page.RegisterView->item(1, 0)->text(), QStringLiteral("000002"));  // X
    return;
  }
  QCOMPARE(status, Ui(Txt::MachineProgramHasErrors) + firstError);
  QCOMPARE(page.machine().Executed(), std::uint64_t{0});
  QTest::keyClick(f.form.get(), Qt::Key_F10);  // a step is refused as well
  QCOMPARE(page.machine().Executed(), std::uint64_t{0});
  QCOMPARE(page.StatusLabel->text(), status);
}

void MachinePageTest::aNewPass2LoadsItsProgramAndKeepsBreakpoints() {
  MachineFixture f;
  f.Assemble("P\tSTART\t0\n\tLDA\t#1\n\tADD\t#2\n\tSTA\tV\nH\tJ\tH\nV\tRESW\t1\n\tEND\tP\n");
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  ui.PageControl2->setCurrentWidget(&page);
  const int add = page.ListingLineOf(0x3);  // ADD #2, source line 3
  QVERIFY(page.ListingView->item(add)->text().contains(QStringLiteral("ADD")));
  DoubleClickLine(page, add);
  QVERIFY(page.ListingView->item(add)->text().startsWith(QStringLiteral("\u25CF")));

  // A new source, assembled: the page shows its listing at once, and the breakpoint is still on
  // source line 3, which is now ADD #40.
  Retype(ui, "p\tstart\t0\n\tlda\t#1\n\tadd\t#40\n\tsta\tv\nh\tj\th\nv\tresw\t1\n\tend\tp");
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  ui.PageControl2->setCurrentWidget(&page);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::MachineLoaded)), qPrintable(page.StatusLabel->text()));
  QVERIFY(page.ListingView->item(add)->text().contains(QStringLiteral("#40")));
  QVERIFY(page.ListingView->item(add)->text().startsWith(QStringLiteral("\u25CF")));
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::BreakpointReached)), qPrintable(page.StatusLabel->text()));
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("000003"));
  QTest::keyClick(f.form.get(), Qt::Key_F10);
  QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000029"));  // A: 1 + 40
}

void MachinePageTest::runAfterAnEndStartsAgain_data() {
  QTest::addColumn<int>("key");  // what starts it again
  QTest::addColumn<QString>("status");
  QTest::newRow("F5 runs it to its end again") << int(Qt::Key_F5) << Ui(Txt::ProgramEnded);
  QTest::newRow("F10 takes its first step again") << int(Qt::Key_F10) << Ui(Txt::ExecutedCount) + "1";
}

void MachinePageTest::runAfterAnEndStartsAgain() {
  QFETCH(int, key);
  QFETCH(QString, status);
  MachineFixture f;
  f.Assemble("P\tSTART\t0\n\tLDA\t#5\n\tADD\t#1\nH\tJ\tH\n\tEND\tP\n");
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::ProgramEnded)), qPrintable(page.StatusLabel->text()));
  QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000006"));
  const std::uint64_t firstRun = page.machine().Executed();
  QVERIFY(firstRun >= 3);

  QTest::keyClick(f.form.get(), Qt::Key(key));
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(status), qPrintable(page.StatusLabel->text()));
  if (key == Qt::Key_F5) {
    QCOMPARE(page.machine().Executed(), firstRun);
    QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000006"));
  } else {
    QCOMPARE(page.machine().Executed(), std::uint64_t{1});
    QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000005"));
  }
}

QTEST_MAIN(MachinePageTest)
#include "tst_machinepage.moc"
