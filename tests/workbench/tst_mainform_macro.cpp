// The macro processor in the window: the "매크로" step fills NAMTAB, DEFTAB and ARGTAB and the
// expanded source's page (the same text sicasm --expand prints), pass 1 alone fills them too, and
// an error line, a line of the expansion and a generated line of the listing lead to their
// source line. F11 takes a source with macros through the processor a line at a time, then on
// into pass 1.
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WindowTexts.h"

class MainFormMacro : public QObject {
  Q_OBJECT
 private slots:
  void stepFillsTablesAndExpansion_data();
  void stepFillsTablesAndExpansion();
  void macroPageStandsAmongThePages();
  void errorLineLeadsToItsLine_data();
  void errorLineLeadsToItsLine();
  void expandedLineLeadsToItsInvocation();
  void listingNamesTheInvocationOfGeneratedLines();
  void macroStepLineByLine();
  void macroSteppingToTheEndGivesTheWholeRun_data();
  void macroSteppingToTheEndGivesTheWholeRun();
};

namespace {

QString Figure(const char* name) { return QStringLiteral(SICXE_SOURCE_DIR "/tests/macro/") + QLatin1String(name); }

/// The window's macro widgets, by their object names.
struct MacroWidgets {
  explicit MacroWidgets(const QObject& form)
      : MacroButton(MainFormWidgets::Find<QToolButton>(form, "MacroButton")),
        MACRO_TABLE(MainFormWidgets::Find<QWidget>(form, "MACRO_TABLE")),
        ExpandedPage(MainFormWidgets::Find<QWidget>(form, "ExpandedPage")),
        NAMTAB(MainFormWidgets::Find<QTableView>(form, "NAMTAB")),
        DEFTAB(MainFormWidgets::Find<QTableView>(form, "DEFTAB")),
        ARGTAB(MainFormWidgets::Find<QTableView>(form, "ARGTAB")),
        ExpandedWindow(MainFormWidgets::Find<LineView>(form, "ExpandedWindow")) {}
  QToolButton* MacroButton;
  QWidget *MACRO_TABLE, *ExpandedPage;
  QTableView *NAMTAB, *DEFTAB, *ARGTAB;
  LineView* ExpandedWindow;
};

/// Every row of a grid, its cells joined by "|".
QStringList Rows(const QTableView* grid) {
  QStringList rows;
  const QAbstractItemModel* model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) cells << model->index(row, column).data().toString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList Titles(const QTableView* grid) {
  QStringList titles;
  for (int column = 0; column < grid->model()->columnCount(); ++column)
    titles << grid->model()->headerData(column, Qt::Horizontal).toString();
  return titles;
}

/// What sicasm --expand prints for the source, run in the folder of the window's operation table.
QString SicasmExpand(const QString& folder, const QString& source) {
  QProcess sicasm;
  sicasm.setWorkingDirectory(folder);
  sicasm.start(QStringLiteral(SICASM), {QStringLiteral("--expand"), source});
  if (!sicasm.waitForFinished(60000)) return QStringLiteral("(sicasm did not finish)");
  QString text = QString::fromUtf8(sicasm.readAllStandardOutput());
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

/// The first line (from 1) of the editor that is this text after its leading blanks; 0 for none.
int SourceLineOf(QPlainTextEdit* editor, const QString& statement) {
  for (QTextBlock b = editor->document()->firstBlock(); b.isValid(); b = b.next())
    if (b.text().simplified() == statement) return b.blockNumber() + 1;
  return 0;
}

int LineOf(LineView* view, const std::function<bool(const QString&)>& wanted) {
  for (int line = 0; line < view->lineCount(); ++line)
    if (wanted(view->line(line))) return line;
  return -1;
}

QPoint CentreOfLine(LineView* view, int line) {
  view->setPosition(view->positionOfLine(line));
  view->ensureCaretVisible();
  const QRect rect = view->cursorRect(view->positionOfLine(line));
  return QPoint(rect.left() + 10, rect.center().y());
}

QString State(const QObject& form) { return MainFormWidgets::Find<QLabel>(form, "StepState")->text(); }
QString StepText(const QObject& form) { return MainFormWidgets::Find<QLabel>(form, "StepText")->text(); }

void Key(MainFormWidgets& ui, QKeyCombination key) {
  QTest::keyClick(ui.EditWindow, key.key(), key.keyboardModifiers());
}

void PlaceCaret(MainFormWidgets& ui, int line) {
  ui.EditWindow->setTextCursor(QTextCursor(ui.EditWindow->document()->findBlockByNumber(line - 1)));
}

int MarkedLine(QPlainTextEdit* box) {
  const auto marks = box->extraSelections();
  return marks.size() == 1 ? marks[0].cursor.blockNumber() : -1;
}

/// The selected rows of a grid, as Rows gives them.
QStringList SelectedRows(const QTableView* grid) {
  const QStringList all = Rows(grid);
  QStringList rows;
  for (const QModelIndex& index : grid->selectionModel()->selectedRows()) rows << all.value(index.row());
  rows.sort();
  return rows;
}

/// The lines selected in a view.
QString SelectedLines(const LineView* view) {
  const int from = std::min(view->anchor(), view->position()), to = std::max(view->anchor(), view->position());
  return view->toPlainText().mid(from, to - from);
}

/// What the macro step leaves in view: the three grids and the expanded source.
QStringList MacroView(const MacroWidgets& macro) {
  return {Rows(macro.NAMTAB).join('\n'), Rows(macro.DEFTAB).join('\n'), Rows(macro.ARGTAB).join('\n'),
          macro.ExpandedWindow->toPlainText()};
}

}  // namespace

void MainFormMacro::stepFillsTablesAndExpansion_data() {
  QTest::addColumn<int>("how");  // pass 1 whole or step by step runs the processor first
  QTest::newRow("매크로") << 0;
  QTest::newRow("패스1 alone") << 1;
  QTest::newRow("the macro lines and pass 1's first statement (F11)") << 2;
}

// Fig. 4.1: RDBUFF's definition takes DEFTAB's rows 1 to 15 (prototype, 13 statements, MEND; the
// comment lines are not stored), WRBUFF's rows 16 to 25; the last invocation is WRBUFF 05,EOF,THREE.
void MainFormMacro::stepFillsTablesAndExpansion() {
  QFETCH(int, how);
  const bool byMacroStep = how == 0;
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  f.Open(Figure("fig4_1.sxe"));
  QVERIFY(f.ShowActive());
  QVERIFY(Rows(macro.NAMTAB).isEmpty());
  QVERIFY(macro.ExpandedWindow->toPlainText().isEmpty());
  if (how == 2) {
    // The macro lines one by one, then pass 1's first statement: the tables stay whole.
    for (int i = 0; i < 200 && !State(*f.form).startsWith(Ui(Txt::StepPass) + "1 | " + Ui(Txt::StepStatement) + "1/");
         ++i)
      QTest::keyClick(f.form.get(), Qt::Key_F11);
    QVERIFY2(State(*f.form).startsWith(Ui(Txt::StepPass) + "1 | "), qPrintable(State(*f.form)));
  } else
    QTest::mouseClick(byMacroStep ? macro.MacroButton : ui.SpeedButton10, Qt::LeftButton);

  QCOMPARE(Titles(macro.NAMTAB),
           QStringList({Ui(Txt::MacroTitleName), Ui(Txt::MacroTitleFirst), Ui(Txt::MacroTitleLast)}));
  QCOMPARE(Rows(macro.NAMTAB), QStringList({"RDBUFF|1|15", "WRBUFF|16|25"}));
  const QStringList definitions = Rows(macro.DEFTAB);
  QCOMPARE(definitions.size(), 25);
  // Each row begins with its own number; the parameters stand as ?1, ?2, ?3 in the order declared.
  QCOMPARE(definitions[0].simplified(), QStringLiteral("1|RDBUFF MACRO &INDEV,&BUFADR,&RECLTH"));
  QVERIFY2(definitions[5].startsWith("6|") && definitions[5].simplified().contains("TD =X'?1'"),
           qPrintable(definitions[5]));
  QVERIFY2(definitions[10].simplified().contains("STCH ?2,X"), qPrintable(definitions[10]));
  QVERIFY2(definitions[13].simplified().contains("STX ?3"), qPrintable(definitions[13]));
  QCOMPARE(definitions[14].simplified(), QStringLiteral("15|MEND"));
  QCOMPARE(definitions[15].simplified(), QStringLiteral("16|WRBUFF MACRO &OUTDEV,&BUFADR,&RECLTH"));
  QCOMPARE(definitions[24].simplified(), QStringLiteral("25|MEND"));
  for (const QString& row : definitions)
    QVERIFY2(!row.contains(QLatin1Char('&')) || row.contains("MACRO"), qPrintable(row));
  QCOMPARE(Rows(macro.ARGTAB), QStringList({"?1|&OUTDEV|05", "?2|&BUFADR|EOF", "?3|&RECLTH|THREE"}));

  QCOMPARE(macro.ExpandedWindow->toPlainText(), SicasmExpand(f.dir.path(), Figure("fig4_1.sxe")));
  QVERIFY(macro.ExpandedWindow->toPlainText().contains(".CLOOP    RDBUFF  F1,BUFFER,LENGTH"));
  if (byMacroStep) {
    QCOMPARE(ui.PageControl1->currentWidget(), macro.MACRO_TABLE);
    QCOMPARE(ui.PageControl2->currentWidget(), macro.ExpandedPage);
    // Pass 2 waits for a pass 1 of this expansion.
    QVERIFY(!f.form->workspace().Pass1Ok);
  }
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormMacro::macroPageStandsAmongThePages() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  QCOMPARE(ui.PageControl1->indexOf(macro.MACRO_TABLE), ui.PageControl1->indexOf(ui.BLOCK_TABLE) + 1);
  QCOMPARE(ui.PageControl2->indexOf(macro.ExpandedPage), ui.PageControl2->indexOf(ui.TabSheet4) + 1);
  QCOMPARE(macro.NAMTAB->accessibleName(), QStringLiteral("NAMTAB"));
  QCOMPARE(macro.DEFTAB->accessibleName(), QStringLiteral("DEFTAB"));
  QCOMPARE(macro.ARGTAB->accessibleName(), QStringLiteral("ARGTAB"));
  QCOMPARE(macro.ExpandedWindow->accessibleName(), Ui(Txt::NameExpanded));
  QCOMPARE(macro.MacroButton->text(), Ui(Txt::ButtonMacro));
  // "매크로" stands just before "패스1".
  QVERIFY(f.ShowActive());
  QVERIFY(macro.MacroButton->geometry().right() < ui.SpeedButton10->geometry().left());
  QVERIFY(macro.MacroButton->geometry().left() > ui.SpeedButton5->geometry().right());
}

void MainFormMacro::errorLineLeadsToItsLine_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("error");
  QTest::addColumn<int>("line");
  QTest::addColumn<bool>("byEnter");
  const QString stray = QStringLiteral("P START 0\nM MACRO\n LDA X\n MEND\n M\n MEND\nX WORD 1\n END P\n");
  const QString mend = Ui(Txt::ErrorPrefix) + "6" + Ui(Txt::LineSuffix) + Ui(Txt::MendWithoutMacro);
  const QString open = QStringLiteral("P START 0\nX WORD 1\nM MACRO &A\n LDA &A\n END P\n");
  const QString noMend = Ui(Txt::ErrorPrefix) + "3" + Ui(Txt::LineSuffix) + Ui(Txt::MacroWithoutMend) + "M";
  QTest::newRow("MEND without MACRO, double click") << stray << mend << 6 << false;
  QTest::newRow("MEND without MACRO, Enter") << stray << mend << 6 << true;
  QTest::newRow("MACRO without MEND, double click") << open << noMend << 3 << false;
}

void MainFormMacro::errorLineLeadsToItsLine() {
  QFETCH(QString, source);
  QFETCH(QString, error);
  QFETCH(int, line);
  QFETCH(bool, byEnter);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  QVERIFY(WriteBytes(f.Path("stray.sxe"), source.toLatin1()));
  f.Open(f.Path("stray.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(macro.MacroButton, Qt::LeftButton);
  QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet3);  // the errors come to the front
  int at = -1;
  for (QTextBlock b = ui.MessageWindow->document()->firstBlock(); b.isValid() && at < 0; b = b.next())
    if (b.text() == error) at = b.blockNumber();
  QVERIFY2(at >= 0, qPrintable(ui.MessageWindow->toPlainText()));
  if (byEnter) {
    ui.MessageWindow->setFocus();
    ui.MessageWindow->setTextCursor(QTextCursor(ui.MessageWindow->document()->findBlockByNumber(at)));
    QTest::keyClick(ui.MessageWindow, Qt::Key_Return);
  } else {
    ui.MessageWindow->setTextCursor(QTextCursor(ui.MessageWindow->document()->findBlockByNumber(at)));
    ui.MessageWindow->ensureCursorVisible();
    const QRect rect = ui.MessageWindow->cursorRect();
    QTest::mouseDClick(ui.MessageWindow->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
  }
  CheckSourceLineSelected(ui, line);
  // Pass 1 reports it once, on the same line.
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QCOMPARE(ui.MessageWindow->toPlainText().count(error), 1);
}

// A generated line of the expansion (here the first statement RDBUFF generated) leads to the
// invocation, by a double click or by Enter.
void MainFormMacro::expandedLineLeadsToItsInvocation() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  f.Open(Figure("fig4_1.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(macro.MacroButton, Qt::LeftButton);
  const int invocation =
      SourceLineOf(ui.EditWindow, QStringLiteral("CLOOP RDBUFF F1,BUFFER,LENGTH READ RECORD INTO BUFFER"));
  QVERIFY(invocation > 0);
  const int comment = LineOf(macro.ExpandedWindow, [](const QString& l) { return l.startsWith(".CLOOP"); });
  QVERIFY(comment >= 0);
  QTest::mouseDClick(macro.ExpandedWindow->viewport(), Qt::LeftButton, {},
                     CentreOfLine(macro.ExpandedWindow, comment + 1));
  CheckSourceLineSelected(ui, invocation);

  // A line the source wrote itself leads to itself: Enter on the expansion's "J @RETADR".
  const int jump = SourceLineOf(ui.EditWindow, QStringLiteral("J @RETADR"));
  QVERIFY(jump > 0);
  ui.PageControl2->setCurrentWidget(macro.ExpandedPage);
  const int expandedJump = LineOf(macro.ExpandedWindow, [](const QString& l) { return l.simplified() == "J @RETADR"; });
  QVERIFY(expandedJump >= 0);
  macro.ExpandedWindow->setFocus();
  macro.ExpandedWindow->setPosition(macro.ExpandedWindow->positionOfLine(expandedJump));
  QTest::keyClick(macro.ExpandedWindow, Qt::Key_Return);
  CheckSourceLineSelected(ui, jump);
}

// The invocation stays in the listing as a comment line; each generated line names the source line
// of its invocation and leads there.
void MainFormMacro::listingNamesTheInvocationOfGeneratedLines() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  const QString source =
      QStringLiteral("P START 1000\nM MACRO &A\n LDA &A\n STA &A\n MEND\n LDX #1\n M VAL\nVAL WORD 5\n END P\n");
  QVERIFY(WriteBytes(f.Path("m.sxe"), source.toLatin1()));
  f.Open(f.Path("m.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  const QString by7 = QStringLiteral("7") + Ui(Txt::GeneratedByLine);
  QStringList generated, written;
  for (int line = 0; line < ui.ListWindow->lineCount(); ++line)
    (ui.ListWindow->line(line).endsWith(by7) ? generated : written) << ui.ListWindow->line(line).simplified();
  QCOMPARE(generated.size(), 2);
  QVERIFY2(generated[0].startsWith("1003 LDA VAL") && generated[1].startsWith("1006 STA VAL"),
           qPrintable(generated.join('\n')));
  QVERIFY2(written.contains(". M VAL"), qPrintable(written.join('\n')));
  QVERIFY2(written.contains("1000 LDX #1 050001"), qPrintable(written.join('\n')));
  const int lda = LineOf(ui.ListWindow, [](const QString& l) { return l.simplified().startsWith("1003 LDA VAL"); });
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  QTest::mouseDClick(ui.ListWindow->viewport(), Qt::LeftButton, {}, CentreOfLine(ui.ListWindow, lda));
  CheckSourceLineSelected(ui, 7);
}

// Fig. 4.1 a line at a time: the line read is marked, its DEFTAB row appears as the definition is
// read, its NAMTAB row at MEND, ARGTAB and the generated lines at an invocation; past the last line
// the stepping goes on into pass 1, and from the start means the macro step's start.
void MainFormMacro::macroStepLineByLine() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  f.Open(Figure("fig4_1.sxe"));
  QVERIFY(f.ShowActive());
  const int lines = ui.EditWindow->document()->blockCount() - (ui.EditWindow->toPlainText().endsWith('\n') ? 1 : 0);
  const QString head = Ui(Txt::StepMacro) + " | " + Ui(Txt::StepLine);

  Key(ui, QKeyCombination(Qt::Key_F11));  // COPY START 0
  QVERIFY2(State(*f.form).startsWith(head + "1/" + QString::number(lines) + " | 1"), qPrintable(State(*f.form)));
  QCOMPARE(MarkedLine(ui.EditWindow), 0);
  QCOMPARE(ui.PageControl1->currentWidget(), macro.MACRO_TABLE);
  QCOMPARE(macro.ExpandedWindow->toPlainText(), QStringLiteral("COPY     START   0"));
  QVERIFY(Rows(macro.DEFTAB).isEmpty());
  QVERIFY2(StepText(*f.form).startsWith(Ui(Txt::StepExpandedLines) + "1 "), qPrintable(StepText(*f.form)));
  // A screen reader hears what the second line holds now, not the text record's name.
  QCOMPARE(MainFormWidgets::Find<QLabel>(*f.form, "StepText")->accessibleName(), Ui(Txt::NameStepExpanded));

  Key(ui, QKeyCombination(Qt::Key_F11));  // RDBUFF MACRO: its prototype, and no line of expansion
  QCOMPARE(MarkedLine(ui.EditWindow), 1);
  QCOMPARE(Rows(macro.DEFTAB).size(), 1);
  QCOMPARE(SelectedRows(macro.DEFTAB), QStringList({Rows(macro.DEFTAB)[0]}));
  QVERIFY(Rows(macro.NAMTAB).isEmpty());
  QCOMPARE(macro.ExpandedWindow->lineCount(), 1);

  const int mend = SourceLineOf(ui.EditWindow, QStringLiteral("MEND"));
  PlaceCaret(ui, mend);
  Key(ui, Qt::CTRL | Qt::Key_F11);
  QCOMPARE(MarkedLine(ui.EditWindow), mend - 1);
  QCOMPARE(Rows(macro.NAMTAB), QStringList({"RDBUFF|1|15"}));
  QCOMPARE(SelectedRows(macro.NAMTAB), QStringList({"RDBUFF|1|15"}));
  QCOMPARE(SelectedRows(macro.DEFTAB).size(), 1);
  QVERIFY2(SelectedRows(macro.DEFTAB)[0].simplified() == "15|MEND", qPrintable(SelectedRows(macro.DEFTAB)[0]));

  const int invocation =
      SourceLineOf(ui.EditWindow, QStringLiteral("CLOOP RDBUFF F1,BUFFER,LENGTH READ RECORD INTO BUFFER"));
  PlaceCaret(ui, invocation);
  Key(ui, Qt::CTRL | Qt::Key_F11);
  QCOMPARE(MarkedLine(ui.EditWindow), invocation - 1);
  QCOMPARE(Rows(macro.ARGTAB), QStringList({"?1|&INDEV|F1", "?2|&BUFADR|BUFFER", "?3|&RECLTH|LENGTH"}));
  QCOMPARE(SelectedRows(macro.ARGTAB).size(), 3);
  QCOMPARE(SelectedRows(macro.NAMTAB), QStringList());
  // The lines it generated are the last of the expansion so far, and marked: the invocation as a
  // comment line, then RDBUFF's body with the arguments in place.
  const QString generated = SelectedLines(macro.ExpandedWindow);
  QVERIFY2(generated.startsWith(".CLOOP    RDBUFF  F1,BUFFER,LENGTH"), qPrintable(generated));
  QVERIFY2(generated.contains("STCH    BUFFER,X"), qPrintable(generated));
  QVERIFY(macro.ExpandedWindow->toPlainText().endsWith(generated.endsWith('\n') ? generated.chopped(1) : generated));
  const int added = static_cast<int>(generated.count('\n')) + (generated.endsWith('\n') ? 0 : 1);
  QVERIFY2(StepText(*f.form).startsWith(Ui(Txt::StepExpandedLines) + QString::number(added) + " "),
           qPrintable(StepText(*f.form)));

  Key(ui, Qt::SHIFT | Qt::Key_F11);  // the rest of the macro step: then pass 1, before its first statement
  QVERIFY2(State(*f.form).startsWith(Ui(Txt::StepPass) + "1 | " + Ui(Txt::StepStatement) + "0/"),
           qPrintable(State(*f.form)));
  QCOMPARE(Rows(macro.NAMTAB), QStringList({"RDBUFF|1|15", "WRBUFF|16|25"}));
  Key(ui, QKeyCombination(Qt::Key_F11));
  QVERIFY2(State(*f.form).startsWith(Ui(Txt::StepPass) + "1 | " + Ui(Txt::StepStatement) + "1/"),
           qPrintable(State(*f.form)));
  QCOMPARE(MarkedLine(ui.EditWindow), 0);

  Key(ui, Qt::CTRL | Qt::SHIFT | Qt::Key_F11);
  QVERIFY2(State(*f.form).startsWith(head + "0/") && State(*f.form).contains(Ui(Txt::StepBeforeFirstLine)),
           qPrintable(State(*f.form)));
  QVERIFY(Rows(macro.NAMTAB).isEmpty());
  QVERIFY(macro.ExpandedWindow->toPlainText().isEmpty());
  QCOMPARE(MarkedLine(ui.EditWindow), -1);
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormMacro::macroSteppingToTheEndGivesTheWholeRun_data() {
  QTest::addColumn<QString>("figure");
  for (const char* name : {"fig4_1", "fig4_3", "fig4_7", "fig4_8", "fig4_9", "fig4_10"})
    QTest::newRow(name) << QString::fromLatin1(name) + ".sxe";
}

// Each figure by F11 alone, line after line and statement after statement: the macro step ends in
// the tables and the expansion of "매크로", pass 1 in the boxes of "패스1".
void MainFormMacro::macroSteppingToTheEndGivesTheWholeRun() {
  QFETCH(QString, figure);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  MacroWidgets macro(*f.form);
  f.Open(Figure(figure.toLatin1().constData()));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(macro.MacroButton, Qt::LeftButton);
  const QStringList macros = MacroView(macro);
  auto products = [&] {
    return QStringList{ui.InterWindow->toPlainText(), ui.LocSpace->toPlainText(), ui.ListWindow->toPlainText(),
                       ui.MessageWindow->toPlainText()};
  };
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  const QStringList pass1 = products();
  QCOMPARE(MacroView(macro), macros);

  const QString macroHead = Ui(Txt::StepMacro) + " | ";
  int steps = 0;
  for (Key(ui, QKeyCombination(Qt::Key_F11)); State(*f.form).startsWith(macroHead) && steps < 1000; ++steps) {
    // The expansion so far is the beginning of the whole one.
    QVERIFY2(macros[3].startsWith(macro.ExpandedWindow->toPlainText()), qPrintable(State(*f.form)));
    Key(ui, QKeyCombination(Qt::Key_F11));
  }
  QVERIFY(steps > 1);
  QVERIFY2(State(*f.form).startsWith(Ui(Txt::StepPass) + "1 | " + Ui(Txt::StepStatement) + "0/"),
           qPrintable(State(*f.form)));
  QCOMPARE(MacroView(macro), macros);
  for (int i = 0; i < 1000 && !State(*f.form).startsWith(Ui(Txt::StepFinished)); ++i)
    Key(ui, QKeyCombination(Qt::Key_F11));
  QCOMPARE(State(*f.form), Ui(Txt::StepFinished));
  QCOMPARE(products(), pass1);
  QCOMPARE(MacroView(macro), macros);
  QVERIFY(f.platform.Texts("message").isEmpty());
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormMacro)
#include "tst_mainform_macro.moc"
