#include "OpTableModel.h"

#include "Cp949.h"
#include "TextTable.h"

namespace {

constexpr int kColumns = 5;

char32_t FirstUnencodable(const QString& text) {
  for (char32_t cp : text.toUcs4()) {
    bool ok = false;
    ToCp949(QString::fromUcs4(&cp, 1), &ok);
    if (!ok) return cp;
  }
  return 0xFFFD;
}

}  // namespace

OpTableModel::OpTableModel(TextTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

int OpTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : DataRows; }

int OpTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant OpTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return FromCp949(table_.Cell(index.column(), index.row() + 1));
}

QVariant OpTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return FromCp949(table_.Cell(section, 0));
  return section + 1;
}

Qt::ItemFlags OpTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool OpTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // A cell loaded from a file may end in half a Korean character, which shows as a substitute;
  // leaving the cell unchanged must keep its bytes, not store the substitute.
  if (text == data(index, Qt::EditRole).toString()) return true;
  // A NUL would end the field in the file and silently drop what follows it.
  if (text.contains(QChar(0))) {
    emit EditRefused(0);
    return false;
  }
  bool ok = false;
  const std::string bytes = ToCp949(text, &ok);
  if (!ok) {
    emit EditRefused(FirstUnencodable(text));
    return false;
  }
  table_.SetCell(index.column(), index.row() + 1, bytes);
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void OpTableModel::Refresh() {
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
  emit dataChanged(index(0, 0), index(DataRows - 1, kColumns - 1));
}
