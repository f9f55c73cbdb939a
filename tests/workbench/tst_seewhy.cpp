// Seeing why in the window: a line chosen in the listing or the intermediate text is explained in
// "코드 설명" as sicasm --explain explains it; the passes taken one statement at a time show the
// statement, LOCCTR, PC and BASE, the rows it adds and the text record it grows, and end in the
// whole passes' products; the SIC mode's menu item assembles for the SIC machine.
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>

#include "Explain.h"
#include "MainFormFixture.h"
#include "WindowTexts.h"

class SeeWhy : public QObject {
  Q_OBJECT
 private slots:
  void chosenLineIsExplained_data();
  void chosenLineIsExplained();
  void pass1StepByStep();
  void pass2StepByStep();
  void steppingToTheEndGivesTheWholePass_data();
  void steppingToTheEndGivesTheWholePass();
  void editingEndsTheStepMode();
  void sicModeMenuItem();
};

namespace {

QString Example(const QString& name) { return QStringLiteral(SICXE_SOURCE_DIR "/examples/") + name; }

void Open(MainFormFixture& f, const QString& path) {
  f.platform.openNames = {path};
  f.ui().mOpenFile->trigger();
}

/// What a screen reader (or the maintainers' probe) finds under an accessible name.
template <class W>
W* Named(const MainFormFixture& f, std::string_view name) {
  for (W* w : f.form->findChildren<W*>())
    if (w->accessibleName() == Ui(name)) return w;
  return nullptr;
}

QString PanelText(const MainFormFixture& f) {
  auto* panel = Named<QPlainTextEdit>(f, Txt::NameExplain);
  return panel ? panel->toPlainText() : QStringLiteral("<no panel named 코드 설명>");
}

QPoint PointOfLine(LineView* view, int line) {
  view->centerOnLine(line);
  const QRect rect = view->cursorRect(view->positionOfLine(line));
  return QPoint(rect.left() + 10, rect.center().y());
}

QPoint PointOfLine(QPlainTextEdit* box, int line) {
  const QTextCursor at(box->document()->findBlockByNumber(line));
  QTextCursor end = at;
  end.movePosition(QTextCursor::End);
  box->setTextCursor(end);  // away from the line, so that the click moves the cursor there
  box->setTextCursor(at);
  box->ensureCursorVisible();
  box->setTextCursor(end);
  const QRect rect = box->cursorRect(at);
  return QPoint(rect.left() + 10, rect.center().y());
}

/// The explanation sicasm --explain prints for a source line, as the window shows text.
QString CommandExplanation(MainFormFixture& f, int line) {
  QString text = FromCp949(ExplainLine(f.form->workspace(), line));
  text.chop(1);
  return text;
}

void Key(MainFormFixture& f, QKeyCombination key) {
  QTest::keyClick(f.ui().EditWindow, key.key(), key.keyboardModifiers());
}

QString State(const MainFormFixture& f) { return Named<QLabel>(f, Txt::NameStepState)->text(); }
QString TextRecord(const MainFormFixture& f) { return Named<QLabel>(f, Txt::NameStepText)->text(); }

int MarkedLine(QPlainTextEdit* box) {
  const auto marks = box->extraSelections();
  return marks.size() == 1 ? marks[0].cursor.blockNumber() : -1;
}

QString SelectedName(QTableView* grid) {
  const QModelIndexList rows = grid->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows[0].data().toString() : QString();
}

void PlaceCaret(MainFormFixture& f, int line) {
  f.ui().EditWindow->setTextCursor(QTextCursor(f.ui().EditWindow->document()->findBlockByNumber(line - 1)));
}

}  // namespace

void SeeWhy::chosenLineIsExplained_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("box");  // the listing, the intermediate text or the error list
  QTest::addColumn<QStringList>("says");
  QTest::newRow("base-relative, indexed")
      << "copy.sxe" << 33 << "ListWindow"
      << QStringList{"n=1 i=1 x=1 b=1 p=0 e=0", "BUFFER = 0036", "BASE = 0033", "변위 = 003", "57C003", "-2048…2047"};
  QTest::newRow("format 4") << "copy.sxe" << 5 << "ListWindow"
                            << QStringList{"4형식", "n=1 i=1 x=0 b=0 p=0 e=1", "RDREC = 1036", "M00000705", "4B101036"};
  QTest::newRow("literal") << "copylit.sxe" << 11 << "ListWindow" << QStringList{"=C'EOF'", "17번 라인", "032010"};
  QTest::newRow("directive") << "copy.sxe" << 20 << "ListWindow" << QStringList{"RESB", "0036 → 1036", "+4096"};
  QTest::newRow("error, intermediate text")
      << "errors.sxe" << 3 << "InterWindow" << QStringList{"STA BETA", Ui(Txt::ExplainError), Ui(Txt::DuplicateLabel)};
  // A statement its error dropped has no line of either text: its error line leads to it.
  QTest::newRow("error, error list") << "errors.sxe" << 5 << "MessageWindow"
                                     << QStringList{"MOVE", Ui(Txt::ExplainError), Ui(Txt::InvalidOpcode),
                                                    Ui(Txt::ExplainExpected)};
}

// A click on the statement's line: the panel comes to the front with its explanation.
void SeeWhy::chosenLineIsExplained() {
  QFETCH(QString, program);
  QFETCH(int, line);
  QFETCH(QString, box);
  QFETCH(QStringList, says);
  const bool listing = box == "ListWindow";
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example(program));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  if (listing) QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  const StatementRecord* r = f.form->workspace().Records.OfLine(line);
  QVERIFY(r != nullptr);
  if (listing) {
    ui.PageControl2->setCurrentWidget(ui.TabSheet8);
    QVERIFY(r->listingLine >= 0);
    QTest::mouseClick(ui.ListWindow->viewport(), Qt::LeftButton, {}, PointOfLine(ui.ListWindow, r->listingLine));
  } else if (box == "InterWindow") {
    ui.PageControl2->setCurrentWidget(ui.TabSheet5);
    QVERIFY(r->interLine >= 0);
    QTest::mouseClick(ui.InterWindow->viewport(), Qt::LeftButton, {}, PointOfLine(ui.InterWindow, r->interLine));
  } else {
    // The error list stays in front (a double click goes on to the source line); its page's
    // neighbour holds the explanation.
    QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet3);
    const QString error = Ui(Txt::ErrorPrefix) + QString::number(line) + Ui(Txt::LineSuffix);
    int at = -1;
    for (QTextBlock b = ui.MessageWindow->document()->firstBlock(); b.isValid() && at < 0; b = b.next())
      if (b.text().startsWith(error)) at = b.blockNumber();
    QVERIFY(at >= 0);
    QTest::mouseClick(ui.MessageWindow->viewport(), Qt::LeftButton, {}, PointOfLine(ui.MessageWindow, at));
    QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet3);
    QTabBar* tabs = ui.PageControl3->tabBar();
    const int explain = ui.PageControl3->indexOf(Named<QPlainTextEdit>(f, Txt::NameExplain)->parentWidget());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(explain).center());
  }
  QCOMPARE(ui.PageControl3->currentWidget()->accessibleName(), Ui(Txt::NameExplain));
  const QString text = PanelText(f);
  QCOMPARE(text, CommandExplanation(f, line));
  for (const QString& part : says) QVERIFY2(text.contains(part), qPrintable(part + " in:\n" + text));
  // The arrow keys choose the next line: its statement is explained in turn.
  if (listing) {
    QTest::keyClick(ui.ListWindow, Qt::Key_Down);
    QVERIFY(PanelText(f) != text);
  }
}

void SeeWhy::pass1StepByStep() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  // The step button as a screen reader finds it.
  QToolButton* step = Named<QToolButton>(f, Txt::MenuPass1Step);
  QVERIFY(step != nullptr);
  QTest::mouseClick(step, Qt::LeftButton);  // START
  QVERIFY2(State(f).startsWith(Ui(Txt::StepPass) + "1 | " + Ui(Txt::StepStatement) + "1/"), qPrintable(State(f)));
  QCOMPARE(MarkedLine(ui.EditWindow), 0);
  Key(f, QKeyCombination(Qt::Key_F11));  // FIRST STL RETADR
  QCOMPARE(MarkedLine(ui.EditWindow), 1);
  QVERIFY2(State(f).contains("LOCCTR 0000 -> 0003"), qPrintable(State(f)));
  QCOMPARE(ui.PageControl1->currentWidget(), ui.SYM_TABLE);
  QCOMPARE(SelectedName(ui.SYMtab), QStringLiteral("FIRST"));
  QCOMPARE(f.form->workspace().InterWindow.Count(), 2u);  // the intermediate text so far
  QVERIFY(!f.form->workspace().Pass1Ok);

  PlaceCaret(f, 20);  // BUFFER RESB 4096
  Key(f, Qt::CTRL | Qt::Key_F11);
  QCOMPARE(MarkedLine(ui.EditWindow), 19);
  QVERIFY2(State(f).contains("LOCCTR 0036 -> 1036"), qPrintable(State(f)));
  QCOMPARE(SelectedName(ui.SYMtab), QStringLiteral("BUFFER"));
  QVERIFY(PanelText(f).contains("RESB"));
  Key(f, QKeyCombination(Qt::Key_F11));  // a comment line is no step: the next statement is line 24
  QCOMPARE(MarkedLine(ui.EditWindow), 23);

  Key(f, Qt::CTRL | Qt::SHIFT | Qt::Key_F11);  // back before the first statement
  QVERIFY2(State(f).contains(Ui(Txt::StepBeforeFirst)), qPrintable(State(f)));
  QCOMPARE(MarkedLine(ui.EditWindow), -1);

  Key(f, Qt::SHIFT | Qt::Key_F11);  // the rest: the whole pass, the step mode over
  QVERIFY(f.form->workspace().Pass1Ok);
  QCOMPARE(State(f), Ui(Txt::StepFinished));
  QVERIFY(!f.form->findChild<QAction*>("mStepToEnd")->isEnabled());
  QCOMPARE(MarkedLine(ui.EditWindow), -1);
}

void SeeWhy::pass2StepByStep() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  Key(f, QKeyCombination(Qt::Key_F12));
  QVERIFY2(State(f).startsWith(Ui(Txt::StepPass) + "2 | "), qPrintable(State(f)));
  PlaceCaret(f, 33);  // STCH BUFFER,X
  Key(f, Qt::CTRL | Qt::Key_F11);
  QCOMPARE(MarkedLine(ui.EditWindow), 32);
  for (const char* part : {"LOCCTR 104E", "PC 1051", "BASE 0033", "57C003"})
    QVERIFY2(State(f).contains(QLatin1String(part)), qPrintable(State(f)));
  // The text record grows with the statement's code at its end.
  QVERIFY2(TextRecord(f).startsWith(Ui(Txt::StepTextRecord) + "T001036"), qPrintable(TextRecord(f)));
  QVERIFY2(TextRecord(f).endsWith("57C003"), qPrintable(TextRecord(f)));
  // The listing so far ends with the statement, whose line the listing shows.
  const Workspace& ws = f.form->workspace();
  QCOMPARE(ui.ListWindow->caretLine(), ws.Records.OfLine(33)->listingLine);
  QCOMPARE(ui.ListWindow->lineCount(), ws.Records.OfLine(33)->listingLine + 1);
  QCOMPARE(PanelText(f), CommandExplanation(f, 33));
  Key(f, QKeyCombination(Qt::Key_F12));
  QCOMPARE(MarkedLine(ui.EditWindow), 33);
}

void SeeWhy::steppingToTheEndGivesTheWholePass_data() {
  QTest::addColumn<QString>("program");
  for (const char* name : {"copy", "copylit", "sumtab", "noend", "errors", "pass2err", "sic", "blocks", "sections"})
    QTest::newRow(name) << QString::fromLatin1(name) + ".sxe";
}

// Step by step, statement after statement, to the end of each pass: the boxes hold what the
// whole passes write.
void SeeWhy::steppingToTheEndGivesTheWholePass() {
  QFETCH(QString, program);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example(program));
  QVERIFY(f.ShowActive());
  auto products = [&] {
    return QStringList{ui.InterWindow->toPlainText(), ui.LocSpace->toPlainText(), ui.ListWindow->toPlainText(),
                       ui.ObjectWindow->toPlainText(), ui.MessageWindow->toPlainText()};
  };
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  const QStringList pass1 = products();
  const bool clean = f.form->workspace().Pass1Ok;
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  const QStringList pass2 = products();
  f.platform.shown.clear();

  for (int i = 0; i < 1000 && !State(f).startsWith(Ui(Txt::StepFinished)); ++i) Key(f, QKeyCombination(Qt::Key_F11));
  QCOMPARE(State(f), Ui(Txt::StepFinished));
  QCOMPARE(products(), pass1);
  if (!clean) return;
  Key(f, QKeyCombination(Qt::Key_F12));
  for (int i = 0; i < 1000 && !State(f).startsWith(Ui(Txt::StepFinished)); ++i) Key(f, QKeyCombination(Qt::Key_F12));
  QCOMPARE(products(), pass2);
  QVERIFY2(f.platform.shown.empty(), f.platform.shown.empty() ? "" : qPrintable(f.platform.shown.front().text));
}

void SeeWhy::editingEndsTheStepMode() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  Key(f, QKeyCombination(Qt::Key_F11));
  Key(f, QKeyCombination(Qt::Key_F11));
  QCOMPARE(MarkedLine(ui.EditWindow), 1);
  ui.EditWindow->setFocus();
  QTest::keyClick(ui.EditWindow, Qt::Key_End);
  QTest::keyClicks(ui.EditWindow, " ");
  QCOMPARE(State(f), Ui(Txt::StepLeft));
  QCOMPARE(MarkedLine(ui.EditWindow), -1);
  QVERIFY(!f.form->findChild<QAction*>("mStepToEnd")->isEnabled());
  // The next step starts the pass again, over the edited source.
  Key(f, QKeyCombination(Qt::Key_F11));
  QVERIFY2(State(f).contains(Ui(Txt::StepStatement) + "1/"), qPrintable(State(f)));
}

void SeeWhy::sicModeMenuItem() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  Open(f, Example("sic.sxe"));
  QVERIFY(f.ShowActive());
  auto* sic = f.form->findChild<QAction*>("mSicMode");
  QVERIFY(sic && sic->isCheckable() && !sic->isChecked());
  sic->trigger();
  QVERIFY(sic->isChecked());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  // Fig. 2.3 as printed.
  QCOMPARE(ui.ObjectWindow->toPlainText(),
           QStringLiteral("HCOPY  00100000107A\n"
                          "T0010001E1410334820390010362810303010154820613C100300102A0C103900102D\n"
                          "T00101E150C10364820610810334C0000454F46000003000000\n"
                          "T0020391E041030001030E0205D30203FD8205D2810303020575490392C205E38203F\n"
                          "T0020571C1010364C0000F1001000041030E02079302064509039DC20792C1036\n"
                          "T002073073820644C000005\n"
                          "E001000"));

  // An SIC/XE-only statement is refused on its line; without the mode it assembles.
  ui.EditWindow->setPlainText(QStringLiteral("P\tSTART\t0\n\tLDA\tV\n\tLDA\t#3\nV\tWORD\t1\n\tEND\tP"));
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QVERIFY(!f.form->workspace().Pass1Ok);
  QVERIFY2(ui.MessageWindow->toPlainText().contains(Ui(Txt::ErrorPrefix) + "3" + Ui(Txt::LineSuffix) +
                                                    Ui(Txt::SicNoImmediate) + "#3"),
           qPrintable(ui.MessageWindow->toPlainText()));
  sic->trigger();
  QVERIFY(!sic->isChecked());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QVERIFY(f.form->workspace().Pass1Ok);
}

#include "WindowTestMain.h"
QTEST_MAIN(SeeWhy)
#include "tst_seewhy.moc"
