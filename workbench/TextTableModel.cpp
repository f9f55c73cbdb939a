/*
 * Reads each cell from the workspace table at the moment a view asks, converting it from code page
 * 949. Since nothing is cached, views learn of changes through Refresh alone.
 */
#include "TextTableModel.h"

#include "Cp949.h"
#include "TextTable.h"

TextTableModel::TextTableModel(const TextTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

// One less than ShownRows, because table row 0 is served by headerData; hence grid row 0 is table
// row 1.
int TextTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ShownRows - 1; }

int TextTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.Columns(); }

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return FromCp949(table_.Cell(index.column(), index.row() + 1));
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= table_.Columns()) return {};
  return FromCp949(table_.Cell(section, 0));
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Signals changes instead of resetting, so selections stay. The last grid row is ShownRows - 2,
// that is 98, showing table row 99.
void TextTableModel::Refresh() {
  emit headerDataChanged(Qt::Horizontal, 0, table_.Columns() - 1);
  emit dataChanged(index(0, 0), index(ShownRows - 2, table_.Columns() - 1), {Qt::DisplayRole});
}
