#pragma once
#include <cstddef>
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
/// many symbols a program defines.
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

  /// The first row r with from <= r < to whose column-0 cell equals name byte for byte, or 0.
  int FirstRowNamed(std::string_view name, int from, int to) const;

  /// Called after any cell changes (column, row); the window uses it to refresh its grids.
  std::function<void(int, int)> onChange;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Rows holding a non-empty name, in ascending order; almost always a single row.
  using RowList = std::vector<int>;

  void Unindex(const std::string& name, int row);
  void Index(const std::string& name, int row);

  int columns_;
  int rows_ = 0;
  std::vector<std::string> cells_;  // row-major, columns_ per row
  std::unordered_map<std::string, RowList, Hash, std::equal_to<>> index_;
};
