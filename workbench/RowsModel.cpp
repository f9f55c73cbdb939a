/*
 * Serves a cached list of text rows to Qt's views. The cache starts empty, since the constructor
 * only stores the collecting function, and it is filled and replaced in Refresh alone.
 */
#include "RowsModel.h"

RowsModel::RowsModel(QStringList titles, Collect collect, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), collect_(std::move(collect)) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a cell has no children, so a valid parent gets 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const QStringList& row = rows_[static_cast<std::size_t>(index.row())];
  // Rows may differ in length: with three titles and a row of two texts, column 2 shows as empty.
  return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles_.size()) return {};
  return titles_[section];
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RowsModel::Refresh() {
  // Collected before the reset begins, so an exception from collect_ leaves the old rows and the
  // views untouched.
  std::vector<QStringList> rows = collect_();
  // The same rows again leave the views as they are: their selection (a step's new row) stays.
  if (rows == rows_) return;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}
