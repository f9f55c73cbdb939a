// The 40-byte record of OPTABLE.tab, its reader and its writer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <string>

#include "AtomicFile.h"
#include "OpTableFile.h"
#include "RecordingPlatform.h"
#include "TempDir.h"
#include "TextTable.h"
#include "Texts.h"

namespace {

using namespace std::string_literals;

// An empty row as the writer makes it: a NUL at the start of each field, spaces behind.
const std::string kEmptyRecord = "\0      "s + "\0      "s + "\0   "s + "\0 "s + "\0"s + std::string(19, ' ');

// Rows count from 1 and the image has no header, so row 7 starts at byte (7 - 1) * 40 = 240.
// Callers check the image size where it matters, since substr throws when the start lies past the
// end.
std::string Record(const std::string& image, int row) {
  return image.substr(static_cast<std::size_t>(row - 1) * OpRecordSize, OpRecordSize);
}

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but keeps
// running.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
}

TEST(OpRecord, LdaRowIsLaidOutByteForByte) {
  TextTable table(5);
  table.SetCell(0, 1, "LDA");
  table.SetCell(2, 1, "3/4");
  table.SetCell(3, 1, "00");
  const std::string image = EncodeOpTable(table);

  ASSERT_EQ(image.size(), 3960u);
  // The fields take 7 + 7 + 4 + 2 + 20 bytes. The s suffix keeps the embedded NULs, and "3/4\0"
  // stays apart from "00" because "\000" in one literal would be a single octal escape. The opcode
  // fills its two bytes, so no NUL follows it.
  const std::string lda = "LDA\0   "s + "\0      "s + "3/4\0"s + "00"s + "\0"s + std::string(19, ' ');
  // This guards the hand-written expectation itself: a miscounted space would otherwise look like
  // an encoder error.
  ASSERT_EQ(lda.size(), 40u);
  EXPECT_EQ(Record(image, 1), lda);
  for (int row = 2; row <= 99; ++row) ASSERT_EQ(Record(image, row), kEmptyRecord) << "row " << row;
}

struct FieldCase {
  const char* what;
  int column;
  std::string cell;
  // Position inside the 40-byte record, not the image. The fields start at 0, 7, 14, 18 and 20 for
  // columns 0 to 4.
  int offset;
  std::string fieldBytes;  // what the writer puts into the field
  std::string readBack;    // what the reader makes of it
};

class OpRecordField : public testing::TestWithParam<FieldCase> {};

// Row 7 lies inside the image at bytes 240 to 279, so wrong row arithmetic shows up as well as a
// wrong field offset. The comparison covers as many bytes as fieldBytes has, so a case need not
// spell out all the padding.
TEST_P(OpRecordField, IsWrittenAndReadBack) {
  const FieldCase& c = GetParam();
  TextTable table(5);
  table.SetCell(c.column, 7, c.cell);
  const std::string record = Record(EncodeOpTable(table), 7);
  EXPECT_EQ(record.substr(static_cast<std::size_t>(c.offset), c.fieldBytes.size()), c.fieldBytes);

  TextTable back(5);
  DecodeOpTable(EncodeOpTable(table), back);
  EXPECT_EQ(back.Cell(c.column, 7), c.readBack);
}

// "\xB0\xA1" is one Korean character (U+AC00) in code page 949.
const std::string kTenKorean = "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1";

// The encoder cuts by bytes and knows nothing of characters: 19 letters plus a two-byte Korean
// character make 21 bytes, and the 20-byte field keeps the lead byte alone. Text that fills its
// field has no NUL, and the reader then stops at the field's end. Spaces are never trimmed, so
// seven spaces differ from an empty cell, which starts with a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpRecordField,
    testing::Values(FieldCase{"eight-letter mnemonic keeps seven", 0, "ABCDEFGH", 0, "ABCDEFG", "ABCDEFG"},
                    FieldCase{"seven-letter mnemonic fills without NUL", 0, "SHIFTLX", 0, "SHIFTLX", "SHIFTLX"},
                    FieldCase{"seven spaces stay seven spaces", 0, "       ", 0, "       ", "       "},
                    FieldCase{"leading and trailing spaces belong to the text", 1, " m ", 7, " m \0   "s, " m "},
                    FieldCase{"format of four bytes fills the field", 2, "3/4+", 14, "3/4+", "3/4+"},
                    FieldCase{"format of five bytes is cut", 2, "3/4+X", 14, "3/4+", "3/4+"},
                    FieldCase{"opcode of one digit gets a NUL", 3, "0", 18, "0\0"s, "0"},
                    FieldCase{"opcode of two digits fills the field", 3, "00", 18, "00", "00"},
                    FieldCase{"21-byte effect keeps its first 20", 4, "abcdefghijklmnopqrstu", 20,
                              "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
                    FieldCase{"Korean character cut in the middle", 4, std::string(19, 'x') + "\xB0\xA1", 20,
                              std::string(19, 'x') + "\xB0", std::string(19, 'x') + "\xB0"},
                    FieldCase{"ten Korean characters fit", 4, kTenKorean, 20, kTenKorean, kTenKorean}),
    [](const testing::TestParamInfo<FieldCase>& info) {
      std::string name = info.param.what;
      // gtest accepts only letters, digits and underscores in these names, and they must differ
      // within the suite. The cast matters because isalnum is undefined for negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The bytes after the NUL are deliberately not spaces: "AB", NUL, "XYZW" must read as "AB". A
// reader that trimmed padding instead of stopping at the NUL would fail here.
TEST(OpTableDecode, FieldEndsAtItsFirstNulAndIgnoresTheRest) {
  std::string record = "AB\0XYZW"s + "\0\0\0\0\0\0\0"s + "1\0\0\0"s + "0\0"s + "eff\0ignored-garbage!"s;
  ASSERT_EQ(record.size(), 40u);
  TextTable table(5);
  DecodeOpTable(record, table);
  EXPECT_EQ(table.Cell(0, 1), "AB");
  EXPECT_EQ(table.Cell(1, 1), "");
  EXPECT_EQ(table.Cell(2, 1), "1");
  EXPECT_EQ(table.Cell(3, 1), "0");
  EXPECT_EQ(table.Cell(4, 1), "eff");
}

TEST(OpTableDecode, EmptyRowsOfAFullTableReadAsEmptyAndRowZeroIsUntouched) {
  TextTable table(5);
  for (int row = 1; row < 50; ++row) table.SetCell(0, row, "OP" + std::to_string(row));
  const std::string image = EncodeOpTable(table);
  ASSERT_EQ(image.size(), 3960u);
  for (int row = 50; row <= 99; ++row) ASSERT_EQ(Record(image, row), kEmptyRecord);

  TextTable back(5);
  back.SetCell(0, 0, "title");
  // Stale text in each row shows that decoding overwrites cells whose field is empty instead of
  // skipping them. Row 0 has no record in the image, so its title must survive.
  for (int row = 1; row <= 99; ++row) back.SetCell(4, row, "stale");
  DecodeOpTable(image, back);
  EXPECT_EQ(back.Cell(0, 0), "title");
  EXPECT_EQ(back.Cell(0, 49), "OP49");
  for (int row = 50; row <= 99; ++row) {
    EXPECT_EQ(back.Cell(0, row), "") << row;
    EXPECT_EQ(back.Cell(4, row), "") << row;
  }
}

class OpTableFileTest : public testing::Test {
 protected:
  // dir must be declared before path, because members are initialised in declaration order and
  // path is built from dir. gtest makes a new fixture for each test, so platform.boxes starts
  // empty.
  TempDir dir;
  RecordingPlatform platform;
  std::string path = dir.File("OPTABLE.tab");

  static TextTable Sample() {
    TextTable table(5);
    const char* rows[][5] = {{"LDA", "m", "3/4", "00", "A<-(m..m+2)"},
                             {"ADDR", "r1,r2", "2", "90", "r2<-(r2)+(r1)"},
                             {"BASE", "m", "-", "--", ""}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) table.SetCell(c, r + 1, rows[r][c]);
    return table;
  }
  // Row 0 is compared too, so a load that touched the title row would be noticed.
  static void ExpectSameRows(const TextTable& a, const TextTable& b) {
    for (int row = 0; row <= 99; ++row)
      for (int col = 0; col < 5; ++col) ASSERT_EQ(a.Cell(col, row), b.Cell(col, row)) << col << "," << row;
  }
};

TEST_F(OpTableFileTest, SavedTableLoadsBackAndLoadingTwiceGivesTheSameTable) {
  ASSERT_TRUE(SaveOpTableFile(platform, path, Sample()));
  TextTable once(5), twice(5);
  ASSERT_TRUE(LoadOpTableFile(platform, path, once));
  ASSERT_TRUE(LoadOpTableFile(platform, path, twice));
  // The second load goes into a table that is already filled, which must neither append rows nor
  // alter them.
  ASSERT_TRUE(LoadOpTableFile(platform, path, twice));
  ExpectSameRows(once, Sample());
  ExpectSameRows(once, twice);
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(OpTableFileTest, ShortFileReadsMissingBytesAsEmptyAndTellsTheSize) {
  // One whole record and the first five bytes of the second: "STA", NUL, a space.
  const std::string image = EncodeOpTable(Sample()).substr(0, 45).replace(40, 5, "STA\0 "s);
  WriteBytes(path, image);
  // The table starts with old rows, so the load has to clear what the file does not supply: the
  // rest of row 2 (formerly ADDR), row 3 and the far row 60.
  TextTable table = Sample();
  table.SetCell(4, 60, "stale");

  ASSERT_TRUE(LoadOpTableFile(platform, path, table));
  EXPECT_EQ(table.Cell(0, 1), "LDA");
  EXPECT_EQ(table.Cell(4, 1), "A<-(m..m+2)");
  EXPECT_EQ(table.Cell(0, 2), "STA");
  for (int col = 1; col < 5; ++col) EXPECT_EQ(table.Cell(col, 2), "") << col;
  EXPECT_EQ(table.Cell(0, 3), "");
  EXPECT_EQ(table.Cell(4, 60), "");
  // A wrong size is a warning, not a failure: the load returned true, yet one box gives the size
  // found, 40 + 5 = 45 bytes.
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_NE(platform.boxes[0].text.find("(45)"), std::string::npos) << platform.boxes[0].text;
  EXPECT_EQ(platform.boxes[0].title, Txt::ErrorMessageTitle);
}

TEST_F(OpTableFileTest, LongFileReadsTheFirst99RecordsAndTellsTheSize) {
  TextTable extra(5);
  extra.SetCell(0, 1, "EXTRA");
  // 3960 bytes plus one more record of 40 make 4000, and the surplus record would be row 100.
  WriteBytes(path, EncodeOpTable(Sample()) + EncodeOpTable(extra).substr(0, 40));

  TextTable table(5);
  ASSERT_TRUE(LoadOpTableFile(platform, path, table));
  ExpectSameRows(table, Sample());
  // The search runs well past row 99, so it would also find the surplus record if it had been
  // stored beyond the table's normal end.
  EXPECT_EQ(table.FirstRowNamed("EXTRA", 0, 200), 0);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_NE(platform.boxes[0].text.find("(4000)"), std::string::npos) << platform.boxes[0].text;
}

TEST_F(OpTableFileTest, FileThatCannotBeOpenedShowsTheMissingBoxAndChangesNothing) {
  std::filesystem::create_directory(dir.Path() / "folder");
  WriteBytes(dir.File("plain"), "x");
  // Three ways to fail: no such file, a directory in its place, and a path that treats the plain
  // file as a directory.
  const std::string cases[] = {dir.File("absent.tab"), dir.File("folder"), dir.File("plain/OPTABLE.tab")};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    // The cases share one platform, so boxes left from the previous round would break the count of
    // one.
    platform.boxes.clear();
    TextTable table = Sample();
    EXPECT_FALSE(LoadOpTableFile(platform, name, table));
    // Unlike a short file, a file that cannot be read must not clear the rows already loaded.
    ExpectSameRows(table, Sample());
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, Txt::OpTableMissing);
    EXPECT_EQ(platform.boxes[0].title, Txt::ErrorMessageTitle);
  }
}

TEST_F(OpTableFileTest, UnreadableFileShowsTheMissingBox) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  WriteBytes(path, EncodeOpTable(Sample()));
  std::filesystem::permissions(path, std::filesystem::perms::none);
  TextTable table(5);
  EXPECT_FALSE(LoadOpTableFile(platform, path, table));
  EXPECT_EQ(table.Cell(0, 1), "");
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, Txt::OpTableMissing);
}

TEST_F(OpTableFileTest, SaveOverAFolderFailsWithABoxNamingTheFile) {
  std::filesystem::create_directory(path);
  EXPECT_FALSE(SaveOpTableFile(platform, path, Sample()));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  ASSERT_EQ(platform.boxes.size(), 1u);
  // rfind with position 0 can match only at the very start, so this checks that the text begins
  // with the message.
  EXPECT_EQ(platform.boxes[0].text.rfind(Txt::FileWriteFailed, 0), 0u) << platform.boxes[0].text;
  EXPECT_NE(platform.boxes[0].text.find(path), std::string::npos);
}

// A write that fails half-way (as on a full disk) must leave the old file whole.
TEST_F(OpTableFileTest, FailedWriteKeepsTheOldFile) {
  TextTable old(5);
  old.SetCell(0, 1, "OLD");
  ASSERT_TRUE(SaveOpTableFile(platform, path, old));
  const std::string before = EncodeOpTable(old);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignoring it makes the
  // write fail with an error that the saving code can handle.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 1000 bytes is less than the 3960 of a full image, so the write cannot complete. Only the soft
  // limit is lowered; the hard limit stays, which allows raising it again.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is stored and checked later, so that the limit and the signal handler are restored
  // before a failing assertion can leave the test.
  const bool ok = SaveOpTableFile(platform, path, Sample());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(ok);
  std::string after, error;
  ASSERT_TRUE(ReadWholeFile(path, after, error));
  EXPECT_TRUE(after == before);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_NE(platform.boxes[0].text.find(path), std::string::npos);
  // One directory entry means that just the table file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "temporary file left";
}

}  // namespace
