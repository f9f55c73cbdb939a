// The main window as it starts: the start-up sequence, the missing operation table, the layout
// and captions, and the operation page that reloads its table.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "MainFormFixture.h"
#include "OpTableFile.h"
#include "WindowTexts.h"

// Starts a new main window in each test through MainFormFixture and compares what its widgets hold
// with the captions from Ui() and with literal sizes. The fixture's platform records message boxes
// in shown, so the size and order of that list tell which boxes came up and when. Slots ending in
// _data fill the rows for the slot of the same name, which runs once per row, each time with its
// own window. Checks of texts and properties work on a window not yet shown, while those that need
// layout, mouse input or a visible owner call show() first.
class MainFormStartUp : public QObject {
  Q_OBJECT
 private slots:
  void startsWithTablesTitledAndLoaded();
  void missingTableBoxComesBeforeTheWindow();
  void pagesAndCaptions();
  void gridColumnsAndRows_data();
  void gridColumnsAndRows();
  void menuShortcuts_data();
  void menuShortcuts();
  void textBoxes_data();
  void textBoxes();
  void statusPanels();
  void opTablePageReloadsFromBrowserFolder();
  void idleButtonsChangeNothing();
};

// Row and column count from 0 and the titles are not a row here, so row 0 is the first data row.
// An invalid index also reads as an empty string, so an empty result alone does not prove that the
// cell exists.
static QString Cell(QTableView* grid, int row, int column) {
  return grid->model()->index(row, column).data().toString();
}

static QString Header(QTableView* grid, int column) {
  return grid->model()->headerData(column, Qt::Horizontal).toString();
}

void MainFormStartUp::startsWithTablesTitledAndLoaded() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  // With the operation table in place, start-up must raise no message box.
  QVERIFY(f.platform.shown.empty());
  QCOMPARE(Header(ui.SYMtab, 0), QStringLiteral("LABEL"));
  QCOMPARE(Header(ui.SYMtab, 1), Ui(Txt::TitleAddress));
  QCOMPARE(Cell(ui.SYMtab, 0, 0), QStringLiteral("A"));  // grid row 1
  QCOMPARE(Cell(ui.SYMtab, 7, 0), QStringLiteral("PC"));
  QCOMPARE(Cell(ui.SYMtab, 7, 1), QStringLiteral("8"));
  QCOMPARE(Header(ui.LTtab, 0), Ui(Txt::LitTitleLiteral));
  QCOMPARE(Header(ui.MRtab, 2), Ui(Txt::ModTitleDisp));
  QCOMPARE(Header(ui.OPtab, 4), Ui(Txt::OpTitleEffect));
  // the grid shows what the file holds
  QCOMPARE(Cell(ui.OPtab, 0, 0), Ui(w.workspace().OPtab.Cell(0, 1)));
  // Without this check the comparison above would also pass when the grid and the workspace are
  // both empty.
  QVERIFY(!Cell(ui.OPtab, 0, 0).isEmpty());
  // The boxes are of different widget classes, so the casts give the braced list the single
  // element type that the loop needs.
  for (QWidget* box :
       {(QWidget*)ui.Memo1, (QWidget*)ui.EditWindow, (QWidget*)ui.LocSpace, (QWidget*)ui.InterWindow,
        (QWidget*)ui.ListWindow, (QWidget*)ui.ObjectWindow, (QWidget*)ui.MessageWindow, (QWidget*)ui.Memo2})
    QVERIFY2(BoxText(box).isEmpty(), qPrintable(box->objectName()));
  QCOMPARE(w.FileName, QStringLiteral("Noname01.sxe"));
  QVERIFY(w.IsNewFile);
  // Filling the grids and setting the title during start-up must not count as an edit.
  QVERIFY(!f.Modified());
}

void MainFormStartUp::missingTableBoxComesBeforeTheWindow() {
  // Passing false starts the window without an operation table.
  MainFormFixture f(false);
  // A failed QCOMPARE leaves the test, so checking the size first keeps shown[0] within range. The
  // braces give both sides the same type, which QCOMPARE requires.
  QCOMPARE(f.platform.shown.size(), std::size_t{1});
  QCOMPARE(f.platform.shown[0].text, Ui(Txt::OpTableMissing));
  QCOMPARE(f.platform.shown[0].title, Ui(Txt::ErrorMessageTitle));
  // The box came up while its owner was still hidden, which is how the order of box and window is
  // observed.
  QVERIFY(!f.platform.shown[0].ownerVisible);
  // The column titles do not depend on the file: they are set even when the rows stay empty.
  QCOMPARE(Header(f.ui().OPtab, 0), Ui(Txt::OpTitleMnemonic));
  QVERIFY(Cell(f.ui().OPtab, 0, 0).isEmpty());

  // each showing of the page asks again
  f.form->show();
  f.ui().PageControl1->setCurrentWidget(f.ui().OP_TABLE);
  // One box from start-up and one from opening the page make two. Calling show() by itself adds
  // none.
  QCOMPARE(f.platform.Texts("message"), QStringList({Ui(Txt::OpTableMissing), Ui(Txt::OpTableMissing)}));
  QVERIFY(f.platform.shown[1].ownerVisible);
}

void MainFormStartUp::pagesAndCaptions() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QCOMPARE(w.windowTitle(), Ui(Txt::MainCaption));
  // 783 x 525, wider where the tabs of a page control would not all show
  QCOMPARE(w.height(), 525);
  QVERIFY(w.width() >= 783);
  auto tabs = [](QTabWidget* pages) {
    QStringList out;
    for (int i = 0; i < pages->count(); ++i) out << pages->tabText(i);
    return out;
  };
  QCOMPARE(tabs(ui.PageControl1), QStringList({Ui(Txt::PageDirectory), Ui(Txt::PageSymbols), Ui(Txt::PageOpTable),
                                               Ui(Txt::PageOther), Ui(Txt::PageLayout), Ui(Txt::PageMacro)}));
  // The expanded source follows the editor's page; the machine's page comes after the assembler's pages.
  QCOMPARE(tabs(ui.PageControl2),
           QStringList({QStringLiteral("Noname01.sxe"), Ui(Txt::PageExpanded), Ui(Txt::PageLst), Ui(Txt::PageList),
                        Ui(Txt::PageObj), Ui(Txt::PageMachine)}));
  QCOMPARE(tabs(ui.PageControl3), QStringList({Ui(Txt::PageDebug), Ui(Txt::PageMonitor), Ui(Txt::PageExplain)}));
  QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
  QCOMPARE(ui.PageControl2->currentWidget(), ui.TabSheet4);
  QCOMPARE(ui.PageControl3->currentWidget(), ui.TabSheet7);

  QStringList menus;
  // The menu bar returns its actions in display order, so the comparison fixes the order of the
  // menus as well as their captions.
  for (QAction* a : w.menuBar()->actions()) menus << a->text();
  QCOMPARE(menus, QStringList({Ui(Txt::MenuFile), Ui(Txt::MenuEdit), Ui(Txt::MenuFind), Ui(Txt::MenuTools),
                               Ui(Txt::MenuAssemble), Ui(Txt::MenuMachine), Ui(Txt::MenuLanguage),
                               Ui(Txt::MenuHelpMenu)}));
  auto* machine = w.findChild<QMenu*>(QStringLiteral("mMachine"));
  QVERIFY(machine);
  // This compares pointers: the menu must hold the very actions the other tests use, in this
  // order. A separator is an action too, so adding one would fail here.
  QCOMPARE(machine->actions(), (QList<QAction*>{ui.mRun, ui.mStep, ui.mStop, ui.mReset}));
  QStringList faces;
  // A button without a caption yields an empty string, matched by {} in the expected list. Both
  // lists must keep the same order.
  for (QToolButton* b : {ui.SpeedButton2, ui.SpeedButton3, ui.SaveAsButton, ui.NewFileButton, ui.SpeedButton5,
                         MainFormWidgets::Find<QToolButton>(w, "MacroButton"), ui.SpeedButton10, ui.SpeedButton9, ui.SpeedButton8, ui.SpeedButton7, ui.SpeedButton6})
    faces << b->text();
  QCOMPARE(faces, QStringList({{},
                               {},
                               Ui(Txt::ButtonSaveAs),
                               Ui(Txt::ButtonNewFile),
                               {},
                               Ui(Txt::ButtonMacro),
                               Ui(Txt::ButtonPass1),
                               Ui(Txt::ButtonPass2),
                               {},
                               {},
                               Ui(Txt::ButtonPractice)}));
  QCOMPARE(ui.FilterComboBox1->count(), 3);
  QCOMPARE(ui.FilterComboBox1->currentIndex(), 0);
  // The item data carries the bare file pattern, apart from the text the user sees.
  QCOMPARE(ui.FilterComboBox1->itemData(1).toString(), QStringLiteral("*.sic"));

  // the layout rule of the directory page, at two widths of the left panel
  f.form->show();
  for (int width : {305, 420}) {
    // The splitter fits these sizes to the space it has, handle included: in a window 783 wide,
    // 305 leaves 478 for the other side, but the result may differ a little. The check below
    // therefore measures against the page's real width, not against 305 or 420.
    ui.Splitter1->setSizes({width, w.width() - width});
    // Layout work may still be waiting as events; unless they run first, the controls could report
    // the widths of the previous pass.
    QApplication::processEvents();
    for (QWidget* c : {static_cast<QWidget*>(ui.DriveComboBox1), static_cast<QWidget*>(ui.DirectoryListBox1),
                       static_cast<QWidget*>(ui.FileListBox1), static_cast<QWidget*>(ui.FilterComboBox1)})
      QCOMPARE(c->width(), ui.TabSheet1->width() - 2);
  }
}

// The list length is also the expected number of columns, for example five for OPtab and three for
// MRtab.
void MainFormStartUp::gridColumnsAndRows_data() {
  QTest::addColumn<QString>("grid");
  QTest::addColumn<QList<int>>("widths");
  QTest::newRow("SYMtab") << "SYMtab" << QList<int>{90, 55, 74, 51};
  QTest::newRow("OPtab") << "OPtab" << QList<int>{50, 39, 41, 51, 104};
  QTest::newRow("LTtab") << "LTtab" << QList<int>{90, 55, 74, 51};
  QTest::newRow("MRtab") << "MRtab" << QList<int>{90, 64, 118};
}

void MainFormStartUp::gridColumnsAndRows() {
  QFETCH(QString, grid);
  QFETCH(QList<int>, widths);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  // A name that matches none of the first three selects MRtab, so a new data row needs its own
  // branch here.
  QTableView* view = grid == "SYMtab" ? ui.SYMtab : grid == "OPtab" ? ui.OPtab : grid == "LTtab" ? ui.LTtab : ui.MRtab;
  // Comparing the counts first ensures that the width loop below covers every column.
  QCOMPARE(view->model()->columnCount(), widths.size());
  QCOMPARE(view->model()->rowCount(), 99);  // rows 1..99 under the title row
  for (int c = 0; c < widths.size(); ++c) QCOMPARE(view->columnWidth(c), widths[c]);
  QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
  QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
  // The view's edit triggers and the model's flags are separate settings. This one holds even for
  // code that would open an editor without a trigger.
  QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
}

// Actions are looked up by object name, so renaming one breaks its row. An empty QKeySequence
// states that the item must have no shortcut, not that the shortcut is left unchecked.
void MainFormStartUp::menuShortcuts_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QKeySequence>("key");
  QTest::newRow("new") << "mNewFile" << Ui(Txt::MenuNewFile) << QKeySequence();
  QTest::newRow("open") << "mOpenFile" << Ui(Txt::MenuOpenFile) << QKeySequence(Qt::CTRL | Qt::Key_O);
  QTest::newRow("save") << "mSaveFile" << Ui(Txt::MenuSaveFile) << QKeySequence(Qt::ALT | Qt::Key_S);
  QTest::newRow("save as") << "mSaveAsFile" << Ui(Txt::MenuSaveAsFile) << QKeySequence();
  QTest::newRow("exit") << "mExit" << Ui(Txt::MenuExit) << QKeySequence(Qt::ALT | Qt::Key_X);
  QTest::newRow("cut") << "mCut" << Ui(Txt::MenuCut) << QKeySequence(Qt::CTRL | Qt::Key_X);
  QTest::newRow("copy") << "mCopy" << Ui(Txt::MenuCopy) << QKeySequence(Qt::CTRL | Qt::Key_C);
  QTest::newRow("paste") << "mPaste" << Ui(Txt::MenuPaste) << QKeySequence(Qt::CTRL | Qt::Key_V);
  QTest::newRow("delete") << "mDelete" << Ui(Txt::MenuDelete) << QKeySequence(Qt::CTRL | Qt::Key_D);
  QTest::newRow("select all") << "mSelectAll" << Ui(Txt::MenuSelectAll) << QKeySequence(Qt::CTRL | Qt::Key_A);
  QTest::newRow("search") << "mSearch" << Ui(Txt::MenuSearch) << QKeySequence();
  QTest::newRow("optable") << "mMakeOPtab" << Ui(Txt::MenuMakeOpTab) << QKeySequence();
  QTest::newRow("help") << "mHelp" << Ui(Txt::MenuHelp) << QKeySequence(Qt::Key_F1);
  QTest::newRow("next error") << "mNextError" << Ui(Txt::MenuNextError) << QKeySequence(Qt::Key_F8);
  QTest::newRow("previous error") << "mPreviousError" << Ui(Txt::MenuPreviousError)
                                  << QKeySequence(Qt::SHIFT | Qt::Key_F8);
  QTest::newRow("run") << "mRun" << Ui(Txt::MachineRun) << QKeySequence(Qt::Key_F5);
  QTest::newRow("step") << "mStep" << Ui(Txt::MachineStep) << QKeySequence(Qt::Key_F10);
  QTest::newRow("stop") << "mStop" << Ui(Txt::MachineStop) << QKeySequence(Qt::SHIFT | Qt::Key_F5);
  QTest::newRow("reset") << "mReset" << Ui(Txt::MachineReset) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5);
}

void MainFormStartUp::menuShortcuts() {
  QFETCH(QString, action);
  QFETCH(QString, text);
  QFETCH(QKeySequence, key);
  MainFormFixture f;
  auto* a = f.form->findChild<QAction*>(action);
  QVERIFY(a);
  QCOMPARE(a->text(), text);
  QCOMPARE(a->shortcut(), key);
  // Even on a fresh window with no program run, the listed items are enabled, stop and reset among
  // them.
  QVERIFY(a->isEnabled());
}

// A row with readOnly false must name a QPlainTextEdit, since the other kind of box is required to
// be read-only. The wraps column also decides which kind of font is expected.
void MainFormStartUp::textBoxes_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<bool>("wraps");
  QTest::newRow("Memo1") << "Memo1" << true << false;
  QTest::newRow("EditWindow") << "EditWindow" << false << false;
  QTest::newRow("LocSpace") << "LocSpace" << false << false;
  QTest::newRow("InterWindow") << "InterWindow" << false << false;
  QTest::newRow("ListWindow") << "ListWindow" << true << false;
  QTest::newRow("ObjectWindow") << "ObjectWindow" << true << false;
  QTest::newRow("MessageWindow") << "MessageWindow" << true << true;
  QTest::newRow("Memo2") << "Memo2" << true << true;  // a log of the passes, not the user's to edit
}

void MainFormStartUp::textBoxes() {
  QFETCH(QString, box);
  QFETCH(bool, readOnly);
  QFETCH(bool, wraps);
  MainFormFixture f;
  auto* b = f.form->findChild<QWidget*>(box);
  QVERIFY(b);
  // The cast gives null for a box that is not a QPlainTextEdit, and such a box must then be a
  // LineView.
  if (auto* edit = qobject_cast<QPlainTextEdit*>(b)) {
    QCOMPARE(edit->isReadOnly(), readOnly);
    QCOMPARE(edit->lineWrapMode() != QPlainTextEdit::NoWrap, wraps);
  } else {
    auto* view = qobject_cast<LineView*>(b);
    QVERIFY(view);
    QVERIFY(readOnly);  // a view of a long text is never edited
    QCOMPARE(view->wrapLines(), wraps);
  }
  // the code boxes line up their columns: a narrow and a wide letter take the same width
  const QFontMetrics metrics(b->font());
  // The check works both ways. For EditWindow, wraps is false, so the two widths must be equal;
  // for Memo2, wraps is true, so they must differ. Giving a wrapping box a fixed-pitch font would
  // fail the test.
  QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')), !wraps);
}

void MainFormStartUp::statusPanels() {
  MainFormFixture f;
  const int widths[5] = {500, 70, 70, 50, 50};
  // the line and column panels show where the editor's cursor stands
  const QString texts[5] = {
      Ui(Txt::StatusHelp), Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 1", Ui(Txt::StatusInsert), {}};
  // The fifth panel has a width but starts with no text.
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(f.ui().StatusPanels[i]->width(), widths[i]);
    QCOMPARE(f.ui().StatusPanels[i]->text(), texts[i]);
  }
}

void MainFormStartUp::opTablePageReloadsFromBrowserFolder() {
  MainFormFixture f(false);
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QDir(f.dir.path()).mkdir("sub");
  // The current directory is reported with symbolic links resolved, so a temporary folder reached
  // through a link would not match its plain path. The folder must already exist, because
  // canonicalPath() returns an empty string otherwise.
  const QString sub = QDir(f.Path("sub")).canonicalPath();
  QVERIFY(CopyExampleOpTable(sub));

  // browse into the folder by activating its entry in the folder list (after activating the
  // current folder's own entry, which reads the folder again and so shows the new subfolder)
  f.form->show();
  // Mouse events of a list go to its viewport, and visualItemRect() uses the viewport's
  // coordinates. The window has to be shown beforehand so that the items have a place.
  auto activate = [&](QListWidgetItem* item) {
    const QPoint at = ui.DirectoryListBox1->visualItemRect(item).center();
    QTest::mouseClick(ui.DirectoryListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(ui.DirectoryListBox1->viewport(), Qt::LeftButton, {}, at);
  };
  activate(ui.DirectoryListBox1->currentItem());
  // The lookup waits until the folder has been read again, because the earlier list lacks the new
  // entry. value(0) gives null when nothing matches, which the next check catches.
  QListWidgetItem* entry = ui.DirectoryListBox1->findItems("sub", Qt::MatchEndsWith).value(0);
  QVERIFY(entry);
  activate(entry);
  // Browsing changes the current directory of the whole process, and the operation page later
  // finds its table there.
  QCOMPARE(QDir::currentPath(), sub);
  // Entering the folder does not load the table by itself; the grid stays empty until its page is
  // shown.
  QVERIFY(Cell(ui.OPtab, 0, 0).isEmpty());

  ui.PageControl1->setCurrentWidget(ui.OP_TABLE);
  // A failed reload would have added a second box, so a count of one shows that the table was
  // found.
  QCOMPARE(f.platform.shown.size(), std::size_t{1});  // only the start-up box
  // The workspace takes the column first and counts the title row, so its Cell(0, 1) is the grid's
  // row 0, column 0.
  QCOMPARE(Cell(ui.OPtab, 0, 0), Ui(w.workspace().OPtab.Cell(0, 1)));
  QVERIFY(!Cell(ui.OPtab, 0, 0).isEmpty());
}

void MainFormStartUp::idleButtonsChangeNothing() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.form->show();
  // Some text is needed so that a button that clears or replaces the editor's content would be
  // noticed.
  QTest::keyClicks(ui.EditWindow, "X");
  // Read after typing, so that a change of caption caused by the edit is not blamed on the
  // buttons.
  const QString caption = w.windowTitle();
  for (QToolButton* b : {ui.SpeedButton5, ui.SpeedButton8, ui.SpeedButton7, ui.SpeedButton6})
    QTest::mouseClick(b, Qt::LeftButton);
  // A disabled action ignores trigger(), so these three pass whether they are disabled or simply
  // do nothing.
  for (QAction* a : {ui.mPrintSetup, ui.mPrint, ui.mSerchNext}) a->trigger();
  QCOMPARE(f.Editor(), QStringLiteral("X"));
  QCOMPARE(w.windowTitle(), caption);
  QVERIFY(f.platform.shown.empty());
}

#include "WindowTestMain.h"
// The test class lives in a .cpp file, so the moc output has to be included after it to supply its
// meta-object.
QTEST_MAIN(MainFormStartUp)
#include "tst_mainform_startup.moc"
