#pragma once
#include <QTableView>

/// The operation-table editor's grid: cells are edited in place, and the text being typed can be
/// stored before a command reads or replaces the cells, as a grid whose editor writes through
/// would have it.
class OpEditorGrid : public QTableView {
  Q_OBJECT
 public:
  explicit OpEditorGrid(QWidget* parent = nullptr);

  /// Stores the text of the open cell editor, if any, into its cell and closes the editor.
  void CommitOpenEditor();
};
