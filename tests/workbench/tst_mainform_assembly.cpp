// Assembling through the window: the two pass buttons, every product shown on its page, the
// intermediate text edited between the passes, and a number that cannot be read.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <stdexcept>

#include "Assembler.h"
#include "ConversionError.h"
#include "MainFormFixture.h"
#include "OpTableFile.h"
#include "WindowTexts.h"

class MainFormAssembly : public QObject {
  Q_OBJECT
 private slots:
  void fullAssemblyShowsEveryProduct();
  void intermediateTextEditedBetweenPasses();
  void unreadableNumberLeavesWindowUsable();
  void locationColumnScrollsWithTheIntermediateText();
  void commentsKeepCharactersTheCodePageLacks();
};

namespace {

class SilentPlatform : public Platform {
 public:
  void ShowMessage(std::string_view, std::string_view) override {}
};

/// The same source assembled by the core alone: what each box and grid must show.
struct Reference {
  SilentPlatform platform;
  Workspace ws{platform};
  std::string thrown;

  /// Runs pass 1, then pass 2 when withPass2; a conversion error ends the run where it happened.
  Reference(const QString& folder, const std::string& source, bool withPass2) {
    PrepareWorkspace(ws);
    ws.Monitoring = true;  // as the window runs it
    LoadOpTableFile(platform, QDir(folder).filePath("OPTABLE.tab").toStdString(), ws.OPtab);
    ws.EditWindow.SetText(source);
    try {
      AssemblePass1(ws);
      if (withPass2) AssemblePass2(ws);
    } catch (const ConversionError& e) {
      thrown = e.what();
    }
  }
};

// Every box shows its buffer, every grid rows 0 to 99 of its table, as the core left them.
void CompareWithReference(MainFormWidgets& ui, Workspace& ref) {
  const std::pair<QWidget*, TextBuffer*> boxes[] = {{ui.Memo1, &ref.Memo1},
                                                    {ui.EditWindow, &ref.EditWindow},
                                                    {ui.LocSpace, &ref.LocSpace},
                                                    {ui.InterWindow, &ref.InterWindow},
                                                    {ui.ListWindow, &ref.ListWindow},
                                                    {ui.ObjectWindow, &ref.ObjectWindow},
                                                    {ui.MessageWindow, &ref.MessageWindow},
                                                    {ui.Memo2, &ref.Memo2}};
  for (const auto& [box, buffer] : boxes) {
    QString shown = BoxText(box);
    if (box == ui.EditWindow && shown.endsWith('\n')) shown.chop(1);  // as read from the file
    QVERIFY2(shown == FromCp949(buffer->Text("\n")), qPrintable(box->objectName()));
  }
  const std::pair<QTableView*, TextTable*> grids[] = {
      {ui.SYMtab, &ref.SYMtab}, {ui.OPtab, &ref.OPtab}, {ui.LTtab, &ref.LTtab}, {ui.MRtab, &ref.MRtab}};
  for (const auto& [grid, table] : grids) {
    for (int c = 0; c < table->Columns(); ++c) {
      QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), FromCp949(table->Cell(c, 0)));
      for (int r = 1; r < 100; ++r)
        QCOMPARE(grid->model()->index(r - 1, c).data().toString(), FromCp949(table->Cell(c, r)));
    }
  }
}

QStringList Lines(QWidget* box) { return BoxText(box).split('\n'); }

}  // namespace

void MainFormAssembly::fullAssemblyShowsEveryProduct() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  const QString source = Example("copy.sxe");
  f.Open(source);
  w.show();
  ui.PageControl1->setCurrentWidget(ui.SYM_TABLE);
  const QTextCursor cursor = ui.EditWindow->textCursor();

  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  const QByteArray bytes = ReadBytes(source);
  Reference afterPass1(f.dir.path(), bytes.toStdString(), false);
  CompareWithReference(ui, afterPass1.ws);
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  Reference ref(f.dir.path(), bytes.toStdString(), true);
  ref.ws.MessageWindow.Append(std::string(Txt::Pass2Succeeded) + ref.ws.ProgLength);  // the window's own line
  CompareWithReference(ui, ref.ws);
  QVERIFY(f.platform.Texts("message").isEmpty());

  // the textbook's object program
  const QStringList object = Lines(ui.ObjectWindow);
  QVERIFY2(object.first().startsWith("HCOPY  000000001077"), qPrintable(object.first()));
  QCOMPARE(object.last(), QStringLiteral("E000000"));
  QVERIFY(object.contains("M00000705"));
  QVERIFY(ui.SYMtab->model()->match(ui.SYMtab->model()->index(0, 0), Qt::DisplayRole, "RDREC").size() == 1);

  // the passes bring no page to the front and leave the editor as it was
  QCOMPARE(ui.PageControl1->currentWidget(), ui.SYM_TABLE);
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);
  QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet7);
  QCOMPARE(ui.EditWindow->textCursor(), cursor);
  QVERIFY(!f.Modified());
}

void MainFormAssembly::intermediateTextEditedBetweenPasses() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  for (const char* line : {"prog\tstart\t0", "first\tlda\tfive", "\trsub", "five\tword\t5", "\tend\tfirst"}) {
    QTest::keyClicks(ui.EditWindow, line);
    QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  }
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  const QStringList inter = Lines(ui.InterWindow);
  const int row = int(inter.indexOf(QRegularExpression("^FIVE\\tWORD\\t5")));
  QVERIFY2(row > 0, qPrintable(ui.InterWindow->toPlainText()));

  // the user changes the constant in the intermediate text, then runs pass 2
  ui.PageControl2->setCurrentWidget(ui.TabSheet5);
  ui.InterWindow->setFocus();
  QTextCursor c(ui.InterWindow->document()->findBlockByNumber(row));
  c.movePosition(QTextCursor::EndOfBlock);
  ui.InterWindow->setTextCursor(c);
  QTest::keyClick(ui.InterWindow, Qt::Key_Backspace);
  QTest::keyClicks(ui.InterWindow, "7");
  QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);

  QVERIFY2(ui.ObjectWindow->toPlainText().contains("000007"), qPrintable(ui.ObjectWindow->toPlainText()));
  QVERIFY(!ui.ObjectWindow->toPlainText().contains("000005"));
  QVERIFY(ui.ListWindow->toPlainText().contains("000007"));
  QCOMPARE(w.workspace().InterWindow.ReadLine(std::size_t(row)).back(), '7');
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet5);
}

void MainFormAssembly::unreadableNumberLeavesWindowUsable() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  const char* lines[] = {"prog\tstart\t0", "first\tlda\tbuf", "buf\tresw\t2z", "\tend\tfirst"};
  std::string source;
  for (const char* line : lines) {
    QTest::keyClicks(ui.EditWindow, line);
    QTest::keyClick(ui.EditWindow, Qt::Key_Return);
    source += QString::fromLatin1(line).toUpper().toStdString() + "\n";
  }
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);

  Reference ref(f.dir.path(), source, false);
  QVERIFY2(!ref.thrown.empty(), "pass 1 should stop on RESW 2Z");
  QCOMPARE(f.platform.Texts("message"), QStringList{FromCp949(ref.thrown)});
  QCOMPARE(f.platform.shown[0].title, Ui(Txt::ErrorMessageTitle));
  CompareWithReference(ui, ref.ws);  // what the pass reached is shown
  QVERIFY(!w.workspace().Pass1Ok);

  // the window goes on: the user mends the line and assembles again
  QTextCursor c(ui.EditWindow->document()->findBlockByNumber(2));
  c.movePosition(QTextCursor::EndOfBlock);
  ui.EditWindow->setTextCursor(c);
  QTest::keyClick(ui.EditWindow, Qt::Key_Backspace);
  QTest::keyClick(ui.EditWindow, Qt::Key_Backspace);
  QTest::keyClicks(ui.EditWindow, "3");
  f.AssembleBothPasses();
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY(w.workspace().Pass1Ok);
  QVERIFY(ui.ObjectWindow->toPlainText().startsWith("HPROG"));
}

// Written in the editor, characters code page 949 lacks (č, ✓, an emoji) stay in the comments of every
// product the window shows; the program itself assembles as without them.
void MainFormAssembly::commentsKeepCharactersTheCodePageLacks() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  const QString lines[] = {QStringLiteral("prog\tstart\t0\t. \u010D\u017E"),
                           QStringLiteral("\tlda\t#1\t. \u2713 \U0001F600"), QStringLiteral("\trsub"),
                           QStringLiteral("\tend")};
  // Inserted as an input method or a paste gives them: typing turns small letters into capitals.
  for (const QString& line : lines) ui.EditWindow->insertPlainText(line + "\n");
  f.AssembleBothPasses();
  QCOMPARE(ui.ObjectWindow->toPlainText(), QStringLiteral("Hprog  000000000006\nT000000060100014F0000\nE000000"));
  for (const QString& line : {lines[0], lines[1]}) {
    QVERIFY2(ui.InterWindow->toPlainText().contains(line), qPrintable(ui.InterWindow->toPlainText()));
    QVERIFY2(ui.ListWindow->toPlainText().contains(line), qPrintable(ui.ListWindow->toPlainText()));
  }
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormAssembly)
void MainFormAssembly::locationColumnScrollsWithTheIntermediateText() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  QString source = "P START 0\n";
  for (int i = 0; i < 300; ++i) source += " RSUB\n";
  ui.EditWindow->setPlainText(source + " END\n");
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  ui.PageControl2->setCurrentWidget(ui.TabSheet5);
  QVERIFY(ui.InterWindow->verticalScrollBar()->maximum() > 100);
  ui.InterWindow->verticalScrollBar()->setValue(120);
  QCOMPARE(ui.LocSpace->verticalScrollBar()->value(), 120);
  // the top line shown is line 120, whose location is 3 * 119
  QCOMPARE(ui.LocSpace->cursorForPosition(QPoint(2, 2)).block().text(), QStringLiteral("0165"));
  ui.LocSpace->verticalScrollBar()->setValue(10);
  QCOMPARE(ui.InterWindow->verticalScrollBar()->value(), 10);
}

#include "tst_mainform_assembly.moc"
