/*
 * Runs both passes over short programs and checks what pass 2 writes: listing, monitor log, object
 * records and messages. Pass 2 works on what pass 1 left in the workspace, so pass 1 has to
 * succeed first; tests that look at the state in between, or expect pass 2 to throw, call the
 * passes one by one. The last test needs no program and calls the record writers on a workspace of
 * its own to fix their columns.
 */
#include <string>

#include "AssemblerFixture.h"
#include "ConversionError.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "Texts.h"

namespace {

using SecondPass = AssemblerFixture;

TEST_F(SecondPass, RefusedUntilACleanPass1) {
  ws.ListWindow.Append("kept");
  // This call comes before any pass 1, the later one after a pass with an error; both end in a
  // message box and write no records.
  AssemblePass2(ws);
  RunPass1({"P START 0", "L1 FOO", " END"});
  AssemblePass2(ws);
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0].text, Txt::Pass1NotDone);
  EXPECT_EQ(ws.ObjectWindow.Count(), 0u);
  EXPECT_EQ(ws.MessageWindow.ReadLine(0), Err(2, std::string(Txt::InvalidOpcode) + "FOO"));
}

TEST_F(SecondPass, ListingMonitorAndRecords) {
  // STL at 1000 counts from 1003, so RETADR at 1009 is displacement 6; LDA counts from 1006 to
  // LONGNAME1 at 100C, again 6.
  BothPasses({"COPY\tSTART\t1000", ". comment", "", "FIRST\tSTL\tRETADR", "\tLDA\tLONGNAME1", "\tRSUB",
              "RETADR\tRESW\t1", "LONGNAME1 WORD 7", "\tEND\tFIRST"});
  EXPECT_EQ(Lines(ws.ListWindow),
            (Strings{"0000 \tCOPY\tSTART\t1000", "\t. comment", "1000\tFIRST\tSTL\tRETADR\t\t\t172006",
                     "1003\t\tLDA\tLONGNAME1\t\t032006", "1006\t\tRSUB\t\t\t\t4F0000", "1009\tRETADR\tRESW\t1\t\t\t",
                     "100C\tLONGNAME1 WORD 7\t\t\t000007", "\t\tEND\tFIRST"}));
  // Behind the tab stands the text record gathered before this statement. RESW closes it, so the
  // line for 100C shows none.
  EXPECT_EQ(Lines(ws.Memo2), (Strings{"  1000  172006\t", "  1003  032006\t172006", "  1006  4F0000\t172006032006",
                                      "  1009  \t1720060320064F0000", "  100C  000007\t"}));
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HCOPY  00100000000F",
                                             "T00100009172006032006"
                                             "4F0000",
                                             "T00100C03000007", "E001000"}));
  EXPECT_EQ(ws.MessageWindow.Count(), 0u);
  EXPECT_EQ(ws.InterLineNo, 9);
}

TEST_F(SecondPass, ProgramNameIsStartsLabel) {
  // The label contains the word START and must not be taken for the operation; the record then
  // cuts it to six characters.
  BothPasses({"RESTART START 0", " RSUB", " END"});
  EXPECT_EQ(ws.ObjectWindow.ReadLine(0), "HRESTAR000000000003");
}

TEST_F(SecondPass, CommentsBeforeStart) {
  BothPasses({". first a comment", "P START 100", " RSUB", " END"});
  EXPECT_EQ(Lines(ws.MessageWindow), Strings{});
  EXPECT_EQ(Lines(ws.ListWindow),
            (Strings{"\t. first a comment", "0000 \tP START 100", "0100\t RSUB\t\t\t\t4F0000", "\t END"}));
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000100000003", "T000100034F0000", "E000100"}));
}

TEST_F(SecondPass, TextRecordsAreCutAt60DigitsAndByReservations) {
  Source({"P START 0"});
  // Ten 3-byte instructions fill the 30 bytes of a record, 1E, so the eleventh opens one at
  // 00001E. The two reservations in a row make a single cut: 0021 + 3 + 2 = 0026.
  for (int i = 0; i < 11; ++i) ws.EditWindow.Append(" LDA #" + std::to_string(i));
  for (const char* line : {"R RESW 1", " RESB 2", " LDA #1", "LAST RESB 1", " END"}) ws.EditWindow.Append(line);
  AssemblePass1(ws);
  ASSERT_TRUE(ws.Pass1Ok);
  AssemblePass2(ws);
  const Strings object = Lines(ws.ObjectWindow);
  ASSERT_EQ(object.size(), 6u);
  EXPECT_EQ(object[1], "T0000001E010000010001010002010003010004010005010006010007010008010009");
  EXPECT_EQ(object[2], "T00001E0301000A");
  EXPECT_EQ(object[3], "T00002603010001");
  EXPECT_EQ(object[4], "T00002600");  // the program ends in a reservation
  EXPECT_EQ(object[5], "E000000");
}

// A record holds 30 bytes: a longer constant goes on in the next records, each at the address of
// its first byte, and the code after it joins the last piece.
TEST_F(SecondPass, LongConstantIsSplitIntoRecordsAtTheirOwnAddresses) {
  BothPasses({"P START 0", " BYTE X'" + std::string(62, 'A') + "'", " END"});
  EXPECT_EQ(Lines(ws.ObjectWindow),
            (Strings{"HP     00000000001F", "T0000001E" + std::string(60, 'A'), "T00001E01AA", "E000000"}));

  std::string b30;  // thirty "B": 42 in hex
  for (int i = 0; i < 30; ++i) b30 += "42";
  // The constant opens a record of its own at FFF3, and its pieces start at FFF3, 10011 and 1002F.
  // The last 10 bytes and RSUB make 13, 0D.
  BothPasses({"P START FFF0", " RSUB", " BYTE C'" + std::string(70, 'B') + "'", " RSUB", " END"});
  EXPECT_EQ(Lines(ws.ObjectWindow),
            (Strings{"HP     00FFF000004C", "T00FFF0034F0000", "T00FFF31E" + b30, "T0100111E" + b30,
                     "T01002F0D" + b30.substr(0, 20) + "4F0000", "E00FFF0"}));
}

// A pool line holds the literal and then its value in hex: for a literal of 2 100 characters that
// is longer than the part of a line read back, and the value must still come whole.
TEST_F(SecondPass, LongLiteralKeepsItsWholeValue) {
  BothPasses({"P START 0", " LDA =C'" + std::string(2100, 'A') + "'", " END"});
  std::string code;
  for (const std::string& record : Lines(ws.ObjectWindow)) {
    if (record[0] != 'T') continue;
    // Nine columns of head and at most 60 digits make 69, and the length field must count the
    // bytes that follow it.
    EXPECT_LE(record.size(), 69u) << record;
    EXPECT_EQ(std::stoul(record.substr(7, 2), nullptr, 16) * 2, record.size() - 9) << record;
    code += record.substr(9);
  }
  std::string literal;
  for (int i = 0; i < 2100; ++i) literal += "41";
  // The literal lies right behind LDA, so the displacement is 0 and the code has no gap.
  EXPECT_EQ(code, "032000" + literal);
}

TEST_F(SecondPass, LiteralPoolsJoinTheTextRecord) {
  BothPasses({"P START 0", " LDA =C'EOF'", " LTORG", " LDA =X'05'", " END P"});
  EXPECT_EQ(Lines(ws.ListWindow), (Strings{"0000 \tP START 0", "0000\t LDA =C'EOF'\t\t\t032000", "\t LTORG\t\t\t\t",
                                           "0003\t* \t=C'EOF'\t\t\t\t454F46", "0006\t LDA =X'05'\t\t\t032000",
                                           "\t END P", "0009\t* \t=X'05'\t\t\t\t05"}));
  // Neither LTORG nor a pool line cuts the record: 3 + 3 + 3 + 1 bytes are 0A.
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     00000000000A", "T0000000A032000454F4603200005", "E000000"}));
}

TEST_F(SecondPass, DirectivesAndBase) {
  // FAR is at 080A, 2055 bytes past 0003 and so beyond the PC-relative limit of 2047; LDA takes
  // base 080A with displacement 0, coded 4000.
  BothPasses({"P START 0", " BASE FAR", " LDA FAR", " NOBASE", " WORD -1", " WORD 16777215", " BYTE C'A'",
              "MID RESB 2048", "FAR RESB 1", " END"});
  const int b = FindSymbol(ws, "B");
  // NOBASE has emptied B's value again.
  EXPECT_EQ(ws.SYMtab.Cell(2, b), "");
  EXPECT_EQ(ws.ObjectWindow.ReadLine(1), "T0000000A034000FFFFFFFFFFFF41");
}

TEST_F(SecondPass, DroppedStatementsAndTheirSourceLines) {
  // Pass 1 accepts these operands. In pass 2, 16777216 is one more than 24 bits hold, and 5000
  // exceeds the 12-bit limit of 4095.
  RunPass1({"P START 0", " LDA =X'01'", " LTORG", " WORD 16777216", " BASE NOWHERE", " LDA #5000", " END"});
  ASSERT_TRUE(ws.Pass1Ok);
  AssemblePass2(ws);  // the literal line of the pool is not a source line
  EXPECT_EQ(Lines(ws.MessageWindow), (Strings{Err(4, std::string(Txt::WordOutOfRange) + "16777216"),
                                              Err(5, "NOWHERE" + std::string(Txt::UndefinedInBase)),
                                              Err(6, std::string(Txt::OperandOutOfRange) + "#5000")}));
}

TEST_F(SecondPass, UnreadableWordEndsThePassKeepingWhatWasWritten) {
  RunPass1({"P START 0", " RSUB", " WORD 1AB", " RSUB", " END"});
  ASSERT_TRUE(ws.Pass1Ok);
  EXPECT_THROW(AssemblePass2(ws), ConversionError);
  EXPECT_EQ(Lines(ws.ListWindow), (Strings{"0000 \tP START 0", "0000\t RSUB\t\t\t\t4F0000"}));
  // RSUB is already listed, but its code was still being gathered when WORD failed, so only the
  // header is out.
  EXPECT_EQ(Lines(ws.ObjectWindow), (Strings{"HP     000000000009"}));
}

TEST_F(SecondPass, RunsAgainWithTheSameResult) {
  BothPasses({"P START 0", " +JSUB P", " END"});
  const Strings first = Lines(ws.ObjectWindow);
  AssemblePass2(ws);
  EXPECT_EQ(Lines(ws.ObjectWindow), first);
  // The one address to relocate takes row 1 and ModCount is the row after it; without a reset the
  // second run would raise it.
  EXPECT_EQ(ws.ModCount, 2);
}

TEST(ObjectRecords, Columns) {
  RecordingPlatform platform;
  Workspace ws(platform);
  ws.StartAddr = "1000";
  ws.ProgLength = "107A";
  WriteHeaderRecord(ws, "COPY");
  WriteHeaderRecord(ws, "");
  WriteHeaderRecord(ws, "SIXSIX");
  WriteHeaderRecord(ws, "SEVENTH");
  // The address is padded to six digits and the length counts whole digit pairs: 12 digits give
  // 06, three give 01.
  WriteTextRecord(ws, "1000", "17202D69202D");
  WriteTextRecord(ws, "1000", "ABC");
  WriteTextRecord(ws, "12345", "");
  ResetModTab(ws);
  AddModRecord(ws, "1007", "05", "");
  AddModRecord(ws, "10014", "05", "");
  ws.MRtab.SetCell(0, 4, "stray");  // after an empty row: not written
  WriteModRecords(ws);
  WriteEndRecord(ws, "1000");
  EXPECT_EQ(Lines(ws.ObjectWindow),
            (Strings{"HCOPY  00100000107A", "H      00100000107A", "HSIXSIX00100000107A", "HSEVENT00100000107A",
                     "T0010000617202D69202D", "T00100001ABC", "T01234500", "M00100705", "M01001405", "E001000"}));
}

}  // namespace
