#include "Unit3.h"

#include <QHeaderView>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Cp949.h"
#include "OpEditorGrid.h"
#include "OpTableFile.h"
#include "OpTableModel.h"
#include "Platform.h"
#include "WindowTexts.h"

namespace {

constexpr const char* kTableFile = kOpTableFileName;
// The scratch copy: the table file's name less its last letter.
constexpr const char* kTempFile = "OPTABLE.ta";

constexpr int kToolBarHeight = 72;
constexpr int kButtonHeight = 71;
constexpr int kButtonGap = 24;
constexpr int kColumnWidths[5] = {82, 67, 86, 60, 196};

}  // namespace

TForm3::TForm3(Platform& platform, std::function<void()> reloadMainOpTable, QWidget* parent)
    : QDialog(parent), platform_(platform), reloadMainOpTable_(std::move(reloadMainOpTable)) {
  setObjectName("Form3");
  setWindowTitle(FromCp949(Txt::OpEditorCaption));
  setFont(QFont("MS Sans Serif", 8));
  resize(529, 498);
  model_ = new OpTableModel(cells_, this);
  connect(model_, &OpTableModel::EditRefused, this, &TForm3::ShowRefusedEdit, Qt::QueuedConnection);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateToolBar();
  CreateGrid();
  layout->addWidget(ToolBar2);
  layout->addWidget(StringGrid1);
  FormCreate();
}

// The grid may still store an open editor's text while it is torn down, so it must go while the
// cells it writes to are still there.
TForm3::~TForm3() { delete StringGrid1; }

void TForm3::CreateToolBar() {
  ToolBar2 = new QToolBar(this);
  ToolBar2->setObjectName("ToolBar2");
  ToolBar2->setAccessibleName(FromCp949(Txt::NameOpEditorTools));
  ToolBar2->setFixedHeight(kToolBarHeight);
  ToolBar2->setMovable(false);
  ToolBar2->layout()->setSpacing(0);
  auto addButton = [this](const char* name, std::string_view caption, int width, void (TForm3::*handler)()) {
    auto* button = new QToolButton(ToolBar2);
    button->setObjectName(name);
    button->setText(FromCp949(caption));
    button->setFixedSize(width, kButtonHeight);
    connect(button, &QToolButton::clicked, this, handler);
    ToolBar2->addWidget(button);
    return button;
  };
  auto addGap = [this] {
    auto* gap = new QWidget(ToolBar2);
    gap->setFixedWidth(kButtonGap);
    ToolBar2->addWidget(gap);
  };
  OPfile_open = addButton("OPfile_open", Txt::OpEditorOpen, 113, &TForm3::OPfile_openClick);
  addGap();
  OPfile_save = addButton("OPfile_save", Txt::OpEditorSave, 104, &TForm3::OPfile_saveClick);
  addGap();
  TempOpen = addButton("TempOpen", Txt::OpEditorTempOpen, 96, &TForm3::TempOpenClick);
  addGap();
  TempSave = addButton("TempSave", Txt::OpEditorTempSave, 104, &TForm3::TempSaveClick);
}

void TForm3::CreateGrid() {
  StringGrid1 = new OpEditorGrid(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName(FromCp949(Txt::NameOpTable));
  StringGrid1->setModel(model_);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setMinimumSectionSize(1);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(60);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  for (int col = 0; col < 5; ++col) StringGrid1->setColumnWidth(col, kColumnWidths[col]);
  StringGrid1->setShowGrid(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void TForm3::FormCreate() {
  SetOpTableTitles(cells_);
  model_->Refresh();
}

void TForm3::LoadCells(const char* fileName) {
  StringGrid1->CommitOpenEditor();
  if (LoadOpTableFile(platform_, fileName, cells_)) model_->Refresh();
}

// A cell longer than its field is cut where a character ends, not inside one, and the user is
// told: the grid then shows what the file holds.
bool TForm3::SaveCells(const char* fileName) {
  StringGrid1->CommitOpenEditor();
  const int cut = FitOpTableCells(cells_);
  if (cut > 0) {
    model_->Refresh();
    platform_.ShowMessage(std::string(Txt::CellCut) + std::to_string(cut), Txt::ErrorMessageTitle);
  }
  return SaveOpTableFile(platform_, fileName, cells_);
}

void TForm3::OPfile_openClick() { LoadCells(kTableFile); }

// The main window's table follows a successful save at once; after a failed one the old file is
// still there, and so is the table loaded from it.
void TForm3::OPfile_saveClick() {
  if (SaveCells(kTableFile) && reloadMainOpTable_) reloadMainOpTable_();
}

void TForm3::TempOpenClick() { LoadCells(kTempFile); }

void TForm3::TempSaveClick() { SaveCells(kTempFile); }

void TForm3::ShowRefusedEdit(char32_t codePoint) {
  if (codePoint == 0) {
    platform_.ShowMessage(Txt::CellNul, Txt::ErrorMessageTitle);
    return;
  }
  std::string text(Txt::CharNotEncodable);
  text += QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper().toStdString();
  platform_.ShowMessage(text, Txt::ErrorMessageTitle);
}
