/*
 * Calls the record writers directly on an empty workspace, without assembling a source, and
 * compares the lines they leave in the object window. Header, define, refer and section end
 * records appear there as soon as their function is called. Modification records take two steps:
 * AddModRecord collects rows in MRtab, and WriteModRecords later turns the rows from a given one
 * onward into M records. The order of calls in a test is therefore the order of the records it
 * expects.
 */
#include <gtest/gtest.h>

#include "AssemblerFixture.h"
#include "Lookups.h"
#include "ObjectRecords.h"

namespace {

// The records that link control sections: D, R, signed M and the bare E, checked against the
// columns of the textbook's object program for three sections (COPY, RDREC, WRREC).
class SectionRecords : public ::testing::Test {
 protected:
  // Declared before the workspace because members are built in this order and ws takes the
  // platform in its constructor.
  RecordingPlatform platform;
  Workspace ws{platform};
  void SetUp() override { ResetModTab(ws); }
};

TEST_F(SectionRecords, TextbookColumns) {
  WriteHeaderRecord(ws, "COPY", "0000", "1033");
  WriteDefineRecords(ws, {{"BUFFER", "0033"}, {"BUFEND", "1033"}, {"LENGTH", "002D"}});
  WriteReferRecords(ws, {"RDREC", "WRREC"});
  WriteHeaderRecord(ws, "RDREC", "0000", "002B");
  WriteReferRecords(ws, {"BUFFER", "LENGTH", "BUFEND"});
  AddModRecord(ws, "0028", "06", "+BUFEND");
  AddModRecord(ws, "0028", "06", "-BUFFER");
  WriteModRecords(ws);
  WriteSectionEndRecord(ws);
  EXPECT_EQ(Lines(ws.ObjectWindow),
            (Strings{"HCOPY  000000001033", "DBUFFER000033BUFEND001033LENGTH00002D", "RRDREC WRREC ",
                     "HRDREC 00000000002B", "RBUFFERLENGTHBUFEND", "M00002806+BUFEND", "M00002806-BUFFER", "E"}));
}

// Thirteen is one more than two full D records and one more than a full R record: 6 + 6 + 1
// definitions and 12 + 1 references, so three D records and two R records.
TEST_F(SectionRecords, LongListsContinueInFurtherRecords) {
  std::vector<DefinedName> defined;
  std::vector<std::string> referred;
  for (int i = 0; i < 13; ++i) {
    defined.push_back({"N" + std::to_string(i), std::to_string(i)});
    referred.push_back("R" + std::to_string(i));
  }
  WriteDefineRecords(ws, defined);
  WriteReferRecords(ws, referred);
  const Strings lines = Lines(ws.ObjectWindow);
  // The indexes below reach 4, so a wrong count has to end the test first.
  ASSERT_EQ(lines.size(), 5u);
  // Six definitions of twelve columns fill columns 2 to 73 exactly; twelve references likewise.
  EXPECT_EQ(lines[0].size(), 73u);
  EXPECT_EQ(lines[0].substr(0, 25), "DN0    000000N1    000001");
  EXPECT_EQ(lines[1].substr(0, 13), "DN6    000006");
  EXPECT_EQ(lines[2], "DN12   000012");
  EXPECT_EQ(lines[3].size(), 73u);
  EXPECT_EQ(lines[4], "RR12   ");
}

TEST_F(SectionRecords, EmptyListsWriteNothing) {
  WriteDefineRecords(ws, {});
  WriteReferRecords(ws, {});
  EXPECT_EQ(ws.ObjectWindow.Count(), 0u);
}

TEST_F(SectionRecords, NamesAreCutToSixColumns) {
  WriteDefineRecords(ws, {{"LONGNAME", "0001"}});
  WriteReferRecords(ws, {"SEVENTH"});
  WriteHeaderRecord(ws, "SECTION", "0000", "0001");
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"DLONGNA000001", "RSEVENT", "HSECTIO000000000001"}));
}

TEST_F(SectionRecords, ModificationRowsAreWrittenPerSection) {
  AddModRecord(ws, "0004", "05", "+RDREC");
  AddModRecord(ws, "0011", "05", "+WRREC");
  ws.MRtab.SetCell(0, 4, "0003");  // the next section's rows begin after an empty row
  ws.MRtab.SetCell(1, 4, "05");
  ws.MRtab.SetCell(2, 4, "+LENGTH");
  // The rows at 1 and 2 are written, the empty row 3 ends the section, and its number is returned.
  // The next section begins one row further, at 4, and ends in the same way at 5.
  EXPECT_EQ(WriteModRecords(ws, 1), 3);
  EXPECT_EQ(WriteModRecords(ws, 4), 5);
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"M00000405+RDREC", "M00001105+WRREC", "M00000305+LENGTH"}));
}

}  // namespace
