// The source document of the main window: its name, the file commands and closing.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <optional>

#include "Cp949.h"
#include "DirectoryBrowser.h"
#include "FileError.h"
#include "FindDialog.h"
#include "MachinePage.h"
#include "Unit1.h"
#include "WindowTexts.h"

WorkbenchPlatform::Answer TMainForm::AskSaveChanges() {
  const QString text =
      FileName + FromCp949(Txt::AskSaveChangedText) + QStringLiteral("\n\r\n\r") + FromCp949(Txt::AskSaveQuestion);
  return platform_.AskYesNoCancel(text, FromCp949(Txt::AssemblerTitle));
}

void TMainForm::SetCurrentFile(const QString& name) {
  FileName = name;
  setWindowTitle(FileName + FromCp949(Txt::CaptionSuffix));
  const qsizetype cut = std::max(
      {name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':'))});
  const int tab = PageControl2->indexOf(TabSheet4);
  PageControl2->setTabText(tab, name.mid(cut + 1));
  // A screen reader names the page as the tab shows it.
  PageControl2->tabBar()->setAccessibleTabName(tab, name.mid(cut + 1));
  TabSheet4->setAccessibleName(name.mid(cut + 1));
}

// The modified-text check that comes before a command drops the editor's text: false stops it.
bool TMainForm::CheckModified() {
  if (!EditWindow->document()->isModified()) return true;
  switch (AskSaveChanges()) {
    case WorkbenchPlatform::Answer::Yes: return SaveSource();
    case WorkbenchPlatform::Answer::No: return true;
    case WorkbenchPlatform::Answer::Cancel: break;
  }
  return false;
}

bool TMainForm::SaveSource() {
  const QString previousName = FileName;
  const bool wasNew = IsNewFile;
  if (IsNewFile) {
    saveDialogName_ = FileName;
    const std::optional<QString> chosen =
        platform_.ChooseSaveFileName({FromCp949(Txt::SaveDialogTitle), FromCp949(Txt::SaveDialogFilter),
                                      QStringLiteral("sxe"), QDir::currentPath(), saveDialogName_});
    if (!chosen) return false;
    saveDialogName_ = *chosen;
    FileName = *chosen;
    IsNewFile = false;
  }
  if (!WriteDocument(FileName)) {
    // Declined: the document is what it was, a new one included.
    FileName = previousName;
    IsNewFile = wasNew;
    return false;
  }
  SetCurrentFile(FileName);  // a name chosen just now shows in the caption and on the page
  EditWindow->document()->setModified(false);
  return true;
}

bool TMainForm::WriteDocument(const QString& name) {
  if (name == FileOnDiskName && FileOnDisk.exists) {
    const FileStamp now = StampOf(LocalPath(name));
    if (now.exists && now != FileOnDisk &&
        !platform_.AskOverwrite(name + QStringLiteral("\n\n") + FromCp949(Txt::ChangedOnDiskText),
                                FromCp949(Txt::AssemblerTitle)))
      return false;
  }
  // An empty editor over a file with a source in it is more often a slip than a wish.
  const QString text = ShownText(*EditWindow->document());
  if (text.isEmpty() && QFileInfo(name).size() > 0 &&
      platform_.AskYesNoCancel(name + QStringLiteral("\n\n") + FromCp949(Txt::AskSaveEmptyText),
                               FromCp949(Txt::AssemblerTitle)) != WorkbenchPlatform::Answer::Yes)
    return false;
  FileOnDisk = WriteSourceFile(name, text, FileEncoding);
  FileOnDiskName = name;
  return true;
}

bool TMainForm::ChooseOpenFile() {
  const std::optional<QString> chosen = platform_.ChooseOpenFileName();
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

void TMainForm::mNewFileClick() {
  if (!CheckModified()) return;
  SetCurrentFile(FromCp949(Txt::DefaultSourceName));
  ClearWorkspace(ws_);
  layoutShown_ = false;
  MachinePage1->ForgetBreakpoints();
  MachinePage1->ObjectProgramChanged();
  ResetSymTab(ws_);
  ResetLitTab(ws_);
  FileEncoding = SourceEncoding::Cp949;
  FileOnDisk = {};
  FileOnDiskName.clear();
  mirror_.Show();
  EditWindow->document()->setModified(false);
}

// A file that cannot be opened still clears the workspace and names the document, as the user
// asked for that file; one that is read but refused (binary, too large) changes nothing at all,
// so that a later Save cannot write the editor's text over it.
void TMainForm::OpenSource(const QString& name, const QString& previousName) {
  std::optional<SourceText> source;
  std::optional<FileError> unreadable;
  try {
    source = ReadSourceFile(name);
  } catch (const FileError& e) {
    if (e.kind() != FileError::Kind::CannotRead) {
      FileName = previousName;
      throw;
    }
    unreadable = e;
  }
  SetCurrentFile(name);
  ClearWorkspace(ws_);
  layoutShown_ = false;
  MachinePage1->ForgetBreakpoints();
  MachinePage1->ObjectProgramChanged();
  mirror_.Show();
  EditWindow->document()->setModified(false);
  if (unreadable) throw *unreadable;
  mirror_.SetBoxText(EditWindow, source->text);
  FileEncoding = source->encoding;
  FileOnDisk = source->stamp;
  FileOnDiskName = name;
  IsNewFile = false;
  EditWindow->document()->setModified(false);
  PageControl2->setCurrentWidget(TabSheet4);  // the user asked to see this text
}

void TMainForm::AddLineCount() {
  int lines = EditWindow->document()->blockCount();
  if (EditWindow->document()->lastBlock().text().isEmpty()) --lines;
  const std::string line =
      std::string(Txt::SourceLinesPrefix) + std::to_string(lines) + std::string(Txt::SourceLinesSuffix);
  ws_.MessageWindow.Append(line);
}

void TMainForm::mOpenFileClick() {
  if (!CheckModified()) return;
  const QString previousName = FileName;
  if (ChooseOpenFile()) OpenSource(FileName, previousName);
  AddLineCount();
}

void TMainForm::FileListBox1DblClick() {
  if (!CheckModified()) return;
  OpenSource(browser_->SelectedFile(), FileName);
  AddLineCount();
}

void TMainForm::mSaveFileClick() {
  // The file list is re-read also after a failed save: it shows what is on disk either way.
  try {
    SaveSource();
  } catch (...) {
    browser_->ReReadFiles();
    throw;
  }
  browser_->ReReadFiles();
}

void TMainForm::mSaveAsFileClick() {
  const std::optional<QString> chosen =
      platform_.ChooseSaveFileName({FromCp949(Txt::SaveDialogTitle), FromCp949(Txt::SaveDialogFilter),
                                    QStringLiteral("sxe"), QDir::currentPath(), saveDialogName_});
  if (!chosen) return;
  saveDialogName_ = *chosen;
  if (!WriteDocument(*chosen)) return;
  // The window names the file being edited, never the one it came from.
  SetCurrentFile(*chosen);
  EditWindow->document()->setModified(false);
  browser_->ReReadFiles();
}

void TMainForm::mReloadFileClick() {
  if (IsNewFile || !CheckModified()) return;
  OpenSource(FileName, FileName);
  AddLineCount();
}

bool TMainForm::OfferReadingAgain() {
  if (IsNewFile || FileOnDiskName != FileName || !FileOnDisk.exists) return true;
  const FileStamp now = StampOf(LocalPath(FileName));
  if (!now.exists || now == FileOnDisk || now == declinedStamp_) return true;
  switch (platform_.AskYesNoCancel(FileName + QStringLiteral("\n\n") + FromCp949(Txt::AskReadAgainText),
                                   FromCp949(Txt::AssemblerTitle))) {
    case WorkbenchPlatform::Answer::Yes:
      if (!CheckModified()) return false;
      OpenSource(FileName, FileName);
      AddLineCount();
      return true;
    case WorkbenchPlatform::Answer::No:
      declinedStamp_ = now;  // this change is known now: the next pass does not ask again
      return true;
    case WorkbenchPlatform::Answer::Cancel: break;
  }
  return false;
}

void TMainForm::mExitClick() { close(); }

bool TMainForm::FormClose() { return CheckModified(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  RunCommand([&] { mayClose = FormClose(); });
  if (mayClose) {
    FindDialog1->close();
    event->accept();
  } else {
    event->ignore();
  }
}
