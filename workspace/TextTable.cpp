#include "TextTable.h"

#include <algorithm>
#include <stdexcept>

namespace {
const std::string kEmpty;
}

TextTable::TextTable(int columns) : columns_(columns) {}

const std::string& TextTable::Cell(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return kEmpty;
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

void TextTable::SetCell(int column, int row, std::string_view text) {
  if (column < 0 || column >= columns_ || row < 0) throw std::out_of_range("TextTable cell");
  if (row >= rows_) {
    if (text.empty()) return;  // an unwritten cell already reads as empty
    std::size_t need = static_cast<std::size_t>(row + 1) * columns_;
    if (need > cells_.capacity()) cells_.reserve(std::max(need, cells_.capacity() * 2));
    cells_.resize(need);
    rows_ = row + 1;
  }
  std::string& cell = cells_[static_cast<std::size_t>(row) * columns_ + column];
  if (cell == text) return;
  if (column == 0 && !cell.empty()) Unindex(cell, row);
  cell.assign(text);
  if (column == 0 && !cell.empty()) Index(cell, row);
  if (onChange) onChange(column, row);
}

void TextTable::Clear() {
  cells_.clear();
  index_.clear();
  rows_ = 0;
  if (onChange) onChange(-1, -1);
}

int TextTable::FirstRowNamed(std::string_view name, int from, int to) const {
  if (from >= to) return 0;
  if (name.empty()) {
    // Empty names are not indexed: the first row in range whose name cell is empty.
    for (int r = from; r < to; ++r)
      if (Cell(0, r).empty()) return r;
    return 0;
  }
  auto it = index_.find(name);
  if (it == index_.end()) return 0;
  auto pos = std::lower_bound(it->second.begin(), it->second.end(), from);
  if (pos == it->second.end() || *pos >= to) return 0;
  return *pos;
}

void TextTable::Unindex(const std::string& name, int row) {
  auto it = index_.find(name);
  if (it == index_.end()) return;
  auto& rows = it->second;
  rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
  if (rows.empty()) index_.erase(it);
}

void TextTable::Index(const std::string& name, int row) {
  auto& rows = index_[name];
  rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
}
