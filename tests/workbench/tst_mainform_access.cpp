// A screen reader can follow the window: every box, grid, tab and button has a name, and the
// editor, the logs and the listing give their text and caret through the accessibility bus.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "MainFormFixture.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WindowTexts.h"

// Drives the main window and two dialogs with simulated clicks and keys, then asks Qt's
// accessibility interfaces for the names, descriptions, text and caret a screen reader would be
// given. Each slot ending in _data fills a table for the slot of the same name, which Qt Test runs
// once per row. Tests share no window: each run builds its own MainFormFixture, so state such as
// the open file or the page in front never carries over. Only the accessibility switch, set before
// the first test, is common to them.
class MainFormAccess : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QAccessible::setActive(true); }
  void namesSayWhatTheyHold_data();
  void namesSayWhatTheyHold();
  void everyControlHasAName();
  void textAndCaretAreExposed_data();
  void textAndCaretAreExposed();
  void theSourcePageIsNamedAfterItsFile_data();
  void theSourcePageIsNamedAfterItsFile();
  void dialogsNameTheirParts_data();
  void dialogsNameTheirParts();
  void theLineNumberStripTellsTheLinesInView();
};

namespace {

// An object without an accessible interface gives an empty string instead of a null dereference,
// and everyControlHasAName counts that as having no name.
QString SpokenName(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

void MainFormAccess::namesSayWhatTheyHold_data() {
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("name");
  const std::pair<const char*, std::string_view> rows[] = {
      {"EditWindow", Txt::NameSource},
      {"Memo1", Txt::NameLineNumbers},
      {"LocSpace", Txt::NameLocations},
      {"InterWindow", Txt::NameIntermediate},
      {"ListWindow", Txt::NameListing},
      {"ObjectWindow", Txt::NameObject},
      {"MessageWindow", Txt::NameErrors},
      {"Memo2", Txt::NameMonitor},
      {"SYMtab", Txt::NameSymbols},
      {"OPtab", Txt::NameOpTable},
      {"LTtab", Txt::NameLiterals},
      {"MRtab", Txt::NameModifications},
      {"BLKtab", Txt::NameBlocks},
      {"SECtab", Txt::NameSections},
      {"DriveComboBox1", Txt::NameDrive},
      {"DirectoryListBox1", Txt::NameFolders},
      {"FileListBox1", Txt::NameFiles},
      {"FilterComboBox1", Txt::NameFileType},
      {"SpeedButton2", Txt::NameOpen},
      {"SpeedButton3", Txt::NameSave},
      {"SaveAsButton", Txt::ButtonSaveAs},
      {"SpeedButton5", Txt::NameBlankButton},
      {"SpeedButton10", Txt::ButtonPass1},
      {"SpeedButton6", Txt::ButtonPractice},
      {"PageControl3", Txt::NameLogPages},
      {"StatusPanel5", Txt::NameStatusPanel5},
      {"StatusLabel", Txt::NameMachineStatus},
  };
  // The object name doubles as the row's tag, so a failure report says which widget is wrong.
  for (const auto& [object, name] : rows) QTest::newRow(object) << QString::fromLatin1(object) << Ui(name);
  // These two names are compared with literal text, where the rows above follow the Txt constants.
  QTest::newRow("TabSheet3") << "TabSheet3" << QStringLiteral("디버깅");
  QTest::newRow("TabSheet1") << "TabSheet1" << QStringLiteral("디렉토리");
}

void MainFormAccess::namesSayWhatTheyHold() {
  QFETCH(QString, object);
  QFETCH(QString, name);
  MainFormFixture f;
  // Found by objectName, so renaming a widget breaks its row here, at the check below, before
  // anything uses the null pointer.
  auto* widget = f.form->findChild<QWidget*>(object);
  QVERIFY(widget);
  // On Linux Qt gives a combo box's current item as its name on the bus; what the box is comes
  // as its description there
  if (qobject_cast<QComboBox*>(widget))
    QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description), name);
  else
    QCOMPARE(SpokenName(widget), name);
}

void MainFormAccess::everyControlHasAName() {
  MainFormFixture f;
  f.form->show();
  int named = 0;
  for (QWidget* w : f.form->findChildren<QWidget*>()) {
    const bool textBox = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<LineView*>(w);
    // Only text boxes, item views, buttons and combo boxes are checked; labels, frames and other
    // plain containers are passed over.
    if (!textBox && !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QAbstractButton*>(w) &&
        !qobject_cast<QComboBox*>(w))
      continue;
    // The list view sits in a container that is itself the combo box's child, hence the look two
    // levels up, with a guard for a view that has no parent.
    if (qobject_cast<QAbstractItemView*>(w) &&
        qobject_cast<QComboBox*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
      continue;                                   // a combo box's own pop-up list
    if (qobject_cast<QHeaderView*>(w)) continue;  // a grid's titles, read as its column headers
    // A page that is not in front is hidden, and so is what lies on it. Text boxes and item views
    // are exempt from this skip so that those on back pages are still checked.
    if (!w->isVisibleTo(f.form.get()) && !textBox && !qobject_cast<QAbstractItemView*>(w))
      continue;  // Qt's hidden helpers (a tab bar's scroll arrows)
    // Trimmed first, so a name made only of spaces fails too.
    QVERIFY2(!SpokenName(w).trimmed().isEmpty(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
    ++named;
  }
  // Keeps the loop from passing because it found too little. It is a lower bound, 8 + 4 + 2 + 2 +
  // 10 = 26, so adding a control does not break it.
  QVERIFY(named >= 26);  // 8 boxes, 4 grids, 2 lists, 2 selectors, 10 tool buttons
  // every tab of the three page controls
  for (QTabBar* bar : f.form->findChildren<QTabBar*>()) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(face);
    int tabs = 0;
    for (int i = 0; i < face->childCount(); ++i) {
      QAccessibleInterface* child = face->child(i);
      // A tab bar also reports children that are not tabs, such as its scroll buttons.
      if (child->role() != QAccessible::PageTab) continue;
      QVERIFY(!child->text(QAccessible::Name).trimmed().isEmpty());
      // Fails on leading, trailing or doubled spaces and on line breaks within a name.
      QCOMPARE(child->text(QAccessible::Name), child->text(QAccessible::Name).simplified());
      ++tabs;
    }
    QCOMPARE(tabs, bar->count());
  }
}

void MainFormAccess::textAndCaretAreExposed_data() {
  QTest::addColumn<QString>("box");
  for (const char* box : {"EditWindow", "InterWindow", "ListWindow", "ObjectWindow", "MessageWindow", "Memo2"})
    QTest::newRow(box) << QString::fromLatin1(box);
}

// What a reader of the bus gets: the box's whole text, and the caret where the keys moved it.
void MainFormAccess::textAndCaretAreExposed() {
  QFETCH(QString, box);
  MainFormFixture f;
  f.Open(Example("copy.sxe"));
  QVERIFY(f.ShowActive());
  // Pass 1, then pass 2: the output boxes have to be filled, in this order, or the checks for text
  // and for a moved caret below would fail.
  QTest::mouseClick(f.ui().SpeedButton10, Qt::LeftButton);
  QTest::mouseClick(f.ui().SpeedButton9, Qt::LeftButton);
  auto* b = f.form->findChild<QWidget*>(box);
  QVERIFY(b);
  auto* edit = qobject_cast<QPlainTextEdit*>(b);
  auto* view = qobject_cast<LineView*>(b);
  QVERIFY(edit || view);
  // Brings the box's page to the front, since a hidden widget cannot take the focus. indexOf gives
  // -1 for the page control that does not hold the box's parent, which is then left alone.
  for (QTabWidget* pages : {f.ui().PageControl2, f.ui().PageControl3})
    if (pages->indexOf(b->parentWidget()) >= 0) pages->setCurrentWidget(b->parentWidget());
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Down);
  QTest::keyClick(b, Qt::Key_End);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
  QVERIFY(face);
  QAccessibleTextInterface* text = face->textInterface();
  QVERIFY(text);
  QVERIFY(!BoxText(b).isEmpty());
  QCOMPARE(text->characterCount(), BoxText(b).size());
  QCOMPARE(text->text(0, text->characterCount()), BoxText(b));
  // The two box classes keep their caret differently, so the expected value comes from whichever
  // cast succeeded.
  QCOMPARE(text->cursorPosition(), edit ? edit->textCursor().position() : view->position());
  // Without this, a caret that never moved would pass as 0 equal to 0.
  QVERIFY(text->cursorPosition() > 0);
}

void MainFormAccess::theSourcePageIsNamedAfterItsFile_data() {
  QTest::addColumn<bool>("saveAs");  // else opened
  QTest::newRow("opened") << false;
  QTest::newRow("saved as") << true;
}

void MainFormAccess::theSourcePageIsNamedAfterItsFile() {
  QFETCH(bool, saveAs);
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  if (saveAs) {
    ui.EditWindow->setFocus();
    QTest::keyClicks(ui.EditWindow, "rsub");
    // Set before the click, because the command needs its file name while the click is being
    // handled.
    f.platform.saveNames = {f.Path("named.sxe")};
    QTest::mouseClick(ui.SaveAsButton, Qt::LeftButton);
  } else {
    QVERIFY(WriteBytes(f.Path("named.sxe"), "RSUB\r\n"));
    f.platform.openNames = {f.Path("named.sxe")};
    QTest::keyClick(f.form.get(), Qt::Key_O, Qt::ControlModifier);
  }
  const int tab = ui.PageControl2->indexOf(ui.TabSheet4);
  QCOMPARE(ui.PageControl2->tabText(tab), QStringLiteral("named.sxe"));
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(ui.PageControl2->tabBar());
  QVERIFY(bar);
  QStringList spoken;
  for (int i = 0; i < bar->childCount(); ++i)
    if (bar->child(i)->role() == QAccessible::PageTab) spoken << bar->child(i)->text(QAccessible::Name);
  // Only tabs were collected, in order, so the page's index fits this list. value() gives an empty
  // string when the index is out of range, which fails the comparison without a crash.
  QCOMPARE(spoken.value(tab), QStringLiteral("named.sxe"));
  QVERIFY(!spoken.contains(Ui(Txt::DefaultSourceName)));
  // The page widget has an accessible name of its own, apart from its tab's, and both must follow
  // the file.
  QCOMPARE(SpokenName(ui.TabSheet4), QStringLiteral("named.sxe"));
}

void MainFormAccess::dialogsNameTheirParts_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("name");
  QTest::newRow("operation-table grid") << "Form3"
                                        << "StringGrid1" << Ui(Txt::NameOpTable);
  QTest::newRow("operation-table tool bar") << "Form3"
                                            << "ToolBar2" << Ui(Txt::NameOpEditorTools);
  QTest::newRow("about box picture") << "AboutDlg"
                                     << "Image1" << Ui(Txt::NameAboutPicture);
}

void MainFormAccess::dialogsNameTheirParts() {
  QFETCH(QString, dialog);
  QFETCH(QString, object);
  QFETCH(QString, name);
  MainFormFixture f;
  auto* about = new TAboutDlg(f.form.get());
  auto* form3 = new TForm3(
      f.platform, [] {}, f.form.get());
  // Both dialogs are built for every row but only one is shown; any name other than Form3 selects
  // the about box.
  QDialog* shown = dialog == QLatin1String("Form3") ? static_cast<QDialog*>(form3) : about;
  shown->show();
  auto* widget = shown->findChild<QWidget*>(object);
  QVERIFY(widget);
  QCOMPARE(SpokenName(widget), name);
}

void MainFormAccess::theLineNumberStripTellsTheLinesInView() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(f.ShowActive());
  // Asks the interface again at each call, so the second comparison sees the description as it is
  // after scrolling.
  auto described = [&] { return QAccessible::queryAccessibleInterface(ui.Memo1)->text(QAccessible::Description); };
  QCOMPARE(described(), Ui(Txt::SpokenLineNumbers).arg(1).arg(1).arg(1));
  ui.EditWindow->setFocus();
  // An empty editor already has one line, so 99 Returns make 100, with the caret on the last.
  for (int i = 0; i < 99; ++i) QTest::keyClick(ui.EditWindow, Qt::Key_Return);
  QApplication::processEvents();
  // The block at the viewport's top left corner is the first line in view; block numbers start at
  // 0, line numbers at 1.
  const int shown = ui.EditWindow->cursorForPosition(QPoint(0, 0)).blockNumber() + 1;
  QVERIFY(shown > 1);  // the editor followed its cursor down
  QCOMPARE(described(), Ui(Txt::SpokenLineNumbers).arg(shown).arg(100).arg(100));
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormAccess)
#include "tst_mainform_access.moc"
