/*
 * Answers the program's questions with modal Qt dialogs, each built on the stack over owner_ and
 * gone when its method returns. exec runs its own event loop, so timers and other events are still
 * handled while a method waits. Backing out of a question comes back as Cancel, false or an empty
 * optional.
 */
#include "QtPlatform.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "Cp949.h"
#include "WindowTexts.h"

namespace {

// "All|*.*|Text|*.txt" (the window's filter texts) to Qt's "All (*.*);;Text (*.txt)".
QStringList QtFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Takes the parts in pairs, so a last part without a partner is dropped and an empty filter
  // gives an empty list. Qt separates patterns by spaces: "Source|*.asm;*.txt" becomes "Source
  // (*.asm *.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
               QLatin1Char(')');
  return out;
}

}  // namespace

void QtPlatform::ShowText(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner_);
  box.exec();
}

WorkbenchPlatform::Answer QtPlatform::AskYesNoCancel(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Escape and the close box arrive here too.
    default: return Answer::Cancel;
  }
}

bool QtPlatform::AskOverwrite(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, owner_);
  QPushButton* overwrite = box.addButton(FromCp949(Txt::ButtonOverwrite), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  // Enter on the freshly opened box must not overwrite anything.
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  // The overwrite button is a custom one, so the clicked button is compared rather than the result
  // of exec.
  return box.clickedButton() == overwrite;
}

std::optional<QString> QtPlatform::ChooseOpenFileName() {
  QFileDialog dialog(owner_);
  dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted; reading it fails
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDirectory(QDir::currentPath());
  // The emptiness test guards first(), which needs a non-empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtPlatform::ChooseSaveFileName(const SaveDialogSetup& setup) {
  QFileDialog dialog(owner_, setup.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog does not ask about an existing file itself; AskOverwrite is the question for that.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(QtFilters(setup.filter));
  // Added to a name typed without a suffix: with "asm", "prog" becomes "prog.asm".
  dialog.setDefaultSuffix(setup.defaultSuffix);
  dialog.setDirectory(setup.folder);
  // Comes after setDirectory so that a bare name is taken in that folder.
  if (!setup.fileName.isEmpty()) dialog.selectFile(setup.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}
