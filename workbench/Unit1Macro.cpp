// The macro processor in the window: the "매크로" step, the page of NAMTAB, DEFTAB and ARGTAB among
// the table pages, and the expanded source among the code pages, whose lines lead to the source
// lines they came from.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "CodeBox.h"
#include "Cp949.h"
#include "LineView.h"
#include "MacroProcessor.h"
#include "RowsModel.h"
#include "TablePages.h"
#include "TextTable.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

QString T(std::string_view cp949) { return FromCp949(cp949); }

// The filled rows of a macro table, row 1 on, without the empty rows a shorter list left behind
// (ARGTAB after an invocation with fewer arguments than the one before). numbered: the row's own
// number first, which is how NAMTAB names the rows of DEFTAB.
std::vector<QStringList> TableRows(const TextTable& table, bool numbered) {
  int last = table.RowCount() - 1;
  auto empty = [&table](int row) {
    for (int column = 0; column < table.Columns(); ++column)
      if (!table.Cell(column, row).empty()) return false;
    return true;
  };
  while (last >= 1 && empty(last)) --last;
  std::vector<QStringList> rows;
  rows.reserve(static_cast<std::size_t>(std::max(0, last)));
  for (int row = 1; row <= last; ++row) {
    QStringList cells;
    if (numbered) cells << QString::number(row);
    for (int column = 0; column < table.Columns(); ++column) cells << FromCp949(table.Cell(column, row));
    rows.push_back(std::move(cells));
  }
  return rows;
}

// A double click or Enter on a line of a read-only view: what the window does with that line.
// True when it did something, and the event goes no further.
class LineActivation : public QObject {
 public:
  LineActivation(LineView* view, std::function<bool(int)> activate)
      : QObject(view), view_(view), viewport_(view->viewport()), activate_(std::move(activate)) {
    view->installEventFilter(this);
    viewport_->installEventFilter(this);
  }

 protected:
  // The view's own events reach here also while it is being destroyed: only the two events
  // looked for may call into it, and the viewport is told by the pointer kept from the start.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && watched == viewport_) {
      const int line = view_->lineAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      view_->setPosition(view_->positionOfLine(line));
      return activate_(line);
    }
    if (event->type() == QEvent::KeyPress && watched == view_) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return activate_(view_->caretLine());
    }
    return false;
  }

 private:
  LineView* view_;
  QObject* viewport_;
  std::function<bool(int)> activate_;
};

}  // namespace

void TMainForm::CreateMacroPages() {
  auto rows = [this](const TextTable MacroTables::*table, bool numbered) {
    return [this, table, numbered] { return TableRows(ws_.Macro.*table, numbered); };
  };
  auto* names = new RowsModel({T(Txt::MacroTitleName), T(Txt::MacroTitleFirst), T(Txt::MacroTitleLast)},
                              rows(&MacroTables::NAMTAB, false), this);
  auto* definitions =
      new RowsModel({T(Txt::MacroTitleIndex), T(Txt::MacroTitleDefinition)}, rows(&MacroTables::DEFTAB, true), this);
  auto* arguments = new RowsModel({T(Txt::MacroTitleIndex), T(Txt::MacroTitleParameter), T(Txt::MacroTitleArgument)},
                                  rows(&MacroTables::ARGTAB, false), this);
  const struct {
    QTableView*& grid;
    RowsModel* model;
    std::string_view title, name;
    const char* objectName;
    std::initializer_list<int> widths;
  } grids[] = {{NAMTAB, names, Txt::TitleNamtab, Txt::NameNamtab, "NAMTAB", {90, 80, 80}},
               {DEFTAB, definitions, Txt::TitleDeftab, Txt::NameDeftab, "DEFTAB", {40, 400}},
               {ARGTAB, arguments, Txt::TitleArgtab, Txt::NameArgtab, "ARGTAB", {40, 90, 120}}};
  auto* page = new QSplitter(Qt::Vertical);
  page->setObjectName(QStringLiteral("MACRO_TABLE"));
  page->setHandleWidth(3);
  page->setChildrenCollapsible(false);
  for (const auto& g : grids) {
    page->addWidget(TitledGrid(g.grid, g.model, g.title, g.widths));
    g.grid->setObjectName(QLatin1String(g.objectName));
    g.grid->setAccessibleName(T(g.name));
    mirror_.AddRows(g.model);
  }
  // The definitions are the longest: they take what the two short tables leave.
  page->setStretchFactor(1, 1);
  page->setSizes({110, 300, 110});
  MACRO_TABLE = page;
  AddPage(PageControl1, MACRO_TABLE, T(Txt::PageMacro));

  // The expansion is what pass 1 reads instead of the editor's text: its page follows the editor's.
  ExpandedWindow = CreateCodeView("ExpandedWindow", T(Txt::NameExpanded));
  ExpandedPage = new QWidget;
  ExpandedPage->setObjectName(QStringLiteral("ExpandedPage"));
  auto* layout = new QVBoxLayout(ExpandedPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ExpandedWindow);
  AddPage(PageControl2, ExpandedPage, T(Txt::PageExpanded));
  PageControl2->tabBar()->moveTab(PageControl2->indexOf(ExpandedPage), PageControl2->indexOf(TabSheet4) + 1);
  mirror_.AddView(ws_.Macro.Expanded, ExpandedWindow);
  new LineActivation(ExpandedWindow, [this](int line) {
    bool followed = false;
    RunCommand([&] { followed = GoToSourceLine(SourceLineOfExpansion(line)); });
    return followed;
  });
}

int TMainForm::SourceLineOfExpansion(int expandedLine) const {
  const std::vector<std::int32_t>& map = ws_.Macro.SourceLine;
  if (expandedLine < 0 || static_cast<std::size_t>(expandedLine) >= map.size()) return 0;
  return map[static_cast<std::size_t>(expandedLine)] + 1;
}

void TMainForm::MacroButtonClick() {
  EndStepping();
  if (!OfferReadingAgain()) return;
  AssembleMacros(ws_);
  PageControl1->setCurrentWidget(MACRO_TABLE);
  PageControl2->setCurrentWidget(ExpandedPage);
  AfterPass(false);
}
