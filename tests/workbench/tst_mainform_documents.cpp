// The source document: New, Open, Save, Save As, the question before modified text is dropped,
// closing, the line-count line, encodings and files that cannot be read or written.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WindowTexts.h"

using Answer = WorkbenchPlatform::Answer;
// Qt Test carries column values as QVariant, so the enum needs a metatype declaration before the
// addColumn<QList<Answer>> and QFETCH uses below. The macro specialises a Qt template and has to
// stay at global scope.
Q_DECLARE_METATYPE(Answer)

class MainFormDocuments : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
  // plus _data, so such a pair has to be renamed together. Each test builds its own
  // MainFormFixture, so none relies on state left by an earlier one.
  void saveAsksForANameWhileUnnamed();
  void saveAsNamesTheDocumentAndPresetsTheNextSave();
  void openingBringsTheSourcePageToTheFront();
  void newAfterOpenSavesWithoutDialog();
  void questionBeforeNew_data();
  void questionBeforeNew();
  void closing_data();
  void closing();
  void openCountsLines_data();
  void openCountsLines();
  void openCancelledCountsTheEditor();
  void openUnreadableClearsAndReports();
  void refusedFileChangesNothing_data();
  void refusedFileChangesNothing();
  void savesInTheEncodingItRead_data();
  void savesInTheEncodingItRead();
  void unencodableCharacterStopsTheSave();
  void failedWriteKeepsTextModified();
  void browserListsAndOpens();
  void browserDoubleClickOnNothing();
  void pass1OffersAChangedFileAgain_data();
  void pass1OffersAChangedFileAgain();
};

namespace {

// What follows the file name in the question about modified text. The line breaks are LF CR, not
// CR LF, and the comparison in questionBeforeNew is exact, so their order matters. It is built
// during static initialisation, before QApplication exists, so Ui has to work that early.
const QString kQuestionSuffix = Ui(Txt::AskSaveChangedText) + "\n\r\n\r" + Ui(Txt::AskSaveQuestion);

// Finds the page by its widget, so the result depends neither on the order of the pages nor on
// which one is in front.
QString TabTitle(MainFormWidgets& ui) { return ui.PageControl2->tabText(ui.PageControl2->indexOf(ui.TabSheet4)); }

// An empty box splits into one empty string, so the result is then an empty string and not an
// out-of-range access.
QString LastMessage(MainFormWidgets& ui) {
  const QStringList lines = ui.MessageWindow->toPlainText().split('\n');
  return lines.value(lines.size() - 1);
}

// Builds the whole expected line, so a wrong number and a wrong wording both fail the comparison.
QString LineCount(int n) { return Ui(Txt::SourceLinesPrefix) + QString::number(n) + Ui(Txt::SourceLinesSuffix); }

}  // namespace

// Three saves in a row: a cancelled dialog, a named one, and one that needs no dialog. The
// scripted names are used in order and a null string stands for Cancel. Typed text is expected in
// capitals, because the editor turns "lda" into "LDA".
void MainFormDocuments::saveAsksForANameWhileUnnamed() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Type("lda");
  f.platform.saveNames = {QString(), f.Path("first.sxe")};

  QTest::mouseClick(ui.SpeedButton3, Qt::LeftButton);  // cancelled
  // saveSetups reports its size as std::size_t, and QCOMPARE wants the same type on both sides,
  // hence the explicit type of the literal.
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{1});
  const auto& setup = f.platform.saveSetups[0];
  QCOMPARE(setup.fileName, QStringLiteral("Noname01.sxe"));
  QCOMPARE(setup.title, Ui(Txt::SaveDialogTitle));
  QCOMPARE(setup.filter, Ui(Txt::SaveDialogFilter));
  QCOMPARE(setup.defaultSuffix, QStringLiteral("sxe"));
  QCOMPARE(setup.folder, QDir::currentPath());
  // A cancelled dialog must leave everything as it was: still unnamed, still modified, and no file
  // written under the suggested name.
  QVERIFY(w.IsNewFile);
  QVERIFY(f.Modified());
  QVERIFY(!QFile::exists(f.Path("Noname01.sxe")));

  // The editor holds a single LF and the file gets CR LF, so "LDA" plus this break is saved as the
  // five bytes LDA CR LF.
  f.Type("\n");
  QTest::mouseClick(ui.SpeedButton3, Qt::LeftButton);  // named
  QCOMPARE(ReadBytes(f.Path("first.sxe")), QByteArray("LDA\r\n"));
  QVERIFY(!w.IsNewFile);
  QVERIFY(!f.Modified());
  QCOMPARE(w.FileName, f.Path("first.sxe"));
  // A name chosen on Save shows in the caption and on the page, as after Save As.
  QCOMPARE(w.windowTitle(), f.Path("first.sxe") + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(ui), QStringLiteral("first.sxe"));
  QVERIFY(ui.FileListBox1->findItems("first.sxe", Qt::MatchExactly).size() == 1);  // list re-read

  f.Type("b");
  ui.mSaveFile->trigger();  // named now: no dialog
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{2});
  // The last line has no line break in the editor and gets none in the file. The count of two
  // dialogs above shows that this save went straight to the known name.
  QCOMPARE(ReadBytes(f.Path("first.sxe")), QByteArray("LDA\r\nB"));
  QCOMPARE(f.platform.unscripted, 0);
}

// Save As names the document after the file it wrote: caption, page title and name.
void MainFormDocuments::saveAsNamesTheDocumentAndPresetsTheNextSave() {
  // Save As changes the name but not IsNewFile, and Save goes by IsNewFile. That is why the last
  // step sees a dialog although the document already has a file. The third scripted name is null
  // because only the preset of that dialog is of interest.
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Type("X");
  f.platform.saveNames = {QString(), f.Path("as.sxe"), QString()};
  QTest::mouseClick(ui.SaveAsButton, Qt::LeftButton);  // cancelled: nothing
  // Save As starts with an empty name, whereas Save on an unnamed document suggests Noname01.sxe.
  QCOMPARE(f.platform.saveSetups[0].fileName, QString());
  QVERIFY(f.Modified());
  QCOMPARE(w.FileName, QStringLiteral("Noname01.sxe"));

  ui.mSaveAsFile->trigger();
  QCOMPARE(ReadBytes(f.Path("as.sxe")), QByteArray("X"));
  QVERIFY(!f.Modified());
  QVERIFY(w.IsNewFile);  // Save As leaves it
  QCOMPARE(w.FileName, f.Path("as.sxe"));
  QCOMPARE(w.windowTitle(), f.Path("as.sxe") + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(ui), QStringLiteral("as.sxe"));

  ui.mSaveFile->trigger();  // still unnamed: the dialog again, preset to the Save As name
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{3});
  QCOMPARE(f.platform.saveSetups[2].fileName, f.Path("as.sxe"));
}

void MainFormDocuments::newAfterOpenSavesWithoutDialog() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("a.sxe"), "LDA\r\n"));
  f.Open(f.Path("a.sxe"));
  QTest::mouseClick(ui.NewFileButton, Qt::LeftButton);
  QCOMPARE(w.windowTitle(), "Noname01.sxe" + Ui(Txt::CaptionSuffix));
  QVERIFY(f.Editor().isEmpty());
  f.Type("rsub");
  ui.mSaveFile->trigger();
  QCOMPARE(ReadBytes(f.Path("Noname01.sxe")), QByteArray("RSUB"));
  QVERIFY(f.platform.saveSetups.empty());
}

// New goes on only if the text was saved or given up. A Yes followed by a cancelled dialog
// therefore has to end like Cancel, with the text kept and nothing written. The "" entries become
// null strings in the test, which the scripted dialog takes as Cancel.
void MainFormDocuments::questionBeforeNew_data() {
  QTest::addColumn<QList<Answer>>("answers");
  QTest::addColumn<QStringList>("saveNames");  // "" for a cancelled dialog
  QTest::addColumn<bool>("emptied");
  QTest::addColumn<bool>("written");
  QTest::newRow("cancel") << QList<Answer>{Answer::Cancel} << QStringList{} << false << false;
  QTest::newRow("yes, dialog cancelled") << QList<Answer>{Answer::Yes} << QStringList{""} << false << false;
  QTest::newRow("yes, named") << QList<Answer>{Answer::Yes} << QStringList{"kept.sxe"} << true << true;
  QTest::newRow("no") << QList<Answer>{Answer::No} << QStringList{} << true << false;
}

void MainFormDocuments::questionBeforeNew() {
  QFETCH(QList<Answer>, answers);
  QFETCH(QStringList, saveNames);
  QFETCH(bool, emptied);
  QFETCH(bool, written);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Type("lda");
  // Puts something in the message box, so that the test can tell a cleared workspace from one that
  // was left alone.
  w.workspace().MessageWindow.Append("seen");
  for (Answer a : answers) f.platform.answers.push_back(a);
  for (const QString& n : saveNames) f.platform.saveNames.push_back(n.isEmpty() ? QString() : f.Path(n));

  ui.mNewFile->trigger();
  // Compares the whole list, so a second question fails here as well as a wrong text.
  QCOMPARE(f.platform.Texts("question"), QStringList{"Noname01.sxe" + kQuestionSuffix});
  QCOMPARE(f.platform.shown[0].title, Ui(Txt::AssemblerTitle));
  QCOMPARE(f.Editor().isEmpty(), emptied);
  // Kept text must stay modified, or the next New or close would drop it without a question. After
  // New the empty editor counts as unmodified.
  QCOMPARE(f.Modified(), !emptied);
  QCOMPARE(ui.MessageWindow->toPlainText().isEmpty(), emptied);  // New clears the workspace
  QCOMPARE(QFile::exists(f.Path("kept.sxe")), written);
  if (written) QCOMPARE(ReadBytes(f.Path("kept.sxe")), QByteArray("LDA"));
  QCOMPARE(f.platform.unscripted, 0);
}

// Both ways of closing run through the same five outcomes, giving ten rows. Unmodified text closes
// without a question, and a Yes with a cancelled dialog keeps the window open.
void MainFormDocuments::closing_data() {
  QTest::addColumn<bool>("byExitKey");  // Alt+X, else the close box
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QList<Answer>>("answers");
  QTest::addColumn<QStringList>("saveNames");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("written");
  const QList<Answer> yes{Answer::Yes}, no{Answer::No}, cancel{Answer::Cancel};
  for (bool key : {false, true}) {
    const char* how = key ? "Alt+X" : "close box";
    QTest::addRow("%s, unmodified", how) << key << false << QList<Answer>{} << QStringList{} << true << false;
    QTest::addRow("%s, cancel", how) << key << true << cancel << QStringList{} << false << false;
    QTest::addRow("%s, yes, dialog cancelled", how) << key << true << yes << QStringList{""} << false << false;
    QTest::addRow("%s, yes, named", how) << key << true << yes << QStringList{"out.sxe"} << true << true;
    QTest::addRow("%s, no", how) << key << true << no << QStringList{} << true << false;
  }
}

void MainFormDocuments::closing() {
  QFETCH(bool, byExitKey);
  QFETCH(bool, modified);
  QFETCH(QList<Answer>, answers);
  QFETCH(QStringList, saveNames);
  QFETCH(bool, closed);
  QFETCH(bool, written);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  // Qt delivers keyboard shortcuts in the active window only, so the window has to be active
  // before Alt+X is sent.
  QVERIFY(f.ShowActive());
  if (modified) f.Type("j");
  for (Answer a : answers) f.platform.answers.push_back(a);
  for (const QString& n : saveNames) f.platform.saveNames.push_back(n.isEmpty() ? QString() : f.Path(n));

  if (byExitKey)
    QTest::keyClick(ui.EditWindow, Qt::Key_X, Qt::AltModifier);
  else
    w.close();
  QCOMPARE(w.isVisible(), !closed);
  // Exit key and close box may both end in a close event. A path that asked in two places would
  // give two questions here, and the second would find no scripted answer.
  QCOMPARE(f.platform.Texts("question").size(), modified ? 1 : 0);  // asked once per attempt
  QCOMPARE(QFile::exists(f.Path("out.sxe")), written);
  QCOMPARE(f.platform.unscripted, 0);
}

// A line end closes a line and does not open another, so twelve lines count as 12 with or without
// the final CR LF, which chopped(2) removes. In the mixed row the lone CR, the lone LF and the CR
// LF each end one line: A, B, C and D make 4.
void MainFormDocuments::openCountsLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("lines");
  QByteArray twelve;
  for (int i = 0; i < 12; ++i) twelve += "\tLDA\tX" + QByteArray::number(i) + "\r\n";
  QTest::newRow("12, CR LF at the end") << twelve << 12;
  QTest::newRow("12, none at the end") << twelve.chopped(2) << 12;
  QTest::newRow("mixed line ends") << QByteArray("A\rB\nC\r\nD") << 4;
  QTest::newRow("empty") << QByteArray() << 0;
}

void MainFormDocuments::openCountsLines() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, lines);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  const QString path = f.Path("src.sic");
  QVERIFY(WriteBytes(path, bytes));
  // Leaves an old listing behind, so that its absence later shows that opening cleared the
  // workspace.
  w.workspace().ListWindow.Append("old listing");
  f.platform.openNames = {path};
  QTest::mouseClick(ui.SpeedButton2, Qt::LeftButton);

  // QTextDocument has an extra empty block after a final line break, and one block even when
  // empty. With twelve ended lines that is 13 - 1 = 12, with the last one open 12 - 0 = 12, and
  // with an empty file 1 - 1 = 0.
  QCOMPARE(ui.EditWindow->document()->blockCount() - (f.Editor().endsWith('\n') || f.Editor().isEmpty() ? 1 : 0),
           lines);
  QCOMPARE(ui.MessageWindow->toPlainText(), LineCount(lines));  // the workspace was cleared first
  QVERIFY(ui.ListWindow->toPlainText().isEmpty());
  QCOMPARE(w.windowTitle(), path + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(ui), QStringLiteral("src.sic"));
  QVERIFY(!w.IsNewFile);
  QVERIFY(!f.Modified());
  // The workspace must hold the same lines as the editor. Its text joined with LF lacks the final
  // line break, so that one is taken off the editor's text; chopped receives the bool as 1 or 0.
  QCOMPARE(QString::fromLatin1(w.workspace().EditWindow.Text("\n")), f.Editor().chopped(f.Editor().endsWith('\n')));
}

// Cancelling the dialog still reports a line count, taken from the text already in the editor: 0
// when empty, then 2 for "a\nb\n".
void MainFormDocuments::openCancelledCountsTheEditor() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.platform.openNames = {QString(), QString()};
  ui.mOpenFile->trigger();
  QCOMPARE(LastMessage(ui), LineCount(0));
  f.Type("a\nb\n");
  // No permits the text to be dropped, but it is dropped only once a file has been chosen. The
  // dialog after it is cancelled, so the text stays and is still modified.
  f.platform.answers = {Answer::No};
  ui.mOpenFile->trigger();
  QCOMPARE(LastMessage(ui), LineCount(2));
  QCOMPARE(f.Editor(), QStringLiteral("A\nB\n"));
  QVERIFY(f.Modified());
  QCOMPARE(w.windowTitle(), Ui(Txt::MainCaption));
  QCOMPARE(f.platform.unscripted, 0);
}

// A file that cannot be read at all is treated differently from one whose contents are refused:
// the editor is emptied and the document takes the missing file's name, yet IsNewFile stays true.
// Compare refusedFileChangesNothing, where text and name both survive.
void MainFormDocuments::openUnreadableClearsAndReports() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Type("lda");
  const QString missing = f.Path("missing.sxe");
  f.platform.answers = {Answer::No};
  f.Open(missing);
  QVERIFY(f.Editor().isEmpty());
  QVERIFY(!f.Modified());
  QCOMPARE(w.FileName, missing);
  QCOMPARE(w.windowTitle(), missing + Ui(Txt::CaptionSuffix));
  QVERIFY(w.IsNewFile);
  QVERIFY(ui.MessageWindow->toPlainText().isEmpty());  // no line-count line
  const QStringList errors = f.platform.Texts("message");
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors[0].startsWith(Ui(Txt::FileReadFailed) + missing), qPrintable(errors[0]));

  // the window goes on
  f.Type("rsub");
  QCOMPARE(f.Editor(), QStringLiteral("RSUB"));
}

// The NUL row passes its length of 6, since the literal would otherwise end at the NUL. In the
// last row + binds tighter than <<, so the size is one byte above the limit. Growing a file fills
// it with zero bytes, so expecting the size message there also requires the size to be checked
// before the contents.
void MainFormDocuments::refusedFileChangesNothing_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<qint64>("size");  // grown to this size when not 0
  QTest::addColumn<QString>("message");
  QTest::newRow("NUL bytes") << QByteArray("LDA\0\x01\x02", 6) << qint64(0) << Ui(Txt::FileNotText);
  QTest::newRow("neither encoding") << QByteArray("LDA \x80\xFF\xFE\n") << qint64(0) << Ui(Txt::FileNotText);
  QTest::newRow("over 50 MB") << QByteArray("LDA") << qint64(MaxSourceBytes) + 1 << Ui(Txt::FileTooLarge);
}

void MainFormDocuments::refusedFileChangesNothing() {
  QFETCH(QByteArray, bytes);
  QFETCH(qint64, size);
  QFETCH(QString, message);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("named.sxe"), "STA\r\n"));
  f.Open(f.Path("named.sxe"));
  // After opening, the cursor is at the start, so the text becomes "LDASTA\n". This makes the
  // document modified, which is why a No is scripted before the second Open.
  f.Type("lda");
  const QString path = f.Path("bad.bin");
  QVERIFY(WriteBytes(path, bytes));
  if (size) QVERIFY(QFile(path).resize(size));

  f.platform.answers = {Answer::No};
  f.Open(path);
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY2(f.platform.Texts("message")[0].startsWith(message + path), qPrintable(f.platform.Texts("message")[0]));
  QCOMPARE(f.Editor(), QStringLiteral("LDASTA\n"));
  QVERIFY(f.Modified());
  QCOMPARE(w.FileName, f.Path("named.sxe"));
  QCOMPARE(TabTitle(ui), QStringLiteral("named.sxe"));

  // and a save still goes to the document's own file, never over the refused one
  ui.mSaveFile->trigger();
  // Shows that the name really stayed with the first file: its bytes carry the edit, while the
  // refused file keeps its size.
  QCOMPARE(ReadBytes(f.Path("named.sxe")), QByteArray("LDASTA\r\n"));
  QCOMPARE(QFileInfo(path).size(), size ? size : bytes.size());
}

// A save keeps the encoding and any byte order mark, but turns CR and LF line ends into CR LF. A
// missing final line end is not added. In the row with the mark, the typed letters come after it,
// since it is not part of the editor's text.
void MainFormDocuments::savesInTheEncodingItRead_data() {
  QTest::addColumn<QByteArray>("original");
  QTest::addColumn<QByteArray>("saved");  // after typing "lda" at the start
  const QByteArray comment = ". " + QString::fromUtf8("\xEB\xB3\xB5\xEC\x82\xAC").toUtf8();  // a Korean word
  // The converted text is a std::string of bytes that are not UTF-8, so it is copied into a
  // QByteArray by length and never passes through a QString again.
  const std::string cp949 = ToCp949(QString::fromUtf8(comment));
  const QByteArray korean(cp949.data(), qsizetype(cp949.size()));
  QTest::newRow("code page 949") << korean + "\nEND"
                                 << "LDA" + korean + "\r\nEND";
  QTest::newRow("UTF-8") << comment + "\rEND\r\n"
                         << "LDA" + comment + "\r\nEND\r\n";
  QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + comment << "\xEF\xBB\xBFLDA" + comment;
  QTest::newRow("plain ASCII") << QByteArray("A\nB") << QByteArray("LDAA\r\nB");
}

void MainFormDocuments::savesInTheEncodingItRead() {
  QFETCH(QByteArray, original);
  QFETCH(QByteArray, saved);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("k.sxe"), original));
  f.Open(f.Path("k.sxe"));
  QVERIFY(f.platform.Texts("message").isEmpty());
  // Pins the place of the insertion, because the expected bytes have LDA in front of the first
  // character.
  ui.EditWindow->moveCursor(QTextCursor::Start);
  f.Type("lda");
  ui.mSaveFile->trigger();
  QCOMPARE(ReadBytes(f.Path("k.sxe")), saved);
}

// The file is plain ASCII, and such a file is saved in code page 949, not in UTF-8; otherwise this
// character could be written. The old bytes must still be there afterwards, so the text has to be
// encoded before the file is overwritten.
void MainFormDocuments::unencodableCharacterStopsTheSave() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("c.sxe"), "LDA\r\n"));
  f.Open(f.Path("c.sxe"));
  ui.EditWindow->insertPlainText(QString::fromUtf8("\xC3\xA9"));  // e acute: not in code page 949
  ui.mSaveFile->trigger();
  const QStringList messages = f.platform.Texts("message");
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith(Ui(Txt::CharNotEncodable) + f.Path("c.sxe")), qPrintable(messages[0]));
  QCOMPARE(ReadBytes(f.Path("c.sxe")), QByteArray("LDA\r\n"));
  QVERIFY(f.Modified());
  QVERIFY(f.Editor().contains(QString::fromUtf8("\xC3\xA9")));
}

void MainFormDocuments::failedWriteKeepsTextModified() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Type("x");
  // A folder of that name cannot be opened for writing, which makes the save fail on any platform
  // without changing permissions.
  QDir(f.dir.path()).mkdir("folder.sxe");
  f.platform.saveNames = {f.Path("folder.sxe")};
  // Yes leads to the save dialog, since the document is unnamed, and from there to the failing
  // write. New has to see that failure and stop, or the only copy of the text would be lost.
  f.platform.answers = {Answer::Yes};
  ui.mNewFile->trigger();  // the save fails: New goes no further
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY(f.platform.Texts("message")[0].startsWith(Ui(Txt::FileWriteFailed) + f.Path("folder.sxe")));
  QCOMPARE(f.Editor(), QStringLiteral("X"));
  QVERIFY(f.Modified());
  QVERIFY(!w.IsNewFile);  // the name was taken before the write failed
  QVERIFY(QFileInfo(f.Path("folder.sxe")).isDir());
}

// Opening from the list must have the same effects as Open: the question about modified text,
// caption, page title, line count and IsNewFile. notes.txt is there to show that the filter leaves
// it out.
void MainFormDocuments::browserListsAndOpens() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("prog.sic"), "RSUB\r\n"));
  QVERIFY(WriteBytes(f.Path("notes.txt"), "x"));
  f.form->show();
  ui.FilterComboBox1->setCurrentIndex(1);  // *.sic
  QStringList listed;
  for (int i = 0; i < ui.FileListBox1->count(); ++i) listed << ui.FileListBox1->item(i)->text();
  QCOMPARE(listed, QStringList{"prog.sic"});

  f.Type("x");
  f.platform.answers = {Answer::No};
  const QPoint at = ui.FileListBox1->visualItemRect(ui.FileListBox1->item(0)).center();
  // The item is found by its rectangle in the viewport, so the window has to be shown first. This
  // click makes it the current item before the double click opens it.
  QTest::mouseClick(ui.FileListBox1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(ui.FileListBox1->viewport(), Qt::LeftButton, {}, at);
  // The name is expected below the current folder, not below the fixture's path, because the two
  // may spell the same folder differently, for instance through a symbolic link.
  const QString path = QDir(QDir::currentPath()).filePath("prog.sic");
  QCOMPARE(f.Editor(), QStringLiteral("RSUB\n"));
  QCOMPARE(w.FileName, path);
  QCOMPARE(w.windowTitle(), path + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(ui), QStringLiteral("prog.sic"));
  QCOMPARE(ui.MessageWindow->toPlainText(), LineCount(1));
  QVERIFY(!w.IsNewFile);
  QCOMPARE(f.platform.unscripted, 0);
}

// With no item to take a name from, the open runs with an empty name and ends like an unreadable
// file: the modified text is given up after the No, one message appears, and caption and page
// title have no name in them.
void MainFormDocuments::browserDoubleClickOnNothing() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.form->show();
  f.Type("x");
  f.platform.answers = {Answer::No};
  QTest::mouseDClick(ui.FileListBox1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));  // the list is empty
  QVERIFY(f.Editor().isEmpty());
  QCOMPARE(w.windowTitle(), Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(ui), QString());
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY(f.platform.Texts("message")[0].startsWith(Ui(Txt::FileReadFailed)));
}

void MainFormDocuments::openingBringsTheSourcePageToTheFront() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("a.sxe"), "A\r\n"));
  QVERIFY(WriteBytes(f.Path("b.sxe"), "B\r\n"));
  f.form->show();
  ui.PageControl2->setCurrentWidget(ui.TabSheet8);
  f.platform.openNames = {f.Path("a.sxe")};
  // The shortcut is sent to the listing, the page in front, so it has to work outside the source
  // editor too.
  QTest::keyClick(ui.ListWindow, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.Editor(), QStringLiteral("A\n"));
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);

  // from the browser, with the object program in front
  ui.PageControl2->setCurrentWidget(ui.TabSheet6);
  ui.FilterComboBox1->setCurrentIndex(2);  // the list read again, with all files
  // b.sxe was written after the window was built, so the list has to be read again. A combo box
  // signals only a change of index, so setting 0 alone would do nothing if it were already 0;
  // going through 2 forces the change.
  ui.FilterComboBox1->setCurrentIndex(0);
  QListWidgetItem* item = ui.FileListBox1->findItems("b.sxe", Qt::MatchExactly).value(0);
  QVERIFY(item);
  ui.FileListBox1->setCurrentItem(item);
  QTest::mouseDClick(ui.FileListBox1->viewport(), Qt::LeftButton, {}, ui.FileListBox1->visualItemRect(item).center());
  QCOMPARE(f.Editor(), QStringLiteral("B\n"));
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);

  // a cancelled dialog opens nothing and moves no page
  ui.PageControl2->setCurrentWidget(ui.TabSheet5);
  f.Open(QString());
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet5);
}

// The first answer is for the offer to read the file again. A second question follows only when
// that was accepted and the editor holds edits that would be lost. Cancel at either point stops
// pass 1, so the intermediate text stays empty and the expected line is "".
void MainFormDocuments::pass1OffersAChangedFileAgain_data() {
  QTest::addColumn<bool>("edited");  // the editor's text was changed in the window too
  QTest::addColumn<QList<WorkbenchPlatform::Answer>>("answers");
  QTest::addColumn<QString>("assembled");  // what pass 1 read: the second line of the intermediate text
  QTest::addColumn<QString>("editor");
  using A = WorkbenchPlatform::Answer;
  QTest::newRow("read again") << false << QList{A::Yes} << "\tLDA\t#2"
                              << "P\tSTART\t0\n\tLDA\t#2\n\tEND\tP";
  QTest::newRow("keep the window's text") << false << QList{A::No} << "\tLDA\t#1"
                                          << "P\tSTART\t0\n\tLDA\t#1\n\tEND\tP";
  QTest::newRow("cancel: no pass") << false << QList{A::Cancel} << ""
                                   << "P\tSTART\t0\n\tLDA\t#1\n\tEND\tP";
  QTest::newRow("edited, read again, edits dropped") << true << QList{A::Yes, A::No} << "\tLDA\t#2"
                                                     << "P\tSTART\t0\n\tLDA\t#2\n\tEND\tP";
  QTest::newRow("edited, read again, then cancelled") << true << QList{A::Yes, A::Cancel} << ""
                                                      << "P\tSTART\t0\n\tLDA\t#1\n\tEND\tPX";
}

void MainFormDocuments::pass1OffersAChangedFileAgain() {
  QFETCH(bool, edited);
  QFETCH(QList<WorkbenchPlatform::Answer>, answers);
  QFETCH(QString, assembled);
  QFETCH(QString, editor);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("p.sxe"), "P\tSTART\t0\r\n\tLDA\t#1\r\n\tEND\tP\r\n"));
  f.Open(f.Path("p.sxe"));
  QVERIFY(f.ShowActive());
  if (edited) {
    ui.EditWindow->setFocus();
    ui.EditWindow->moveCursor(QTextCursor::End);
    // Without this the x would land on a line of its own. With the break gone it joins the last
    // line, so "END\tP" becomes "END\tPX", as the rows expect.
    QTest::keyClick(ui.EditWindow, Qt::Key_Backspace);  // the last line break
    QTest::keyClicks(ui.EditWindow, "x");
  }
  // Only #1 becomes #2, so the file keeps its length and a check of the size alone would miss the
  // change.
  QVERIFY(WriteBytes(f.Path("p.sxe"), "P\tSTART\t0\r\n\tLDA\t#2\r\n\tEND\tP\r\n"));  // another editor

  f.platform.answers = {answers.begin(), answers.end()};
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  const QStringList questions = f.platform.Texts("question");
  // As many questions as scripted answers: none was left over, and unscripted below shows that
  // none was missing.
  QCOMPARE(questions.size(), answers.size());
  QVERIFY2(questions[0].contains(Ui(Txt::AskReadAgainText)), qPrintable(questions[0]));
  QVERIFY(questions[0].startsWith(f.Path("p.sxe")));
  // value(1) gives an empty string when the box has no second line, which is how a pass that did
  // not run is recognised.
  QCOMPARE(ui.InterWindow->toPlainText().split(u'\n').value(1), assembled);
  QCOMPARE(f.Editor().trimmed(), editor);
  QCOMPARE(f.platform.unscripted, 0);

  // The change is known now: the next pass 1 asks nothing.
  if (answers[0] == WorkbenchPlatform::Answer::Cancel || answers.value(1) == WorkbenchPlatform::Answer::Cancel) return;
  // No new answer is scripted, so any question here would also count as unscripted. Keeping the
  // window's text settles the matter just as reading the file again does. The cancelled rows have
  // returned above, so they make no claim about a second attempt.
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QCOMPARE(f.platform.Texts("question").size(), answers.size());
  QCOMPARE(f.platform.unscripted, 0);
}

#include "WindowTestMain.h"
// Supplies main with the application object the widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MainFormDocuments)
#include "tst_mainform_documents.moc"
