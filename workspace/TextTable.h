#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  const std::string& Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return kEmptyText;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
  }
  void SetCell(int column, int row, std::string_view text);
  /// Empties every cell of every row.
  void Clear();
  /// Empties every cell of the rows from `first` up to `end`, but row `keep` (-1: none), as SetCell
  /// with the empty text would: the names left are indexed anew in one pass, instead of one lookup
  /// for each name emptied (a symbol table of 100 000 names emptied before every pass 1).
  void EmptyRows(int first, int end, int keep);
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

  /// The hash of a name: inline and cheap for the short names the tables hold (a mnemonic, a
  /// label), every byte counted, its low bits (the slot and the tag) mixed from all of them.
  static std::uint64_t HashOf(std::string_view name) {
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t h = n * 0x9E3779B97F4A7C15ULL;
    if (n >= 8) {
      std::size_t i = 0;
      for (; i + 8 < n; i += 8) h = Rotate(h ^ Load64(p + i), 27) * 0x9FB21C651E98DF25ULL;
      h ^= Load64(p + n - 8);  // the last eight bytes, overlapping the words before them
    } else if (n >= 4) {
      h ^= Load32(p) | (std::uint64_t{Load32(p + n - 4)} << 32);
    } else if (n > 0) {
      h ^= std::uint64_t{static_cast<unsigned char>(p[0])} | (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
           (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
    }
    // The finishing mix of MurmurHash3: each output bit depends on every input bit.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
  }
  static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static std::uint32_t Load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  /// The slot of this name, or kNoSlot.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const {
    if (slots_.empty()) return kNoSlot;
    const auto tag = static_cast<std::uint32_t>(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.row == kEmpty) return kNoSlot;
      if (slot.row >= 0 && slot.tag == tag && SameText(cells_[static_cast<std::size_t>(slot.row) * static_cast<std::size_t>(columns_)], name))
        return i;
    }
  }
  /// A name cell compared with a name: the short names of the tables byte by byte, without a call.
  static bool SameText(const std::string& cell, std::string_view name) {
    if (cell.size() != name.size()) return false;
    if (name.size() > 16) return std::memcmp(cell.data(), name.data(), name.size()) == 0;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (cell[i] != name[i]) return false;
    return true;
  }
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  void Unindex(const std::string& name, int row);
  void Index(std::string_view name, int row);
  void Rehash(std::size_t capacity);
  /// Room for this many cells; a large table's cells are backed with huge pages (see HugePages.h).
  void ReserveCells(std::size_t cells);

  inline static const std::string kEmptyText;
  int columns_;
  int rows_ = 0;
  std::vector<std::string> cells_;  // row-major, columns_ per row
  std::vector<Slot> slots_;         // power-of-two size, at most half in use
  std::size_t slotsInUse_ = 0;      // names and erased marks
  std::size_t names_ = 0;           // distinct names
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return static_cast<std::size_t>(HashOf(name)); }
  };
  // The rows, in increasing order, of each name that more than one row holds.
  std::unordered_map<std::string, std::vector<std::int32_t>, NameHash, std::equal_to<>> repeats_;
};
