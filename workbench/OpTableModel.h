#pragma once
#include <QAbstractTableModel>

#include "Workspace.h"

class TextTable;

/// The operation-table editor's grid over a five-column table: rows 1 to 99 of the table are the
/// grid's rows and row 0 gives the column titles. Every cell is editable; what is typed is stored
/// as code page 949 bytes, the bytes OPTABLE.tab holds.
class OpTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int DataRows = OpRecordCount;

  explicit OpTableModel(TextTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// Refuses (and emits EditRefused) a text the code page cannot hold, rather than storing it
  /// with substitutes.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  /// Tells the views that any cell may have changed behind the model's back.
  void Refresh();

 signals:
  /// codePoint is the first character of the refused text that code page 949 lacks, or 0 for a
  /// text holding a NUL.
  void EditRefused(char32_t codePoint);

 private:
  TextTable& table_;
};
