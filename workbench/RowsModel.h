#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

/// A read-only grid of text rows that a function computes from the workspace: the window calls
/// Refresh after a command, and the rows are collected again. Cells past a row's end are empty.
class RowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Collect = std::function<std::vector<QStringList>()>;
  RowsModel(QStringList titles, Collect collect, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  /// Collects the rows again and tells the views, when they changed.
  void Refresh();

 private:
  QStringList titles_;
  Collect collect_;
  std::vector<QStringList> rows_;
};
