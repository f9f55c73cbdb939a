#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A grid of text cells addressed by column and row: row 0 holds the titles, data rows begin at 1,
/// any number of rows, and a cell never written reads as the empty text.
///
/// Column 0 (the name column of every table) is indexed: FirstRowNamed answers "the first row
/// in a range whose name is this" without walking the rows, so lookups stay constant-time however
/// many symbols a program defines. The index is an open-addressing hash table with one slot per
/// distinct name, (hash, lowest row), that points into the cells themselves: a lookup touches one
/// slot run and one cell, which keeps it fast also when the table no longer fits the processor's
/// caches. A name written in more than one row (the same label in every control section) also
/// has its rows in order in a side table, so that a lookup from a section's first row finds the
/// section's own in logarithmic time; only such names are there.
class TextTable {
 public:
  explicit TextTable(int columns);

  int Columns() const { return columns_; }
  /// One past the highest row any cell was written in.
  int RowCount() const { return rows_; }

  const std::string& Cell(int column, int row) const;
  void SetCell(int column, int row, std::string_view text);
  /// Empties every cell of every row.
  void Clear();
  /// Makes room for this many rows ahead of time, so that filling them copies nothing.
  void Reserve(int rows);

  /// The first row r with from <= r < to whose column-0 cell equals name byte for byte, or 0.
  int FirstRowNamed(std::string_view name, int from, int to) const;

 private:
  struct Slot {
    std::uint32_t tag;  // low bits of the name's hash
    std::int32_t row;   // kEmpty, kErased, or the lowest row holding the name
  };
  static constexpr std::int32_t kEmpty = -1;
  static constexpr std::int32_t kErased = -2;

  static std::uint64_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
  /// The slot of this name, or kNoSlot.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  void Unindex(const std::string& name, int row);
  void Index(std::string_view name, int row);
  void Rehash(std::size_t capacity);
  /// Room for this many cells; a large table's cells are backed with huge pages (see HugePages.h).
  void ReserveCells(std::size_t cells);

  int columns_;
  int rows_ = 0;
  std::vector<std::string> cells_;  // row-major, columns_ per row
  std::vector<Slot> slots_;         // power-of-two size, at most half in use
  std::size_t slotsInUse_ = 0;      // names and erased marks
  std::size_t names_ = 0;           // distinct names
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  // The rows, in increasing order, of each name that more than one row holds.
  std::unordered_map<std::string, std::vector<std::int32_t>, NameHash, std::equal_to<>> repeats_;
};
