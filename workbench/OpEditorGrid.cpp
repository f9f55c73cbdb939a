/*
 * Commits the text before closing the editor, since closing alone would drop it; without an open
 * editor nothing happens.
 */
#include "OpEditorGrid.h"

#include <QAbstractItemDelegate>

OpEditorGrid::OpEditorGrid(QWidget* parent) : QTableView(parent) {}

void OpEditorGrid::CommitOpenEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}
