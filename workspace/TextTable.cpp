#include "TextTable.h"

#include <algorithm>
#include <stdexcept>

#include "HugePages.h"

namespace {
const std::string kEmptyText;
}

TextTable::TextTable(int columns) : columns_(columns) {}

const std::string& TextTable::Cell(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return kEmptyText;
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

void TextTable::SetCell(int column, int row, std::string_view text) {
  if (column < 0 || column >= columns_ || row < 0) throw std::out_of_range("TextTable cell");
  if (row >= rows_) {
    if (text.empty()) return;  // an unwritten cell already reads as empty
    std::size_t need = static_cast<std::size_t>(row + 1) * columns_;
    if (need > cells_.capacity()) ReserveCells(std::max(need, cells_.capacity() * 2));
    cells_.resize(need);
    rows_ = row + 1;
  }
  std::string& cell = cells_[static_cast<std::size_t>(row) * columns_ + column];
  if (cell == text) return;
  if (column == 0 && !cell.empty()) Unindex(cell, row);
  cell.assign(text);
  if (column == 0 && !cell.empty()) Index(cell, row);
}

void TextTable::Clear() {
  cells_.clear();
  slots_.clear();
  slotsInUse_ = 0;
  names_ = 0;
  rows_ = 0;
}

void TextTable::Reserve(int rows) {
  ReserveCells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
  if (static_cast<std::size_t>(rows) * 2 > slots_.size()) Rehash(static_cast<std::size_t>(rows) * 2);
}

int TextTable::FirstRowNamed(std::string_view name, int from, int to) const {
  if (from >= to) return 0;
  if (name.empty()) {
    // Empty names are not indexed: the first row in range whose name cell is empty.
    for (int r = from; r < to; ++r)
      if (Cell(0, r).empty()) return r;
    return 0;
  }
  if (slots_.empty()) return 0;
  const std::uint64_t hash = HashOf(name);
  const auto tag = static_cast<std::uint32_t>(hash);
  const std::size_t mask = slots_.size() - 1;
  int best = -1;
  // A name may sit in several rows; every slot of its run is looked at, the lowest row wins.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.row == kEmpty) break;
    if (slot.row >= from && slot.row < to && slot.tag == tag && (best < 0 || slot.row < best) &&
        Cell(0, slot.row) == name)
      best = slot.row;
  }
  return best < 0 ? 0 : best;
}

void TextTable::Unindex(const std::string& name, int row) {
  if (slots_.empty()) return;
  const std::uint64_t hash = HashOf(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.row == kEmpty) return;
    if (slot.row == row) {
      slot.row = kErased;
      --names_;
      return;
    }
  }
}

void TextTable::Index(std::string_view name, int row) {
  if ((slotsInUse_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(64, names_ * 4));
  const std::uint64_t hash = HashOf(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].row != kEmpty) i = (i + 1) & mask;
  slots_[i] = {static_cast<std::uint32_t>(hash), row};
  ++slotsInUse_;
  ++names_;
}

void TextTable::Rehash(std::size_t capacity) {
  std::size_t size = 64;
  while (size < capacity) size *= 2;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.reserve(size);
  AdviseHugePages(slots_.data(), size * sizeof(Slot));
  slots_.assign(size, Slot{0, kEmpty});
  slotsInUse_ = 0;
  names_ = 0;
  const std::size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (slot.row < 0) continue;
    std::size_t i = slot.tag & mask;  // the tag holds the hash's low bits, all the mask needs
    while (slots_[i].row != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
    ++slotsInUse_;
    ++names_;
  }
}

void TextTable::ReserveCells(std::size_t cells) {
  if (cells <= cells_.capacity()) return;
  cells_.reserve(cells);
  AdviseHugePages(cells_.data(), cells_.capacity() * sizeof(std::string));
}
