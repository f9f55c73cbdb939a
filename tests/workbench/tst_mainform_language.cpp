// The language menu: the mouse picks English and Korean again, and the menus, buttons, pages,
// grid titles, status bar and names for screen readers follow; the choice is remembered, and a
// pass run afterwards reports in the chosen language.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WindowTexts.h"

// Switches a shown window from Korean to English and back by real mouse clicks, checking the
// captions, the current language and the stored setting after each switch. The Korean captions are
// read before the first switch and serve as the expected values after the second. The language is
// held outside the window, so cleanup puts Korean back.
class MainFormLanguage : public QObject {
  Q_OBJECT
 private slots:
  // Runs before the first test and moves Qt's standard paths to test locations. On XDG platforms
  // QSettings follows them, so the user's own language choice is not overwritten.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Qt Test calls this after a test function even when it failed, so a check that fails while
  // English is on does not leave English behind.
  void cleanup() { Txt::SetLanguage(Txt::Language::Korean); }
  void menuSwitchesEveryCaption();
};

namespace {

// Opens the language menu with the mouse and clicks the item named objectName.
bool ClickLanguage(TMainForm& w, const char* objectName) {
  auto* menu = w.findChild<QMenu*>(QStringLiteral("mLanguage"));
  auto* item = w.findChild<QAction*>(QLatin1String(objectName));
  if (!menu || !item) return false;
  QMenuBar* bar = w.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  // The popup has to be on screen before its item can be clicked; qWaitFor keeps events running
  // meanwhile.
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  return QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

QStringList MenuTitles(TMainForm& w) {
  QStringList titles;
  for (QAction* a : w.menuBar()->actions()) titles << a->text();
  return titles;
}

QString Header(QTableView* grid, int column) { return grid->model()->headerData(column, Qt::Horizontal).toString(); }

// Reads through a new QSettings object, so the stored value is tested and not a copy in the
// window. A missing key gives an empty string.
QString RememberedLanguage() {
  return QSettings(QStringLiteral("sicxe-workbench"), QStringLiteral("sicxe-workbench"))
      .value(QStringLiteral("language"))
      .toString();
}

}  // namespace

void MainFormLanguage::menuSwitchesEveryCaption() {
  MainFormFixture f;
  QVERIFY(f.ShowActive());
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  const QStringList korean = MenuTitles(w);
  // In names the language outright, so the expected text does not depend on the one now chosen.
  QCOMPARE(korean.first(), Ui(Txt::MenuFile.In(Txt::Language::Korean)));
  const QString koreanPage = ui.PageControl1->tabText(ui.PageControl1->indexOf(ui.SYM_TABLE));

  QVERIFY(ClickLanguage(w, "mEnglish"));
  QCOMPARE(Txt::CurrentLanguage(), Txt::Language::English);
  QCOMPARE(RememberedLanguage(), QStringLiteral("en"));
  // The shown texts are copied as the array is built, so it must stand after the click on English.
  // The first field names the row in a failure message.
  const struct {
    const char* what;
    QString shown, english;
  } english[] = {
      {"menus", MenuTitles(w).join(QLatin1Char('|')), QStringLiteral("&File|&Edit|&Search|Tools|&Assemble|&Run|&Language|&Help")},
      {"menu item", ui.mNewFile->text(), QStringLiteral("&New file")},
      {"tool button", ui.SpeedButton10->text(), QStringLiteral("Pass 1")},
      {"spoken button", ui.SpeedButton2->accessibleName(), QStringLiteral("Open")},
      {"editor's name", ui.EditWindow->accessibleName(), QStringLiteral("Source")},
      {"page", ui.PageControl1->tabText(ui.PageControl1->indexOf(ui.SYM_TABLE)), QStringLiteral("Symbol table")},
      {"grid title", Header(ui.SYMtab, 1), QStringLiteral("Address")},
      {"op grid title", Header(ui.OPtab, 0), QStringLiteral("Mnemonic")},
      {"status", ui.StatusPanels[1]->text(), QStringLiteral("  Line: 1")},
      {"window", w.windowTitle(), QStringLiteral("SIC/XE assembler")},
  };
  for (const auto& c : english) QVERIFY2(c.shown == c.english, qPrintable(QString::fromLatin1(c.what) + ": " + c.shown));

  // a pass reports in English now
  ui.EditWindow->setPlainText(QStringLiteral("P START 0\n FOO X\n END P\n"));
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QVERIFY2(ui.MessageWindow->toPlainText().contains(QStringLiteral("Error at line 2: Invalid OPCODE: FOO")),
           qPrintable(ui.MessageWindow->toPlainText()));

  QVERIFY(ClickLanguage(w, "mKorean"));
  QCOMPARE(Txt::CurrentLanguage(), Txt::Language::Korean);
  QCOMPARE(RememberedLanguage(), QStringLiteral("ko"));
  // Equality with the saved list shows that the round trip left no title in English.
  QCOMPARE(MenuTitles(w), korean);
  QCOMPARE(ui.PageControl1->tabText(ui.PageControl1->indexOf(ui.SYM_TABLE)), koreanPage);
  QCOMPARE(ui.SpeedButton10->text(), Ui(Txt::ButtonPass1.In(Txt::Language::Korean)));
  QCOMPARE(Header(ui.SYMtab, 1), Ui(Txt::TitleAddress.In(Txt::Language::Korean)));
  // Only the beginning is compared, because the line number follows the caption.
  QVERIFY(ui.StatusPanels[1]->text().startsWith(Ui(Txt::StatusLine.In(Txt::Language::Korean))));
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormLanguage)
#include "tst_mainform_language.moc"
