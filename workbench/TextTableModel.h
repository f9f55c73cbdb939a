#pragma once
#include <QAbstractTableModel>

class TextTable;

/// A grid's view of one workspace table: rows 1 to 99 as the grid's rows, row 0 as its fixed
/// title row. The table stays the only copy; the window calls Refresh after a command.
class TextTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  /// The grid shows rows 0 to 99 of the table.
  static constexpr int ShownRows = 100;

  explicit TextTableModel(const TextTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  /// Tells the views that any cell may have changed.
  void Refresh();

 private:
  const TextTable& table_;
};
