// The window's actions: one table of rows, and the menus, tool bar, shortcuts and connections
// built from it.
#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "Cp949.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

constexpr int Key(QKeyCombination key) { return key.toCombined(); }
constexpr int NoIcon = -1;

}  // namespace

const std::vector<WindowAction>& TMainForm::Actions() {
  using M = MenuPlace;
  using T = TMainForm;
  // clang-format off
  static const std::vector<WindowAction> table = {
    // item, name, caption, shortcut, menu, separator, handler;
    //   button, slot, name, face, spoken name, icon, width, gap, handler
    {&T::mNewFile, "mNewFile", Txt::MenuNewFile, 0, M::File, false, &T::mNewFileClick,
      &T::NewFileButton, 4, "NewFileButton", Txt::ButtonNewFile, {}, NoIcon, 49, 0, &T::NewFileButtonClick},
    {&T::mOpenFile, "mOpenFile", Txt::MenuOpenFile, Key(Qt::CTRL | Qt::Key_O), M::File, false, &T::mOpenFileClick,
      &T::SpeedButton2, 1, "SpeedButton2", {}, Txt::NameOpen, QStyle::SP_DialogOpenButton, 45, 0, &T::SpeedButton2Click},
    {&T::mSaveFile, "mSaveFile", Txt::MenuSaveFile, Key(Qt::ALT | Qt::Key_S), M::File, false, &T::mSaveFileClick,
      &T::SpeedButton3, 2, "SpeedButton3", {}, Txt::NameSave, QStyle::SP_DialogSaveButton, 45, 0, &T::SpeedButton3Click},
    {&T::mSaveAsFile, "mSaveAsFile", Txt::MenuSaveAsFile, 0, M::File, false, &T::mSaveAsFileClick,
      &T::SaveAsButton, 3, "SaveAsButton", Txt::ButtonSaveAs, {}, NoIcon, 49, 3, &T::SaveAsButtonClick},
    {&T::mReloadFile, "mReloadFile", Txt::MenuReloadFile, 0, M::File, false, &T::mReloadFileClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPrintSetup, "mPrintSetup", Txt::MenuPrintSetup, 0, M::File, true, nullptr,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPrint, "mPrint", Txt::MenuPrint, 0, M::File, false, nullptr,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mExit, "mExit", Txt::MenuExit, Key(Qt::ALT | Qt::Key_X), M::File, true, &T::mExitClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mCut, "mCut", Txt::MenuCut, Key(Qt::CTRL | Qt::Key_X), M::Edit, false, &T::mCutClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mCopy, "mCopy", Txt::MenuCopy, Key(Qt::CTRL | Qt::Key_C), M::Edit, false, &T::mCopyClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPaste, "mPaste", Txt::MenuPaste, Key(Qt::CTRL | Qt::Key_V), M::Edit, false, &T::mPasteClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mDelete, "mDelete", Txt::MenuDelete, Key(Qt::CTRL | Qt::Key_D), M::Edit, false, &T::mDeleteClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mSelectAll, "mSelectAll", Txt::MenuSelectAll, Key(Qt::CTRL | Qt::Key_A), M::Edit, true, &T::mSelectAllClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mSearch, "mSearch", Txt::MenuSearch, 0, M::Find, false, &T::mSearchClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mSerchNext, "mSerchNext", Txt::MenuSearchNext, Key(QKeyCombination(Qt::Key_F3)), M::Find, false,
      &T::mSerchNextClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mSearchPrevious, "mSearchPrevious", Txt::MenuSearchPrevious, Key(Qt::SHIFT | Qt::Key_F3), M::Find, false,
      &T::mSearchPreviousClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mNextError, "mNextError", Txt::MenuNextError, Key(QKeyCombination(Qt::Key_F8)), M::Find, true,
      &T::mNextErrorClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPreviousError, "mPreviousError", Txt::MenuPreviousError, Key(Qt::SHIFT | Qt::Key_F8), M::Find, false,
      &T::mPreviousErrorClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mMakeOPtab, "mMakeOPtab", Txt::MenuMakeOpTab, 0, M::Tools, false, &T::mMakeOPtabClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mSicMode, "mSicMode", Txt::MenuSicMode, 0, M::Assemble, false, &T::mSicModeClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPass1Step, "mPass1Step", Txt::MenuPass1Step, Key(QKeyCombination(Qt::Key_F11)), M::Assemble, true,
      &T::mPass1StepClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mPass2Step, "mPass2Step", Txt::MenuPass2Step, Key(QKeyCombination(Qt::Key_F12)), M::Assemble, false,
      &T::mPass2StepClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mStepToCaret, "mStepToCaret", Txt::MenuStepToCaret, Key(Qt::CTRL | Qt::Key_F11), M::Assemble, false,
      &T::mStepToCaretClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mStepToEnd, "mStepToEnd", Txt::MenuStepToEnd, Key(Qt::SHIFT | Qt::Key_F11), M::Assemble, false,
      &T::mStepToEndClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mStepRestart, "mStepRestart", Txt::MenuStepRestart, Key(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), M::Assemble,
      false, &T::mStepRestartClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mRun, "mRun", Txt::MachineRun, Key(QKeyCombination(Qt::Key_F5)), M::Machine, false, &T::mRunClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mStep, "mStep", Txt::MachineStep, Key(QKeyCombination(Qt::Key_F10)), M::Machine, false, &T::mStepClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mStop, "mStop", Txt::MachineStop, Key(Qt::SHIFT | Qt::Key_F5), M::Machine, false, &T::mStopClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mReset, "mReset", Txt::MachineReset, Key(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), M::Machine, false,
      &T::mResetClick, nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    {&T::mHelp, "mHelp", Txt::MenuHelp, Key(QKeyCombination(Qt::Key_F1)), M::Help, false, &T::mHelpClick,
      nullptr, 0, nullptr, {}, {}, NoIcon, 0, 0, nullptr},
    // tool buttons without a menu item
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton5, 5, "SpeedButton5", {}, Txt::NameBlankButton, NoIcon, 44, 120, nullptr},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::MacroButton, 5, "MacroButton", Txt::ButtonMacro, {}, NoIcon, 49, 0, &T::MacroButtonClick},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton10, 6, "SpeedButton10", Txt::ButtonPass1, {}, NoIcon, 49, 0, &T::SpeedButton10Click},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton9, 7, "SpeedButton9", Txt::ButtonPass2, {}, NoIcon, 49, 0, &T::SpeedButton9Click},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton8, 8, "SpeedButton8", {}, Txt::NameBlankButton, NoIcon, 44, 0, nullptr},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton7, 9, "SpeedButton7", {}, Txt::NameBlankButton, NoIcon, 44, 0, nullptr},
    {nullptr, nullptr, {}, 0, M::None, false, nullptr,
      &T::SpeedButton6, 10, "SpeedButton6", Txt::ButtonPractice, {}, NoIcon, 49, 0, nullptr},
  };
  // clang-format on
  return table;
}

void TMainForm::CreateActions() {
  for (const WindowAction& row : Actions()) {
    if (!row.item) continue;
    QAction* action = new QAction(FromCp949(row.caption), this);
    action->setObjectName(QLatin1String(row.itemName));
    action->setShortcut(QKeySequence(row.shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    this->*row.item = action;
    if (row.itemHandler) ConnectCommand(action, row.itemHandler);
  }
}

void TMainForm::CreateMenus() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  const struct {
    MenuPlace place;
    std::string_view title;
    const char* name;
  } menus[] = {{MenuPlace::File, Txt::MenuFile, nullptr},          {MenuPlace::Edit, Txt::MenuEdit, nullptr},
               {MenuPlace::Find, Txt::MenuFind, nullptr},          {MenuPlace::Tools, Txt::MenuTools, nullptr},
               {MenuPlace::Assemble, Txt::MenuAssemble, "mAssemble"},
               {MenuPlace::Machine, Txt::MenuMachine, "mMachine"}, {MenuPlace::Help, Txt::MenuHelpMenu, nullptr}};
  for (const auto& [place, title, name] : menus) {
    if (place == MenuPlace::Help) CreateLanguageMenu();
    QMenu* menu = MainMenu1->addMenu(FromCp949(title));
    if (name) menu->setObjectName(QLatin1String(name));
    for (const WindowAction& row : Actions()) {
      if (!row.item || row.menu != place) continue;
      if (row.separatorBefore) menu->addSeparator();
      menu->addAction(this->*row.item);
    }
  }
}

void TMainForm::CreateToolBar() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setFixedHeight(49);
  ToolBar1->toggleViewAction()->setVisible(false);
  std::multimap<int, const WindowAction*> bySlot;  // the buttons of one slot in the table's order
  for (const WindowAction& row : Actions())
    if (row.button) bySlot.emplace(row.toolSlot, &row);
  for (const auto& [slot, row] : bySlot) {
    if (row->gapBefore > 0) {
      auto* gap = new QWidget;
      gap->setFixedWidth(row->gapBefore);
      ToolBar1->addWidget(gap);
    }
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(row->buttonName));
    button->setText(FromCp949(row->face));
    button->setAccessibleName(FromCp949(row->face.empty() ? row->spoken : row->face));
    button->setFixedSize(row->buttonWidth, 45);
    if (row->icon != NoIcon) {
      button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(row->icon)));
      button->setIconSize(QSize(32, 32));
    }
    ToolBar1->addWidget(button);
    this->*row->button = button;
    if (row->buttonHandler) ConnectCommand(button, row->buttonHandler);
  }
  SpeedButton6->setAutoRaise(true);  // "연습" is drawn flat
}

// The window claims every shortcut of its table, whichever box has the focus.
QAction* TMainForm::ActionForKey(const QKeyEvent* event) const {
  const QKeySequence key(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
  for (const WindowAction& row : Actions())
    if (row.item && row.shortcut != 0 && QKeySequence(row.shortcut) == key) return this->*row.item;
  return nullptr;
}
