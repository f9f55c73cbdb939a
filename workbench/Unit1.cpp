#include "Unit1.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Assembler.h"
#include "Cp949.h"
#include "DirectoryBrowser.h"
#include "FileError.h"
#include "FindDialog.h"
#include "FontTable.h"
#include "OpTableFile.h"
#include "TextTableModel.h"
#include "Texts.h"

namespace {

QString T(std::string_view cp949) { return FromCp949(cp949); }

QWidget* Gap(int width) {
  auto* gap = new QWidget;
  gap->setFixedWidth(width);
  return gap;
}

}  // namespace

TMainForm::TMainForm(WorkbenchPlatform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform), ws_(platform) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(T(Txt::MainCaption));
  setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  setFont(QFont(FontNames::MsSansSerif(), 8));
  resize(783, 525);
  platform_.SetOwner(this);
  ws_.Monitoring = true;  // the window shows the monitoring log on its own page
  FileName = T(Txt::DefaultSourceName);
  Clipboard = QGuiApplication::clipboard();

  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreatePanels();
  CreateMachinePage();
  FindDialog1 = new TFindDialog(this);
  CreateMirror();
  ConnectHandlers();
  InstallKeyRouting();
  FormCreate();
}

// The views and boxes read the workspace, which is a member and dies before the base class takes
// the child widgets down: they go first.
TMainForm::~TMainForm() {
  delete Splitter1;
  platform_.SetOwner(nullptr);
}

void TMainForm::SetDialogs(QDialog* aboutDlg, QDialog* form3) {
  AboutDlg = aboutDlg;
  Form3 = form3;
}

void TMainForm::FormCreate() {
  RunCommand([this] { StartUpWorkspace(ws_); });
}

void TMainForm::CreateActions() {
  auto make = [this](QAction*& action, const char* name, std::string_view text, QKeySequence key = {}) {
    action = new QAction(T(text), this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
  };
  make(mNewFile, "mNewFile", Txt::MenuNewFile);
  make(mOpenFile, "mOpenFile", Txt::MenuOpenFile, QKeySequence(Qt::CTRL | Qt::Key_O));
  make(mSaveFile, "mSaveFile", Txt::MenuSaveFile, QKeySequence(Qt::ALT | Qt::Key_S));
  make(mSaveAsFile, "mSaveAsFile", Txt::MenuSaveAsFile);
  make(mReloadFile, "mReloadFile", Txt::MenuReloadFile);
  make(mPrintSetup, "mPrintSetup", Txt::MenuPrintSetup);
  make(mPrint, "mPrint", Txt::MenuPrint);
  make(mExit, "mExit", Txt::MenuExit, QKeySequence(Qt::ALT | Qt::Key_X));
  make(mCut, "mCut", Txt::MenuCut, QKeySequence(Qt::CTRL | Qt::Key_X));
  make(mCopy, "mCopy", Txt::MenuCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
  make(mPaste, "mPaste", Txt::MenuPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
  make(mDelete, "mDelete", Txt::MenuDelete, QKeySequence(Qt::CTRL | Qt::Key_D));
  make(mSelectAll, "mSelectAll", Txt::MenuSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
  make(mSearch, "mSearch", Txt::MenuSearch);
  make(mSerchNext, "mSerchNext", Txt::MenuSearchNext);
  make(mMakeOPtab, "mMakeOPtab", Txt::MenuMakeOpTab);
  make(mHelp, "mHelp", Txt::MenuHelp, QKeySequence(Qt::Key_F1));
}

void TMainForm::CreateMenus() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = MainMenu1->addMenu(T(Txt::MenuFile));
  file->addActions({mNewFile, mOpenFile, mSaveFile, mSaveAsFile, mReloadFile});
  file->addSeparator();
  file->addActions({mPrintSetup, mPrint});
  file->addSeparator();
  file->addAction(mExit);
  QMenu* edit = MainMenu1->addMenu(T(Txt::MenuEdit));
  edit->addActions({mCut, mCopy, mPaste, mDelete});
  edit->addSeparator();
  edit->addAction(mSelectAll);
  QMenu* find = MainMenu1->addMenu(T(Txt::MenuFind));
  find->addActions({mSearch, mSerchNext});
  MainMenu1->addMenu(T(Txt::MenuTools))->addAction(mMakeOPtab);
  MainMenu1->addMenu(T(Txt::MenuHelpMenu))->addAction(mHelp);
}

void TMainForm::CreateToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setFixedHeight(49);
  ToolBar1->toggleViewAction()->setVisible(false);
  auto button = [this](QToolButton*& b, const char* name, const QString& face, int width) {
    b = new QToolButton(ToolBar1);
    b->setObjectName(QLatin1String(name));
    b->setText(face);
    b->setFixedSize(width, 45);
    ToolBar1->addWidget(b);
  };
  button(SpeedButton2, "SpeedButton2", {}, 45);
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  SpeedButton2->setIconSize(QSize(32, 32));
  button(SpeedButton3, "SpeedButton3", {}, 45);
  SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  SpeedButton3->setIconSize(QSize(32, 32));
  ToolBar1->addWidget(Gap(3));
  button(SaveAsButton, "SaveAsButton", T(Txt::ButtonSaveAs), 49);
  button(NewFileButton, "NewFileButton", T(Txt::ButtonNewFile), 49);
  ToolBar1->addWidget(Gap(120));
  button(SpeedButton5, "SpeedButton5", {}, 44);
  button(SpeedButton10, "SpeedButton10", T(Txt::ButtonPass1), 49);
  button(SpeedButton9, "SpeedButton9", T(Txt::ButtonPass2), 49);
  button(SpeedButton8, "SpeedButton8", {}, 44);
  button(SpeedButton7, "SpeedButton7", {}, 44);
  button(SpeedButton6, "SpeedButton6", T(Txt::ButtonPractice), 49);
  SpeedButton6->setAutoRaise(true);
}

void TMainForm::CreateStatusBar() {
  QStatusBar* StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  const struct {
    int width;
    QString text;
    Qt::Alignment align;
  } panels[5] = {{500, T(Txt::StatusHelp), Qt::AlignLeft},
                 {70, T(Txt::StatusLine), Qt::AlignLeft},
                 {70, T(Txt::StatusColumn), Qt::AlignLeft},
                 {50, T(Txt::StatusInsert), Qt::AlignHCenter},
                 {50, QString(), Qt::AlignLeft}};
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(panels[i].text, StatusBar1);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panel->setFixedWidth(panels[i].width);
    panel->setAlignment(panels[i].align | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    StatusBar1->addWidget(panel);
    StatusPanels[i] = panel;
  }
}

QPlainTextEdit* TMainForm::CreateBox(const char* name, bool readOnly, bool codeFont) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(QLatin1String(name));
  box->setReadOnly(readOnly);
  if (codeFont) {
    QFont font(FontNames::Fixedsys(), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    box->setFont(font);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  } else {
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  return box;
}

// A narrow box beside a wide one: right-aligned grey text, no scroll bars.
static void MakeGutter(QPlainTextEdit* box, bool tooltipBackground) {
  box->setFixedWidth(49);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QTextOption option = box->document()->defaultTextOption();
  option.setAlignment(Qt::AlignRight);
  box->document()->setDefaultTextOption(option);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, Qt::gray);
  if (tooltipBackground) palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  box->setPalette(palette);
}

static QWidget* SideBySide(QWidget* narrow, QWidget* wide, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(narrow);
  layout->addWidget(wide, 1);
  return page;
}

static QWidget* Alone(QWidget* box, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  return page;
}

void TMainForm::CreatePanels() {
  Memo1 = CreateBox("Memo1", true, true);
  MakeGutter(Memo1, true);
  EditWindow = CreateBox("EditWindow", false, true);
  LocSpace = CreateBox("LocSpace", false, true);
  MakeGutter(LocSpace, false);
  InterWindow = CreateBox("InterWindow", false, true);
  ListWindow = CreateBox("ListWindow", true, true);
  ObjectWindow = CreateBox("ObjectWindow", true, true);
  MessageWindow = CreateBox("MessageWindow", true, false);
  Memo2 = CreateBox("Memo2", false, false);
  Memo2->setFont(QFont(FontNames::Dotum(), 9));

  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setUsesScrollButtons(false);
  PageControl1->setElideMode(Qt::ElideNone);
  TabSheet1 = CreateDirectoryPage();
  SYM_TABLE = CreateGridPage(SYMtab, symModel_, ws_.SYMtab, Txt::TitleSymbols, {90, 55, 74, 51});
  SYM_TABLE->setObjectName(QStringLiteral("SYM_TABLE"));
  OP_TABLE = CreateGridPage(OPtab, opModel_, ws_.OPtab, Txt::TitleOpTable, {50, 39, 41, 51, 104});
  OP_TABLE->setObjectName(QStringLiteral("OP_TABLE"));
  QWidget* literals = CreateGridPage(LTtab, litModel_, ws_.LTtab, Txt::TitleLiterals, {90, 55, 74, 51});
  QWidget* modifications = CreateGridPage(MRtab, modModel_, ws_.MRtab, Txt::TitleModifications, {90, 64, 118});
  auto* other = new QSplitter(Qt::Vertical);
  other->setObjectName(QStringLiteral("TabSheet2"));
  other->setHandleWidth(3);
  other->setChildrenCollapsible(false);
  other->addWidget(literals);
  other->addWidget(modifications);
  other->setStretchFactor(0, 1);
  other->setStretchFactor(1, 0);
  other->setSizes({200, 189});
  TabSheet2 = other;
  PageControl1->addTab(TabSheet1, T(Txt::PageDirectory));
  PageControl1->addTab(SYM_TABLE, T(Txt::PageSymbols));
  PageControl1->addTab(OP_TABLE, T(Txt::PageOpTable));
  PageControl1->addTab(TabSheet2, T(Txt::PageOther));

  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Layout = new QVBoxLayout(Panel1);
  panel1Layout->setContentsMargins(0, 0, 0, 0);
  panel1Layout->addWidget(PageControl1);

  PageControl2 = new QTabWidget;
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  TabSheet4 = SideBySide(Memo1, EditWindow, "TabSheet4");
  TabSheet5 = SideBySide(LocSpace, InterWindow, "TabSheet5");
  // The location column is read line by line beside the intermediate text: they scroll as one.
  connect(InterWindow->verticalScrollBar(), &QScrollBar::valueChanged, LocSpace->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(LocSpace->verticalScrollBar(), &QScrollBar::valueChanged, InterWindow->verticalScrollBar(),
          &QScrollBar::setValue);
  TabSheet8 = Alone(ListWindow, "TabSheet8");
  TabSheet6 = Alone(ObjectWindow, "TabSheet6");
  PageControl2->addTab(TabSheet4, T(Txt::DefaultSourceName));
  PageControl2->addTab(TabSheet5, T(Txt::PageLst));
  PageControl2->addTab(TabSheet8, T(Txt::PageList));
  PageControl2->addTab(TabSheet6, T(Txt::PageObj));

  PageControl3 = new QTabWidget;
  PageControl3->setObjectName(QStringLiteral("PageControl3"));
  TabSheet3 = Alone(MessageWindow, "TabSheet3");
  TabSheet7 = Alone(Memo2, "TabSheet7");
  PageControl3->addTab(TabSheet3, T(Txt::PageDebug));
  PageControl3->addTab(TabSheet7, T(Txt::PageMonitor));
  PageControl3->setCurrentWidget(TabSheet7);

  Panel2 = new QSplitter(Qt::Vertical);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setHandleWidth(3);
  Panel2->setChildrenCollapsible(false);
  Panel2->addWidget(PageControl2);
  Panel2->addWidget(PageControl3);
  Panel2->setStretchFactor(0, 1);
  Panel2->setStretchFactor(1, 0);
  Panel2->setSizes({300, 146});

  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Panel2);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({305, 475});
  setCentralWidget(Splitter1);
}

QWidget* TMainForm::CreateGridPage(QTableView*& grid, TextTableModel*& model, TextTable& table,
                                   std::string_view title, std::initializer_list<int> widths) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* label = new QLabel(T(title));
  label->setAlignment(Qt::AlignCenter);
  QFont font(FontNames::Gulim(), 10);
  font.setBold(true);
  label->setFont(font);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
  layout->addWidget(label);

  model = new TextTableModel(table, this);
  grid = new QTableView;
  grid->setModel(model);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setMinimumSectionSize(16);
  grid->verticalHeader()->setDefaultSectionSize(16);
  grid->horizontalHeader()->setDefaultSectionSize(60);
  grid->horizontalHeader()->setSectionsClickable(false);
  grid->horizontalHeader()->setHighlightSections(false);
  int column = 0;
  for (int width : widths) grid->setColumnWidth(column++, width);
  grid->setShowGrid(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid, 1);
  return page;
}

QWidget* TMainForm::CreateDirectoryPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  const QFont font(FontNames::Gulim(), 9);
  DriveComboBox1 = new QComboBox(page);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DirectoryListBox1 = new QListWidget(page);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  FileListBox1 = new QListWidget(page);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox1->setUniformItemSizes(true);
  FilterComboBox1 = new QComboBox(page);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  for (QWidget* w : {static_cast<QWidget*>(DriveComboBox1), static_cast<QWidget*>(DirectoryListBox1),
                     static_cast<QWidget*>(FileListBox1), static_cast<QWidget*>(FilterComboBox1)})
    w->setFont(font);
  browser_ = new DirectoryBrowser(DriveComboBox1, DirectoryListBox1, FileListBox1, FilterComboBox1,
                                  T(Txt::BrowserFilter), this);
  page->installEventFilter(this);  // TabSheet1Resize
  return page;
}

// The page has no layout of its own: the four controls are placed here, each as wide as the page
// less 2 pixels, the file list taking the height the others leave.
void TMainForm::TabSheet1Resize() {
  const int width = TabSheet1->width() - 2;
  const int driveHeight = DriveComboBox1->sizeHint().height();
  const int filterHeight = 22;
  const int listTop = driveHeight + 129;
  DriveComboBox1->setGeometry(0, 0, width, driveHeight);
  DirectoryListBox1->setGeometry(0, driveHeight, width, 129);
  FileListBox1->setGeometry(0, listTop, width, std::max(0, TabSheet1->height() - listTop - filterHeight));
  FilterComboBox1->setGeometry(0, TabSheet1->height() - filterHeight, width, filterHeight);
}

void TMainForm::CreateMirror() {
  mirror_.AddBox(ws_.EditWindow, EditWindow, true);
  mirror_.AddBox(ws_.Memo1, Memo1, false);
  mirror_.AddBox(ws_.InterWindow, InterWindow, true);
  mirror_.AddBox(ws_.LocSpace, LocSpace, true);
  mirror_.AddBox(ws_.ListWindow, ListWindow, false);
  mirror_.AddBox(ws_.ObjectWindow, ObjectWindow, false);
  mirror_.AddBox(ws_.MessageWindow, MessageWindow, false);
  mirror_.AddBox(ws_.Memo2, Memo2, true);
  for (TextTableModel* model : {symModel_, opModel_, litModel_, modModel_}) mirror_.AddGrid(model);
}

void TMainForm::ConnectCommand(QAction* action, void (TMainForm::*handler)()) {
  connect(action, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TMainForm::ConnectCommand(QToolButton* button, void (TMainForm::*handler)()) {
  connect(button, &QToolButton::clicked, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TMainForm::ConnectHandlers() {
  ConnectCommand(SpeedButton2, &TMainForm::SpeedButton2Click);
  ConnectCommand(SpeedButton3, &TMainForm::SpeedButton3Click);
  ConnectCommand(SaveAsButton, &TMainForm::SaveAsButtonClick);
  ConnectCommand(NewFileButton, &TMainForm::NewFileButtonClick);
  ConnectCommand(SpeedButton10, &TMainForm::SpeedButton10Click);
  ConnectCommand(SpeedButton9, &TMainForm::SpeedButton9Click);
  ConnectCommand(mNewFile, &TMainForm::mNewFileClick);
  ConnectCommand(mOpenFile, &TMainForm::mOpenFileClick);
  ConnectCommand(mSaveFile, &TMainForm::mSaveFileClick);
  ConnectCommand(mSaveAsFile, &TMainForm::mSaveAsFileClick);
  ConnectCommand(mReloadFile, &TMainForm::mReloadFileClick);
  ConnectCommand(mExit, &TMainForm::mExitClick);
  ConnectCommand(mCut, &TMainForm::mCutClick);
  ConnectCommand(mCopy, &TMainForm::mCopyClick);
  ConnectCommand(mPaste, &TMainForm::mPasteClick);
  ConnectCommand(mDelete, &TMainForm::mDeleteClick);
  ConnectCommand(mSelectAll, &TMainForm::mSelectAllClick);
  ConnectCommand(mSearch, &TMainForm::mSearchClick);
  ConnectCommand(mMakeOPtab, &TMainForm::mMakeOPtabClick);
  ConnectCommand(mHelp, &TMainForm::mHelpClick);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == OP_TABLE) RunCommand([this] { OP_TABLEShow(); });
  });
  FileListBox1->viewport()->installEventFilter(this);  // FileListBox1DblClick, also on no item
}

bool TMainForm::RunCommand(const std::function<void()>& command) {
  QString error;
  try {
    mirror_.ReadBack();
    command();
  } catch (const FileError& e) {
    error = e.message();
  } catch (const std::exception& e) {  // the conversion error among them
    error = FromCp949(e.what());
  } catch (...) {
    error = T(Txt::UnknownError);  // nothing may leave a handler for Qt's event loop
  }
  mirror_.Show();
  if (error.isEmpty()) return true;
  platform_.ShowText(error, T(Txt::ErrorMessageTitle));
  return false;
}

void TMainForm::OP_TABLEShow() { ::OP_TABLEShow(ws_); }

void TMainForm::ReloadOpTable() {
  ::OP_TABLEShow(ws_);
  opModel_->Refresh();
}

void TMainForm::SpeedButton10Click() { AssemblePass1(ws_); }

void TMainForm::SpeedButton9Click() { AssemblePass2(ws_); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabSheet1 && event->type() == QEvent::Resize) {
    TabSheet1Resize();
    return false;
  }
  if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    RunCommand([this] { FileListBox1DblClick(); });
    return true;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return RouteKey(watched, static_cast<QKeyEvent*>(event));
    default:
      return QMainWindow::eventFilter(watched, event);
  }
}
