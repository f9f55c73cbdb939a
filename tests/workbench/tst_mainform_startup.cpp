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

static QString Cell(QTableView* grid, int row, int column) {
  return grid->model()->index(row, column).data().toString();
}

static QString Header(QTableView* grid, int column) {
  return grid->model()->headerData(column, Qt::Horizontal).toString();
}

void MainFormStartUp::startsWithTablesTitledAndLoaded() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QVERIFY(f.platform.shown.empty());
  QCOMPARE(Header(w.SYMtab, 0), QStringLiteral("LABEL"));
  QCOMPARE(Header(w.SYMtab, 1), Ui(Txt::TitleAddress));
  QCOMPARE(Cell(w.SYMtab, 0, 0), QStringLiteral("A"));  // grid row 1
  QCOMPARE(Cell(w.SYMtab, 7, 0), QStringLiteral("PC"));
  QCOMPARE(Cell(w.SYMtab, 7, 1), QStringLiteral("8"));
  QCOMPARE(Header(w.LTtab, 0), Ui(Txt::LitTitleLiteral));
  QCOMPARE(Header(w.MRtab, 2), Ui(Txt::ModTitleDisp));
  QCOMPARE(Header(w.OPtab, 4), Ui(Txt::OpTitleEffect));
  // the grid shows what the file holds
  QCOMPARE(Cell(w.OPtab, 0, 0), Ui(w.workspace().OPtab.Cell(0, 1)));
  QVERIFY(!Cell(w.OPtab, 0, 0).isEmpty());
  for (QWidget* box : {(QWidget*)w.Memo1, (QWidget*)w.EditWindow, (QWidget*)w.LocSpace, (QWidget*)w.InterWindow,
                       (QWidget*)w.ListWindow, (QWidget*)w.ObjectWindow, (QWidget*)w.MessageWindow, (QWidget*)w.Memo2})
    QVERIFY2(BoxText(box).isEmpty(), qPrintable(box->objectName()));
  QCOMPARE(w.FileName, QStringLiteral("Noname01.sxe"));
  QVERIFY(w.IsNewFile);
  QVERIFY(!f.Modified());
}

void MainFormStartUp::missingTableBoxComesBeforeTheWindow() {
  MainFormFixture f(false);
  QCOMPARE(f.platform.shown.size(), std::size_t{1});
  QCOMPARE(f.platform.shown[0].text, Ui(Txt::OpTableMissing));
  QCOMPARE(f.platform.shown[0].title, Ui(Txt::ErrorMessageTitle));
  QVERIFY(!f.platform.shown[0].ownerVisible);
  QCOMPARE(Header(f.form->OPtab, 0), Ui(Txt::OpTitleMnemonic));
  QVERIFY(Cell(f.form->OPtab, 0, 0).isEmpty());

  // each showing of the page asks again
  f.form->show();
  f.form->PageControl1->setCurrentWidget(f.form->OP_TABLE);
  QCOMPARE(f.platform.Texts("message"), QStringList({Ui(Txt::OpTableMissing), Ui(Txt::OpTableMissing)}));
  QVERIFY(f.platform.shown[1].ownerVisible);
}

void MainFormStartUp::pagesAndCaptions() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  QCOMPARE(w.windowTitle(), Ui(Txt::MainCaption));
  QCOMPARE(w.size(), QSize(783, 525));
  auto tabs = [](QTabWidget* pages) {
    QStringList out;
    for (int i = 0; i < pages->count(); ++i) out << pages->tabText(i);
    return out;
  };
  QCOMPARE(tabs(w.PageControl1), QStringList({Ui(Txt::PageDirectory), Ui(Txt::PageSymbols), Ui(Txt::PageOpTable),
                                              Ui(Txt::PageOther), Ui(Txt::PageLayout)}));
  // The machine's page comes after the assembler's pages.
  QCOMPARE(tabs(w.PageControl2), QStringList({QStringLiteral("Noname01.sxe"), Ui(Txt::PageLst), Ui(Txt::PageList),
                                              Ui(Txt::PageObj), Ui(Txt::PageMachine)}));
  QCOMPARE(tabs(w.PageControl3), QStringList({Ui(Txt::PageDebug), Ui(Txt::PageMonitor)}));
  QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);
  QCOMPARE(w.PageControl2->currentWidget(), w.TabSheet4);
  QCOMPARE(w.PageControl3->currentWidget(), w.TabSheet7);

  QStringList menus;
  for (QAction* a : w.menuBar()->actions()) menus << a->text();
  QCOMPARE(menus, QStringList({Ui(Txt::MenuFile), Ui(Txt::MenuEdit), Ui(Txt::MenuFind), Ui(Txt::MenuTools),
                               Ui(Txt::MenuMachine), Ui(Txt::MenuHelpMenu)}));
  auto* machine = w.findChild<QMenu*>(QStringLiteral("mMachine"));
  QVERIFY(machine);
  QCOMPARE(machine->actions(), (QList<QAction*>{w.mRun, w.mStep, w.mStop, w.mReset}));
  QStringList faces;
  for (QToolButton* b : {w.SpeedButton2, w.SpeedButton3, w.SaveAsButton, w.NewFileButton, w.SpeedButton5,
                         w.SpeedButton10, w.SpeedButton9, w.SpeedButton8, w.SpeedButton7, w.SpeedButton6})
    faces << b->text();
  QCOMPARE(faces, QStringList({{},
                               {},
                               Ui(Txt::ButtonSaveAs),
                               Ui(Txt::ButtonNewFile),
                               {},
                               Ui(Txt::ButtonPass1),
                               Ui(Txt::ButtonPass2),
                               {},
                               {},
                               Ui(Txt::ButtonPractice)}));
  QCOMPARE(w.FilterComboBox1->count(), 3);
  QCOMPARE(w.FilterComboBox1->currentIndex(), 0);
  QCOMPARE(w.FilterComboBox1->itemData(1).toString(), QStringLiteral("*.sic"));

  // the layout rule of the directory page, at two widths of the left panel
  f.form->show();
  for (int width : {305, 420}) {
    w.Splitter1->setSizes({width, w.width() - width});
    QApplication::processEvents();
    for (QWidget* c : {static_cast<QWidget*>(w.DriveComboBox1), static_cast<QWidget*>(w.DirectoryListBox1),
                       static_cast<QWidget*>(w.FileListBox1), static_cast<QWidget*>(w.FilterComboBox1)})
      QCOMPARE(c->width(), w.TabSheet1->width() - 2);
  }
}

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
  TMainForm& w = *f.form;
  QTableView* view = grid == "SYMtab" ? w.SYMtab : grid == "OPtab" ? w.OPtab : grid == "LTtab" ? w.LTtab : w.MRtab;
  QCOMPARE(view->model()->columnCount(), widths.size());
  QCOMPARE(view->model()->rowCount(), 99);  // rows 1..99 under the title row
  for (int c = 0; c < widths.size(); ++c) QCOMPARE(view->columnWidth(c), widths[c]);
  QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
  QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
  QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
}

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
  QVERIFY(a->isEnabled());
}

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
  QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')), !wraps);
}

void MainFormStartUp::statusPanels() {
  MainFormFixture f;
  const int widths[5] = {500, 70, 70, 50, 50};
  // the line and column panels show where the editor's cursor stands
  const QString texts[5] = {
      Ui(Txt::StatusHelp), Ui(Txt::StatusLine) + " 1", Ui(Txt::StatusColumn) + " 1", Ui(Txt::StatusInsert), {}};
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(f.form->StatusPanels[i]->width(), widths[i]);
    QCOMPARE(f.form->StatusPanels[i]->text(), texts[i]);
  }
}

void MainFormStartUp::opTablePageReloadsFromBrowserFolder() {
  MainFormFixture f(false);
  TMainForm& w = *f.form;
  QDir(f.dir.path()).mkdir("sub");
  const QString sub = QDir(f.Path("sub")).canonicalPath();
  QVERIFY(CopyExampleOpTable(sub));

  // browse into the folder by activating its entry in the folder list (after activating the
  // current folder's own entry, which reads the folder again and so shows the new subfolder)
  f.form->show();
  auto activate = [&](QListWidgetItem* item) {
    const QPoint at = w.DirectoryListBox1->visualItemRect(item).center();
    QTest::mouseClick(w.DirectoryListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.DirectoryListBox1->viewport(), Qt::LeftButton, {}, at);
  };
  activate(w.DirectoryListBox1->currentItem());
  QListWidgetItem* entry = w.DirectoryListBox1->findItems("sub", Qt::MatchEndsWith).value(0);
  QVERIFY(entry);
  activate(entry);
  QCOMPARE(QDir::currentPath(), sub);
  QVERIFY(Cell(w.OPtab, 0, 0).isEmpty());

  w.PageControl1->setCurrentWidget(w.OP_TABLE);
  QCOMPARE(f.platform.shown.size(), std::size_t{1});  // only the start-up box
  QCOMPARE(Cell(w.OPtab, 0, 0), Ui(w.workspace().OPtab.Cell(0, 1)));
  QVERIFY(!Cell(w.OPtab, 0, 0).isEmpty());
}

void MainFormStartUp::idleButtonsChangeNothing() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  f.form->show();
  QTest::keyClicks(w.EditWindow, "X");
  const QString caption = w.windowTitle();
  for (QToolButton* b : {w.SpeedButton5, w.SpeedButton8, w.SpeedButton7, w.SpeedButton6})
    QTest::mouseClick(b, Qt::LeftButton);
  for (QAction* a : {w.mPrintSetup, w.mPrint, w.mSerchNext}) a->trigger();
  QCOMPARE(f.Editor(), QStringLiteral("X"));
  QCOMPARE(w.windowTitle(), caption);
  QVERIFY(f.platform.shown.empty());
}

QTEST_MAIN(MainFormStartUp)
#include "tst_mainform_startup.moc"
