#include "TextTable.h"

#include <algorithm>
#include <stdexcept>

#include "HugePages.h"

TextTable::TextTable(int columns) : columns_(columns) {}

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
  repeats_.clear();
  slotsInUse_ = 0;
  names_ = 0;
  rows_ = 0;
}

void TextTable::EmptyRows(int first, int end, int keep) {
  first = std::max(first, 0);
  end = std::min(end, rows_);
  if (first >= end) return;
  const auto columns = static_cast<std::size_t>(columns_);
  for (int row = first; row < end; ++row)
    if (row != keep)
      for (std::size_t c = 0; c < columns; ++c) cells_[static_cast<std::size_t>(row) * columns + c].clear();
  if (slots_.empty()) return;  // nothing was ever indexed
  std::fill(slots_.begin(), slots_.end(), Slot{0, kEmpty});
  repeats_.clear();
  slotsInUse_ = 0;
  names_ = 0;
  const auto indexRows = [&](int from, int to) {
    for (int row = from; row < to; ++row)
      if (const std::string& name = cells_[static_cast<std::size_t>(row) * columns]; !name.empty()) Index(name, row);
  };
  indexRows(0, first);
  if (keep >= first && keep < end) indexRows(keep, keep + 1);
  indexRows(end, rows_);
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
  const std::size_t i = SlotOf(name, HashOf(name));
  if (i == kNoSlot) return 0;
  int row = slots_[i].row;
  if (row < from) {
    // The lowest row at or above `from`, if the name has more than one.
    if (repeats_.empty()) return 0;
    const auto it = repeats_.find(name);
    if (it == repeats_.end()) return 0;
    const auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
    if (at == it->second.end()) return 0;
    row = *at;
  }
  return row < to ? row : 0;
}

void TextTable::Unindex(const std::string& name, int row) {
  const std::size_t i = SlotOf(name, HashOf(name));
  if (i == kNoSlot) return;
  Slot& slot = slots_[i];
  if (!repeats_.empty()) {
    if (const auto it = repeats_.find(name); it != repeats_.end()) {
      std::vector<std::int32_t>& rows = it->second;
      const auto at = std::lower_bound(rows.begin(), rows.end(), row);
      if (at != rows.end() && *at == row) rows.erase(at);
      slot.row = rows.front();
      if (rows.size() == 1) repeats_.erase(it);
      return;
    }
  }
  if (slot.row != row) return;
  slot.row = kErased;
  --names_;
}

void TextTable::Index(std::string_view name, int row) {
  const std::uint64_t hash = HashOf(name);
  if (const std::size_t i = SlotOf(name, hash); i != kNoSlot) {
    // One more row of a name already held: the side table keeps them all, in order.
    Slot& slot = slots_[i];
    const auto [it, fresh] = repeats_.try_emplace(std::string(name));
    std::vector<std::int32_t>& rows = it->second;
    if (fresh) rows.push_back(slot.row);
    if (rows.back() < row) {
      rows.push_back(row);
    } else {
      rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }
    slot.row = rows.front();
    return;
  }
  if ((slotsInUse_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(64, names_ * 4));
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  // The first erased slot on the way is taken again: a name erased and written over and over (an
  // EQU that pass 1 retries) would otherwise lengthen its run by one slot each time.
  while (slots_[i].row != kEmpty && slots_[i].row != kErased) i = (i + 1) & mask;
  if (slots_[i].row == kEmpty) ++slotsInUse_;
  slots_[i] = {static_cast<std::uint32_t>(hash), row};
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
