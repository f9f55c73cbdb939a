// The operation-table editor TForm3, driven through its buttons and grid with real mouse and key
// events, in a scratch current folder.
#include <sys/resource.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../optable/RecordingPlatform.h"
#include "AtomicFile.h"
#include "Cp949.h"
#include "OpEditorGrid.h"
#include "OpTableFile.h"
#include "Platform.h"
#include "TextTable.h"
#include "Unit3.h"
#include "WindowTexts.h"

namespace {

// A failed read returns a marker with the reason, so a comparison with expected bytes fails and
// shows why.
std::string ReadFile(const char* name) {
  std::string bytes, error;
  if (!ReadWholeFile(name, bytes, error)) return "<unreadable: " + error + ">";
  return bytes;
}

// A failing QVERIFY2 marks the test as failed but returns only from this helper; the calling test
// goes on.
void WriteFile(const char* name, const std::string& bytes) {
  std::string error;
  QVERIFY2(WriteFileAtomically(name, bytes, error), error.c_str());
}

}  // namespace

// Each test gets a new TForm3 from init() and works on it through ShowForm, ClickCell and
// TypeIntoCell. Results are read in four places: the form's own cells, the text the grid shows,
// the files in the scratch folder and the recorded message boxes. The callback given to the form
// stands in for the main window, so reloads_ and mainTable_ show whether a save led to a reload.
class TestUnit3 : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void formCreateWritesTitlesAndLaysOutTheDialog();
  void saveReloadsTheMainTableAndTempSaveDoesNot();
  void saveBeforeOpenWritesNinetyNineEmptyRecords();
  void eightLetterMnemonicComesBackAsSeven();
  void tempOpenWithoutFileShowsTheMissingBoxAndChangesNoCell();
  void failedSaveKeepsTheOldFileAndDoesNotReload_data();
  void failedSaveKeepsTheOldFileAndDoesNotReload();
  void smallLettersStaySmall();
  void cellsAreKeptAfterCloseAndReopen();
  void characterOutsideTheCodePageIsRefused();
  void untouchedCellKeepsHalfACharacter();
  void longCellIsCutAtACharacterAndTheUserIsTold();
  void nulInACellIsRefused();

 private:
  void ShowForm();
  void ClickCell(int row, int column);
  void TypeIntoCell(int row, int column, const QString& text, bool commit = true);
  QString Shown(int row, int column) const;

  QTemporaryDir dir_;
  QString oldCurrent_;
  RecordingPlatform platform_;
  TextTable mainTable_{5};  // what the main window's OP_TABLEShow loads
  int reloads_ = 0;
  // Declared last and so destroyed first, while the platform, table and counter its callback uses
  // still exist.
  std::unique_ptr<TForm3> form_;
};

void TestUnit3::init() {
  QVERIFY(dir_.isValid());
  oldCurrent_ = QDir::currentPath();
  // The table files are named without a folder, so the current folder decides where they land.
  QVERIFY(QDir::setCurrent(dir_.path()));
  platform_.boxes.clear();
  mainTable_.Clear();
  reloads_ = 0;
  form_ = std::make_unique<TForm3>(platform_, [this] {
    ++reloads_;
    LoadOpTableFile(platform_, "OPTABLE.tab", mainTable_);
  });
}

// The order matters: the form goes while the scratch folder is still current, then the old folder
// is restored before the scratch one is deleted. The empty folder is made again because dir_
// serves all tests of the run, and the next init() must be able to enter it.
void TestUnit3::cleanup() {
  form_.reset();
  QDir::setCurrent(oldCurrent_);
  QDir(dir_.path()).removeRecursively();
  QDir().mkpath(dir_.path());
}

// The window has to be active, as QApplication::focusWidget() finds no cell editor otherwise.
void TestUnit3::ShowForm() {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestUnit3::ClickCell(int row, int column) {
  OpEditorGrid* grid = form_->StringGrid1;
  // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // grid. An index outside the model gives an invalid rectangle, which the next check catches.
  const QRect rect = grid->visualRect(grid->model()->index(row - 1, column));
  QVERIFY(rect.isValid());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

// Rows are the table's rows (1..99); the grid shows row r as its line r - 1. A click on the
// current cell opens its editor only after the double-click time, hence the waiting.
void TestUnit3::TypeIntoCell(int row, int column, const QString& text, bool commit) {
  ClickCell(row, column);
  QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
  // QPointer turns null when the editor is deleted, which is what the wait at the end relies on.
  QPointer<QWidget> editor = QApplication::focusWidget();
  // Ctrl+A selects the old text, so the first character typed replaces it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(editor, QString(ch));
    } else {  // what the input method hands over for a character no key carries
      QInputMethodEvent event;
      // The text is sent one UTF-16 unit at a time. That suits the Korean and Thai letters used
      // here, which take one unit each; a surrogate pair would arrive as two halves.
      event.setCommitString(ch);
      QApplication::sendEvent(editor, &event);
    }
  }
  if (!commit) return;
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY(!editor);  // the grid stores the text and drops the editor once back in its loop
}

// Reads what the grid displays, through its model, whereas Cells() gives the stored code page
// bytes. Tests that check both catch a grid that was not refreshed.
QString TestUnit3::Shown(int row, int column) const {
  const QAbstractItemModel* model = form_->StringGrid1->model();
  return model->data(model->index(row - 1, column)).toString();
}

void TestUnit3::formCreateWritesTitlesAndLaysOutTheDialog() {
  QCOMPARE(form_->windowTitle(), FromCp949(Txt::OpEditorCaption));
  QCOMPARE(form_->size(), QSize(529, 498));

  const std::string_view titles[] = {Txt::OpTitleMnemonic, Txt::OpTitleOperands, Txt::OpTitleFormat, Txt::OpTitleOpcode,
                                     Txt::OpTitleEffect};
  const int widths[] = {82, 67, 86, 60, 196};
  const QAbstractItemModel* model = form_->StringGrid1->model();
  QCOMPARE(model->rowCount(), 99);
  QCOMPARE(model->columnCount(), 5);
  for (int col = 0; col < 5; ++col) {
    // Row 0 of the table holds the titles, which the grid shows as its header. Cell takes the
    // column first and then the row, the reverse of Shown and TypeIntoCell.
    QCOMPARE(form_->Cells().Cell(col, 0), std::string(titles[col]));
    QCOMPARE(model->headerData(col, Qt::Horizontal).toString(), FromCp949(titles[col]));
    QCOMPARE(form_->StringGrid1->columnWidth(col), widths[col]);
  }
  for (int row = 1; row <= 99; ++row) QCOMPARE(form_->Cells().Cell(0, row), std::string());

  struct {
    QToolButton* button;
    const char* name;
    std::string_view caption;
    int width;
  } buttons[] = {{form_->OPfile_open, "OPfile_open", Txt::OpEditorOpen, 113},
                 {form_->OPfile_save, "OPfile_save", Txt::OpEditorSave, 104},
                 {form_->TempOpen, "TempOpen", Txt::OpEditorTempOpen, 96},
                 {form_->TempSave, "TempSave", Txt::OpEditorTempSave, 104}};
  ShowForm();
  QCOMPARE(form_->ToolBar2->height(), 72);
  int previousRight = -1;
  for (const auto& b : buttons) {
    QCOMPARE(b.button->objectName(), QString(b.name));
    QCOMPARE(b.button->text(), FromCp949(b.caption));
    QCOMPARE(b.button->size(), QSize(b.width, 71));
    // previousRight is the first pixel past the button before, so this is the free gap. With the
    // first button at x, 113 wide, the second must start at x + 137. The start value -1 skips the
    // check for the first button.
    if (previousRight >= 0) QCOMPARE(b.button->x() - previousRight, 24);
    previousRight = b.button->x() + b.button->width();
  }
}

void TestUnit3::saveReloadsTheMainTableAndTempSaveDoesNot() {
  ShowForm();
  TypeIntoCell(1, 0, "LDA");
  TypeIntoCell(1, 2, "3/4");
  TypeIntoCell(1, 3, "00", /*commit=*/false);  // still in the cell editor when the button is hit

  QTest::mouseClick(form_->TempSave, Qt::LeftButton);
  QCOMPARE(reloads_, 0);
  // The main table stays empty because a temporary save writes OPTABLE.ta and must not call back.
  QCOMPARE(mainTable_.Cell(0, 1), std::string());
  QVERIFY(QFileInfo::exists("OPTABLE.ta"));
  QVERIFY(!QFileInfo::exists("OPTABLE.tab"));

  QTest::mouseClick(form_->OPfile_save, Qt::LeftButton);
  QCOMPARE(reloads_, 1);
  QCOMPARE(mainTable_.Cell(0, 1), std::string("LDA"));
  QCOMPARE(mainTable_.Cell(2, 1), std::string("3/4"));
  QCOMPARE(mainTable_.Cell(3, 1), std::string("00"));
  // Equal files prove that TempSave had already taken over the "00" still open in the cell editor,
  // since OPTABLE.tab was written later and the reload found "00" in it.
  QCOMPARE(ReadFile("OPTABLE.tab"), ReadFile("OPTABLE.ta"));
  QVERIFY(platform_.boxes.empty());
}

void TestUnit3::saveBeforeOpenWritesNinetyNineEmptyRecords() {
  // With old names in all rows, the blank cells at the end can only come from a reload; an empty
  // table would look the same without one.
  for (int row = 1; row <= 99; ++row) mainTable_.SetCell(0, row, "OLD");
  ShowForm();
  QTest::mouseClick(form_->OPfile_save, Qt::LeftButton);

  const std::string image = ReadFile("OPTABLE.tab");
  QCOMPARE(image.size(), std::size_t(3960));
  // A record is 40 bytes, with fields of 7, 7, 4, 2 and 20, and an empty field is a NUL followed
  // by spaces. The NULs therefore stand at offsets 0, 7, 14, 18 and 20, and 99 records make 3960
  // bytes. The length 21 must be passed, or the string would end at its first NUL.
  const std::string empty = std::string("\0      \0      \0   \0 \0", 21) + std::string(19, ' ');
  for (int row = 0; row < 99; ++row) QCOMPARE(image.substr(row * 40, 40), empty);
  QCOMPARE(reloads_, 1);
  for (int row = 1; row <= 99; ++row) QCOMPARE(mainTable_.Cell(0, row), std::string());
}

void TestUnit3::eightLetterMnemonicComesBackAsSeven() {
  ShowForm();
  TypeIntoCell(2, 0, "ABCDEFGH");
  QCOMPARE(form_->Cells().Cell(0, 2), std::string("ABCDEFGH"));
  QTest::mouseClick(form_->TempSave, Qt::LeftButton);
  // Overwriting the cell makes sure that the text seen after TempOpen came from the file. The file
  // has seven bytes for the mnemonic, so "ABCDEFGH" loses its H.
  TypeIntoCell(2, 0, "XYZ");
  QTest::mouseClick(form_->TempOpen, Qt::LeftButton);

  QCOMPARE(form_->Cells().Cell(0, 2), std::string("ABCDEFG"));
  QCOMPARE(Shown(2, 0), QString("ABCDEFG"));
  QCOMPARE(reloads_, 0);
}

void TestUnit3::tempOpenWithoutFileShowsTheMissingBoxAndChangesNoCell() {
  ShowForm();
  TypeIntoCell(5, 4, "kept");
  // Encoding the table gives one string in which a change to any record would show. The titles are
  // checked separately at the end.
  const std::string before = EncodeOpTable(form_->Cells());

  QTest::mouseClick(form_->TempOpen, Qt::LeftButton);
  QCOMPARE(platform_.boxes.size(), std::size_t(1));
  QCOMPARE(platform_.boxes[0].text, std::string(Txt::OpTableMissing));
  QCOMPARE(platform_.boxes[0].title, std::string(Txt::ErrorMessageTitle));
  QVERIFY(EncodeOpTable(form_->Cells()) == before);
  QCOMPARE(Shown(5, 4), QString("kept"));
  QCOMPARE(form_->Cells().Cell(0, 0), std::string(Txt::OpTitleMnemonic));
}

void TestUnit3::failedSaveKeepsTheOldFileAndDoesNotReload_data() {
  QTest::addColumn<bool>("targetIsFolder");
  QTest::newRow("OPTABLE.tab is a folder") << true;
  QTest::newRow("write fails half-way") << false;
}

void TestUnit3::failedSaveKeepsTheOldFileAndDoesNotReload() {
  QFETCH(bool, targetIsFolder);
  TextTable old(5);
  old.SetCell(0, 1, "OLDOP");
  // A folder under the target's name makes the save fail, as a file cannot replace it.
  if (targetIsFolder)
    QVERIFY(QDir().mkdir("OPTABLE.tab"));
  else
    WriteFile("OPTABLE.tab", EncodeOpTable(old));
  const std::string before = targetIsFolder ? std::string() : ReadFile("OPTABLE.tab");
  // A third name, different from the one in the old file and the one typed, so that a reload from
  // either would be noticed.
  mainTable_.SetCell(0, 1, "MAIN");

  ShowForm();
  TypeIntoCell(1, 0, "NEWOP");
  rlimit saved{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that the form can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  if (!targetIsFolder) {
    rlimit small = saved;
    // A table file has 3960 bytes, so the write breaks off part-way. Only the soft limit is
    // lowered, which is why it can be raised again afterwards.
    small.rlim_cur = 1000;  // smaller than a table file, as on a full disk
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  QTest::mouseClick(form_->OPfile_save, Qt::LeftButton);
  // Limit and signal handler are restored before the checks, because a failing check returns at
  // once and would leave them in force for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  QCOMPARE(reloads_, 0);
  QCOMPARE(mainTable_.Cell(0, 1), std::string("MAIN"));
  QCOMPARE(platform_.boxes.size(), std::size_t(1));
  // rfind with position 0 tests whether the box text starts with the given message; the rest names
  // the file.
  QVERIFY2(platform_.boxes[0].text.rfind(Txt::FileWriteFailed, 0) == 0, platform_.boxes[0].text.c_str());
  QVERIFY(platform_.boxes[0].text.find("OPTABLE.tab") != std::string::npos);
  if (targetIsFolder)
    QVERIFY(QFileInfo("OPTABLE.tab").isDir());
  else
    QVERIFY(ReadFile("OPTABLE.tab") == before);
  // QDir::Files leaves folders out, so the count is 0 when OPTABLE.tab is a folder and otherwise 1
  // for the old file. A half-written temporary file left behind would raise it.
  QCOMPARE(QDir(".").entryList(QDir::Files | QDir::NoDotAndDotDot).size(), targetIsFolder ? 0 : 1);
  QCOMPARE(form_->Cells().Cell(0, 1), std::string("NEWOP"));  // the edit is not lost either
}

void TestUnit3::smallLettersStaySmall() {
  ShowForm();
  TypeIntoCell(3, 0, "lda");
  TypeIntoCell(3, 4, "Ab c");
  QCOMPARE(form_->Cells().Cell(0, 3), std::string("lda"));
  QCOMPARE(form_->Cells().Cell(4, 3), std::string("Ab c"));
  QTest::mouseClick(form_->OPfile_save, Qt::LeftButton);
  // Row 3 is the third record and starts at 2 * 40 = 80. The fourth byte is the NUL that ends the
  // text.
  QCOMPARE(ReadFile("OPTABLE.tab").substr(80, 4), std::string("lda\0", 4));
  // The search is case-sensitive and returns 0 when no row matches, which cannot be mistaken for a
  // table row because row 0 holds the titles.
  QCOMPARE(mainTable_.FirstRowNamed("LDA", 1, 100), 0);
  QCOMPARE(mainTable_.FirstRowNamed("lda", 1, 100), 3);
}

void TestUnit3::cellsAreKeptAfterCloseAndReopen() {
  ShowForm();
  TypeIntoCell(4, 0, "STA");
  // The editor is left open on purpose: closing the window has to store its text as well. The form
  // is only hidden, and the same object is shown again.
  TypeIntoCell(4, 3, "0C", /*commit=*/false);
  form_->close();  // the close box
  QVERIFY(!form_->isVisible());

  ShowForm();
  QCOMPARE(Shown(4, 0), QString("STA"));
  QCOMPARE(Shown(4, 3), QString("0C"));
  QCOMPARE(form_->Cells().Cell(3, 4), std::string("0C"));
}

void TestUnit3::characterOutsideTheCodePageIsRefused() {
  ShowForm();
  TypeIntoCell(6, 4, "old");
  TypeIntoCell(6, 4, QString::fromUtf8("a\xE0\xB8\x81"));  // Thai KO KAI, not in code page 949
  QTRY_COMPARE(platform_.boxes.size(), std::size_t(1));
  QVERIFY2(platform_.boxes[0].text.rfind(Txt::CharNotEncodable, 0) == 0, platform_.boxes[0].text.c_str());
  QVERIFY2(platform_.boxes[0].text.find("U+0E01") != std::string::npos, platform_.boxes[0].text.c_str());
  // The entry is refused as a whole: the cell keeps "old" and does not take the "a" that could
  // have been encoded.
  QCOMPARE(form_->Cells().Cell(4, 6), std::string("old"));

  TypeIntoCell(6, 4, QString::fromUtf8("\xEA\xB0\x80"));  // a Korean character is stored
  // The three UTF-8 bytes typed above are one character, which takes two bytes in code page 949.
  QCOMPARE(form_->Cells().Cell(4, 6), std::string("\xB0\xA1"));
}

void TestUnit3::untouchedCellKeepsHalfACharacter() {
  TextTable cut(5);
  // 19 + 2 = 21 bytes for a field of 20, so the file keeps the x's and the lead byte B0 alone.
  const std::string effect = std::string(19, 'x') + "\xB0\xA1";  // cut in the middle when written
  cut.SetCell(4, 1, effect);
  WriteFile("OPTABLE.tab", EncodeOpTable(cut));
  ShowForm();
  QTest::mouseClick(form_->OPfile_open, Qt::LeftButton);
  QCOMPARE(form_->Cells().Cell(4, 1), effect.substr(0, 20));

  ClickCell(1, 4);
  QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
  QPointer<QWidget> editor = QApplication::focusWidget();
  // Enter without an edit must leave the bytes as they are. Half a character does not survive
  // being turned into text and back, so storing the editor's text here would change the cell.
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY(!editor);
  QCOMPARE(form_->Cells().Cell(4, 1), effect.substr(0, 20));
  QVERIFY(platform_.boxes.empty());
}

void TestUnit3::longCellIsCutAtACharacterAndTheUserIsTold() {
  ShowForm();
  QString eleven;
  for (int i = 0; i < 11; ++i) eleven += QString::fromUtf8("\xEA\xB0\x80");
  TypeIntoCell(7, 4, QStringLiteral("x") + eleven);  // 23 bytes for a field of 20
  QTest::mouseClick(form_->TempSave, Qt::LeftButton);
  QCOMPARE(platform_.boxes.size(), std::size_t(1));
  QCOMPARE(platform_.boxes[0].text, std::string(Txt::CellCut) + "1");
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "\xB0\xA1";
  QCOMPARE(form_->Cells().Cell(4, 7), "x" + nine);  // 19 bytes: the tenth would be split
  // Saving shortens the cell in the form too, so the grid shows what the file holds.
  QCOMPARE(Shown(7, 4), QStringLiteral("x") + eleven.left(9));
  // Row 7 starts at 6 * 40, and its last field 20 bytes further on, after 7 + 7 + 4 + 2. The text
  // fills 1 + 9 * 2 = 19 bytes and a NUL takes the twentieth.
  QCOMPARE(ReadFile("OPTABLE.ta").substr(6 * 40 + 20, 20), "x" + nine + std::string(1, '\0'));
}

void TestUnit3::nulInACellIsRefused() {
  ShowForm();
  TypeIntoCell(8, 1, "m");
  QAbstractItemModel* model = form_->StringGrid1->model();
  // The text goes straight to the model, without the cell editor; model row 7 is table row 8. A
  // NUL ends a text in the file, so one inside a cell would cut off the "b". The model has to
  // return false and leave the "m" in place.
  QVERIFY(!model->setData(model->index(7, 1), QString("a") + QChar(0) + "b"));
  QTRY_COMPARE(platform_.boxes.size(), std::size_t(1));
  QCOMPARE(platform_.boxes[0].text, std::string(Txt::CellNul));
  QCOMPARE(form_->Cells().Cell(1, 8), std::string("m"));
}

#include "WindowTestMain.h"
// The .moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestUnit3)
#include "tst_unit3.moc"
