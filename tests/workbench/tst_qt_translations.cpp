// Qt's own dialogs speak Korean: the question box's buttons and the file dialogs.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "QtTranslations.h"

// Installs the translations on the application once, then builds message boxes and file dialogs
// without opening them and compares their captions with the Korean texts. Qt Test runs
// initTestCase before the other slots, and both depend on it.
class QtTranslations : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void questionBoxButtons();
  void fileDialog();
};

// If this fails, Qt Test skips the remaining tests.
void QtTranslations::initTestCase() { QVERIFY(InstallQtTranslations(*qApp)); }

void QtTranslations::questionBoxButtons() {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("q"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // text() keeps the & that marks the shortcut letter, so it belongs to the expected string.
  QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("예(&Y)"));
  QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("아니요(&N)"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("취소"));
  QMessageBox ok(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("m"), QMessageBox::Ok);
  QCOMPARE(ok.button(QMessageBox::Ok)->text(), QStringLiteral("확인"));
}

// Qt's own file dialog (the one the offscreen platform and a desktop without a native dialog use).
void QtTranslations::fileDialog() {
  QFileDialog open;
  // A native dialog would not offer its buttons as child widgets, so the lookup below needs this
  // option.
  open.setOption(QFileDialog::DontUseNativeDialog);
  open.setAcceptMode(QFileDialog::AcceptOpen);
  QCOMPARE(open.windowTitle(), QStringLiteral("열기"));
  auto* buttons = open.findChild<QDialogButtonBox*>();
  QVERIFY(buttons);
  QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
  QFileDialog save;
  save.setOption(QFileDialog::DontUseNativeDialog);
  // The Save button exists only in this mode; otherwise button() would return null.
  save.setAcceptMode(QFileDialog::AcceptSave);
  QCOMPARE(save.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text(), QStringLiteral("저장(&S)"));
}

#include "WindowTestMain.h"
QTEST_MAIN(QtTranslations)
#include "tst_qt_translations.moc"
