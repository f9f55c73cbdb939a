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
Q_DECLARE_METATYPE(Answer)

class MainFormDocuments : public QObject {
  Q_OBJECT
 private slots:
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
};

namespace {

const QString kQuestionSuffix = Ui(Txt::AskSaveChangedText) + "\n\r\n\r" + Ui(Txt::AskSaveQuestion);

// Types into the editor; a line feed is the Enter key.
void Type(TMainForm& w, const char* keys) {
  const QStringList lines = QString::fromLatin1(keys).split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(w.EditWindow, Qt::Key_Return);
    QTest::keyClicks(w.EditWindow, lines[i]);
  }
}

QString TabTitle(TMainForm& w) { return w.PageControl2->tabText(w.PageControl2->indexOf(w.TabSheet4)); }

QString LastMessage(TMainForm& w) {
  const QStringList lines = w.MessageWindow->toPlainText().split('\n');
  return lines.value(lines.size() - 1);
}

QString LineCount(int n) { return Ui(Txt::SourceLinesPrefix) + QString::number(n) + Ui(Txt::SourceLinesSuffix); }

}  // namespace

void MainFormDocuments::saveAsksForANameWhileUnnamed() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Type(w, "lda");
  f.platform.saveNames = {QString(), f.Path("first.sxe")};

  QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);  // cancelled
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{1});
  const auto& setup = f.platform.saveSetups[0];
  QCOMPARE(setup.fileName, QStringLiteral("Noname01.sxe"));
  QCOMPARE(setup.title, Ui(Txt::SaveDialogTitle));
  QCOMPARE(setup.filter, Ui(Txt::SaveDialogFilter));
  QCOMPARE(setup.defaultSuffix, QStringLiteral("sxe"));
  QCOMPARE(setup.folder, QDir::currentPath());
  QVERIFY(w.IsNewFile);
  QVERIFY(f.Modified());
  QVERIFY(!QFile::exists(f.Path("Noname01.sxe")));

  Type(w, "\n");
  QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);  // named
  QCOMPARE(ReadBytes(f.Path("first.sxe")), QByteArray("LDA\r\n"));
  QVERIFY(!w.IsNewFile);
  QVERIFY(!f.Modified());
  QCOMPARE(w.FileName, f.Path("first.sxe"));
  // A name chosen on Save shows in the caption and on the page, as after Save As.
  QCOMPARE(w.windowTitle(), f.Path("first.sxe") + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(w), QStringLiteral("first.sxe"));
  QVERIFY(w.FileListBox1->findItems("first.sxe", Qt::MatchExactly).size() == 1);  // list re-read

  Type(w, "b");
  w.mSaveFile->trigger();  // named now: no dialog
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{2});
  QCOMPARE(ReadBytes(f.Path("first.sxe")), QByteArray("LDA\r\nB"));
  QCOMPARE(f.platform.unscripted, 0);
}

// Save As names the document after the file it wrote: caption, page title and name.
void MainFormDocuments::saveAsNamesTheDocumentAndPresetsTheNextSave() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Type(w, "X");
  f.platform.saveNames = {QString(), f.Path("as.sxe"), QString()};
  QTest::mouseClick(w.SaveAsButton, Qt::LeftButton);  // cancelled: nothing
  QCOMPARE(f.platform.saveSetups[0].fileName, QString());
  QVERIFY(f.Modified());
  QCOMPARE(w.FileName, QStringLiteral("Noname01.sxe"));

  w.mSaveAsFile->trigger();
  QCOMPARE(ReadBytes(f.Path("as.sxe")), QByteArray("X"));
  QVERIFY(!f.Modified());
  QVERIFY(w.IsNewFile);  // Save As leaves it
  QCOMPARE(w.FileName, f.Path("as.sxe"));
  QCOMPARE(w.windowTitle(), f.Path("as.sxe") + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(w), QStringLiteral("as.sxe"));

  w.mSaveFile->trigger();  // still unnamed: the dialog again, preset to the Save As name
  QCOMPARE(f.platform.saveSetups.size(), std::size_t{3});
  QCOMPARE(f.platform.saveSetups[2].fileName, f.Path("as.sxe"));
}

void MainFormDocuments::newAfterOpenSavesWithoutDialog() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(WriteBytes(f.Path("a.sxe"), "LDA\r\n"));
  f.platform.openNames = {f.Path("a.sxe")};
  w.mOpenFile->trigger();
  QTest::mouseClick(w.NewFileButton, Qt::LeftButton);
  QCOMPARE(w.windowTitle(), "Noname01.sxe" + Ui(Txt::CaptionSuffix));
  QVERIFY(f.Editor().isEmpty());
  Type(w, "rsub");
  w.mSaveFile->trigger();
  QCOMPARE(ReadBytes(f.Path("Noname01.sxe")), QByteArray("RSUB"));
  QVERIFY(f.platform.saveSetups.empty());
}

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
  Type(w, "lda");
  w.workspace().MessageWindow.Append("seen");
  for (Answer a : answers) f.platform.answers.push_back(a);
  for (const QString& n : saveNames) f.platform.saveNames.push_back(n.isEmpty() ? QString() : f.Path(n));

  w.mNewFile->trigger();
  QCOMPARE(f.platform.Texts("question"), QStringList{"Noname01.sxe" + kQuestionSuffix});
  QCOMPARE(f.platform.shown[0].title, Ui(Txt::AssemblerTitle));
  QCOMPARE(f.Editor().isEmpty(), emptied);
  QCOMPARE(f.Modified(), !emptied);
  QCOMPARE(w.MessageWindow->toPlainText().isEmpty(), emptied);  // New clears the workspace
  QCOMPARE(QFile::exists(f.Path("kept.sxe")), written);
  if (written) QCOMPARE(ReadBytes(f.Path("kept.sxe")), QByteArray("LDA"));
  QCOMPARE(f.platform.unscripted, 0);
}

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
  QVERIFY(f.ShowActive());
  if (modified) Type(w, "j");
  for (Answer a : answers) f.platform.answers.push_back(a);
  for (const QString& n : saveNames) f.platform.saveNames.push_back(n.isEmpty() ? QString() : f.Path(n));

  if (byExitKey)
    QTest::keyClick(w.EditWindow, Qt::Key_X, Qt::AltModifier);
  else
    w.close();
  QCOMPARE(w.isVisible(), !closed);
  QCOMPARE(f.platform.Texts("question").size(), modified ? 1 : 0);  // asked once per attempt
  QCOMPARE(QFile::exists(f.Path("out.sxe")), written);
  QCOMPARE(f.platform.unscripted, 0);
}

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
  const QString path = f.Path("src.sic");
  QVERIFY(WriteBytes(path, bytes));
  w.workspace().ListWindow.Append("old listing");
  f.platform.openNames = {path};
  QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);

  QCOMPARE(w.EditWindow->document()->blockCount() - (f.Editor().endsWith('\n') || f.Editor().isEmpty() ? 1 : 0), lines);
  QCOMPARE(w.MessageWindow->toPlainText(), LineCount(lines));  // the workspace was cleared first
  QVERIFY(w.ListWindow->toPlainText().isEmpty());
  QCOMPARE(w.windowTitle(), path + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(w), QStringLiteral("src.sic"));
  QVERIFY(!w.IsNewFile);
  QVERIFY(!f.Modified());
  QCOMPARE(QString::fromLatin1(w.workspace().EditWindow.Text("\n")), f.Editor().chopped(f.Editor().endsWith('\n')));
}

void MainFormDocuments::openCancelledCountsTheEditor() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  f.platform.openNames = {QString(), QString()};
  w.mOpenFile->trigger();
  QCOMPARE(LastMessage(w), LineCount(0));
  Type(w, "a\nb\n");
  f.platform.answers = {Answer::No};
  w.mOpenFile->trigger();
  QCOMPARE(LastMessage(w), LineCount(2));
  QCOMPARE(f.Editor(), QStringLiteral("A\nB\n"));
  QVERIFY(f.Modified());
  QCOMPARE(w.windowTitle(), Ui(Txt::MainCaption));
  QCOMPARE(f.platform.unscripted, 0);
}

void MainFormDocuments::openUnreadableClearsAndReports() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  Type(w, "lda");
  const QString missing = f.Path("missing.sxe");
  f.platform.answers = {Answer::No};
  f.platform.openNames = {missing};
  w.mOpenFile->trigger();
  QVERIFY(f.Editor().isEmpty());
  QVERIFY(!f.Modified());
  QCOMPARE(w.FileName, missing);
  QCOMPARE(w.windowTitle(), missing + Ui(Txt::CaptionSuffix));
  QVERIFY(w.IsNewFile);
  QVERIFY(w.MessageWindow->toPlainText().isEmpty());  // no line-count line
  const QStringList errors = f.platform.Texts("message");
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors[0].startsWith(Ui(Txt::FileReadFailed) + missing), qPrintable(errors[0]));

  // the window goes on
  Type(w, "rsub");
  QCOMPARE(f.Editor(), QStringLiteral("RSUB"));
}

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
  QVERIFY(WriteBytes(f.Path("named.sxe"), "STA\r\n"));
  f.platform.openNames = {f.Path("named.sxe")};
  w.mOpenFile->trigger();
  Type(w, "lda");
  const QString path = f.Path("bad.bin");
  QVERIFY(WriteBytes(path, bytes));
  if (size) QVERIFY(QFile(path).resize(size));

  f.platform.answers = {Answer::No};
  f.platform.openNames = {path};
  w.mOpenFile->trigger();
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY2(f.platform.Texts("message")[0].startsWith(message + path), qPrintable(f.platform.Texts("message")[0]));
  QCOMPARE(f.Editor(), QStringLiteral("LDASTA\n"));
  QVERIFY(f.Modified());
  QCOMPARE(w.FileName, f.Path("named.sxe"));
  QCOMPARE(TabTitle(w), QStringLiteral("named.sxe"));

  // and a save still goes to the document's own file, never over the refused one
  w.mSaveFile->trigger();
  QCOMPARE(ReadBytes(f.Path("named.sxe")), QByteArray("LDASTA\r\n"));
  QCOMPARE(QFileInfo(path).size(), size ? size : bytes.size());
}

void MainFormDocuments::savesInTheEncodingItRead_data() {
  QTest::addColumn<QByteArray>("original");
  QTest::addColumn<QByteArray>("saved");  // after typing "lda" at the start
  const QByteArray comment = ". " + QString::fromUtf8("\xEB\xB3\xB5\xEC\x82\xAC").toUtf8();  // a Korean word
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
  TMainForm& w = *f.form;
  QVERIFY(WriteBytes(f.Path("k.sxe"), original));
  f.platform.openNames = {f.Path("k.sxe")};
  w.mOpenFile->trigger();
  QVERIFY(f.platform.Texts("message").isEmpty());
  w.EditWindow->moveCursor(QTextCursor::Start);
  Type(w, "lda");
  w.mSaveFile->trigger();
  QCOMPARE(ReadBytes(f.Path("k.sxe")), saved);
}

void MainFormDocuments::unencodableCharacterStopsTheSave() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(WriteBytes(f.Path("c.sxe"), "LDA\r\n"));
  f.platform.openNames = {f.Path("c.sxe")};
  w.mOpenFile->trigger();
  w.EditWindow->insertPlainText(QString::fromUtf8("\xC3\xA9"));  // e acute: not in code page 949
  w.mSaveFile->trigger();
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
  Type(w, "x");
  QDir(f.dir.path()).mkdir("folder.sxe");
  f.platform.saveNames = {f.Path("folder.sxe")};
  f.platform.answers = {Answer::Yes};
  w.mNewFile->trigger();  // the save fails: New goes no further
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY(f.platform.Texts("message")[0].startsWith(Ui(Txt::FileWriteFailed) + f.Path("folder.sxe")));
  QCOMPARE(f.Editor(), QStringLiteral("X"));
  QVERIFY(f.Modified());
  QVERIFY(!w.IsNewFile);  // the name was taken before the write failed
  QVERIFY(QFileInfo(f.Path("folder.sxe")).isDir());
}

void MainFormDocuments::browserListsAndOpens() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(WriteBytes(f.Path("prog.sic"), "RSUB\r\n"));
  QVERIFY(WriteBytes(f.Path("notes.txt"), "x"));
  f.form->show();
  w.FilterComboBox1->setCurrentIndex(1);  // *.sic
  QStringList listed;
  for (int i = 0; i < w.FileListBox1->count(); ++i) listed << w.FileListBox1->item(i)->text();
  QCOMPARE(listed, QStringList{"prog.sic"});

  Type(w, "x");
  f.platform.answers = {Answer::No};
  const QPoint at = w.FileListBox1->visualItemRect(w.FileListBox1->item(0)).center();
  QTest::mouseClick(w.FileListBox1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(w.FileListBox1->viewport(), Qt::LeftButton, {}, at);
  const QString path = QDir(QDir::currentPath()).filePath("prog.sic");
  QCOMPARE(f.Editor(), QStringLiteral("RSUB\n"));
  QCOMPARE(w.FileName, path);
  QCOMPARE(w.windowTitle(), path + Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(w), QStringLiteral("prog.sic"));
  QCOMPARE(w.MessageWindow->toPlainText(), LineCount(1));
  QVERIFY(!w.IsNewFile);
  QCOMPARE(f.platform.unscripted, 0);
}

void MainFormDocuments::browserDoubleClickOnNothing() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  f.form->show();
  Type(w, "x");
  f.platform.answers = {Answer::No};
  QTest::mouseDClick(w.FileListBox1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));  // the list is empty
  QVERIFY(f.Editor().isEmpty());
  QCOMPARE(w.windowTitle(), Ui(Txt::CaptionSuffix));
  QCOMPARE(TabTitle(w), QString());
  QCOMPARE(f.platform.Texts("message").size(), 1);
  QVERIFY(f.platform.Texts("message")[0].startsWith(Ui(Txt::FileReadFailed)));
}

void MainFormDocuments::openingBringsTheSourcePageToTheFront() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(WriteBytes(f.Path("a.sxe"), "A\r\n"));
  QVERIFY(WriteBytes(f.Path("b.sxe"), "B\r\n"));
  f.form->show();
  w.PageControl2->setCurrentWidget(w.TabSheet8);
  f.platform.openNames = {f.Path("a.sxe")};
  QTest::keyClick(w.ListWindow, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(f.Editor(), QStringLiteral("A\n"));
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet4);

  // from the browser, with the object program in front
  w.PageControl2->setCurrentWidget(w.TabSheet6);
  w.FilterComboBox1->setCurrentIndex(2);  // the list read again, with all files
  w.FilterComboBox1->setCurrentIndex(0);
  QListWidgetItem* item = w.FileListBox1->findItems("b.sxe", Qt::MatchExactly).value(0);
  QVERIFY(item);
  w.FileListBox1->setCurrentItem(item);
  QTest::mouseDClick(w.FileListBox1->viewport(), Qt::LeftButton, {}, w.FileListBox1->visualItemRect(item).center());
  QCOMPARE(f.Editor(), QStringLiteral("B\n"));
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet4);

  // a cancelled dialog opens nothing and moves no page
  w.PageControl2->setCurrentWidget(w.TabSheet5);
  f.platform.openNames = {QString()};
  w.mOpenFile->trigger();
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet5);
}

QTEST_MAIN(MainFormDocuments)
#include "tst_mainform_documents.moc"
