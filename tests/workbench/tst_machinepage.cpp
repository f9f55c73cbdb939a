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
};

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

QTEST_MAIN(MachinePageTest)
#include "tst_machinepage.moc"
