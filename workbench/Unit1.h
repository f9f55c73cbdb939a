#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "SourceFile.h"
#include "WindowAction.h"
#include "WorkbenchPlatform.h"
#include "Workspace.h"
#include "WorkspaceMirror.h"

class DirectoryBrowser;
class ExplainPanel;
class PassStepBar;
class PassStepper;
struct PassStepping;
class LineView;
class MachinePage;
class QAction;
class QClipboard;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class RowsModel;
class TFindDialog;
class TextTableModel;

/// The workbench: the source editor, the four tables, the intermediate text, the listing, the
/// object program and the two logs in one window, over the one workspace the passes work on.
/// Components carry the names the rest of the program knows them by. They are the window's own:
/// from outside (tests, benchmark, screenshots) they are found by those names as object names
/// (MainFormWidgets), as an accessibility tool or a UI script finds them.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  /// Builds the window and runs the workspace start-up (FormCreate); a missing OPTABLE.tab is
  /// reported through the platform before the window is shown.
  explicit TMainForm(WorkbenchPlatform& platform, QWidget* parent = nullptr);
  ~TMainForm() override;

  Workspace& workspace() { return ws_; }
  /// The two dialogs, created after the window; shown modally by mHelpClick and mMakeOPtabClick.
  void SetDialogs(QDialog* aboutDlg, QDialog* form3);
  /// OPTABLE.tab into OPtab again, and the grid with it (the editor dialog's "파일 저장").
  void ReloadOpTable();
  /// Speaks `language` from now on (the language menu), and remembers it in the settings for the
  /// next start: every caption, name and title the window and its dialogs show turns into that
  /// language; the texts the passes and the machine already wrote stay until they run again.
  void ChooseLanguage(Txt::Language language);
  /// The language the settings remember (Korean when they hold none).
  static Txt::Language RememberedLanguage();

  // Document state.
  QString FileName;
  bool IsNewFile = true;
  SourceEncoding FileEncoding = SourceEncoding::Cp949;
  /// The file as this window last read or wrote it, and its name: a save over it asks first when
  /// the file on disk is no longer that one.
  FileStamp FileOnDisk;
  QString FileOnDiskName;
  /// The change on disk the user chose not to read before a pass.
  FileStamp declinedStamp_;

  // Handlers.
  void FormCreate();
  void TabSheet1Resize();
  void OP_TABLEShow();
  void SpeedButton2Click() { mOpenFileClick(); }
  void SpeedButton3Click() { mSaveFileClick(); }
  void SaveAsButtonClick() { mSaveAsFileClick(); }
  void NewFileButtonClick() { mNewFileClick(); }
  void SpeedButton10Click();
  void SpeedButton9Click();
  /// "매크로": the macro processor alone, ahead of pass 1; its tables and the expanded source to
  /// the front.
  void MacroButtonClick();

  // From an error to its line.
  /// The next error line of "[ 디버깅 ]" after the one the cursor is on (F8), its source line
  /// selected in the editor; from the last it starts over at the first.
  void mNextErrorClick();
  /// The same backwards (Shift+F8).
  void mPreviousErrorClick();
  /// The editor's page to the front with the given source line (from 1) selected and in view.
  /// False, and nothing moves, when the editor has no such line.
  bool GoToSourceLine(int line);

  // Source documents.
  WorkbenchPlatform::Answer AskSaveChanges();
  void SetCurrentFile(const QString& name);
  bool SaveSource();
  bool ChooseOpenFile();
  void mNewFileClick();
  void mOpenFileClick();
  void mSaveFileClick();
  void mSaveAsFileClick();
  /// Reads the document's file again (after the modified-text check), for a file another program
  /// changed.
  void mReloadFileClick();
  void FileListBox1DblClick();
  /// Before pass 1: when another program changed the file since this window read or wrote it,
  /// asks whether to read it again (Yes reads it, after the modified-text check; No assembles the
  /// editor's text and does not ask again for that change). False when the pass should not run.
  bool OfferReadingAgain();
  void mExitClick();
  /// The close handler: true when the window may close.
  bool FormClose();

  // Editing aids.
  bool Memo1KeyPress(QKeyEvent* event);
  void Memo1KeyUp();
  void UpdateEditMenu();
  void mCutClick();
  void mCopyClick();
  void mPasteClick();
  void mDeleteClick();
  void mSelectAllClick();
  void mSearchClick();
  /// The find dialog's button: the next match in the dialog's direction.
  void FindDialog1Find();
  /// The next match after the editor's cursor (F3), and the one before it (Shift+F3).
  void mSerchNextClick();
  void mSearchPreviousClick();
  void mMakeOPtabClick();
  void mHelpClick();

  // The machine's menu: each brings the machine's page to the front and gives it the command.
  void mRunClick();
  void mStepClick();
  void mStopClick();
  void mResetClick();

  // Seeing why (Unit1Stepping.cpp): the SIC mode, the passes one statement at a time.
  /// The SIC mode's menu item: the passes assemble for the plain SIC machine while it is checked.
  void mSicModeClick();
  /// Takes the next statement of pass 1 (or 2); the first takes the pass's first statement. A
  /// source with macros is taken through the macro step first, a source line at a time; past its
  /// last line the stepping goes on into pass 1.
  void mPass1StepClick();
  void mPass2StepClick();
  /// The pass being stepped, up to the first statement on the editor's caret line or after it.
  void mStepToCaretClick();
  /// The rest of the pass being stepped: the pass is then whole and the step mode over.
  void mStepToEndClick();
  /// The pass being stepped, back before its first statement; pass 1 of a source with macros,
  /// back before the macro step's first line.
  void mStepRestartClick();
  /// Leaves the step mode (an edit of the source, a whole pass, another document); the
  /// workspace keeps what the pass had made so far.
  void EndStepping(bool edited = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Components, each under its object name.
  QToolBar* ToolBar1;
  QToolButton *SpeedButton2, *SpeedButton3, *SaveAsButton, *NewFileButton, *SpeedButton5, *SpeedButton10, *SpeedButton9,
      *SpeedButton8, *SpeedButton7, *SpeedButton6;
  QLabel* StatusPanels[5];
  QWidget* Panel1;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *SYM_TABLE, *OP_TABLE, *TabSheet2;
  /// The page of program blocks (BLKtab) and control sections (SECtab) as the last pass 1 laid
  /// them out.
  QWidget* BLOCK_TABLE;
  QTableView *BLKtab, *SECtab;
  QSplitter* Splitter1;
  QSplitter* Panel2;
  QTabWidget *PageControl2, *PageControl3;
  QWidget *TabSheet4, *TabSheet5, *TabSheet8, *TabSheet6, *TabSheet3, *TabSheet7;
  QTableView *SYMtab, *OPtab, *LTtab, *MRtab;
  QPlainTextEdit *Memo1, *EditWindow, *LocSpace, *InterWindow, *MessageWindow;
  /// The long read-only texts, laid out only where they are in view.
  LineView *ListWindow, *ObjectWindow, *Memo2;
  QComboBox* DriveComboBox1;
  QListWidget* DirectoryListBox1;
  QListWidget* FileListBox1;
  QComboBox* FilterComboBox1;
  QAction *mNewFile, *mOpenFile, *mSaveFile, *mSaveAsFile, *mReloadFile, *mPrintSetup, *mPrint, *mExit;
  QAction *mCut, *mCopy, *mPaste, *mDelete, *mSelectAll, *mSearch, *mSerchNext, *mMakeOPtab, *mHelp;
  QAction* mSearchPrevious;
  /// The machine's page in PageControl2 and its menu's commands.
  MachinePage* MachinePage1 = nullptr;
  QAction *mRun, *mStep, *mStop, *mReset;
  QAction *mNextError, *mPreviousError;
  /// The macro processor's step, its three tables and the source as it expanded it.
  QToolButton* MacroButton;
  QWidget *MACRO_TABLE, *ExpandedPage;
  QTableView *NAMTAB, *DEFTAB, *ARGTAB;
  LineView* ExpandedWindow;
  QAction *mSicMode, *mPass1Step, *mPass2Step, *mStepToCaret, *mStepToEnd, *mStepRestart;
  /// "코드 설명" in PageControl3, and the bar of the step commands.
  QWidget* TabSheet9 = nullptr;
  ExplainPanel* ExplainPanel1 = nullptr;
  PassStepBar* StepBar1 = nullptr;
  TFindDialog* FindDialog1;
  QClipboard* Clipboard;
  QDialog* AboutDlg = nullptr;
  QDialog* Form3 = nullptr;

  /// Every action of the window, one row each: menu item, tool button, shortcut and handler.
  static const std::vector<WindowAction>& Actions();
  void CreateActions();
  void CreateMenus();
  /// "언어(&L)": one checked item per language, each named in itself.
  void CreateLanguageMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void CreatePanels();
  void CreateMachinePage();
  /// The macro tables' page after the other table pages, the expanded source after the editor's.
  void CreateMacroPages();
  /// The source line (from 1) that a line of the expanded source came from; 0 for none.
  int SourceLineOfExpansion(int expandedLine) const;
  /// The explanation's page, the step bar and their connections (Unit1Stepping.cpp).
  void CreateStepping();
  /// Starts stepping pass 1 or 2 at its first statement; false when the pass has nothing to step.
  /// pass: 1, 2, or PassStepper::kMacroStep (pass 1 when the source has no macros).
  bool StartStepping(int pass);
  /// The step bar, the marked lines and rows of a moment of the macro step.
  void ShowMacroStep(const PassStepping& at);
  /// Runs a move of the stepper and shows where the pass stands.
  void MoveStepper(const std::function<void()>& move);
  /// The current statement highlighted (source, intermediate text, listing, table rows) and the
  /// bar's state, or everything cleared outside the step mode.
  void ShowStep();
  /// A line of the listing or the intermediate text chosen by the user: its explanation.
  void ExplainChosenLine(QWidget* box);
  /// The start size: the layout's, or wider where a page control's tabs would not all show.
  void FitStartSize();
  // One builder per page; each creates the page's components and returns the page.
  QWidget* CreateDirectoryPage();
  QWidget* CreateSymbolPage();
  QWidget* CreateOpTablePage();
  QWidget* CreateOtherPage();
  QWidget* CreateBlockPage();
  QWidget* CreateSourcePage();
  QWidget* CreateLstPage();
  QWidget* CreateListPage();
  QWidget* CreateObjectPage();
  QWidget* CreateDebugPage();
  QWidget* CreateMonitorPage();
  QWidget* CreateGridPage(QTableView*& grid, TextTableModel*& model, TextTable& table, std::string_view title,
                          std::initializer_list<int> widths);
  void CreateMirror();
  void ConnectHandlers();
  void InstallKeyRouting();

  /// Runs one command of the user. Edited boxes go into the workspace first and the workspace
  /// is shown after, also when the command stopped on an error; an error is shown in a message
  /// box and goes no further. False when the command stopped on an error.
  bool RunCommand(const std::function<void()>& command);
  void ConnectCommand(QAction* action, void (TMainForm::*handler)());
  void ConnectCommand(QToolButton* button, void (TMainForm::*handler)());

  bool CheckModified();
  /// Writes the editor's text to name; false when the user chose not to overwrite a file another
  /// program changed since this window read or wrote it.
  bool WriteDocument(const QString& name);
  void OpenSource(const QString& name, const QString& previousName);
  void AddLineCount();
  QAction* ActionForKey(const QKeyEvent* event) const;
  bool RouteKey(QObject* watched, QKeyEvent* event);
  /// Cut, copy, paste, delete and select all: the items whose keys a box of typed input keeps.
  bool IsEditKey(const QAction* action) const;
  /// An edit key in a box of typed input (a line edit, spin box or combo box field): it acts on
  /// that box, whatever the editor's items say.
  bool RouteInputBoxKey(QLineEdit* box, QKeyEvent* event);
  /// "줄 :" and "칸:" follow the editor's cursor.
  void ShowCursorPosition();
  /// Selects the next (or previous) match of the find dialog's text in the editor, from its cursor
  /// and round from the other end, with the dialog's case and whole-word options. False, after
  /// saying so, when there is none.
  bool FindInSource(bool backwards);
  /// After a pass: its errors to the front, or pass 2's success line.
  void AfterPass(bool pass2);
  /// The source line that a line of "[ 디버깅 ]" or of the listing names; 0 for none.
  int SourceLineOfMessage(int messageLine) const;
  int SourceLineOfListing(int listingLine) const;
  /// Moves the message cursor to the next (step 1) or previous (step -1) error line and goes
  /// to its source line.
  void StepError(int step);
  /// A double click or Enter on a line of "[ 디버깅 ]" or of the listing: its source line in the
  /// editor. False when the line names none.
  bool FollowLine(QWidget* box, int line);

  WorkbenchPlatform& platform_;
  Workspace ws_;
  WorkspaceMirror mirror_;
  TextTableModel *symModel_, *opModel_, *litModel_, *modModel_;
  RowsModel *blockModel_, *sectionModel_;
  /// Whether the blocks and sections page shows the layout: from pass 1 on, until the workspace
  /// is cleared for another document.
  bool layoutShown_ = false;
  /// The line of "[ 디버깅 ]" whose error was shown last, -1 for none since the last pass: F8 and
  /// Shift+F8 go on from there.
  int lastErrorShown_ = -1;
  /// Set while the window takes its panels down.
  bool closing_ = false;
  DirectoryBrowser* browser_ = nullptr;
  QString saveDialogName_;  // what the save dialog held when it was last closed
  /// The pass being taken statement by statement; null outside the step mode.
  std::unique_ptr<PassStepper> stepper_;
  /// Set while a step fills the boxes: those changes are no edits that end the step mode.
  bool stepFilling_ = false;
};
