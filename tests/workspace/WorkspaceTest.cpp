/*
 * Checks the line buffers, the text tables with their name index, and the starting and clearing of
 * a workspace. Buffers and tables answer reads outside their contents with an empty text, which
 * the callers here rely on instead of checking bounds. The two hardest parts, line splitting and
 * the name index, are compared with a simple second computation over many inputs. The workspace
 * tests begin from PrepareWorkspace, change the state and then look at what a reset empties and
 * what it keeps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

namespace {

TEST(TextBuffer, ReadAndDeletePastTheEndAreHarmless) {
  TextBuffer b;
  b.Append("one");
  b.Append("two");
  b.Append("three");
  EXPECT_EQ(b.ReadLine(5), "");
  // Deleting past the end must change nothing, so the count stays 3.
  b.DeleteLine(5);
  ASSERT_EQ(b.Count(), 3u);
  b.DeleteLine(1);
  ASSERT_EQ(b.Count(), 2u);
  EXPECT_EQ(b.ReadLine(0), "one");
  EXPECT_EQ(b.ReadLine(1), "three");
  // The new line goes behind the remaining two, at index 2, and not into the place of a deleted
  // one.
  b.Append("four");
  EXPECT_EQ(b.ReadLine(2), "four");
  b.Clear();
  EXPECT_EQ(b.Count(), 0u);
}

TEST(TextBuffer, LongLineIsReadBackCutTo4096Bytes) {
  TextBuffer b;
  b.Append(std::string(5000, 'x'));
  // The limit belongs to ReadLine alone: the buffer keeps all 5000 bytes, and FullLine gives them.
  EXPECT_EQ(b.ReadLine(0), std::string(4096, 'x'));
  EXPECT_EQ(b.FullLine(0).size(), 5000u);
}

TEST(TextBuffer, EveryLineBreakKindEndsALine) {
  TextBuffer b;
  // CR LF is one break, and CR or LF alone is one too. The break at the end closes the fourth line
  // without opening a fifth.
  b.SetText("a\r\nb\rc\nd\r\n");
  ASSERT_EQ(b.Count(), 4u);
  EXPECT_EQ(b.ReadLine(1), "b");
  EXPECT_EQ(b.ReadLine(3), "d");
  b.SetText("a\n\nb");
  ASSERT_EQ(b.Count(), 3u);
  EXPECT_EQ(b.ReadLine(1), "");
  b.SetText("");
  EXPECT_EQ(b.Count(), 0u);
  b.SetText(std::string_view());  // no data at all: nothing may be searched (the sanitizers' run)
  EXPECT_EQ(b.Count(), 0u);
  b.SetText("\r\r\n");
  // The first CR ends one empty line and the CR LF after it ends another. Text puts its separator
  // between lines only, so two empty lines give a single one.
  EXPECT_EQ(b.Count(), 2u);
  EXPECT_EQ(b.Text("\r\n"), "\r\n");
}

// Every text of up to seven bytes made of a letter, CR and LF splits as a reading byte by byte
// does: the reader looks ahead for the next LF and CR and keeps what it found across lines.
TEST(TextBuffer, EveryMixOfLineBreaksSplitsAsAByteByByteReading) {
  const char bytes[] = {'a', '\r', '\n'};
  for (int length = 0; length <= 7; ++length) {
    int count = 1;
    // There are 3 to the power of length texts of this length, up to 2187 for seven bytes.
    for (int i = 0; i < length; ++i) count *= 3;
    for (int n = 0; n < count; ++n) {
      std::string text;
      // The base 3 digits of n choose the bytes, lowest digit first: for length 2, n = 5 gives 5 %
      // 3 = 2 (LF) and then 1 (CR).
      for (int i = 0, k = n; i < length; ++i, k /= 3) text += bytes[k % 3];
      std::vector<std::string> expected;
      std::string line;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
          line += text[i];
          continue;
        }
        expected.push_back(line);
        line.clear();
        // The LF of a CR LF pair is stepped over, or it would end a second, empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      }
      // Bytes after the last break form a line; nothing after it forms none.
      if (!line.empty()) expected.push_back(line);
      TextBuffer b;
      b.SetText(text);
      std::vector<std::string> lines;
      for (std::size_t i = 0; i < b.Count(); ++i) lines.emplace_back(b.FullLine(i));
      EXPECT_EQ(lines, expected) << testing::PrintToString(text);
    }
  }
}

TEST(TextTable, UnwrittenCellsAreEmptyAndRowsHaveNoLimit) {
  TextTable t(4);
  EXPECT_EQ(t.Cell(0, 0), "");
  EXPECT_EQ(t.Cell(3, 100000), "");
  // A column outside the table's four reads as empty, like a row that was never written.
  EXPECT_EQ(t.Cell(9, 1), "");
  t.SetCell(1, 105, "1234");
  EXPECT_EQ(t.Cell(1, 105), "1234");
  // The count is the highest written row plus 1, with the title row and the unwritten rows between
  // included.
  EXPECT_EQ(t.RowCount(), 106);
}

TEST(TextTable, FirstRowNamedFollowsRewrites) {
  TextTable t(2);
  t.SetCell(0, 3, "ALPHA");
  t.SetCell(0, 7, "ALPHA");
  EXPECT_EQ(t.FirstRowNamed("ALPHA", 1, 10), 3);
  EXPECT_EQ(t.FirstRowNamed("ALPHA", 4, 10), 7);
  // The end of the range is not part of it: row 7 is missed when the search goes up to 7.
  EXPECT_EQ(t.FirstRowNamed("ALPHA", 4, 7), 0);
  // Rewriting a cell must take the row away from its old name in the index as well as add it to
  // the new one.
  t.SetCell(0, 3, "BETA");
  EXPECT_EQ(t.FirstRowNamed("ALPHA", 1, 10), 7);
  EXPECT_EQ(t.FirstRowNamed("BETA", 1, 10), 3);
  t.SetCell(0, 7, "");
  EXPECT_EQ(t.FirstRowNamed("ALPHA", 1, 10), 0);
  EXPECT_EQ(t.FirstRowNamed("", 3, 10), 4);  // the first empty name cell
}

TEST(TextTable, TheLowestMatchingRowWinsWhateverTheOrderOfWriting) {
  // The later rows are written first, so the index meets them first along the name's slots.
  TextTable t(2);
  for (int row : {90, 40, 12, 5}) t.SetCell(0, row, "LOOP");
  EXPECT_EQ(t.FirstRowNamed("LOOP", 1, 100), 5);
  EXPECT_EQ(t.FirstRowNamed("LOOP", 6, 100), 12);
  // Row 12 is before the range and row 90 after it, which leaves 40.
  EXPECT_EQ(t.FirstRowNamed("LOOP", 13, 41), 40);
}

TEST(TextTable, EveryLookupAgreesWithAWalkOfTheRowsThroughRewritesAndRepeats) {
  // A few names written over and over on random rows (every control section defines LOOP), some
  // rows rewritten to another name or emptied, now and then a run of rows emptied at once (one
  // kept), the table cleared once: after each change, the index answers every range as a walk of
  // the name cells does (rows from 1: row 0 is the titles').
  const char* names[] = {"LOOP", "A", "RETADR", "X"};
  TextTable t(2);
  // The fixed seed gives the same changes on each run, so a failure can be repeated from its
  // change number.
  std::mt19937 random(7);
  for (int change = 0; change < 4000; ++change) {
    if (change == 2000) t.Clear();
    if (change % 50 == 49) {
      // The end may be at or before the first row; the run is then empty and no row may change.
      const int first = static_cast<int>(random() % 62), end = static_cast<int>(random() % 62);
      // From -1 to 60: -1 keeps no row, and a row outside the run is untouched anyway.
      const int keep = static_cast<int>(random() % 62) - 1;
      // Copied before the call, since the kept row is compared with its earlier contents.
      std::vector<std::string> kept = {t.Cell(0, keep), t.Cell(1, keep)};
      t.EmptyRows(first, end, keep);
      for (int r = first; r < end; ++r)
        for (int c = 0; c < 2; ++c)
          ASSERT_EQ(t.Cell(c, r), r == keep ? kept[static_cast<std::size_t>(c)] : "") << r << " after " << change;
    } else {
      const int row = 1 + static_cast<int>(random() % 59);
      const int pick = static_cast<int>(random() % 5);
      // One pick in five empties the row, so the index also has to forget names.
      t.SetCell(0, row, pick == 4 ? "" : names[pick]);
      t.SetCell(1, row, pick == 4 ? "" : "1000");
    }
    // A range whose start is at or past its end is empty and must give 0. Starting at 0 adds no
    // match, because row 0 is never given a name in this test.
    const int from = static_cast<int>(random() % 62), to = static_cast<int>(random() % 62);
    for (const char* name : names) {
      int walked = 0;
      // The walk stops at its first match, which is the lowest matching row.
      for (int r = from; r < to && walked == 0; ++r)
        if (t.Cell(0, r) == name) walked = r;
      ASSERT_EQ(t.FirstRowNamed(name, from, to), walked) << name << " in " << from << ".." << to << " after " << change;
    }
  }
}

class StartedWorkspace : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  Workspace ws{platform};
  void SetUp() override { PrepareWorkspace(ws); }
};

TEST_F(StartedWorkspace, StartUpStateAndTitles) {
  EXPECT_EQ(ws.SYMtab.Cell(0, 0), Txt::SymTitleLabel);
  EXPECT_EQ(ws.SYMtab.Cell(1, 0), Txt::TitleAddress);
  EXPECT_EQ(ws.SYMtab.Cell(2, 0), Txt::TitleValue);
  EXPECT_EQ(ws.SYMtab.Cell(3, 0), Txt::TitleFlag);
  const char* names[] = {"A", "X", "L", "B", "S", "T", "F", "PC", "SW"};
  // The numbers do not simply follow the rows: 7 is skipped, so PC in row 8 is 8 but F in row 7 is
  // 6.
  const char* numbers[] = {"0", "1", "2", "3", "4", "5", "6", "8", "9"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(ws.SYMtab.Cell(0, i + 1), names[i]);
    EXPECT_EQ(ws.SYMtab.Cell(1, i + 1), numbers[i]);
  }
  EXPECT_EQ(ws.SYMtab.Cell(0, 10), "");
  EXPECT_EQ(ws.LTtab.Cell(0, 0), Txt::LitTitleLiteral);
  EXPECT_EQ(ws.MRtab.Cell(0, 0), Txt::ModTitleStart);
  EXPECT_EQ(ws.MRtab.Cell(2, 0), Txt::ModTitleDisp);
  EXPECT_EQ(ws.OPtab.Cell(0, 0), Txt::OpTitleMnemonic);
  EXPECT_EQ(ws.OPtab.Cell(4, 0), Txt::OpTitleEffect);
  // The next free row, after the titles, nine registers and the spare row.
  EXPECT_EQ(ws.SymCount, 11);
  EXPECT_EQ(ws.LitCount, 1);
  EXPECT_EQ(ws.LitPoolStart, 1);
  EXPECT_EQ(ws.ModCount, 1);
  EXPECT_EQ(ws.LocCtr, "0000");
  EXPECT_EQ(ws.OpTabRows, 100);
  EXPECT_FALSE(ws.Pass1Ok);
}

TEST_F(StartedWorkspace, ResetsEmptyWhatWasFilledButTheSpareRow) {
  ws.LocCtr = "1000";
  AddSymbol(ws, "FIRST");
  AddSymbol(ws, "SECOND");
  // Row 10 is written to show that the reset starts behind it, at row 11.
  ws.SYMtab.SetCell(1, 10, "kept");
  for (int i = 0; i < 5; ++i) AddLiteral(ws, "=X'0" + std::to_string(i) + "'", "0000", "0" + std::to_string(i));
  AddModRecord(ws, "0007", "05", "");
  AddModRecord(ws, "0014", "05", "");
  ResetSymTab(ws);
  ResetLitTab(ws);
  ResetModTab(ws);
  EXPECT_EQ(ws.SYMtab.Cell(0, 11), "");
  EXPECT_EQ(ws.SYMtab.Cell(1, 12), "");
  EXPECT_EQ(ws.SYMtab.Cell(1, 10), "kept");
  // The name index has to be emptied with the cells, or the old label would still be found.
  EXPECT_EQ(FindSymbol(ws, "FIRST"), 0);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(ws.LTtab.Cell(0, row), "") << row;
  EXPECT_EQ(ws.MRtab.Cell(0, 1), "");
  EXPECT_EQ(ws.SymCount, 11);
  EXPECT_EQ(ws.LitCount, 1);
  EXPECT_EQ(ws.ModCount, 1);
  AddSymbol(ws, "NEW");
  // The first row behind the spare one is used again.
  EXPECT_EQ(FindSymbol(ws, "NEW"), 11);
}

TEST_F(StartedWorkspace, ClearWorkspaceEmptiesBuffersButKeepsOpTabAndPass1Ok) {
  ws.OPtab.SetCell(0, 1, "LDA");
  // Set by hand because it is false after the start, where a clearing that reset it would go
  // unnoticed.
  ws.Pass1Ok = true;
  ws.EditWindow.Append("x");
  ws.Memo1.Append("x");
  ws.Memo2.Append("x");
  ws.ObjectWindow.Append("x");
  ClearWorkspace(ws);
  // The counts are unsigned and cannot cancel out, so a sum of 0 means that all four buffers are
  // empty.
  EXPECT_EQ(ws.EditWindow.Count() + ws.Memo1.Count() + ws.Memo2.Count() + ws.ObjectWindow.Count(), 0u);
  EXPECT_EQ(ws.OPtab.Cell(0, 1), "LDA");
  EXPECT_TRUE(ws.Pass1Ok);
}

TEST_F(StartedWorkspace, ClearWorkspaceForgetsTheLastExpansion) {
  // Error lines must not go on naming lines of a source that is gone.
  ws.Macro.Expanded.Append(".x");
  // One entry for the one expanded line: the source line it came from, counted from 0.
  ws.Macro.SourceLine = {4};
  ws.Macro.NAMTAB.SetCell(0, 1, "M");
  ws.Macro.Active = true;
  ClearWorkspace(ws);
  EXPECT_EQ(ws.Macro.Expanded.Count(), 0u);
  EXPECT_TRUE(ws.Macro.SourceLine.empty());
  EXPECT_EQ(ws.Macro.NAMTAB.Cell(0, 1), "");
  // The macro table's titles must be there after clearing, although its other rows are emptied.
  EXPECT_EQ(ws.Macro.NAMTAB.Cell(0, 0), Txt::MacroTitleName);
  EXPECT_FALSE(ws.Macro.Active);
}

}  // namespace
