#pragma once
#include <QDialog>
#include <functional>

#include "TextTable.h"

class OpEditorGrid;
class OpTableModel;
class Platform;
class QToolBar;
class QToolButton;

/// The operation-table editor "OPCODE 작성": a grid of the five record fields for rows 1 to 99,
/// read from and written to OPTABLE.tab, or the scratch copy OPTABLE.ta, in the current folder.
/// Created once and kept, so the cells stay from one showing to the next.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  /// reloadMainOpTable is the main window's OP_TABLEShow, run after OPTABLE.tab was written.
  TForm3(Platform& platform, std::function<void()> reloadMainOpTable, QWidget* parent = nullptr);
  ~TForm3() override;

  const TextTable& Cells() const { return cells_; }

  QToolBar* ToolBar2;
  QToolButton* OPfile_open;
  QToolButton* OPfile_save;
  QToolButton* TempOpen;
  QToolButton* TempSave;
  OpEditorGrid* StringGrid1;

 public slots:
  void OPfile_openClick();
  void OPfile_saveClick();
  void TempOpenClick();
  void TempSaveClick();

 private:
  void FormCreate();
  void CreateToolBar();
  void CreateGrid();
  void LoadCells(const char* fileName);
  bool SaveCells(const char* fileName);
  void ShowRefusedEdit(char32_t codePoint);

  Platform& platform_;
  std::function<void()> reloadMainOpTable_;
  TextTable cells_{5};
  OpTableModel* model_;
};
