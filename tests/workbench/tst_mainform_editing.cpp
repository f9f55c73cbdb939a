// The editing aids of the main window: typed capitals, the edit menu that follows the editor on
// key release, the edit shortcuts that act on the editor whichever box has the focus, Alt+S,
// the find dialog and the two modal dialogs.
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
  void altSSaves();
  void findDialogIsModelessAndDoesNothing();
  void helpAndOpTableDialogsAreModal();
  void opTableReloadRefreshesTheGrid();
};

namespace {

QString Selected(QPlainTextEdit* box) { return box->textCursor().selectedText(); }
QString Selected(LineView* view) { return view->selectedText(); }

// Selects characters [from, to) of the editor with a mouse drag, as a user would.
void MouseSelect(QPlainTextEdit* box, int from, int to) {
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

void MainFormEditing::init() { QGuiApplication::clipboard()->clear(); }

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
  f.form->EditWindow->setFocus();
  QTest::keyClicks(f.form->EditWindow, typed);
  QCOMPARE(f.Editor(), shown);
  QVERIFY(f.Modified());
  // only the editor does this
  QTest::keyClicks(f.form->InterWindow, typed);
  QCOMPARE(f.form->InterWindow->toPlainText(), typed);
}

void MainFormEditing::pastedAndInputMethodTextKeepTheirLetters() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  w.EditWindow->setFocus();
  QGuiApplication::clipboard()->setText("lda buf");
  QTest::keyClick(w.EditWindow, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.Editor(), QStringLiteral("lda buf"));

  const QString korean = QString::fromUtf8("\xED\x95\x9C") + "abc";
  QInputMethodEvent commit;
  commit.setCommitString(korean);
  QApplication::sendEvent(w.EditWindow, &commit);
  QCOMPARE(f.Editor(), "lda buf" + korean);
}

void MainFormEditing::editMenuFollowsKeyReleaseOnly() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  w.EditWindow->setFocus();
  QTest::keyClicks(w.EditWindow, "lda buffer");
  for (QAction* a : {w.mCut, w.mCopy, w.mDelete}) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
  QVERIFY(!w.mPaste->isEnabled());  // the clipboard is empty

  MouseSelect(w.EditWindow, 0, 3);
  QCOMPARE(Selected(w.EditWindow), QStringLiteral("LDA"));
  QVERIFY(!w.mCopy->isEnabled());  // a mouse selection changes nothing yet
  QGuiApplication::clipboard()->setText("x");
  QVERIFY(!w.mPaste->isEnabled());

  QTest::keyClick(w.EditWindow, Qt::Key_Shift);  // any key released in the editor
  for (QAction* a : {w.mCut, w.mCopy, w.mDelete, w.mPaste}) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

  // a mouse click that drops the selection, or a key released in another box, changes nothing
  MouseSelect(w.EditWindow, 5, 5);
  QVERIFY(!w.EditWindow->textCursor().hasSelection());
  QTest::keyClick(w.InterWindow, Qt::Key_Shift);
  QVERIFY(w.mCopy->isEnabled());
  QTest::keyClick(w.EditWindow, Qt::Key_Shift);
  QVERIFY(!w.mCopy->isEnabled());
}

void MainFormEditing::disabledShortcutIsTakenUp() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  w.EditWindow->setFocus();
  QTest::keyClicks(w.EditWindow, "lda");
  MouseSelect(w.EditWindow, 0, 3);
  QTest::keyClick(w.EditWindow, Qt::Key_X, Qt::ControlModifier);  // 잘라내기 is disabled
  QCOMPARE(f.Editor(), QStringLiteral("LDA"));
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  QTest::keyClick(w.EditWindow, Qt::Key_Shift);
  QTest::keyClick(w.EditWindow, Qt::Key_X, Qt::ControlModifier);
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
  QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "LDA old"
                          << ""
                          << "old";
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
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  w.EditWindow->setFocus();
  QTest::keyClicks(w.EditWindow, "lda buf");
  for (int i = 0; i < 3; ++i) QTest::keyClick(w.EditWindow, Qt::Key_Left, Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText("old");
  QTest::keyClick(w.EditWindow, Qt::Key_Shift);  // the items follow this release: all enabled

  w.ListWindow->setPlainText("LISTING");
  w.PageControl2->setCurrentWidget(w.TabSheet8);
  w.ListWindow->setFocus();
  w.ListWindow->selectAll();
  QTest::keyClick(w.ListWindow, Qt::Key(key), Qt::ControlModifier);

  QCOMPARE(f.Editor(), editor);
  QCOMPARE(Selected(w.EditWindow), selection);
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  QCOMPARE(w.ListWindow->toPlainText(), QStringLiteral("LISTING"));
  QCOMPARE(Selected(w.ListWindow), QStringLiteral("LISTING"));
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet8);
}

void MainFormEditing::altSSaves() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  w.InterWindow->setFocus();
  QTest::keyClicks(w.EditWindow, "rsub");
  f.platform.saveNames = {f.Path("alt.sxe")};
  QTest::keyClick(w.InterWindow, Qt::Key_S, Qt::AltModifier);
  QCOMPARE(ReadBytes(f.Path("alt.sxe")), QByteArray("RSUB"));
  QVERIFY(!QApplication::activePopupWidget());  // the menu "찾기(&S)" did not open
  QVERIFY(!f.Modified());
}

void MainFormEditing::findDialogIsModelessAndDoesNothing() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.ShowActive());
  QTest::keyClicks(w.EditWindow, "lda lda");
  w.mSearch->trigger();
  TFindDialog* find = w.FindDialog1;
  QVERIFY(find->isVisible());
  QVERIFY(!find->isModal());
  QVERIFY(find->Down->isChecked());
  find->FindText->setText("LDA");
  const QTextCursor before = w.EditWindow->textCursor();
  QTest::mouseClick(find->FindButton, Qt::LeftButton);
  QCOMPARE(w.EditWindow->textCursor(), before);
  QCOMPARE(f.Editor(), QStringLiteral("LDA LDA"));

  w.mSearch->trigger();  // again while open: the same dialog, still showing
  QCOMPARE(w.findChildren<TFindDialog*>().size(), 1);
  QVERIFY(find->isVisible());
  QCOMPARE(find->FindText->text(), QStringLiteral("LDA"));
}

void MainFormEditing::helpAndOpTableDialogsAreModal() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  auto* about = new TAboutDlg(&w);
  auto* form3 = new TForm3(
      f.platform, [&w] { w.ReloadOpTable(); }, &w);
  w.SetDialogs(about, form3);
  QVERIFY(f.ShowActive());

  bool aboutModal = false;
  QTimer::singleShot(0, [&] {
    aboutModal = QApplication::activeModalWidget() == about;
    QTest::keyClick(about, Qt::Key_Return);
  });
  QTest::keyClick(w.ListWindow, Qt::Key_F1);
  QVERIFY(aboutModal);
  QVERIFY(!about->isVisible());

  bool form3Modal = false;
  QTimer::singleShot(0, [&] {
    form3Modal = QApplication::activeModalWidget() == form3;
    form3->reject();
  });
  w.mMakeOPtab->trigger();
  QVERIFY(form3Modal);
  QVERIFY(!form3->isVisible());
}

void MainFormEditing::opTableReloadRefreshesTheGrid() {
  MainFormFixture f(false);
  TMainForm& w = *f.form;
  QVERIFY(w.OPtab->model()->index(0, 0).data().toString().isEmpty());
  QVERIFY(CopyExampleOpTable(f.dir.path()));
  w.ReloadOpTable();
  QCOMPARE(w.OPtab->model()->index(0, 0).data().toString(), Ui(w.workspace().OPtab.Cell(0, 1)));
  QVERIFY(!w.OPtab->model()->index(0, 0).data().toString().isEmpty());
}

QTEST_MAIN(MainFormEditing)
#include "tst_mainform_editing.moc"
