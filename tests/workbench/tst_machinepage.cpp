// The machine's page: the program just assembled, loaded and run in the window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include "MachineFixture.h"
#include "MachinePage.h"
#include "WindowTexts.h"

// Each test builds its own MachineFixture, so programs, device files and breakpoints do not pass
// from one to the next. It assembles a source, drives the page through actions, keys or the mouse,
// and then waits for Running() to turn false before it reads registers or the status. The wait
// keeps handling events, and the result of a run must not be read before it ends.
class MachinePageTest : public QObject {
  Q_OBJECT
 private slots:
  void copyRunsReadingF1AndWritingDevice05();
  void breakpointOnAListingLineThenStep();
  void stopEndsAnEndlessRunAndTheStepLimitHoldsIt();
  void aProgramWithErrorsIsNotLoaded_data();
  void aProgramWithErrorsIsNotLoaded();
  void aNewPass2LoadsItsProgramAndKeepsBreakpoints();
  void aPassThatStopsLeavesNoProgramToRun();
  void runAfterAnEndStartsAgain_data();
  void runAfterAnEndStartsAgain();
  void everyListingLineIsFound_data();
  void everyListingLineIsFound();
  void typedAddressIsTakenWhereverTheCursorIs_data();
  void typedAddressIsTakenWhereverTheCursorIs();
  void atTheStartSizeTheStateIsInView();
  void listingColumnsLineUpAtTabStopsOf8();
};

namespace {

/// "Error N번 라인 " + the message, as the passes write it.
QString ErrorLine(int line, std::string_view message) {
  // Ui turns the stored code page 949 texts into what the label shows. The message is converted as
  // a whole, so a symbol's name can be joined to its text before the call.
  return Ui(Txt::ErrorPrefix) + QString::number(line) + Ui(Txt::LineSuffix) + Ui(message);
}

/// Selects the editor's whole text and types a new one, as a user would.
void Retype(MainFormWidgets& ui, const QString& text) {
  // The editor's page has to be in front and focused before the keys are sent, because a widget on
  // a hidden page cannot take the keyboard.
  ui.PageControl2->setCurrentWidget(ui.TabSheet4);
  ui.EditWindow->setFocus();
  QTest::keyClick(ui.EditWindow, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(ui.EditWindow, Qt::Key_Delete);
  for (const QString& line : text.split(u'\n')) {
    QTest::keyClicks(ui.EditWindow, line);
    // Return follows the last line as well, so the editor's text ends in a line break although the
    // given text has none.
    QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  }
}

// Sets a breakpoint the way a user does. The item is scrolled into view first, because the
// rectangle of one outside the viewport would send the click elsewhere. A single click goes before
// the double click, as it does with a real mouse.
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
  // The length is given because the bytes hold zeros, at which a plain C string would end. A zero
  // ends a record and an empty record ends the input, so these 13 bytes are the records HELLO and
  // WORLD; the program copies them without their zeros and adds EOF.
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
  // The device view shows a zero byte as a dot, so the 13 bytes read appear as 13 characters, the
  // closing zeros included.
  QVERIFY(page.DeviceView->toPlainText().contains(Ui(Txt::DeviceReadSoFar) + QStringLiteral("HELLO.WORLD..")));

  // Run again from the start: the devices start over and give the same output.
  ui.mReset->trigger();
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("000000"));
  ui.mRun->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  // Comparing the whole file shows that the second run started it over: output added to the first
  // run's would give the text twice.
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
  // The run stops before the instruction at the breakpoint is executed: PC still holds its
  // address, and the editor selects the same statement in the source.
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("001046"));
  QCOMPARE(page.ListingView->currentRow(), line);
  QCOMPARE(ui.EditWindow->textCursor().selectedText(), QStringLiteral("\tRD\tINPUT"));

  ui.mStep->trigger();  // RD: A gets the first byte
  // RD takes three bytes, so PC goes from 1046 to 1049. The byte read is "A", 41 in hexadecimal,
  // and lands in the lowest byte of register A.
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("001049"));
  QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000041"));
  QCOMPARE(page.ListingView->currentRow(), page.ListingLineOf(0x1049));
  QCOMPARE(ui.EditWindow->textCursor().selectedText(), QStringLiteral("\tCOMPR\tA,S"));

  // Memory around a typed address: RETADR (0030) holds the first L, FFFFFF; the record buffer at
  // 0036 holds "A".
  ui.mRun->trigger();  // stops at RD again, for the second byte
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  page.AddressEdit->setText(QStringLiteral("00036"));
  // A row of the dump holds eight bytes from an address divisible by eight. Address 36 therefore
  // lies in the row of 30 at offset 6, behind the three bytes of RETADR and three more, and the
  // bracket marks it.
  QVERIFY2(page.MemoryView->toPlainText().contains(QStringLiteral("000030  FF FF FF 00 00 00[41")),
           qPrintable(page.MemoryView->toPlainText()));
}

void MachinePageTest::stopEndsAnEndlessRunAndTheStepLimitHoldsIt() {
  MachineFixture f;
  // The loop goes through two statements. A jump straight to itself would not do here, since the
  // machine takes that as the program's end, as the sources with "H J H" in the other tests show.
  f.Assemble("LOOP\tSTART\t0\nNEXT\tTIXR\tT\n\tJ\tNEXT\n\tEND\tNEXT\n");
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  w.show();
  ui.mRun->trigger();
  // The wait handles events while the program runs, so Running() still being true afterwards means
  // that the run neither ended nor blocked the window.
  QTest::qWait(100);
  QVERIFY2(page.Running(), qPrintable(page.StatusLabel->text()));  // the window answers during the run
  QVERIFY(page.StopButton->isEnabled());
  QTest::mouseClick(page.StopButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::RunStopped)), qPrintable(page.StatusLabel->text()));

  // Executed() keeps counting when a stopped program is run on, so the earlier count is noted
  // first. The limit of 1001 applies to the new run alone and must add exactly that many
  // instructions.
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
  // F5 is sent to the window and not to the page, so it has to arrive as a shortcut; this is why
  // the window is made active first.
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  const QString status = page.StatusLabel->text();
  if (firstError.isEmpty()) {
    QVERIFY2(status.startsWith(Ui(Txt::ProgramEnded)), qPrintable(status));
    QCOMPARE(page.RegisterView->item(1, 0)->text(), QStringLiteral("000002"));  // X
    return;
  }
  QCOMPARE(status, Ui(Txt::MachineProgramHasErrors) + firstError);
  // A count of zero shows that the refusal comes before the first instruction, although the LDA
  // ahead of the faulty line could have been executed.
  QCOMPARE(page.machine().Executed(), std::uint64_t{0});
  QTest::keyClick(f.form.get(), Qt::Key_F10);  // a step is refused as well
  QCOMPARE(page.machine().Executed(), std::uint64_t{0});
  // The refused step must leave the status as it was, so the user still reads which line is at
  // fault.
  QCOMPARE(page.StatusLabel->text(), status);
}

void MachinePageTest::aNewPass2LoadsItsProgramAndKeepsBreakpoints() {
  MachineFixture f;
  f.Assemble("P\tSTART\t0\n\tLDA\t#1\n\tADD\t#2\n\tSTA\tV\nH\tJ\tH\nV\tRESW\t1\n\tEND\tP\n");
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  ui.PageControl2->setCurrentWidget(&page);
  // LDA #1 fills the three bytes 0 to 2, so ADD is at 3. The row number is used again after the
  // second assembly, which works because the new source has the same statements in the same order.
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
  // No Reset or Run comes before this check: the end of pass 2 alone must load the new program
  // into the page.
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::MachineLoaded)), qPrintable(page.StatusLabel->text()));
  QVERIFY(page.ListingView->item(add)->text().contains(QStringLiteral("#40")));
  QVERIFY(page.ListingView->item(add)->text().startsWith(QStringLiteral("\u25CF")));
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::BreakpointReached)), qPrintable(page.StatusLabel->text()));
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("000003"));
  QTest::keyClick(f.form.get(), Qt::Key_F10);
  // The breakpoint stopped the run ahead of ADD, with 1 in A. The step then adds 40, and 41 is 29
  // in hexadecimal; the first source's ADD #2 would have given 3.
  QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000029"));  // A: 1 + 40
}

// A pass that stops on a number it cannot read leaves no whole program: the page forgets the
// last one instead of running it, also after Reset, until a pass ends normally.
void MachinePageTest::aPassThatStopsLeavesNoProgramToRun() {
  MachineFixture f;
  f.Assemble("P\tSTART\t0\n\tLDA\t#5\nH\tJ\tH\n\tEND\tP\n");
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::MachineLoaded)), qPrintable(page.StatusLabel->text()));
  Retype(ui, "p\tstart\t0\n\tlda\t#5\nh\tj\th\nbuf\tresw\t2z\n\tend\tp");
  // Pass 2 is not pressed here: the stop in pass 1 is enough for the page to drop the program it
  // had loaded before.
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QVERIFY(!f.form->workspace().Pass1Ok);
  const QString refused = page.StatusLabel->text();
  QVERIFY2(refused.startsWith(Ui(Txt::MachineProgramHasErrors) + Ui(Txt::ErrorPrefix) + "4"), qPrintable(refused));
  // Run and step are both tried, since either could still start the earlier program. A count that
  // stays at zero shows that neither did.
  for (int key : {int(Qt::Key_F5), int(Qt::Key_F10)}) {
    QTest::keyClick(f.form.get(), Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
    QCOMPARE(page.machine().Executed(), std::uint64_t{0});
  }
  QTest::keyClick(f.form.get(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);  // Reset
  // Reset normally goes back to the start of the loaded program; here it must keep the refusal and
  // not bring the earlier program back.
  QCOMPARE(page.StatusLabel->text(), refused);
  // mended, the program loads again
  Retype(ui, "p\tstart\t0\n\tlda\t#5\nh\tj\th\nbuf\tresw\t2\n\tend\tp");
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::MachineLoaded)), qPrintable(page.StatusLabel->text()));
}

void MachinePageTest::runAfterAnEndStartsAgain_data() {
  QTest::addColumn<int>("key");  // what starts it again
  QTest::addColumn<QString>("status");
  QTest::newRow("F5 runs it to its end again") << int(Qt::Key_F5) << Ui(Txt::ProgramEnded);
  // After one step the status must begin with the count 1, which also says that the count of the
  // finished run was dropped.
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
  // LDA, ADD and the closing jump make at least three instructions. The lower bound matters for
  // the F10 row, where a count of 1 could otherwise be the first run's own.
  QVERIFY(firstRun >= 3);

  QTest::keyClick(f.form.get(), Qt::Key(key));
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 5000);
  QVERIFY2(page.StatusLabel->text().startsWith(status), qPrintable(page.StatusLabel->text()));
  if (key == Qt::Key_F5) {
    // An equal count means that it started from zero again. This differs from a run that was
    // stopped, which goes on from its count when it is run again.
    QCOMPARE(page.machine().Executed(), firstRun);
    QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000006"));
  } else {
    QCOMPARE(page.machine().Executed(), std::uint64_t{1});
    // A holds 5 after one step because just LDA has been executed. Had the step gone on from the
    // closing jump, A would still be 6.
    QCOMPARE(page.RegisterView->item(0, 0)->text(), QStringLiteral("000005"));
  }
}

void MachinePageTest::everyListingLineIsFound_data() {
  QTest::addColumn<int>("address");
  QTest::addColumn<QString>("source");  // the statement's line of examples/copy.sxe
  QTest::addColumn<int>("line");        // its number
  // an operand of 8 characters or more moves the listing's code column: the page does not read it
  QTest::newRow("STCH BUFFER,X") << 0x104E << "\tSTCH\tBUFFER,X" << 33;
  QTest::newRow("LDCH BUFFER,X") << 0x1068 << "\tLDCH\tBUFFER,X" << 46;
  QTest::newRow("STA BUFFER") << 0x001D << "\tSTA\tBUFFER" << 12;
}

void MachinePageTest::everyListingLineIsFound() {
  QFETCH(int, address);
  QFETCH(QString, source);
  QFETCH(int, line);
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  WriteBytes(f.Path("F1.dev"), QByteArray("AB\0\0", 4));
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  ui.PageControl2->setCurrentWidget(&page);
  const int at = page.ListingLineOf(static_cast<std::uint32_t>(address));
  QVERIFY(at > 0);
  // The lookup is checked in both directions: the row found for an address must give that address
  // back, or a breakpoint set on the row would stop the run at another instruction.
  QCOMPARE(page.AddressOfListingLine(at), long{address});
  // The source begins with a tab, so the part before it is empty and part 1 is the mnemonic:
  // "\tSTCH\tBUFFER,X" gives STCH.
  QVERIFY2(page.ListingView->item(at)->text().contains(source.section(u'\t', 1, 1)),
           qPrintable(page.ListingView->item(at)->text()));
  DoubleClickLine(page, at);
  QVERIFY(page.ListingView->item(at)->text().startsWith(QStringLiteral("\u25CF")));

  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  QVERIFY2(page.StatusLabel->text().startsWith(Ui(Txt::BreakpointReached)), qPrintable(page.StatusLabel->text()));
  // The register shows six hexadecimal digits in capitals, so the address is padded and raised the
  // same way: 0x1D becomes 00001D.
  QCOMPARE(page.RegisterView->item(7, 0)->text(), QStringLiteral("%1").arg(address, 6, 16, QChar(u'0')).toUpper());
  QCOMPARE(page.ListingView->currentRow(), at);
  QCOMPARE(ui.EditWindow->textCursor().blockNumber() + 1, line);
  QCOMPARE(ui.EditWindow->textCursor().selectedText(), source);
}

void MachinePageTest::typedAddressIsTakenWhereverTheCursorIs_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("row");  // the start of the dump's row that holds it
  QTest::newRow("two digits") << "36"
                              << "000030  FF FF FF 00 00 00[41";
  QTest::newRow("five digits") << "00036"
                               << "000030  FF FF FF 00 00 00[41";
  // Address 1E is at offset 6 of its row, which therefore starts at 18. Small letters must be read
  // as hexadecimal digits like the capitals.
  QTest::newRow("small letters") << "1e"
                                 << "000018 ";
  QTest::newRow("four digits") << "1046"
                               << "001040 ";
}

void MachinePageTest::typedAddressIsTakenWhereverTheCursorIs() {
  QFETCH(QString, typed);
  QFETCH(QString, row);
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  WriteBytes(f.Path("F1.dev"), QByteArray("AB\0\0", 4));
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  ui.PageControl2->setCurrentWidget(&page);
  DoubleClickLine(page, page.ListingLineOf(0x1046));  // RD INPUT
  QTest::keyClick(f.form.get(), Qt::Key_F5);
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  QTest::keyClick(f.form.get(), Qt::Key_F10);
  QTest::keyClick(f.form.get(), Qt::Key_F5);  // to RD again: "A" is in the buffer at 0036
  QTRY_VERIFY_WITH_TIMEOUT(!page.Running(), 20000);
  // A click in the middle of the box leaves the cursor where the mouse put it, unlike setFocus,
  // and the digits typed next must still arrive whole and in order.
  QTest::mouseClick(page.AddressEdit, Qt::LeftButton, {}, page.AddressEdit->rect().center());
  QTest::keyClicks(page.AddressEdit, typed);
  QCOMPARE(page.AddressEdit->text(), typed);
  const uint address = typed.toUInt(nullptr, 16);
  const QStringList dump = page.MemoryView->toPlainText().split(u'\n');
  // The dump's first line is the watched address itself, in six digits, and the rows of bytes
  // follow it.
  QCOMPARE(dump.value(0), QStringLiteral("%1").arg(address, 6, 16, QChar(u'0')).toUpper());
  QStringList rows;
  for (const QString& line : dump)
    if (line.startsWith(row)) rows << line;
  QVERIFY2(!rows.isEmpty(), qPrintable(dump.join(u'\n')));
  // Six digits and a space come before the place of the first mark, and each byte takes three
  // characters. For 36 the offset is 6, so the bracket stands at 7 + 18 = 25, in place of the
  // space before its byte.
  QCOMPARE(rows[0].indexOf(u'['), 7 + 3 * int(address % 8));  // the typed address is marked

  // A step keeps the dump where the user scrolled it.
  QScrollBar* bar = page.MemoryView->verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  const QPointF middle = page.MemoryView->viewport()->rect().center();
  // A negative angle scrolls down, and 240 is two notches of a common wheel. The event is sent to
  // the viewport, so the bar moves as it does under a user's hand.
  QWheelEvent wheel(middle, page.MemoryView->viewport()->mapToGlobal(middle), {}, QPoint(0, -240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page.MemoryView->viewport(), &wheel);
  const int scrolled = bar->value();
  QVERIFY(scrolled > 0);
  QTest::keyClick(f.form.get(), Qt::Key_F10);
  // The step changes the machine's state and so may refresh the dump; the bar's value must come
  // through that unchanged, or the user would lose the place being watched.
  QCOMPARE(bar->value(), scrolled);
}

void MachinePageTest::atTheStartSizeTheStateIsInView() {
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  MainFormWidgets& ui = f.ui();
  MachinePage& page = *ui.MachinePage1;
  QVERIFY(f.ShowActive());
  // every page's tab shows at the start size
  for (QTabWidget* pages : {ui.PageControl1, ui.PageControl2, ui.PageControl3})
    for (int i = 0; i < pages->count(); ++i)
      QVERIFY2(pages->tabBar()->rect().contains(pages->tabBar()->tabRect(i)), qPrintable(pages->tabText(i)));
  ui.PageControl2->setCurrentWidget(&page);
  // The width is noted before the reset and the step, which put new text into the status label;
  // comparing it afterwards shows whether that text forced the layout to change.
  const int leftPanel = ui.Panel1->width();
  page.AddressEdit->setFocus();
  QTest::keyClicks(page.AddressEdit, "1000");
  QTest::mouseClick(page.ResetButton, Qt::LeftButton);
  QTest::keyClick(f.form.get(), Qt::Key_F10);
  // Pending layout work is done here, so the sizes and rectangles read below are the ones the user
  // would see.
  QApplication::processEvents();
  QCOMPARE(ui.Panel1->width(), leftPanel);  // a reset or a long status does not squeeze the left panel

  // The whole rectangle has to lie inside the widget; a row that is cut off at the edge counts as
  // not in view.
  auto inView = [](QWidget* w, const QRect& r) { return w->rect().contains(r); };
  for (int row : {7, 8})  // PC and SW
    QVERIFY2(inView(page.RegisterView->viewport(), page.RegisterView->visualItemRect(page.RegisterView->item(row, 0))),
             qPrintable(page.RegisterView->verticalHeaderItem(row)->text()));
  // the grid itself stands whole inside the page
  QVERIFY(page.rect().contains(QRect(page.RegisterView->mapTo(&page, QPoint(0, 0)), page.RegisterView->size())));
  const int current = page.ListingView->currentRow();
  QVERIFY(current >= 0);
  QVERIFY(inView(page.ListingView->viewport(), page.ListingView->visualItemRect(page.ListingView->item(current))));
  // the watched address's first row is in view
  const QTextBlock watched = page.MemoryView->document()->findBlockByNumber(1);
  QVERIFY2(watched.text().startsWith(QStringLiteral("000FF8")), qPrintable(watched.text()));
  QVERIFY(inView(page.MemoryView->viewport(), page.MemoryView->cursorRect(QTextCursor(watched))));
  QVERIFY(page.MemoryView->isVisible() && page.RegisterView->isVisible());
  // the step limit's largest number fits its box, and the status has a whole line in the page
  page.StepLimitEdit->setText(QStringLiteral("2000000000"));
  QVERIFY2(
      page.StepLimitEdit->width() >= page.StepLimitEdit->fontMetrics().horizontalAdvance(page.StepLimitEdit->text()),
      qPrintable(QString::number(page.StepLimitEdit->width())));
  QVERIFY(!page.StatusLabel->text().isEmpty());
  QVERIFY(page.rect().contains(QRect(page.StatusLabel->mapTo(&page, QPoint(0, 0)), page.StatusLabel->size())));
  // A label squeezed to almost nothing would still lie inside the page, so the check above needs a
  // least width beside it.
  QVERIFY(page.StatusLabel->width() > page.width() / 3);
}

void MachinePageTest::listingColumnsLineUpAtTabStopsOf8() {
  MachineFixture f;
  f.Assemble(ReadBytes(QStringLiteral(SICXE_SOURCE_DIR "/examples/copy.sxe")));
  MachinePage& page = *f.ui().MachinePage1;
  QVERIFY(f.ShowActive());
  f.ui().PageControl2->setCurrentWidget(&page);
  // STA BUFFER (0F2016) and STCH BUFFER,X (57C003): one tab fewer after the longer operand
  const QString sta = page.ListingView->item(page.ListingLineOf(0x1D))->text();
  const QString stch = page.ListingView->item(page.ListingLineOf(0x104E))->text();
  // With no tabs left in the rows, an index in the text equals a column on the screen, which the
  // comparisons below rely on.
  QVERIFY(!sta.contains(u'\t') && !stch.contains(u'\t'));
  QCOMPARE(sta.indexOf(QStringLiteral("0F2016")), stch.indexOf(QStringLiteral("57C003")));
  // The mark takes two characters and six tab stops of eight take 48, so the object code begins at
  // index 50 in both rows, whatever the length of the operand.
  QCOMPARE(sta.indexOf(QStringLiteral("0F2016")), 2 + 48);  // the breakpoint's mark, then six tab stops
  QCOMPARE(sta.indexOf(QStringLiteral("STA")), stch.indexOf(QStringLiteral("STCH")));
}

#include "WindowTestMain.h"
QTEST_MAIN(MachinePageTest)
#include "tst_machinepage.moc"
