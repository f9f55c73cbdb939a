// The source document against the disk: every way a save can fail keeps the old file, says why
// and leaves the text modified; what is opened is saved back as it was; a file another program
// changed is not overwritten without asking; the reasons a file cannot be opened.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>
#include <csignal>
#include <functional>

#include "MainFormFixture.h"
#include "WindowTexts.h"

using Answer = WorkbenchPlatform::Answer;

class MainFormFiles : public QObject {
  Q_OBJECT
 private slots:
  void failedSaveKeepsEverything_data();
  void failedSaveKeepsEverything();
  void savesThroughALinkAndKeepsTheMode();
  void textIsSavedAsItIs_data();
  void textIsSavedAsItIs();
  void characterTheEditorCannotKeepIsRefused_data();
  void characterTheEditorCannotKeepIsRefused();
  void unencodableCharacterIsNamedWithItsLine();
  void changedOnDiskAsksBeforeOverwriting_data();
  void changedOnDiskAsksBeforeOverwriting();
  void reloadReadsTheFileAgain();
  void openNamesTheSystemsReason_data();
  void openNamesTheSystemsReason();
};

namespace {

// The CRLF matters: the editor shows this as "OLD\n", and a save has to bring the "\r\n" back.
const QByteArray kOld = "OLD\r\n";

// Turns a Qt path into the bytes the file system uses, for the POSIX calls that take a char
// pointer.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Returns the permission bits with the file type masked off, so 0100640 gives 0640. A failed stat
// also gives 0, which looks the same as a file of mode 0. stat follows links, so a link reports
// its target's mode.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return stat(Local(path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Opens path in the window and types a change at its start.
void OpenAndEdit(MainFormFixture& f, const QString& path) {
  f.Open(path);
  f.ui().EditWindow->moveCursor(QTextCursor::Start);
  // The caret is left after the typed text, which later typing relies on. The tests expect the
  // letters in upper case, so "OLD" becomes "NEW OLD".
  QTest::keyClicks(f.ui().EditWindow, "new ");
}

}  // namespace

using Setup = std::function<QString(MainFormFixture&)>;
// Lets a std::function travel through a QVariant, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(Setup)

void MainFormFiles::failedSaveKeepsEverything_data() {
  QTest::addColumn<Setup>("setUp");  // prepares the file, returns the path to open and save
  QTest::addColumn<bool>("rootMayWrite");
  QTest::addColumn<QString>("reason");
  // Nothing to prepare here: the test itself lowers the file size limit for this row. rootMayWrite
  // is false because root is held to that limit too, whereas permission bits do not stop root.
  QTest::newRow("full disk") << Setup([](MainFormFixture& f) { return f.Path("a.sxe"); }) << false
                             << Ui(Txt::ReasonSizeLimit);
  QTest::newRow("read-only file") << Setup([](MainFormFixture& f) {
    chmod(Local(f.Path("a.sxe")).c_str(), 0444);
    return f.Path("a.sxe");
  }) << true << Ui(Txt::ReasonNoPermission);
  QTest::newRow("read-only folder") << Setup([](MainFormFixture& f) {
    QDir(f.dir.path()).mkdir("ro");
    // The file has to be written before the folder loses its write permission. Mode 0555 still
    // lets the file be opened, and the file itself stays writable, so this row expects a save to
    // fail on the folder alone.
    WriteBytes(f.Path("ro/a.sxe"), kOld);
    chmod(Local(f.Path("ro")).c_str(), 0555);
    return f.Path("ro/a.sxe");
  }) << true << Ui(Txt::ReasonNoPermission);
  QTest::newRow("fifo put in its place") << Setup([](MainFormFixture& f) { return f.Path("a.sxe"); }) << false
                                         << Ui(Txt::ReasonNotRegular);
}

// Each row: the file is opened and edited, then made unwritable in the row's way, then saved.
void MainFormFiles::failedSaveKeepsEverything() {
  QFETCH(Setup, setUp);
  QFETCH(bool, rootMayWrite);
  QFETCH(QString, reason);
  MainFormFixture f;
  QVERIFY(WriteBytes(f.Path("a.sxe"), kOld));
  const QString tag = QString::fromLatin1(QTest::currentDataTag());
  QString path = f.Path("a.sxe");
  // setUp normally runs after the edit, so that the file opens without trouble and only the save
  // meets the obstacle. The folder row is the exception: its file does not exist until setUp has
  // made it.
  if (tag != "read-only folder") OpenAndEdit(f, path);
  path = setUp(f);
  if (tag == "read-only folder") OpenAndEdit(f, path);
  if (tag == "fifo put in its place") {
    // The name stays but no longer stands for a regular file. Opening a FIFO for writing blocks
    // until a reader comes, so a save that did not look at the file type first could hang here.
    QVERIFY(QFile::remove(path));
    QCOMPARE(mkfifo(Local(path).c_str(), 0644), 0);
  }
  // Taken after the row's preparation, hidden names included, so that the comparison at the end
  // finds any temporary file a failed save left behind.
  const QStringList namesBefore = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden);
  f.platform.answers = {Answer::Yes};  // a FIFO in the file's place is a change on disk: overwrite

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error the window can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  if (tag == "full disk") {
    rlimit small = saved;
    // Two bytes are fewer than the nine of "NEW OLD\r\n", so the write must fail part of the way.
    // Only the soft limit is lowered, since a process without privileges can raise that again up
    // to the hard one.
    small.rlim_cur = 2;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  f.ui().mSaveFile->trigger();
  // Restored before any check, because a failing QVERIFY or QCOMPARE returns from the function at
  // once and would leave the limit and the ignored signal to the rows that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  chmod(Local(f.dir.path()).c_str(), 0755);
  // Without write permission on the folder its file could not be deleted when the fixture's files
  // are cleared away.
  if (QFileInfo(f.Path("ro")).exists()) chmod(Local(f.Path("ro")).c_str(), 0755);

  if (rootMayWrite && geteuid() == 0) {  // what root really gets: the file written, its mode kept
    QCOMPARE(ReadBytes(path), QByteArray("NEW OLD\r\n"));
    QVERIFY(!f.Modified());
    QVERIFY(f.platform.Texts("message").isEmpty());
    if (tag == "read-only file") QCOMPARE(ModeOf(path), mode_t(0444));
    return;
  }
  const QStringList messages = f.platform.Texts("message");
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith(Ui(Txt::FileWriteFailed) + path + " ("), qPrintable(messages[0]));
  QVERIFY2(messages[0].contains(reason), qPrintable(messages[0]));
  QVERIFY(f.Modified());
  QCOMPARE(f.Editor(), QStringLiteral("NEW OLD\n"));
  // The FIFO row is left out: its old file was removed by the test, and reading a FIFO with no
  // writer would block.
  if (tag != "fifo put in its place") QCOMPARE(ReadBytes(path), kOld);
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden), namesBefore);
}

void MainFormFiles::savesThroughALinkAndKeepsTheMode() {
  MainFormFixture f;
  QVERIFY(WriteBytes(f.Path("real.sxe"), kOld));
  chmod(Local(f.Path("real.sxe")).c_str(), 0640);
  // The target is relative, so it is resolved from the link's own folder and reaches the real.sxe
  // beside it.
  QVERIFY(QFile::link("real.sxe", f.Path("link.sxe")));
  QVERIFY(WriteBytes(f.Path("other"), "unrelated"));
  // A save that wrote to this name would follow the link and overwrite "other", which the test
  // later checks for its old bytes.
  QVERIFY(QFile::link("other", f.Path("link.sxe.tmp~")));  // the old fixed temporary name
  OpenAndEdit(f, f.Path("link.sxe"));
  f.ui().mSaveFile->trigger();
  QVERIFY(f.platform.Texts("message").isEmpty());
  // Renaming a new file over link.sxe would leave a regular file here and real.sxe with its old
  // text; the save has to replace the link's target instead.
  QVERIFY(QFileInfo(f.Path("link.sxe")).isSymLink());
  QCOMPARE(ReadBytes(f.Path("real.sxe")), QByteArray("NEW OLD\r\n"));
  QCOMPARE(ModeOf(f.Path("real.sxe")), mode_t(0640));
  QCOMPARE(ReadBytes(f.Path("other")), QByteArray("unrelated"));
  QVERIFY(!f.Modified());
}

void MainFormFiles::textIsSavedAsItIs_data() {
  QTest::addColumn<QByteArray>("character");
  // Qt's own toPlainText turns a no-break space into a plain space and a line separator into a
  // newline, so text taken from it would not match the file.
  QTest::newRow("no-break space") << QByteArray("\xC2\xA0");
  QTest::newRow("line separator") << QByteArray("\xE2\x80\xA8");
  QTest::newRow("next line") << QByteArray("\xC2\x85");
  QTest::newRow("zero-width no-break space") << QByteArray("\xEF\xBB\xBF");
  QTest::newRow("object replacement") << QByteArray("\xEF\xBF\xBC");
  QTest::newRow("noncharacter U+FFFE") << QByteArray("\xEF\xBF\xBE");
  QTest::newRow("tab and form feed") << QByteArray("\t\x0C");
}

// Opened and saved without an edit: the same bytes, and the comment stays one line.
void MainFormFiles::textIsSavedAsItIs() {
  QFETCH(QByteArray, character);
  MainFormFixture f;
  // The character stands both inside the comment and right before the line end, where trimming or
  // line splitting would show. If it were taken for a line break, the count below would be more
  // than 2.
  const QByteArray bytes = ". \xEA\xB0\x80" + character + "comment" + character + "\r\n LDA X\r\n";
  QVERIFY(WriteBytes(f.Path("u.sxe"), bytes));
  f.Open(f.Path("u.sxe"));
  QVERIFY(f.platform.Texts("message").isEmpty());
  QCOMPARE(f.form->workspace().EditWindow.Count(), std::size_t{2});
  f.ui().mSaveFile->trigger();
  QVERIFY(f.platform.Texts("message").isEmpty());
  QCOMPARE(ReadBytes(f.Path("u.sxe")), bytes);

  // Edited, the text reaches the passes with as many lines as the file has.
  f.ui().EditWindow->moveCursor(QTextCursor::Start);
  // A real edit makes pass 1 work from the editor's text instead of what was read from the file,
  // so the line count is tested on that path too.
  QTest::keyClicks(f.ui().EditWindow, "x");
  QTest::mouseClick(f.ui().SpeedButton10, Qt::LeftButton);
  QCOMPARE(f.form->workspace().EditWindow.Count(), std::size_t{2});
}

void MainFormFiles::characterTheEditorCannotKeepIsRefused_data() {
  QTest::addColumn<QByteArray>("character");
  QTest::addColumn<QString>("named");
  QTest::newRow("paragraph separator") << QByteArray("\xE2\x80\xA9") << QString("U+2029");
  QTest::newRow("U+FDD0") << QByteArray("\xEF\xB7\x90") << QString("U+FDD0");
  QTest::newRow("U+FDD1") << QByteArray("\xEF\xB7\x91") << QString("U+FDD1");
}

// The editor would turn these into line breaks: the file is not opened, so it cannot be saved
// back changed.
void MainFormFiles::characterTheEditorCannotKeepIsRefused() {
  QFETCH(QByteArray, character);
  QFETCH(QString, named);
  MainFormFixture f;
  // The character is put on the second line so that the message has to give 2, not a default of 1.
  const QByteArray bytes = "A\r\n. \xEA\xB0\x80" + character + "x\r\n";
  QVERIFY(WriteBytes(f.Path("u.sxe"), bytes));
  f.Open(f.Path("u.sxe"));
  const QStringList messages = f.platform.Texts("message");
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages[0], Ui(Txt::CharNotEditable) + f.Path("u.sxe") + " ('" + QString::fromUtf8(character) + "' " +
                            named + ", 2" + Ui(Txt::LineWord) + ")");
  // The window keeps its untitled name, so a later save would not go to the refused file.
  QCOMPARE(f.form->FileName, QStringLiteral("Noname01.sxe"));
  QCOMPARE(ReadBytes(f.Path("u.sxe")), bytes);
}

void MainFormFiles::unencodableCharacterIsNamedWithItsLine() {
  MainFormFixture f;
  QVERIFY(WriteBytes(f.Path("c.sxe"), "LDA\r\nSTA\r\n"));
  f.Open(f.Path("c.sxe"));
  f.ui().EditWindow->moveCursor(QTextCursor::End);
  f.ui().EditWindow->insertPlainText(QString::fromUtf8(". caf\xC3\xA9"));
  f.ui().mSaveFile->trigger();
  const QStringList messages = f.platform.Texts("message");
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages[0], Ui(Txt::CharNotEncodable) + f.Path("c.sxe") + QString::fromUtf8(" ('\xC3\xA9' U+00E9, 3") +
                            Ui(Txt::LineWord) + ")");
  QCOMPARE(ReadBytes(f.Path("c.sxe")), QByteArray("LDA\r\nSTA\r\n"));
  QVERIFY(f.Modified());
}

void MainFormFiles::changedOnDiskAsksBeforeOverwriting_data() {
  QTest::addColumn<bool>("changed");
  QTest::addColumn<bool>("overwrite");
  QTest::newRow("unchanged: no question") << false << false;
  QTest::newRow("changed, cancel") << true << false;
  QTest::newRow("changed, overwrite") << true << true;
}

void MainFormFiles::changedOnDiskAsksBeforeOverwriting() {
  QFETCH(bool, changed);
  QFETCH(bool, overwrite);
  MainFormFixture f;
  const QString path = f.Path("a.sxe");
  QVERIFY(WriteBytes(path, kOld));
  OpenAndEdit(f, path);
  f.ui().mSaveFile->trigger();  // the window's own save: no question after it either
  // The caret still stands after "NEW ", so the text becomes "NEW XOLD". The edit also gives the
  // second save something to write.
  QTest::keyClicks(f.ui().EditWindow, "x");
  // These eight bytes differ from the nine just saved in length as well as in content.
  if (changed) QVERIFY(WriteBytes(path, "THEIRS\r\n"));
  // The unchanged row has No waiting, so a question asked by mistake would also leave the file
  // without the X.
  f.platform.answers = {overwrite ? Answer::Yes : Answer::No};
  f.ui().mSaveFile->trigger();

  const QStringList questions = f.platform.Texts("question");
  QCOMPARE(questions.size(), changed ? 1 : 0);
  if (changed) QCOMPARE(questions[0], path + "\n\n" + Ui(Txt::ChangedOnDiskText));
  const bool written = !changed || overwrite;
  QCOMPARE(ReadBytes(path), written ? QByteArray("NEW XOLD\r\n") : QByteArray("THEIRS\r\n"));
  QCOMPARE(f.Modified(), !written);
  QVERIFY(f.platform.Texts("message").isEmpty());
}

void MainFormFiles::reloadReadsTheFileAgain() {
  MainFormFixture f;
  const QString path = f.Path("a.sxe");
  QVERIFY(WriteBytes(path, kOld));
  f.Open(path);
  QVERIFY(WriteBytes(path, "THEIRS\r\nTWO\r\n"));
  // Nothing was edited since opening, so the reload has no changes to lose and should not ask. It
  // must also take note of the file's new state, or the save below would see a foreign change.
  f.ui().mReloadFile->trigger();
  QCOMPARE(f.Editor(), QStringLiteral("THEIRS\nTWO\n"));
  QVERIFY(!f.Modified());
  QVERIFY(f.platform.Texts("question").isEmpty());
  f.ui().EditWindow->moveCursor(QTextCursor::Start);
  QTest::keyClicks(f.ui().EditWindow, "x");
  f.ui().mSaveFile->trigger();  // read again, so no question
  QVERIFY(f.platform.Texts("question").isEmpty());
  QCOMPARE(ReadBytes(path), QByteArray("XTHEIRS\r\nTWO\r\n"));
}

void MainFormFiles::openNamesTheSystemsReason_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");  // after the file's name
  QTest::newRow("not found") << "missing.sxe" << Ui(Txt::FileReadFailed) + "%1 (" + Ui(Txt::ReasonNotFound) + ")";
  QTest::newRow("folder") << "folder" << Ui(Txt::FileReadFailed) + "%1 (" + Ui(Txt::ReasonIsFolder) + ")";
  QTest::newRow("no permission") << "secret.sxe"
                                 << Ui(Txt::FileReadFailed) + "%1 (" + Ui(Txt::ReasonNoPermission) + ")";
  // /dev/zero has no end, so reading it to the end would not return: it has to be refused by its
  // type. The name is absolute and is used without the fixture's folder.
  QTest::newRow("device") << "/dev/zero" << Ui(Txt::FileReadFailed) + "%1 (" + Ui(Txt::ReasonNotRegular) + ")";
}

void MainFormFiles::openNamesTheSystemsReason() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  MainFormFixture f;
  QDir(f.dir.path()).mkdir("folder");
  QVERIFY(WriteBytes(f.Path("secret.sxe"), "RSUB\r\n"));
  chmod(Local(f.Path("secret.sxe")).c_str(), 0);
  const QString path = name.startsWith('/') ? name : f.Path(name);
  f.Open(path);
  if (name == "secret.sxe" && geteuid() == 0) {  // root reads it whatever its mode
    QVERIFY(f.platform.Texts("message").isEmpty());
    QCOMPARE(f.Editor(), QStringLiteral("RSUB\n"));
    return;
  }
  // Comparing the whole list also proves that there was exactly one message. arg puts the path in
  // place of %1.
  QCOMPARE(f.platform.Texts("message"), QStringList{message.arg(path)});
}

#include "WindowTestMain.h"
// The .moc file is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(MainFormFiles)
#include "tst_mainform_files.moc"
