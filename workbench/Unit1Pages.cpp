// The main window's panels, one builder per page: the left pages with the directory browser
// and the four grids, the code pages above and the two log pages below.
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "CodeBox.h"
#include "Cp949.h"
#include "DirectoryBrowser.h"
#include "FontTable.h"
#include "LayoutRows.h"
#include "LineNumberGutter.h"
#include "LineView.h"
#include "RowsModel.h"
#include "ScrollLink.h"
#include "TextTableModel.h"
#include "TablePages.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

// Builds the widget tree of the main window and leaves its parts in the form's members.
// CreatePanels calls one builder per page and nests the results: the left tabs in Panel1, the code
// tabs above the log tabs in Panel2, and both in Splitter1, the central widget. Page builders
// create their boxes or grids, name them for lookup and for screen readers, and return a wrapping
// page. Grids draw on models over the workspace, so they hold no data themselves. Code that adds
// pages or connects to these boxes, such as CreateMacroPages and CreateStepping, needs
// CreatePanels to have run first.
QString T(std::string_view cp949) { return FromCp949(cp949); }

// Only the wide widget has a stretch factor, so it takes the extra width and the narrow one stays
// near its own size. Adding them to the layout makes both children of the page.
QWidget* SideBySide(QWidget* narrow, QWidget* wide, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(narrow);
  layout->addWidget(wide, 1);
  return page;
}

// Wraps a single box so that a tab holds a plain page with its own object name, like the pages
// with several controls.
QWidget* Alone(QWidget* box, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  return page;
}

QTabWidget* PageControl(const char* name, std::string_view accessibleName) {
  auto* pages = new QTabWidget;
  pages->setObjectName(QLatin1String(name));
  pages->setAccessibleName(T(accessibleName));
  return pages;
}

}  // namespace

// A screen reader reads the tab's caption without the spaces and brackets that centre it.
void AddPage(QTabWidget* pages, QWidget* page, const QString& caption) {
  // The index returned by addTab ties the spoken name to this tab; it is valid only until tabs are
  // moved, so it is used at once.
  const int index = pages->addTab(page, caption);
  QString name = caption;
  name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  // Comes after the brackets are removed, because that leaves their padding at the ends: "[  A  B
  // ]" becomes "A B", with inner runs of blanks cut to one.
  name = name.simplified();
  pages->tabBar()->setAccessibleTabName(index, name);
  page->setAccessibleName(name);
}

// A grid under its title: the look of the four tables of the workspace.
QWidget* TitledGrid(QTableView*& grid, QAbstractItemModel* model, std::string_view title,
                    std::initializer_list<int> widths) {
  // The grid is handed back through the reference to the caller's pointer, and the page is the
  // return value. Callers can therefore name the grid only after this call, and whatever the
  // pointer held before is overwritten.
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* label = new QLabel(T(title));
  label->setAlignment(Qt::AlignCenter);
  QFont font(FontNames::Gulim(), 10);
  font.setBold(true);
  label->setFont(font);
  // A label does not paint its own background by default; without this the Window colour set below
  // would not show.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
  layout->addWidget(label);

  grid = new QTableView;
  grid->setModel(model);
  grid->verticalHeader()->hide();
  // The minimum is lowered together with the default so that the row height of 16 does not fall
  // below the style's own minimum.
  grid->verticalHeader()->setMinimumSectionSize(16);
  grid->verticalHeader()->setDefaultSectionSize(16);
  grid->horizontalHeader()->setDefaultSectionSize(60);
  // A click on a heading selects nothing; the headings serve as titles only.
  grid->horizontalHeader()->setSectionsClickable(false);
  grid->horizontalHeader()->setHighlightSections(false);
  int column = 0;
  // Widths go to columns from the left and need the model set above, since a column must exist to
  // be sized. Columns beyond the list keep the default of 60.
  for (int width : widths) grid->setColumnWidth(column++, width);
  grid->setShowGrid(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // This limits what the user can select. Code can still select several rows through the selection
  // model, as SelectRows does for the macro tables while stepping.
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid, 1);
  return page;
}

// Each member is assigned inside the AddPage call that uses it, and the order of the calls is the
// order of the tabs. Other code finds pages by these pointers rather than by index, which lets
// CreateMacroPages add a page and move it next to the source.
void TMainForm::CreatePanels() {
  PageControl1 = PageControl("PageControl1", Txt::NameLeftPages);
  // Qt's tabs do not wrap onto further rows: the five captions stay whole, and arrows reach those
  // that do not fit in the pane's width (rather than the pane, and the window, growing to hold them).
  PageControl1->setUsesScrollButtons(true);
  PageControl1->setElideMode(Qt::ElideNone);
  AddPage(PageControl1, TabSheet1 = CreateDirectoryPage(), T(Txt::PageDirectory));
  AddPage(PageControl1, SYM_TABLE = CreateSymbolPage(), T(Txt::PageSymbols));
  AddPage(PageControl1, OP_TABLE = CreateOpTablePage(), T(Txt::PageOpTable));
  AddPage(PageControl1, TabSheet2 = CreateOtherPage(), T(Txt::PageOther));
  AddPage(PageControl1, BLOCK_TABLE = CreateBlockPage(), T(Txt::PageLayout));

  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Layout = new QVBoxLayout(Panel1);
  panel1Layout->setContentsMargins(0, 0, 0, 0);
  panel1Layout->addWidget(PageControl1);

  PageControl2 = PageControl("PageControl2", Txt::NameCodePages);
  AddPage(PageControl2, TabSheet4 = CreateSourcePage(), T(Txt::DefaultSourceName));
  AddPage(PageControl2, TabSheet5 = CreateLstPage(), T(Txt::PageLst));
  AddPage(PageControl2, TabSheet8 = CreateListPage(), T(Txt::PageList));
  AddPage(PageControl2, TabSheet6 = CreateObjectPage(), T(Txt::PageObj));

  PageControl3 = PageControl("PageControl3", Txt::NameLogPages);
  AddPage(PageControl3, TabSheet3 = CreateDebugPage(), T(Txt::PageDebug));
  AddPage(PageControl3, TabSheet7 = CreateMonitorPage(), T(Txt::PageMonitor));
  // A tab widget shows the page added first unless told otherwise, which here would be the error
  // page.
  PageControl3->setCurrentWidget(TabSheet7);

  Panel2 = new QSplitter(Qt::Vertical);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setHandleWidth(3);
  Panel2->setChildrenCollapsible(false);
  Panel2->addWidget(PageControl2);
  Panel2->addWidget(PageControl3);
  // When the window grows, the code pages take the extra height and the log pages keep theirs.
  Panel2->setStretchFactor(0, 1);
  Panel2->setStretchFactor(1, 0);
  // The splitter treats these as proportions when they do not add up to its real height: with 892
  // pixels to share, 300 and 146 become 600 and 292.
  Panel2->setSizes({300, 146});

  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Panel2);
  // Extra width goes to the right side, so the tables on the left keep their width when the window
  // is enlarged.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({305, 475});
  // The window takes ownership of the splitter, and through it of the panels and pages inside.
  setCentralWidget(Splitter1);
}

// The four controls are children of the page but in no layout, so they have no useful place until
// TabSheet1Resize sets their geometry.
QWidget* TMainForm::CreateDirectoryPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  const QFont font(FontNames::Gulim(), 9);
  // The control's class is deduced from the member pointer passed in, so the same steps serve
  // combo boxes and lists alike. The pointer is filled through the reference.
  auto make = [&](auto*& control, const char* name, std::string_view accessibleName) {
    control = new std::remove_reference_t<decltype(*control)>(page);
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(T(accessibleName));
    // On Linux a combo box gives its current item as its name: what it is goes in the description.
    control->setAccessibleDescription(T(accessibleName));
    control->setFont(font);
  };
  make(DriveComboBox1, "DriveComboBox1", Txt::NameDrive);
  make(DirectoryListBox1, "DirectoryListBox1", Txt::NameFolders);
  make(FileListBox1, "FileListBox1", Txt::NameFiles);
  // Lets the list measure one item and reuse the size, which keeps folders with many files quick
  // to show.
  FileListBox1->setUniformItemSizes(true);
  make(FilterComboBox1, "FilterComboBox1", Txt::NameFileType);
  // Receives the pointers by now filled in, so it has to follow all four make calls.
  browser_ = new DirectoryBrowser(DriveComboBox1, DirectoryListBox1, FileListBox1, FilterComboBox1,
                                  T(Txt::BrowserFilter), this);
  // TabSheet1 is assigned only when CreatePanels receives the returned page, so TabSheet1Resize,
  // which reads it, must not be called from within this builder.
  page->installEventFilter(this);  // TabSheet1Resize
  return page;
}

QWidget* TMainForm::CreateSymbolPage() {
  // SYMtab and symModel_ are both set by this call, so the naming below has to follow it. The
  // widths add up to 270, within the 305 given to the left pane.
  QWidget* page = CreateGridPage(SYMtab, symModel_, ws_.SYMtab, Txt::TitleSymbols, {90, 55, 74, 51});
  page->setObjectName(QStringLiteral("SYM_TABLE"));
  SYMtab->setObjectName(QStringLiteral("SYMtab"));
  SYMtab->setAccessibleName(T(Txt::NameSymbols));
  return page;
}

QWidget* TMainForm::CreateOpTablePage() {
  // Five columns adding up to 285, still within the 305 of the left pane; widening one leaves
  // little room before a scroll bar appears.
  QWidget* page = CreateGridPage(OPtab, opModel_, ws_.OPtab, Txt::TitleOpTable, {50, 39, 41, 51, 104});
  page->setObjectName(QStringLiteral("OP_TABLE"));
  OPtab->setObjectName(QStringLiteral("OPtab"));
  OPtab->setAccessibleName(T(Txt::NameOpTable));
  return page;
}

// Literals above, modification rows below, with a divider between them.
QWidget* TMainForm::CreateOtherPage() {
  QWidget* literals = CreateGridPage(LTtab, litModel_, ws_.LTtab, Txt::TitleLiterals, {90, 55, 74, 51});
  LTtab->setObjectName(QStringLiteral("LTtab"));
  LTtab->setAccessibleName(T(Txt::NameLiterals));
  QWidget* modifications = CreateGridPage(MRtab, modModel_, ws_.MRtab, Txt::TitleModifications, {90, 64, 118});
  MRtab->setObjectName(QStringLiteral("MRtab"));
  MRtab->setAccessibleName(T(Txt::NameModifications));
  auto* page = new QSplitter(Qt::Vertical);
  page->setObjectName(QStringLiteral("TabSheet2"));
  page->setHandleWidth(3);
  page->setChildrenCollapsible(false);
  page->addWidget(literals);
  page->addWidget(modifications);
  // Extra height goes to the literals, while the modification rows keep the height they have.
  page->setStretchFactor(0, 1);
  page->setStretchFactor(1, 0);
  page->setSizes({200, 189});
  return page;
}

// The editor with Memo1 beside it; Memo1 holds no text, and shows the editor's line numbers.
QWidget* TMainForm::CreateSourcePage() {
  Memo1 = CreateCodeBox("Memo1", true, T(Txt::NameLineNumbers));
  MakeGutter(Memo1, true);
  EditWindow = CreateCodeBox("EditWindow", false, T(Txt::NameSource));
  // Joins the two boxes, so both must exist before it is made.
  new LineNumberGutter(EditWindow, Memo1);
  return SideBySide(Memo1, EditWindow, "TabSheet4");
}

// The location column beside the intermediate text: read line by line together, they scroll as one.
QWidget* TMainForm::CreateLstPage() {
  LocSpace = CreateCodeBox("LocSpace", false, T(Txt::NameLocations));
  MakeGutter(LocSpace, false);
  InterWindow = CreateCodeBox("InterWindow", false, T(Txt::NameIntermediate));
  // The narrow column receives the widget LinkScrolling returns, not LocSpace directly.
  // InterWindow is passed in as well, so it must be created before this line.
  return SideBySide(LinkScrolling(InterWindow, LocSpace), InterWindow, "TabSheet5");
}

QWidget* TMainForm::CreateListPage() {
  ListWindow = CreateCodeView("ListWindow", T(Txt::NameListing));
  // Mouse events of a scrolling view arrive at its viewport, so a filter on the view itself would
  // miss the double click.
  ListWindow->viewport()->installEventFilter(this);  // a double click leads to the source line
  return Alone(ListWindow, "TabSheet8");
}

QWidget* TMainForm::CreateObjectPage() {
  ObjectWindow = CreateCodeView("ObjectWindow", T(Txt::NameObject));
  return Alone(ObjectWindow, "TabSheet6");
}

QWidget* TMainForm::CreateDebugPage() {
  // Uses the window's own font, unlike the monitor page, which asks for Dotum at 9 points.
  MessageWindow = CreateLogBox("MessageWindow", true, font(), T(Txt::NameErrors));
  // Set on the viewport for the same reason as in the listing: that is where the double click
  // arrives.
  MessageWindow->viewport()->installEventFilter(this);  // a double click leads to the source line
  return Alone(MessageWindow, "TabSheet3");
}

QWidget* TMainForm::CreateMonitorPage() {
  Memo2 = CreateLogView("Memo2", QFont(FontNames::Dotum(), 9), T(Txt::NameMonitor));
  return Alone(Memo2, "TabSheet7");
}

// Blocks above, sections below, with a divider between them; both empty until pass 1 has run.
QWidget* TMainForm::CreateBlockPage() {
  // Turns a row-collecting function into a callback for a model. The function pointer is copied
  // into the callback, which outlives this builder, and layoutShown_ is read on each call, so the
  // rows appear once the flag is set, as StartStepping does for pass 1, and the model need not be
  // replaced.
  auto collect = [this](std::vector<QStringList> (*rows)(const Workspace&)) {
    return [this, rows] { return layoutShown_ ? rows(ws_) : std::vector<QStringList>{}; };
  };
  blockModel_ = new RowsModel({T(Txt::LayoutTitleSection), T(Txt::LayoutTitleBlock), T(Txt::LayoutTitleNumber),
                               T(Txt::TitleAddress), T(Txt::ModTitleLength)},
                              collect(BlockRows), this);
  sectionModel_ = new RowsModel({T(Txt::LayoutTitleSection), T(Txt::ModTitleStart), T(Txt::ModTitleLength),
                                 T(Txt::LayoutTitleDefined), T(Txt::LayoutTitleReferenced)},
                                collect(SectionRows), this);
  QWidget* blocks = TitledGrid(BLKtab, blockModel_, Txt::TitleBlocks, {60, 60, 36, 50, 50});
  BLKtab->setObjectName(QStringLiteral("BLKtab"));
  BLKtab->setAccessibleName(T(Txt::NameBlocks));
  // These widths add up to 340, more than the 305 given to the left pane, so the last columns may
  // need scrolling, while the blocks above need only 256.
  QWidget* sections = TitledGrid(SECtab, sectionModel_, Txt::TitleSections, {60, 50, 50, 90, 90});
  SECtab->setObjectName(QStringLiteral("SECtab"));
  SECtab->setAccessibleName(T(Txt::NameSections));
  // No sizes or stretch factors are given, unlike on the page of literals, so the splitter divides
  // the height by its own rules.
  auto* page = new QSplitter(Qt::Vertical);
  page->setObjectName(QStringLiteral("BLOCK_TABLE"));
  page->setHandleWidth(3);
  page->setChildrenCollapsible(false);
  page->addWidget(blocks);
  page->addWidget(sections);
  return page;
}

// Fills two of the caller's pointers, the model here and the grid in TitledGrid. The form is the
// model's parent, so the model lives as long as the window, not just as long as the page.
QWidget* TMainForm::CreateGridPage(QTableView*& grid, TextTableModel*& model, TextTable& table, std::string_view title,
                                   std::initializer_list<int> widths) {
  model = new TextTableModel(table, this);
  return TitledGrid(grid, model, title, widths);
}

// The page has no layout of its own: the four controls are placed here, each as wide as the page
// less 2 pixels, the file list taking the height the others leave.
void TMainForm::TabSheet1Resize() {
  // With a drive box 24 high and a page 500 high, the file list starts at 24 + 129 = 153 and gets
  // 500 - 153 - 22 = 325, ending at 478 where the filter begins.
  const int width = TabSheet1->width() - 2;
  const int driveHeight = DriveComboBox1->sizeHint().height();
  const int filterHeight = 22;
  const int listTop = driveHeight + 129;
  DriveComboBox1->setGeometry(0, 0, width, driveHeight);
  DirectoryListBox1->setGeometry(0, driveHeight, width, 129);
  // On a page too low for all four controls the file list shrinks to a height of zero instead of
  // going negative.
  FileListBox1->setGeometry(0, listTop, width, std::max(0, TabSheet1->height() - listTop - filterHeight));
  // Placed from the bottom edge upwards, so it stays at the foot of the page whatever the height.
  FilterComboBox1->setGeometry(0, TabSheet1->height() - filterHeight, width, filterHeight);
}
