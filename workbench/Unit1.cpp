#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Assembler.h"
#include "Cp949.h"
#include "DirectoryBrowser.h"
#include "FileError.h"
#include "FindDialog.h"
#include "FontTable.h"
#include "LineView.h"
#include "MachinePage.h"
#include "OpTableFile.h"
#include "PassStepper.h"
#include "TabCells.h"
#include "TextTableModel.h"
#include "WindowTexts.h"

namespace {

QString T(std::string_view cp949) { return FromCp949(cp949); }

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
  CreateMacroPages();
  CreateStepping();
  FitStartSize();
  FindDialog1 = new TFindDialog(this);
  connect(FindDialog1->FindButton, &QPushButton::clicked, this, [this] { RunCommand([this] { FindDialog1Find(); }); });
  CreateMirror();
  ConnectHandlers();
  InstallKeyRouting();
  FormCreate();
  ShowCursorPosition();
}

// The views and boxes read the workspace, which is a member and dies before the base class takes
// the child widgets down: they go first.
TMainForm::~TMainForm() {
  // The events their widgets send on the way out no longer reach the filter, whose boxes are half
  // taken down by then.
  closing_ = true;
  delete Splitter1;
  platform_.SetOwner(nullptr);
}

// The layout's 783 x 525 and its 305 pixels for the left pages, widened where a page control's
// tabs would not all show side by side (a hidden tab is a page the user does not know of).
void TMainForm::FitStartSize() {
  auto tabsWidth = [](QTabWidget* pages) { return pages->tabBar()->sizeHint().width() + 8; };
  const int left = std::max(305, tabsWidth(PageControl1));
  const int right = std::max({475, tabsWidth(PageControl2), tabsWidth(PageControl3)});
  Splitter1->setSizes({left, right});
  resize(std::max(783, left + right + Splitter1->handleWidth()), 525);
}

void TMainForm::SetDialogs(QDialog* aboutDlg, QDialog* form3) {
  AboutDlg = aboutDlg;
  Form3 = form3;
}

void TMainForm::ShowCursorPosition() {
  const QTextCursor cursor = EditWindow->textCursor();
  StatusPanels[1]->setText(FromCp949(Txt::StatusLine) + QLatin1Char(' ') + QString::number(cursor.blockNumber() + 1));
  // The column as the eye counts it: a tab spans the cells up to its stop.
  const int column = CellsOf(cursor.block().text(), cursor.positionInBlock()) + 1;
  StatusPanels[2]->setText(FromCp949(Txt::StatusColumn) + QLatin1Char(' ') + QString::number(column));
}

void TMainForm::FormCreate() {
  RunCommand([this] { StartUpWorkspace(ws_); });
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
    if (i == 4) panel->setAccessibleName(T(Txt::NameStatusPanel5));  // the one panel without a text
    panel->setFixedWidth(panels[i].width);
    panel->setAlignment(panels[i].align | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    StatusBar1->addWidget(panel);
    StatusPanels[i] = panel;
  }
}

void TMainForm::CreateMirror() {
  mirror_.AddBox(ws_.EditWindow, EditWindow, true);
  mirror_.AddBox(ws_.Memo1, Memo1, false);
  mirror_.AddBox(ws_.InterWindow, InterWindow, true);
  mirror_.AddBox(ws_.LocSpace, LocSpace, true);
  mirror_.AddView(ws_.ListWindow, ListWindow);
  mirror_.AddView(ws_.ObjectWindow, ObjectWindow);
  mirror_.AddBox(ws_.MessageWindow, MessageWindow, false);
  mirror_.AddView(ws_.Memo2, Memo2);
  for (TextTableModel* model : {symModel_, opModel_, litModel_, modModel_}) mirror_.AddGrid(model);
  for (RowsModel* model : {blockModel_, sectionModel_}) mirror_.AddRows(model);
}

void TMainForm::ConnectCommand(QAction* action, void (TMainForm::*handler)()) {
  connect(action, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TMainForm::ConnectCommand(QToolButton* button, void (TMainForm::*handler)()) {
  connect(button, &QToolButton::clicked, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

// The actions are connected where the action table is read (Unit1Actions.cpp).
void TMainForm::ConnectHandlers() {
  connect(EditWindow, &QPlainTextEdit::cursorPositionChanged, this, &TMainForm::ShowCursorPosition);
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

void TMainForm::SpeedButton10Click() {
  EndStepping();
  if (!OfferReadingAgain()) return;
  layoutShown_ = true;
  try {
    AssemblePass1(ws_);
  } catch (const std::exception& e) {
    // The program on the machine page is the last pass's, and this one left none whole.
    MachinePage1->ObjectProgramChanged(e.what());
    throw;
  }
  AfterPass(false);
  MachinePage1->ObjectProgramChanged();
}

void TMainForm::SpeedButton9Click() {
  EndStepping();
  try {
    AssemblePass2(ws_);
  } catch (const std::exception& e) {
    MachinePage1->ObjectProgramChanged(e.what());  // the text records so far are no whole program
    throw;
  }
  AfterPass(true);
  MachinePage1->ObjectProgramChanged();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (closing_) return QMainWindow::eventFilter(watched, event);
  if (watched == TabSheet1 && event->type() == QEvent::Resize) {
    TabSheet1Resize();
    return false;
  }
  if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    RunCommand([this] { FileListBox1DblClick(); });
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == MessageWindow->viewport() || watched == ListWindow->viewport())) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    QWidget* box = watched == ListWindow->viewport() ? static_cast<QWidget*>(ListWindow) : MessageWindow;
    const int line = box == ListWindow ? ListWindow->lineAt(at) : MessageWindow->cursorForPosition(at).blockNumber();
    bool followed = false;
    RunCommand([&] { followed = FollowLine(box, line); });
    return followed;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return RouteKey(watched, static_cast<QKeyEvent*>(event));
    default: return QMainWindow::eventFilter(watched, event);
  }
}
