// Beck's System Software, section 2.3, typed in as printed: the program with blocks (Fig. 2.11)
// and the one with control sections (Fig. 2.15) must give the book's object programs
// (Figs. 2.13 and 2.17) record by record; the plain SIC COPY (Fig. 2.1) must assemble without an
// error into code that reaches, instruction by instruction, the addresses of Fig. 2.3, and in SIC
// mode into Fig. 2.3 itself.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Assembler.h"
#include "GoldenFiles.h"
#include "OpTableFile.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

using namespace golden;

namespace {

using Strings = std::vector<std::string>;

class Textbook : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  Workspace ws{platform};

  void Assemble(const std::string& program, bool sic = false) {
    std::string source, optable;
    ASSERT_TRUE(ReadBytes(ExampleDir() + "/" + program + ".sxe", source));
    ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));
    PrepareWorkspace(ws);
    DecodeOpTable(optable, ws.OPtab);
    ws.EditWindow.SetText(source);
    ws.SicMode = sic;
    AssemblePass1(ws);
    ASSERT_TRUE(ws.Pass1Ok) << ws.MessageWindow.Text();
    AssemblePass2(ws);
    ASSERT_EQ(ws.ErrorCount, 0) << ws.MessageWindow.Text();
  }
  Strings Records() const {
    Strings out;
    for (std::size_t i = 0; i < ws.ObjectWindow.Count(); ++i) out.emplace_back(ws.ObjectWindow.Line(i));
    return out;
  }
  std::string Symbol(const std::string& name) const {
    for (int row = 1; row < ws.SymCount; ++row)
      if (ws.SYMtab.Cell(0, row) == name) return ws.SYMtab.Cell(1, row);
    return "<undefined>";
  }
};

TEST_F(Textbook, Fig2_11ProgramBlocksGiveFig2_13) {
  Assemble("blocks");
  const Strings book = {
      "HCOPY  000000001071",
      "T0000001E1720634B20210320602900003320064B203B3F2FEE0320550F2056010003",
      "T00001E090F20484B20293E203F",
      "T0000271DB410B400B44075101000E32038332FFADB2032A00433200857A02FB850",
      "T000044093B2FEA13201F4F0000",
      "T00006C01F1",
      "T00004D19B410772017E3201B332FFA53A016DF2012B8503B2FEF4F0000",
      "T00006D04454F4605",
      "E000000",
  };
  EXPECT_EQ(Records(), book);
  // Fig. 2.12: labels of the two other blocks land behind the default block (66 bytes) and CDATA (B).
  EXPECT_EQ(Symbol("RETADR"), "0066");
  EXPECT_EQ(Symbol("INPUT"), "006C");
  EXPECT_EQ(Symbol("BUFFER"), "0071");
  EXPECT_EQ(Symbol("BUFEND"), "1071");
  EXPECT_EQ(Symbol("MAXLEN"), "1000");
  EXPECT_EQ(ws.ProgLength, "1071");
  ASSERT_EQ(ws.Layout.sections.size(), 1u);
  const auto& blocks = ws.Layout.sections[0].blocks;
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[1].name, "CDATA");
  EXPECT_EQ(blocks[2].address, 0x71u);
  EXPECT_EQ(blocks[2].Length(), 0x1000u);
  // The listing shows block-relative locations with the block number, as Fig. 2.12 does.
  const std::string listing = ws.ListWindow.Text();
  EXPECT_NE(listing.find("0006 1\tINPUT    BYTE    X'F1'\t\t\tF1\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("0027 0\tRDREC    CLEAR   X\t\t\tB410\n"), std::string::npos);
  EXPECT_NE(listing.find("000A 1\t* \t=X'05'\t\t\t\t05"), std::string::npos);
}

TEST_F(Textbook, Fig2_15ControlSectionsGiveFig2_17) {
  Assemble("sections");
  // R records give every name six columns, the last one too.
  const Strings book = {
      "HCOPY  000000001033",
      "DBUFFER000033BUFEND001033LENGTH00002D",
      "RRDREC WRREC ",
      "T0000001D1720274B1000000320232900003320074B1000003F2FEC0320160F2016",
      "T00001D0D0100030F200A4B1000003E2000",
      "T00003003454F46",
      "M00000405+RDREC",
      "M00001105+WRREC",
      "M00002405+WRREC",
      "E000000",
      "HRDREC 00000000002B",
      "RBUFFERLENGTHBUFEND",
      "T0000001DB410B400B44077201FE3201B332FFADB2015A00433200957900000B850",
      "T00001D0E3B2FE9131000004F0000F1000000",
      "M00001805+BUFFER",
      "M00002105+LENGTH",
      "M00002806+BUFEND",
      "M00002806-BUFFER",
      "E",
      "HWRREC 00000000001C",
      "RLENGTHBUFFER",
      "T0000001CB41077100000E32012332FFA53900000DF2008B8503B2FEE4F000005",
      "M00000305+LENGTH",
      "M00000D05+BUFFER",
      "E",
  };
  EXPECT_EQ(Records(), book);
  ASSERT_EQ(ws.Layout.sections.size(), 3u);
  EXPECT_EQ(ws.Layout.sections[1].name, "RDREC");
  EXPECT_EQ(ws.Layout.sections[1].Length(), 0x2Bu);
  EXPECT_EQ(ws.Layout.sections[2].referenced, (Strings{"LENGTH", "BUFFER"}));
}

// Fig. 2.3's object code of the plain SIC COPY (Fig. 2.1), by location.
const std::map<std::string, std::string> kFig2_3 = {
    {"1000", "141033"}, {"1003", "482039"}, {"1006", "001036"}, {"1009", "281030"}, {"100C", "301015"},
    {"100F", "482061"}, {"1012", "3C1003"}, {"1015", "00102A"}, {"1018", "0C1039"}, {"101B", "00102D"},
    {"101E", "0C1036"}, {"1021", "482061"}, {"1024", "081033"}, {"1027", "4C0000"}, {"102A", "454F46"},
    {"102D", "000003"}, {"1030", "000000"}, {"2039", "041030"}, {"203C", "001030"}, {"203F", "E0205D"},
    {"2042", "30203F"}, {"2045", "D8205D"}, {"2048", "281030"}, {"204B", "302057"}, {"204E", "549039"},
    {"2051", "2C205E"}, {"2054", "38203F"}, {"2057", "101036"}, {"205A", "4C0000"}, {"205D", "F1"},
    {"205E", "001000"}, {"2061", "041030"}, {"2064", "E02079"}, {"2067", "302064"}, {"206A", "509039"},
    {"206D", "DC2079"}, {"2070", "2C1036"}, {"2073", "382064"}, {"2076", "4C0000"}, {"2079", "05"},
};

// What the machine makes of a format-3 instruction at loc: operation, indexing and the address it
// reaches (PC-relative, direct, or the SIC form's 15 bits). No base register is set in Fig. 2.1.
struct Reach {
  unsigned op = 0;
  bool indexed = false;
  unsigned address = 0;
  bool operator==(const Reach&) const = default;
};

Reach Decode(const std::string& code, unsigned loc) {
  const unsigned word = std::stoul(code, nullptr, 16);
  Reach r;
  r.op = (word >> 16) & 0xFC;
  const unsigned ni = (word >> 16) & 3;
  if (ni == 0) {
    r.indexed = (word & 0x8000) != 0;
    r.address = word & 0x7FFF;
    return r;
  }
  EXPECT_EQ(ni, 3u) << code << ": simple addressing expected";
  const unsigned flags = (word >> 12) & 0xF;
  r.indexed = (flags & 8) != 0;
  EXPECT_EQ(flags & 5u, 0u) << code << ": neither base-relative nor format 4";
  const unsigned disp = word & 0xFFF;
  r.address = (flags & 2) ? (loc + 3 + (disp >= 0x800 ? disp - 0x1000 : disp)) & 0xFFFFF : disp;
  return r;
}

TEST_F(Textbook, Fig2_1PlainSicReachesFig2_3sAddresses) {
  Assemble("sic");
  EXPECT_EQ(Records().front(), "HCOPY  00100000107A");
  EXPECT_EQ(Records().back(), "E001000");
  std::map<std::string, std::string> ours;
  for (std::size_t i = 0; i < ws.ListWindow.Count(); ++i) {
    const std::string line(ws.ListWindow.Line(i));
    const std::size_t tab = line.find('\t'), last = line.rfind('\t');
    if (tab == 0 || tab == std::string::npos || last + 1 >= line.size()) continue;
    ours[line.substr(0, tab)] = line.substr(last + 1);
  }
  for (const auto& [loc, book] : kFig2_3) {
    SCOPED_TRACE(loc);
    ASSERT_TRUE(ours.count(loc));
    const std::string& code = ours[loc];
    // Constants are the same bytes; RSUB has no address to reach (its code differs only in n, i).
    const bool constant =
        loc == "102A" || loc == "102D" || loc == "1030" || loc == "205D" || loc == "205E" || loc == "2079";
    if (constant) {
      EXPECT_EQ(code, book);
      continue;
    }
    if (book == "4C0000") {
      EXPECT_EQ(code, "4F0000");
      continue;
    }
    ASSERT_EQ(code.size(), 6u) << code;
    const unsigned at = std::stoul(loc, nullptr, 16);
    EXPECT_EQ(Decode(code, at), Decode(book, at)) << code << " against " << book;
  }
}

// Fig. 2.3 as printed: the SIC mode makes the book's SIC assembler's object program of Fig. 2.1.
TEST_F(Textbook, Fig2_1InSicModeIsFig2_3) {
  Assemble("sic", true);
  EXPECT_EQ(Records(), (Strings{
                           "HCOPY  00100000107A",
                           "T0010001E1410334820390010362810303010154820613C100300102A0C103900102D",
                           "T00101E150C10364820610810334C0000454F46000003000000",
                           "T0020391E041030001030E0205D30203FD8205D2810303020575490392C205E38203F",
                           "T0020571C1010364C0000F1001000041030E02079302064509039DC20792C1036",
                           "T002073073820644C000005",
                           "E001000",
                       }));
  // The listing shows the same code beside each statement.
  for (std::size_t i = 0; i < ws.ListWindow.Count(); ++i) {
    const std::string line(ws.ListWindow.Line(i));
    const std::size_t tab = line.find('\t'), last = line.rfind('\t');
    if (tab == 0 || tab == std::string::npos || last + 1 >= line.size()) continue;
    const auto book = kFig2_3.find(line.substr(0, tab));
    if (book != kFig2_3.end()) {
      EXPECT_EQ(line.substr(last + 1), book->second) << line;
    }
  }
}

}  // namespace
