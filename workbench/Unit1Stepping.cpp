// Seeing why: the explanation of a chosen line ("코드 설명"), the passes one statement at a time
// with where they stand, and the SIC mode's menu item.
#include <QAction>
#include <QItemSelection>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>
#include <climits>

#include "Cp949.h"
#include "ExplainPanel.h"
#include "HexText.h"
#include "LineView.h"
#include "MachinePage.h"
#include "PassStepBar.h"
#include "PassStepper.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

QString T(std::string_view cp949) { return FromCp949(cp949); }

// The line a step stands on, marked across the box without moving its caret (the caret is the
// user's: "커서 줄까지" reads it).
void MarkLine(QPlainTextEdit* box, int line) {
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock block = box->document()->findBlockByNumber(line);
  if (line >= 0 && block.isValid()) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(255, 236, 139));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks.append(mark);
    // In view, a few lines from the top edge where it can be.
    QScrollBar* bar = box->verticalScrollBar();
    const int shown = std::max(1, box->viewport()->height() / std::max(1, box->fontMetrics().height()));
    if (line < bar->value() || line >= bar->value() + shown) bar->setValue(std::max(0, line - shown / 3));
  }
  box->setExtraSelections(marks);
}

// The rows [first, end) of a table's grid selected and in view (the grid's row 0 is table row 1).
void MarkRows(QTableView* grid, int first, int end) {
  grid->clearSelection();
  if (first >= end || first < 1 || first - 1 >= grid->model()->rowCount()) return;
  grid->selectRow(first - 1);
  grid->scrollTo(grid->model()->index(first - 1, 0));
}

// The rows [first, end) of a table's grid all selected, the first in view.
void SelectRows(QTableView* grid, int first, int end) {
  grid->clearSelection();
  const int rows = grid->model()->rowCount();
  if (first >= end || first < 1 || first - 1 >= rows) return;
  const QItemSelection range(grid->model()->index(first - 1, 0),
                             grid->model()->index(std::min(end - 1, rows) - 1, grid->model()->columnCount() - 1));
  grid->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(grid->model()->index(first - 1, 0));
}

// The lines [first, end) of a view selected and in view; none: the caret at line `first`.
void MarkLines(LineView* view, int first, int end) {
  if (view->lineCount() == 0) return;
  const int anchor = view->positionOfLine(first);
  view->setSelection(anchor, end > first ? (end < view->lineCount() ? view->positionOfLine(end) : INT_MAX) : anchor);
  view->ensureCaretVisible();
}

std::string Hex4(std::int32_t value) { return ToHexText(value, 4); }

}  // namespace

void TMainForm::CreateStepping() {
  ExplainPanel1 = new ExplainPanel(ws_);
  TabSheet9 = new QWidget;
  TabSheet9->setObjectName(QStringLiteral("TabSheet9"));
  auto* layout = new QVBoxLayout(TabSheet9);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ExplainPanel1);
  const int tab = PageControl3->addTab(TabSheet9, T(Txt::PageExplain));
  PageControl3->tabBar()->setAccessibleTabName(tab, T(Txt::NameExplain));
  TabSheet9->setAccessibleName(T(Txt::NameExplain));

  mSicMode->setCheckable(true);
  StepBar1 = new PassStepBar({{mPass1Step, "Pass1StepButton"},
                              {mPass2Step, "Pass2StepButton"},
                              {mStepToCaret, "StepToCaretButton"},
                              {mStepToEnd, "StepToEndButton"},
                              {mStepRestart, "StepRestartButton"}},
                             this);
  addToolBarBreak();
  addToolBar(StepBar1);

  // A line chosen in the listing or the intermediate text (a click, the arrow keys) is explained.
  connect(ListWindow, &LineView::caretMoved, this, [this] {
    if (ListWindow->hasFocus()) ExplainChosenLine(ListWindow);
  });
  connect(InterWindow, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (InterWindow->hasFocus()) ExplainChosenLine(InterWindow);
  });
  connect(MessageWindow, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (MessageWindow->hasFocus()) ExplainChosenLine(MessageWindow);
  });
  // An edit of what the pass reads ends the step mode; the boxes a step fills do not.
  for (QPlainTextEdit* box : {EditWindow, InterWindow, LocSpace})
    connect(box, &QPlainTextEdit::textChanged, this, [this] {
      if (stepper_ && !stepFilling_) EndStepping(true);
    });
  ShowStep();
}

void TMainForm::ExplainChosenLine(QWidget* box) {
  if (box == MessageWindow) {
    // An error line: the statement it was written for, shown beside it without taking the log's place.
    const int line = SourceLineOfMessage(MessageWindow->textCursor().blockNumber());
    const StatementRecord* r = line > 0 ? ws_.Records.OfLine(line) : nullptr;
    if (r != nullptr) ExplainPanel1->ShowRecord(static_cast<int>(r - ws_.Records.statements.data()));
    return;
  }
  const bool shown = box == ListWindow ? ExplainPanel1->ShowListingLine(ListWindow->caretLine())
                                       : ExplainPanel1->ShowIntermediateLine(InterWindow->textCursor().blockNumber());
  if (shown) PageControl3->setCurrentWidget(TabSheet9);
}

void TMainForm::mSicModeClick() {
  EndStepping();
  ws_.SicMode = mSicMode->isChecked();
}

bool TMainForm::StartStepping(int pass) {
  EndStepping();
  if (pass != 2 && !OfferReadingAgain()) return false;
  if (pass == PassStepper::kMacroStep) {
    // A source with macros is stepped through the macro processor first, line by line.
    auto macros = std::make_unique<PassStepper>(ws_, pass);
    if (macros->Start()) {
      stepper_ = std::move(macros);
      PageControl1->setCurrentWidget(MACRO_TABLE);
      PageControl2->setCurrentWidget(TabSheet4);
      return true;
    }
    pass = 1;
  }
  if (pass == 1) layoutShown_ = true;
  auto stepper = std::make_unique<PassStepper>(ws_, pass);
  if (!stepper->Start()) {
    AfterPass(pass == 2);
    return false;
  }
  stepper_ = std::move(stepper);
  PageControl2->setCurrentWidget(TabSheet4);
  PageControl3->setCurrentWidget(TabSheet9);  // each statement's explanation as it is taken
  return true;
}

void TMainForm::MoveStepper(const std::function<void()>& move) {
  if (!stepper_) return;
  stepFilling_ = true;
  bool finished = false;
  try {
    move();
    finished = stepper_->Finished();
    if (finished && stepper_->Pass() == PassStepper::kMacroStep) {
      // The macro step whole: the stepping goes on into pass 1, before its first statement.
      auto pass1 = std::make_unique<PassStepper>(ws_, 1);
      finished = !pass1->Start();
      stepper_ = finished ? nullptr : std::move(pass1);
      layoutShown_ = true;
      if (finished) AfterPass(false);
    } else if (finished) {
      const bool pass2 = stepper_->Pass() == 2;
      stepper_.reset();
      AfterPass(pass2);
      MachinePage1->ObjectProgramChanged();
    }
    mirror_.Show();
  } catch (...) {
    // A pass that cannot go on (a number it cannot read) ends the step mode; the handler's
    // wrapper says why.
    stepper_.reset();
    stepFilling_ = false;
    ShowStep();
    throw;
  }
  stepFilling_ = false;
  ShowStep();
  if (finished) StepBar1->ShowState(T(Txt::StepFinished), QString());
}

void TMainForm::mPass1StepClick() {
  if (stepper_ && stepper_->Pass() != 2) return MoveStepper([this] { stepper_->Step(); });
  if (StartStepping(PassStepper::kMacroStep)) MoveStepper([this] { stepper_->Step(); });
}

void TMainForm::mPass2StepClick() {
  if (stepper_ && stepper_->Pass() == 2) return MoveStepper([this] { stepper_->Step(); });
  if (StartStepping(2)) MoveStepper([this] { stepper_->Step(); });
}

void TMainForm::mStepToCaretClick() {
  const int line = EditWindow->textCursor().blockNumber() + 1;
  MoveStepper([this, line] { stepper_->RunToLine(line); });
}

void TMainForm::mStepToEndClick() {
  MoveStepper([this] { stepper_->RunToEnd(); });
}

void TMainForm::mStepRestartClick() {
  if (stepper_ && stepper_->Pass() == 1 && ws_.Macro.Active) {
    // A source with macros starts at the macro step.
    MoveStepper([this] {
      auto macros = std::make_unique<PassStepper>(ws_, PassStepper::kMacroStep);
      if (macros->Start())
        stepper_ = std::move(macros);
      else
        stepper_->Restart();
    });
    PageControl1->setCurrentWidget(MACRO_TABLE);
    return;
  }
  MoveStepper([this] { stepper_->Restart(); });
}

void TMainForm::EndStepping(bool edited) {
  if (!stepper_) return;
  stepper_.reset();
  ShowStep();
  if (edited) StepBar1->ShowState(T(Txt::StepLeft), QString());
}

void TMainForm::ShowStep() {
  const bool stepping = stepper_ != nullptr;
  for (QAction* a : {mStepToCaret, mStepToEnd, mStepRestart}) a->setEnabled(stepping);
  if (!stepping) {
    for (QPlainTextEdit* box : {EditWindow, InterWindow}) box->setExtraSelections({});
    for (QTableView* grid : {SYMtab, LTtab, NAMTAB, DEFTAB, ARGTAB}) grid->clearSelection();
    StepBar1->ShowState(T(Txt::StepIdle), QString());
    return;
  }
  const PassStepping& at = stepper_->At();
  if (stepper_->Pass() == PassStepper::kMacroStep) return ShowMacroStep(at);
  for (QTableView* grid : {NAMTAB, DEFTAB, ARGTAB}) grid->clearSelection();
  const bool pass2 = stepper_->Pass() == 2;
  QString state = T(Txt::StepPass) + QString::number(stepper_->Pass()) + QStringLiteral(" | ") + T(Txt::StepStatement) +
                  QString::number(stepper_->Moment()) + QLatin1Char('/') + QString::number(stepper_->Moments());
  const StatementRecord* r = at.record >= 0 && static_cast<std::size_t>(at.record) < ws_.Records.statements.size()
                                 ? &ws_.Records.statements[static_cast<std::size_t>(at.record)]
                                 : nullptr;
  if (r == nullptr) {
    state += QStringLiteral(" | ") + T(Txt::StepBeforeFirst);
    MarkLine(EditWindow, -1);
    MarkLine(InterWindow, -1);
    ExplainPanel1->ShowRecord(-1);
  } else {
    state += QStringLiteral(" | ") + QString::number(r->line) + T(Txt::LineWord);
    std::string where = " | LOCCTR " + (pass2 ? ws_.LocCtr : RecordLocation(*r));
    if (!pass2 && !RecordLocationAfter(*r).empty()) where += " -> " + RecordLocationAfter(*r);
    if (ws_.Layout.UsesBlocks()) where += " | " + std::string(Txt::StepBlock) + std::to_string(r->block);
    if (pass2 && r->decision.pc >= 0) where += " | PC " + Hex4(r->decision.pc);
    if (pass2 && r->decision.base >= 0) where += " | BASE " + Hex4(r->decision.base);
    if (pass2 && r->HasObjectCode()) where.append(" | ").append(Txt::StepObjectCode).append(ws_.Records.ObjectCode(*r));
    state += T(where);
    MarkLine(EditWindow, r->line - 1);
    MarkLine(InterWindow, pass2 ? -1 : r->interLine);
    if (pass2 && r->listingLine >= 0) {
      ListWindow->setPosition(ListWindow->positionOfLine(r->listingLine));
      ListWindow->ensureCaretVisible();
    }
    ExplainPanel1->ShowRecord(at.record);
  }
  // The row a statement adds to a table, as it appears.
  MarkRows(SYMtab, at.symBefore, ws_.SymCount);
  MarkRows(LTtab, at.litBefore, ws_.LitCount);
  if (ws_.SymCount > at.symBefore && r != nullptr) PageControl1->setCurrentWidget(SYM_TABLE);
  if (ws_.LitCount > at.litBefore && r != nullptr) PageControl1->setCurrentWidget(TabSheet2);
  QString text;
  if (pass2 && !at.textCode.empty()) {
    const std::string start = std::string(6 - std::min<std::size_t>(6, at.textStart.size()), '0') + at.textStart;
    text = T(std::string(Txt::StepTextRecord) + "T" + start +
             ToHexText(static_cast<std::int32_t>(at.textCode.size() / 2), 2) + at.textCode);
  }
  StepBar1->ShowState(state, text);
}

// Where the macro step stands: the source line just read, the rows it added to NAMTAB and DEFTAB,
// ARGTAB after an invocation, and the lines it added to the expanded source.
void TMainForm::ShowMacroStep(const PassStepping& at) {
  QString state = T(Txt::StepMacro) + QStringLiteral(" | ") + T(Txt::StepLine) + QString::number(stepper_->Moment()) +
                  QLatin1Char('/') + QString::number(stepper_->Moments()) + QStringLiteral(" | ");
  const int line = stepper_->Moment() > 0 ? at.lines.back() : 0;
  state += line > 0 ? QString::number(line) + T(Txt::LineWord) : T(Txt::StepBeforeFirstLine);
  MarkLine(EditWindow, line - 1);
  MarkLine(InterWindow, -1);
  SYMtab->clearSelection();
  LTtab->clearSelection();
  ExplainPanel1->ShowRecord(-1);
  const int expanded = static_cast<int>(ws_.Macro.Expanded.Count());
  MarkLines(ExpandedWindow, at.expandedBefore, expanded);
  SelectRows(NAMTAB, at.namtabBefore + 1, ws_.Macro.NAMTAB.RowCount());
  SelectRows(DEFTAB, at.deftabBefore + 1, ws_.Macro.DEFTAB.RowCount());
  if (at.invoked)
    SelectRows(ARGTAB, 1, ws_.Macro.ARGTAB.RowCount());
  else
    ARGTAB->clearSelection();
  const QString added = line > 0 ? T(Txt::StepExpandedLines) + QString::number(expanded - at.expandedBefore) +
                                       QStringLiteral(" (") + QString::number(expanded) + QLatin1Char(')')
                                 : QString();
  StepBar1->ShowMacroState(state, added);
}
