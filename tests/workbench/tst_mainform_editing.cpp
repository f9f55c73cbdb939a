// The editing aids of the main window: typed capitals, the edit menu that follows the editor on
// key release, the edit shortcuts that act on the editor whichever box has the focus, Alt+S,
// the find dialog and the two modal dialogs.
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "FindDialog.h"
#include "MainFormFixture.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WindowTexts.h"

// Drives the main window with synthetic keys, mouse events and menu triggers, then compares the
// editor's text and selection, the clipboard and the state of the menu items. Each test builds its
// own MainFormFixture, and the tests that send input first show and activate the window, because
// focus and shortcuts depend on it. A slot ending in _data fills the rows that its namesake reads
// with QFETCH, once per row. The clipboard belongs to the whole application and outlives a
// fixture, so it is emptied before each run. File names and answers to questions are queued in
// f.platform before the key that needs them.
class MainFormEditing : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void typedSmallLettersBecomeCapitals_data();
  void typedSmallLettersBecomeCapitals();
  void pastedAndInputMethodTextKeepTheirLetters();
  void editMenuFollowsKeyReleaseOnly();
  void disabledShortcutIsTakenUp();
  void editCommandsActOnTheEditor_data();
  void editCommandsActOnTheEditor();
  void editKeysInATypedInputBoxActOnThatBox_data();
  void editKeysInATypedInputBoxActOnThatBox();
  void altSSaves();
  void savingAnEmptyEditorOverASourceAsksFirst_data();
  void savingAnEmptyEditorOverASourceAsksFirst();
  void findDialogIsModelessAndFinds_data();
  void findDialogIsModelessAndFinds();
  void f3AndShiftF3FindTheNextAndPreviousMatch();
  void helpAndOpTableDialogsAreModal();
  void opTableReloadRefreshesTheGrid();
};

namespace {

// QTextCursor::selectedText() gives a line break as U+2029, not as "\n", so a comparison with a
// plain multi-line string would fail. The selections compared in these tests stay within one line.
QString Selected(QPlainTextEdit* box) { return box->textCursor().selectedText(); }
QString Selected(LineView* view) { return view->selectedText(); }

// Selects characters [from, to) of the editor with a mouse drag, as a user would.
void MouseSelect(QPlainTextEdit* box, int from, int to) {
  // Turns a character position into a point in viewport coordinates, which is why the mouse events
  // go to box->viewport() and not to the box. When from equals to, press and release hit the same
  // point and the drag becomes a plain click that leaves no selection.
  auto at = [box](int pos) {
    QTextCursor c(box->document());
    c.setPosition(pos);
    return box->cursorRect(c).center();
  };
  QTest::mousePress(box->viewport(), Qt::LeftButton, {}, at(from));
  QTest::mouseMove(box->viewport(), at(to));
  QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, at(to));
}

}  // namespace

// Qt Test calls init() before every test function and every data row. Without it, text copied by
// one row would enable the paste item in the next and break the checks that expect an empty
// clipboard.
void MainFormEditing::init() { QGuiApplication::clipboard()->clear(); }

// Each row types the first string and expects the second. Only small letters may change: in
// "lda\t#3,x" the tab, the sign, the digit and the comma come through as typed. The last row shows
// that letters between quotes are raised as well.
void MainFormEditing::typedSmallLettersBecomeCapitals_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("l d a") << "lda"
                         << "LDA";
  QTest::newRow("L d a") << "Lda"
                         << "LDA";
  QTest::newRow("digits and signs") << "lda\t#3,x"
                                    << "LDA\t#3,X";
  QTest::newRow("every small letter") << "abcdefghijklmnopqrstuvwxyz"
                                      << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  QTest::newRow("quote and brace") << "c'eof'{}"
                                   << "C'EOF'{}";
}

void MainFormEditing::typedSmallLettersBecomeCapitals() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  MainFormFixture f;
  QVERIFY(f.ShowActive());
  f.ui().EditWindow->setFocus();
  // The text goes in as single key presses, since that is the route on which the letters are
  // raised.
  QTest::keyClicks(f.ui().EditWindow, typed);
  QCOMPARE(f.Editor(), shown);
  QVERIFY(f.Modified());
  // only the editor does this
  QTest::keyClicks(f.ui().InterWindow, typed);
  QCOMPARE(f.ui().InterWindow->toPlainText(), typed);
}

// Covers the two ways text arrives without a key press per character: a paste, and a string
// committed by an input method. Neither may be raised to capitals.
void MainFormEditing::pastedAndInputMethodTextKeepTheirLetters() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QGuiApplication::clipboard()->setText("lda buf");
  QTest::keyClick(ui.EditWindow, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.Editor(), QStringLiteral("lda buf"));

  // The committed string carries small Latin letters behind the Korean text, so a conversion
  // applied to the commit would show in "abc". The cursor stands at the end after the paste, so
  // the string is expected behind "lda buf".
  const QString korean = QString::fromUtf8("\xED\x95\x9C") + "abc";
  QInputMethodEvent commit;
  commit.setCommitString(korean);
  QApplication::sendEvent(ui.EditWindow, &commit);
  QCOMPARE(f.Editor(), "lda buf" + korean);
}

// Changes the selection and the clipboard by means other than the editor's keys, checks that the
// items stay as they were, then releases a key in the editor and checks that they catch up.
void MainFormEditing::editMenuFollowsKeyReleaseOnly() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  // Each typed character also sends a key release, so by the checks below the items have been
  // updated for an editor with no selection.
  QTest::keyClicks(ui.EditWindow, "lda buffer");
  for (QAction* a : {ui.mCut, ui.mCopy, ui.mDelete}) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
  QVERIFY(!ui.mPaste->isEnabled());  // the clipboard is empty

  MouseSelect(ui.EditWindow, 0, 3);
  QCOMPARE(Selected(ui.EditWindow), QStringLiteral("LDA"));
  QVERIFY(!ui.mCopy->isEnabled());  // a mouse selection changes nothing yet
  QGuiApplication::clipboard()->setText("x");
  QVERIFY(!ui.mPaste->isEnabled());

  // Shift alters neither the text nor the selection, so the release alone accounts for the change.
  // Paste is enabled along with the others because the clipboard now holds "x".
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);  // any key released in the editor
  for (QAction* a : {ui.mCut, ui.mCopy, ui.mDelete, ui.mPaste}) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

  // a mouse click that drops the selection, or a key released in another box, changes nothing
  MouseSelect(ui.EditWindow, 5, 5);
  // The drag from 5 to 5 was a click, so the selection is gone while mCopy still shows the state
  // of the last release in the editor.
  QVERIFY(!ui.EditWindow->textCursor().hasSelection());
  QTest::keyClick(ui.InterWindow, Qt::Key_Shift);
  QVERIFY(ui.mCopy->isEnabled());
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);
  QVERIFY(!ui.mCopy->isEnabled());
}

// A disabled shortcut must be swallowed. If Ctrl+X were passed on while the cut item is disabled,
// the text box's built-in cut would run and take "LDA" away.
void MainFormEditing::disabledShortcutIsTakenUp() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QTest::keyClicks(ui.EditWindow, "lda");
  MouseSelect(ui.EditWindow, 0, 3);
  QTest::keyClick(ui.EditWindow, Qt::Key_X, Qt::ControlModifier);  // 잘라내기 is disabled
  // The text and the clipboard are both checked, because a cut that got through would change both.
  QCOMPARE(f.Editor(), QStringLiteral("LDA"));
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  // The release lets the cut item see the mouse selection, so the same Ctrl+X now works: the
  // editor is emptied and "LDA" lands on the clipboard.
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);
  QTest::keyClick(ui.EditWindow, Qt::Key_X, Qt::ControlModifier);
  QVERIFY(f.Editor().isEmpty());
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("LDA"));
}

void MainFormEditing::editCommandsActOnTheEditor_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("editor");     // the editor's text afterwards
  QTest::addColumn<QString>("selection");  // the editor's selection afterwards
  QTest::addColumn<QString>("clipboard");
  // the editor holds "LDA BUF" with "BUF" selected, the clipboard "old"; the key is pressed with
  // the focus in the listing, whose own text is selected
  QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "LDA BUF"
                          << "BUF"
                          << "BUF";
  QTest::newRow("Ctrl+X") << int(Qt::Key_X) << "LDA "
                          << ""
                          << "BUF";
  // The pasted "old" replaces the selected "BUF" and keeps its small letters, giving "LDA old"
  // with nothing selected.
  QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "LDA old"
                          << ""
                          << "old";
  // Ctrl+D removes the selection like a cut but leaves the clipboard alone, so "old" is still
  // there.
  QTest::newRow("Ctrl+D") << int(Qt::Key_D) << "LDA "
                          << ""
                          << "old";
  QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "LDA BUF"
                          << "LDA BUF"
                          << "old";
}

void MainFormEditing::editCommandsActOnTheEditor() {
  QFETCH(int, key);
  QFETCH(QString, editor);
  QFETCH(QString, selection);
  QFETCH(QString, clipboard);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QTest::keyClicks(ui.EditWindow, "lda buf");
  // After "lda buf" the cursor is at position 7; three Shift+Left presses take it back to 4 and
  // select "BUF".
  for (int i = 0; i < 3; ++i) QTest::keyClick(ui.EditWindow, Qt::Key_Left, Qt::ShiftModifier);
  // The clipboard has to be filled before the Shift release below, or the paste item would miss it
  // and the Ctrl+V row would do nothing.
  QGuiApplication::clipboard()->setText("old");
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);  // the items follow this release: all enabled

  ui.ListWindow->setPlainText("LISTING");
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  ui.ListWindow->setFocus();
  // The listing gets a selection of its own so that a command acting on the focused box would
  // show: Ctrl+C would then put "LISTING" on the clipboard instead of "BUF".
  ui.ListWindow->selectAll();
  QTest::keyClick(ui.ListWindow, Qt::Key(key), Qt::ControlModifier);

  QCOMPARE(f.Editor(), editor);
  QCOMPARE(Selected(ui.EditWindow), selection);
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  // The listing keeps its text and selection, and its page stays in front: the command reaches the
  // editor without bringing it forward.
  QCOMPARE(ui.ListWindow->toPlainText(), QStringLiteral("LISTING"));
  QCOMPARE(Selected(ui.ListWindow), QStringLiteral("LISTING"));
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet8);
}

// The counterpart of the listing case: a box that takes typed input keeps the edit keys for
// itself. The keys of a row are pressed in order, so Ctrl+A prepares the selection that the next
// key works on. Cut leaves "500" on the clipboard, while delete leaves the "12" that was there.
void MainFormEditing::editKeysInATypedInputBoxActOnThatBox_data() {
  QTest::addColumn<QString>("box");  // an input box of the machine's page
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QList<int>>("keys");  // each with Ctrl
  QTest::addColumn<QString>("boxAfter");
  QTest::addColumn<QString>("clipboard");
  // the editor holds "LDA BUF" with "BUF" selected and every edit item enabled, the clipboard "12"
  QTest::newRow("step limit: select all, cut") << "StepLimitEdit"
                                               << "500" << QList<int>{Qt::Key_A, Qt::Key_X} << ""
                                               << "500";
  QTest::newRow("step limit: select all, copy") << "StepLimitEdit"
                                                << "500" << QList<int>{Qt::Key_A, Qt::Key_C} << "500"
                                                << "500";
  QTest::newRow("step limit: select all, delete") << "StepLimitEdit"
                                                  << "500" << QList<int>{Qt::Key_A, Qt::Key_D} << ""
                                                  << "12";
  QTest::newRow("memory address: paste") << "AddressEdit"
                                         << "" << QList<int>{Qt::Key_V} << "12"
                                         << "12";
  // Selecting all first makes the paste replace "3F"; without it the result would be "3F12".
  QTest::newRow("memory address: select all, paste") << "AddressEdit"
                                                     << "3F" << QList<int>{Qt::Key_A, Qt::Key_V} << "12"
                                                     << "12";
}

void MainFormEditing::editKeysInATypedInputBoxActOnThatBox() {
  QFETCH(QString, box);
  QFETCH(QString, typed);
  QFETCH(QList<int>, keys);
  QFETCH(QString, boxAfter);
  QFETCH(QString, clipboard);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QTest::keyClicks(ui.EditWindow, "lda buf");
  for (int i = 0; i < 3; ++i) QTest::keyClick(ui.EditWindow, Qt::Key_Left, Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText("12");
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);

  ui.PageControl2->setCurrentWidget(ui.MachinePage1);
  // The box is looked up by object name below the machine page, so the names in the rows must
  // match the widgets' object names exactly.
  auto* edit = ui.MachinePage1->findChild<QLineEdit*>(box);
  QVERIFY(edit);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_End);
  // The box may already hold a value. Twelve Backspaces from the end clear up to twelve
  // characters, and the comparison after typing fails if anything was left.
  for (int i = 0; i < 12; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, typed);
  QCOMPARE(edit->text(), typed);
  for (int key : keys) QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);

  QCOMPARE(edit->text(), boxAfter);
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  // The editor still has "BUF" selected and its edit items enabled, so a key that reached it as
  // well would change the text or the selection.
  QCOMPARE(f.Editor(), QStringLiteral("LDA BUF"));
  QCOMPARE(Selected(ui.EditWindow), QStringLiteral("BUF"));
  QCOMPARE(ui.PageControl2->currentWidget(), ui.MachinePage1);
}

void MainFormEditing::altSSaves() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.InterWindow->setFocus();
  // QTest delivers keys to the widget it is given, whichever has the focus. The text lands in the
  // editor while InterWindow keeps the focus, and Alt+S is then pressed from there.
  QTest::keyClicks(ui.EditWindow, "rsub");
  // The text has no file yet, so saving needs a name. It is queued before Alt+S because the save
  // asks for it while the key is being handled.
  f.platform.saveNames = {f.Path("alt.sxe")};
  QTest::keyClick(ui.InterWindow, Qt::Key_S, Qt::AltModifier);
  QCOMPARE(ReadBytes(f.Path("alt.sxe")), QByteArray("RSUB"));
  QVERIFY(!QApplication::activePopupWidget());  // the menu "찾기(&S)" did not open
  QVERIFY(!f.Modified());
}

// Each row pairs the file's content with the answers queued for it; a row without answers expects
// that no question is asked.
void MainFormEditing::savingAnEmptyEditorOverASourceAsksFirst_data() {
  QTest::addColumn<QByteArray>("onDisk");
  QTest::addColumn<QList<WorkbenchPlatform::Answer>>("answers");
  QTest::addColumn<QByteArray>("afterSave");
  QTest::addColumn<bool>("modified");
  QTest::newRow("a source, answered yes")
      << QByteArray("RSUB\r\n") << QList{WorkbenchPlatform::Answer::Yes} << QByteArray() << false;
  // No and Cancel end alike here: the file keeps its bytes and the editor stays modified, so the
  // change can still be saved later.
  QTest::newRow("a source, answered no") << QByteArray("RSUB\r\n") << QList{WorkbenchPlatform::Answer::No}
                                         << QByteArray("RSUB\r\n") << true;
  QTest::newRow("a source, cancelled") << QByteArray("RSUB\r\n") << QList{WorkbenchPlatform::Answer::Cancel}
                                       << QByteArray("RSUB\r\n") << true;
  // Nothing can be lost when the file on disk is already empty, so the save goes ahead without
  // asking.
  QTest::newRow("an empty file: no question")
      << QByteArray() << QList<WorkbenchPlatform::Answer>{} << QByteArray() << false;
}

void MainFormEditing::savingAnEmptyEditorOverASourceAsksFirst() {
  QFETCH(QByteArray, onDisk);
  QFETCH(QList<WorkbenchPlatform::Answer>, answers);
  QFETCH(QByteArray, afterSave);
  QFETCH(bool, modified);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("src.sxe"), onDisk));
  f.Open(f.Path("src.sxe"));
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  // The typed letter marks the editor as modified and, in the row with an empty file, gives the
  // cut something to remove.
  QTest::keyClicks(ui.EditWindow, "x");
  QTest::keyClick(ui.EditWindow, Qt::Key_A, Qt::ControlModifier);
  // Cut acts only after a key release in the editor has seen the selection, so this comes between
  // selecting all and Ctrl+X.
  QTest::keyClick(ui.EditWindow, Qt::Key_Shift);
  QTest::keyClick(ui.EditWindow, Qt::Key_X, Qt::ControlModifier);
  QVERIFY(f.Editor().isEmpty());

  f.platform.answers = {answers.begin(), answers.end()};
  QTest::keyClick(ui.EditWindow, Qt::Key_S, Qt::AltModifier);
  const QStringList questions = f.platform.Texts("question");
  QCOMPARE(questions.size(), answers.size());
  // The row for the empty file asks nothing, so questions[0] and shown.back() are read only when a
  // question was shown.
  if (!questions.isEmpty()) {
    QVERIFY2(questions[0].contains(Ui(Txt::AskSaveEmptyText)), qPrintable(questions[0]));
    QCOMPARE(f.platform.shown.back().title, Ui(Txt::AssemblerTitle));
  }
  QCOMPARE(ReadBytes(f.Path("src.sxe")), afterSave);
  QCOMPARE(f.Modified(), modified);
  QCOMPARE(f.platform.unscripted, 0);
}

// Each line before the last is 7 characters and a line break, so the three matches start at 4, 8 +
// 4 = 12 and 16 + 4 = 20. A search past the last match starts again from the other end.
void MainFormEditing::findDialogIsModelessAndFinds_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<bool>("matchCase");
  QTest::addColumn<bool>("wholeWord");
  QTest::addColumn<bool>("up");
  QTest::addColumn<QList<int>>("found");  // where each press of the find button selects, from the top
  // the editor holds "LDA BUF\nSTA buf\nLDA BUFFER" (pasted, so the small letters stay)
  QTest::newRow("down") << "buf" << false << false << false << QList<int>{4, 12, 20, 4};
  // Match case skips the small "buf" at 12, and the whole-word row below skips 20, where "BUF" is
  // only the start of "BUFFER".
  QTest::newRow("down, match case") << "BUF" << true << false << false << QList<int>{4, 20, 4};
  QTest::newRow("down, whole word") << "BUF" << false << true << false << QList<int>{4, 12, 4};
  QTest::newRow("up, from the top round to the end") << "BUF" << false << false << true << QList<int>{20, 12, 4, 20};
  // -1 stands for no match: the loop then expects a message instead of a selection.
  QTest::newRow("nowhere") << "XYZ" << false << false << false << QList<int>{-1};
}

void MainFormEditing::findDialogIsModelessAndFinds() {
  QFETCH(QString, what);
  QFETCH(bool, matchCase);
  QFETCH(bool, wholeWord);
  QFETCH(bool, up);
  QFETCH(QList<int>, found);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QGuiApplication::clipboard()->setText("LDA BUF\nSTA buf\nLDA BUFFER");
  QTest::keyClick(ui.EditWindow, Qt::Key_V, Qt::ControlModifier);
  // The search starts from the cursor. From position 0 the first press downwards finds 4, and the
  // first press upwards has nothing above it and goes round to 20.
  QTest::keyClick(ui.EditWindow, Qt::Key_Home, Qt::ControlModifier);
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);  // finding brings the editor back

  ui.mSearch->trigger();
  TFindDialog* find = ui.FindDialog1;
  QVERIFY(find->isVisible());
  QVERIFY(!find->isModal());
  QVERIFY(find->Down->isChecked());
  QTest::keyClicks(find->FindText, what);
  // A click toggles the box, so this relies on both boxes being off in a fresh dialog; the
  // comparisons below confirm the state that was reached.
  if (matchCase) QTest::mouseClick(find->MatchCase, Qt::LeftButton);
  if (wholeWord) QTest::mouseClick(find->WholeWord, Qt::LeftButton);
  if (up) QTest::mouseClick(find->Up, Qt::LeftButton);
  QCOMPARE(find->MatchCase->isChecked(), matchCase);
  QCOMPARE(find->WholeWord->isChecked(), wholeWord);
  for (int at : found) {
    QTest::mouseClick(find->FindButton, Qt::LeftButton);
    const QTextCursor cursor = ui.EditWindow->textCursor();
    if (at < 0) {
      QVERIFY(!cursor.hasSelection());
      QCOMPARE(f.platform.Texts("message"), QStringList{Ui(Txt::FindNotFound) + what});
      continue;
    }
    QCOMPARE(cursor.selectionStart(), at);
    // Both sides are raised because a search without match case may select "buf" for "BUF", or the
    // other way round.
    QCOMPARE(cursor.selectedText().toUpper(), what.toUpper());
    QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);
  }
  QCOMPARE(f.Editor(), QStringLiteral("LDA BUF\nSTA buf\nLDA BUFFER"));

  ui.mSearch->trigger();  // again while open: the same dialog, still showing
  // Counting the dialogs below the window shows that the second trigger did not create another
  // one; the text typed earlier is still in the box.
  QCOMPARE(w.findChildren<TFindDialog*>().size(), 1);
  QVERIFY(find->isVisible());
  QCOMPARE(find->FindText->text(), what);
}

void MainFormEditing::f3AndShiftF3FindTheNextAndPreviousMatch() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  ui.EditWindow->setFocus();
  QTest::keyClicks(ui.EditWindow, "lda buf");
  QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  QTest::keyClicks(ui.EditWindow, "sta buf");
  QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  QTest::keyClicks(ui.EditWindow, "ldx buf");
  QTest::keyClick(ui.EditWindow, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(ui.EditWindow, Qt::Key_F3);  // nothing to look for yet: the dialog comes up
  QVERIFY(ui.FindDialog1->isVisible());
  QTest::keyClicks(ui.FindDialog1->FindText, "buf");
  // Return in the text box presses the find button. The cursor is still at the top, so the first
  // match is at 4.
  QTest::keyClick(ui.FindDialog1->FindText, Qt::Key_Return);  // the find button is the default
  QCOMPARE(ui.EditWindow->textCursor().selectionStart(), 4);
  // Each press goes on from the match before it: from 4 forward to 12 and 20, back to 12 and 4,
  // and from the first match backwards round to 20.
  const struct {
    Qt::KeyboardModifiers modifiers;
    int at;
  } presses[] = {{Qt::NoModifier, 12},
                 {Qt::NoModifier, 20},
                 {Qt::ShiftModifier, 12},
                 {Qt::ShiftModifier, 4},
                 {Qt::ShiftModifier, 20}};
  for (const auto& press : presses) {
    QTest::keyClick(ui.EditWindow, Qt::Key_F3, press.modifiers);
    QCOMPARE(ui.EditWindow->textCursor().selectionStart(), press.at);
    QCOMPARE(ui.EditWindow->textCursor().selectedText(), QStringLiteral("BUF"));
  }
}

void MainFormEditing::helpAndOpTableDialogsAreModal() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  auto* about = new TAboutDlg(&w);
  auto* form3 = new TForm3(
      f.platform, [&w] { w.ReloadOpTable(); }, &w);
  // The window has to know both dialogs before F1 or the menu item is used below.
  w.SetDialogs(about, form3);
  QVERIFY(f.ShowActive());

  bool aboutModal = false;
  // Queued before the dialog opens, because a modal dialog holds up the call that opens it until
  // it closes. The timer fires inside the dialog's own event loop, notes which widget is modal and
  // closes it; without it the key click below would not return.
  QTimer::singleShot(0, [&] {
    aboutModal = QApplication::activeModalWidget() == about;
    QTest::keyClick(about, Qt::Key_Return);
  });
  QTest::keyClick(ui.ListWindow, Qt::Key_F1);
  QVERIFY(aboutModal);
  QVERIFY(!about->isVisible());

  bool form3Modal = false;
  // The same arrangement for the second dialog, closed with reject() and so without using any of
  // its buttons.
  QTimer::singleShot(0, [&] {
    form3Modal = QApplication::activeModalWidget() == form3;
    form3->reject();
  });
  ui.mMakeOPtab->trigger();
  QVERIFY(form3Modal);
  QVERIFY(!form3->isVisible());
}

void MainFormEditing::opTableReloadRefreshesTheGrid() {
  MainFormFixture f(false);
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  // The first cell has to start empty, or the comparison after the reload could pass on text that
  // was there before.
  QVERIFY(ui.OPtab->model()->index(0, 0).data().toString().isEmpty());
  QVERIFY(CopyExampleOpTable(f.dir.path()));
  w.ReloadOpTable();
  // Index (0, 0) of the grid shows Cell(0, 1) of the table, so the two do not count from the same
  // start. The check after this one rules out that two empty strings were compared.
  QCOMPARE(ui.OPtab->model()->index(0, 0).data().toString(), Ui(w.workspace().OPtab.Cell(0, 1)));
  QVERIFY(!ui.OPtab->model()->index(0, 0).data().toString().isEmpty());
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormEditing)
#include "tst_mainform_editing.moc"
