// The linking loader on the textbook's object programs and on broken ones. Expected memory is
// worked out from the records: a relocated field is the assembled field plus the load address, a
// linked one the assembled field plus (or minus) the external name's address.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "LinkingLoader.h"
#include "Texts.h"

namespace {

// Passes object programs, from fixture files or written inline, to LoadObjectFiles and checks the
// memory image, the external symbols, the entry point and the error list it leaves. The Loader
// fixture owns these outputs, and they persist between loads within one test, so a test that loads
// twice must clear memory itself if leftovers matter. Successful loads are checked byte by byte at
// chosen addresses. Failing ones are rows of a table, each run as its own test against the full
// list of formatted messages.
std::string Fixture(const std::string& name) {
  // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string,
  // which fails the load for want of a header record.
  std::ifstream in(SICXE_SOURCE_DIR "/tests/programs/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Loader : public ::testing::Test {
 protected:
  // Addresses 0 to FFFFF, the 20-bit address space. It starts as zeros, so a byte that no record
  // wrote reads as 0.
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x100000, 0);
  LoadedProgram program;
  std::vector<LoadError> errors;

  // Without an address the first file stays where its header puts it; with one, the program is
  // relocated there.
  bool Load(const std::vector<ObjectFile>& files, std::optional<std::uint32_t> at = std::nullopt) {
    return LoadObjectFiles(files, at, memory, program, errors);
  }
  // There is no bounds check: a + n must not pass the end of memory.
  std::vector<std::uint8_t> At(std::uint32_t a, std::size_t n) const {
    return {memory.begin() + a, memory.begin() + a + n};
  }
  // A missing name marks the test as failed but lets it go on with address 0, because the fatal
  // assertions cannot be used in a function that returns a value.
  std::uint32_t Symbol(const std::string& name) const {
    for (const ExternalSymbol& s : program.symbols)
      if (s.name == name) return s.address;
    ADD_FAILURE() << name << " is not in the table";
    return 0;
  }
};

TEST_F(Loader, CopyLoadsWhereItWasAssembledByDefault) {
  ASSERT_TRUE(Load({{"copy.obj", Fixture("copy.obj")}}));
  EXPECT_EQ(program.loadAddress, 0u);
  EXPECT_EQ(program.length, 0x1077u);
  EXPECT_EQ(program.entry, 0u);
  EXPECT_EQ(At(0, 7), (std::vector<std::uint8_t>{0x17, 0x20, 0x2D, 0x69, 0x20, 0x2D, 0x4B}));
  EXPECT_EQ(At(6, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x10, 0x36}));  // +JSUB RDREC unchanged
  // These seven bytes end at 1077, the program's length, so they show that the last text record
  // arrived whole.
  EXPECT_EQ(At(0x1070, 7), (std::vector<std::uint8_t>{0x3B, 0x2F, 0xEF, 0x4F, 0x00, 0x00, 0x05}));
}

TEST_F(Loader, CopyRelocatedByItsModificationRecords) {
  ASSERT_TRUE(Load({{"copy.obj", Fixture("copy.obj")}}, 0x4000));
  EXPECT_EQ(program.entry, 0x4000u);
  // The three +JSUB fields, five half-bytes: 01036 + 4000, 0105D + 4000; the "1" of 4B1 stays.
  EXPECT_EQ(At(0x4006, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x36}));
  EXPECT_EQ(At(0x4013, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x5D}));
  EXPECT_EQ(At(0x4026, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x5D}));
  // PC-relative code moves unchanged.
  EXPECT_EQ(At(0x4000, 3), (std::vector<std::uint8_t>{0x17, 0x20, 0x2D}));
  // The assembled address stays untouched: the code is placed once, at the load address, and not
  // loaded at 0 and then moved.
  EXPECT_EQ(At(0, 3), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(Loader, ControlSectionsAreLinkedThroughTheExternalSymbolTable) {
  // The empty check matters when the load fails without listing an error, since errors[0] would
  // then not exist.
  ASSERT_TRUE(Load({{"copy-sections.obj", Fixture("copy-sections.obj")}}, 0x4000))
      << (errors.empty() ? "" : errors[0].text);
  EXPECT_EQ(Symbol("COPY"), 0x4000u);
  EXPECT_EQ(Symbol("BUFFER"), 0x4033u);
  EXPECT_EQ(Symbol("BUFEND"), 0x5033u);
  EXPECT_EQ(Symbol("LENGTH"), 0x402Du);
  // Sections are laid end to end: COPY is 1033 long, so RDREC starts at 4000 + 1033 = 5033. BUFEND
  // has the same address because it marks the first byte after COPY's buffer.
  EXPECT_EQ(Symbol("RDREC"), 0x5033u);
  EXPECT_EQ(Symbol("WRREC"), 0x505Eu);
  // The sum of the three sections: 1033 + 2B + 1C = 107A.
  EXPECT_EQ(program.length, 0x107Au);
  EXPECT_EQ(program.entry, 0x4000u);
  EXPECT_EQ(At(0x4003, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x33}));  // +JSUB RDREC
  EXPECT_EQ(At(0x4010, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x5E}));  // +JSUB WRREC
  // The field is linked to BUFFER at 4033, not to RDREC's own start. The 9 before it holds the
  // flags for indexing and format 4 and stays as assembled.
  EXPECT_EQ(At(0x504A, 4), (std::vector<std::uint8_t>{0x57, 0x90, 0x40, 0x33}));  // +STCH BUFFER,X
  EXPECT_EQ(At(0x5053, 4), (std::vector<std::uint8_t>{0x13, 0x10, 0x40, 0x2D}));  // +STX LENGTH
  // Two records act on this word, 5033 - 4033 = 1000. The load address cancels out, so the value
  // is the same wherever the program is loaded.
  EXPECT_EQ(At(0x505B, 3), (std::vector<std::uint8_t>{0x00, 0x10, 0x00}));        // MAXLEN = BUFEND - BUFFER
  EXPECT_EQ(At(0x5060, 4), (std::vector<std::uint8_t>{0x77, 0x10, 0x40, 0x2D}));  // +LDT LENGTH
}

TEST_F(Loader, SectionsInSeparateFilesLinkAsInOne) {
  const std::string all = Fixture("copy-sections.obj");
  const std::size_t rd = all.find("HRDREC"), wr = all.find("HWRREC");
  // The text is cut just before each later H record, so every piece is a complete section from H
  // to E.
  ASSERT_TRUE(
      Load({{"copy.obj", all.substr(0, rd)}, {"rdrec.obj", all.substr(rd, wr - rd)}, {"wrrec.obj", all.substr(wr)}}));
  const std::vector<std::uint8_t> separate = memory;
  // Without clearing, bytes left from the first load could hide ones that the second load failed
  // to write.
  memory.assign(memory.size(), 0);
  ASSERT_TRUE(Load({{"all.obj", all}}));
  EXPECT_EQ(memory, separate);
  // With no load address given, WRREC follows the other two sections from 0: 1033 + 2B = 105E.
  EXPECT_EQ(Symbol("WRREC"), 0x105Eu);
}

struct ErrorRow {
  const char* name;
  std::vector<ObjectFile> files;
  std::vector<std::string> messages;  // FormatLoadError of each error, in order
};

// Expected messages go through the loader's own FormatLoadError, so the table checks file, line
// and wording. The layout of the message is pinned separately by ErrorLinesReadAsTheAssemblersDo.
std::string Msg(const std::string& file, int line, std::string_view text, std::string_view detail = "") {
  return FormatLoadError({{file, line}, std::string(text) + std::string(detail)});
}

const ErrorRow kErrorRows[] = {
    {"text length does not match its code",
     {{"a.obj", "HA     000000000003\nT00000003ABCD\nE000000\n"}},
     {Msg("a.obj", 2, Txt::RecordFormatError, "T00000003ABCD")}},
    {"not hexadecimal",
     {{"a.obj", "HA     0000G0000003\nE\n"}},
     {Msg("a.obj", 1, Txt::RecordFormatError, "HA     0000G0000003"), Msg("a.obj", 2, Txt::NoHeaderRecord)}},
    {"unknown record",
     {{"a.obj", "HA     000000000003\nX000000\nE\n"}},
     {Msg("a.obj", 2, Txt::RecordFormatError, "X000000")}},
    {"record before any H",
     {{"a.obj", "T0000000100\nHA     000000000001\nE\n"}},
     {Msg("a.obj", 1, Txt::NoHeaderRecord)}},
    {"file ends without E",
     {{"a.obj", "HA     000000000001\r\nT0000000100\r\n\r\n"}},
     {Msg("a.obj", 2, Txt::NoEndRecord, "A")}},
    {"H while a section is open",
     {{"a.obj", "HA     000000000001\nHB     000000000001\nE\n"}},
     {Msg("a.obj", 2, Txt::NoEndRecord, "A")}},
    {"modification of seven half-bytes",
     {{"a.obj", "HA     000000000003\nM00000007\nE\n"}},
     {Msg("a.obj", 2, Txt::RecordFormatError, "M00000007")}},
    {"modification with a sign and no name",
     {{"a.obj", "HA     000000000003\nM00000005+\nE\n"}},
     {Msg("a.obj", 2, Txt::RecordFormatError, "M00000005+")}},
    {"empty file", {{"a.obj", ""}}, {Msg("a.obj", 0, Txt::NoHeaderRecord)}},
    {"undefined external names, each at its record",
     {{"a.obj", "HA     000000000006\nRX     Y\nT00000006000000000000\nM00000005+X\nM00000306-Y\nE\n"}},
     {Msg("a.obj", 4, Txt::UndefinedExternal, "X"), Msg("a.obj", 5, Txt::UndefinedExternal, "Y")}},
    {"duplicate external names across files",
     {{"a.obj", "HA     000000000006\nDX     000003\nE\n"},
      {"b.obj", "HB     000000000003\nDX     000000\nE\n"},
      {"c.obj", "HA     000000000001\nE\n"}},
     {Msg("b.obj", 2, Txt::DuplicateExternal, "X"), Msg("c.obj", 1, Txt::DuplicateExternal, "A")}},
    {"program past the end of memory",
     {{"a.obj", "HA     0FFFF0000020\nT0FFFF00100\nE\n"}},
     {Msg("a.obj", 1, Txt::MemoryOutOfRange, "10000F")}},
    {"text record past the end of memory and of its section",
     {{"a.obj", "HA     0FFFF0000010\nT1000000100\nE\n"}},
     {Msg("a.obj", 2, Txt::OutsideSection, "T10000001")}},
    {"text record past its section's length",
     {{"a.obj", "HA     001000000003\nT00100004AABBCCDD\nE\n"}},
     {Msg("a.obj", 2, Txt::OutsideSection, "T00100004")}},
    {"text record before its section's start, in the second file",
     {{"a.obj", "HA     000000000003\nT000000030000FF\nE\n"}, {"b.obj", "HB     001000000003\nT00000003AABBCC\nE\n"}},
     {Msg("b.obj", 2, Txt::OutsideSection, "T00000003")}},
    {"modification past its section's length",
     {{"a.obj", "HA     000000000004\nT000000044B100000\nM00000205\nE\n"}},
     {Msg("a.obj", 3, Txt::OutsideSection, "M00000205")}},
    {"modification of an external name outside its section",
     {{"a.obj", "HA     000100000004\nDX     000100\nT000100044B100000\nM00000005+X\nE\n"}},
     {Msg("a.obj", 4, Txt::OutsideSection, "M00000005+X")}},
    {"relocated twelve-bit field that no longer fits",
     {{"b.obj", "HB     000000001000\nE\n"}, {"a.obj", "HA     000000000003\nT000000030320F0\nM00000103\nE\n"}},
     {Msg("a.obj", 3, Txt::FieldOverflow, "M00000103")}},
    {"linked address field past five half-bytes",
     {{"a.obj", "HA     000000000004\nRZ\nT000000044B1FFFFF\nM00000105+Z\nE\n"},
      {"b.obj", "HB     000000000003\nDZ     000001\nE\n"}},
     {Msg("a.obj", 4, Txt::FieldOverflow, "M00000105+Z")}},
    {"address field taken below zero",
     {{"a.obj", "HA     000000000004\nRZ\nT000000044B100000\nM00000105-Z\nE\n"},
      {"b.obj", "HB     000000000003\nDZ     000001\nE\n"}},
     {Msg("a.obj", 4, Txt::FieldOverflow, "M00000105-Z")}},
    {"entry outside memory",
     {{"a.obj", "HA     0FFFF0000010\nE100005\n"}},
     {Msg("a.obj", 2, Txt::MemoryOutOfRange, "E100005")}},
};

// Takes the parameter interface alone, since TestWithParam would bring in a second ::testing::Test
// base beside the one Loader already has.
class LoaderError : public Loader, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(LoaderError, IsReportedWithItsFileAndLine) {
  EXPECT_FALSE(Load(GetParam().files));
  std::vector<std::string> got;
  for (const LoadError& e : errors) got.push_back(FormatLoadError(e));
  // Comparing whole lists makes an extra, missing or reordered error fail as well as a wrong one.
  EXPECT_EQ(got, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderError, ::testing::ValuesIn(kErrorRows), [](const auto& info) {
  std::string name;
  // Test names may not hold spaces or punctuation, so "empty file" becomes empty_file; row names
  // must still differ after that. The cast is needed because isalnum is undefined for negative
  // char values.
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// A field of several records is judged by its result: -X then +Y (Y after X) fits a five-half-byte
// field although the first step alone would take it below zero; a word of six half-bytes wraps.
TEST_F(Loader, FieldIsJudgedByTheSumOfItsRecords) {
  // A is 7 bytes long, so B and its X start at 7 and Y lies 4 further on. The first two M records
  // share the field that starts in the low half of byte 1, which is why the 1 in 10 stays; the
  // third covers bytes 4 to 6.
  ASSERT_TRUE(Load({{"a.obj",
                     "HA     000000000007\nRX     Y\nT000000074B100002FFFFFF\nM00000105-X\nM00000105+Y\n"
                     "M00000406+X\nE\n"},
                    {"b.obj", "HB     000000000006\nDX     000000Y     000004\nE\n"}}))
      << FormatLoadError(errors.front());
  // X at 7, Y at 11: 00002 - 7 + 11 = 00006; FFFFFF + 7 wraps to 000006.
  EXPECT_EQ(At(0, 7), (std::vector<std::uint8_t>{0x4B, 0x10, 0x00, 0x06, 0x00, 0x00, 0x06}));
}

// The program named first runs: its own entry, even when it gives none and a later file does.
TEST_F(Loader, EntryIsTheFirstFilesEntry) {
  ASSERT_TRUE(Load({{"main.obj", "HMAIN  000000000003\nT000000034F0000\nE000000\n"},
                    {"sub.obj", "HSUB   000000000003\nT000000034F0000\nE000001\n"}},
                   0x2000))
      << FormatLoadError(errors.front());
  // Taking the second file's entry instead would give 2004, as SUB starts at 2003 and asks for 1.
  EXPECT_EQ(program.entry, 0x2000u);
  EXPECT_EQ(program.entryFile, "main.obj");
  // The same section names are loaded again into the same LoadedProgram, and they must not count
  // as duplicates of the first load.
  ASSERT_TRUE(Load({{"sub.obj", "HSUB   000000000003\nT000000034F0000\nE000001\n"},
                    {"main.obj", "HMAIN  000000000003\nT000000034F0000\nE000000\n"}}));
  EXPECT_EQ(program.entry, 1u);
  EXPECT_EQ(program.entryFile, "sub.obj");
  // A first file without an entry address starts at its own start, not at the next file's entry.
  ASSERT_TRUE(Load({{"lib.obj", "HLIB   000000000003\nT000000034F0000\nE\n"},
                    {"main.obj", "HMAIN  000000000003\nT000000034F0000\nE000001\n"}},
                   0x100));
  // MAIN's entry would have been 104: LIB fills 100 to 102, and MAIN asks for 1 past its start at
  // 103.
  EXPECT_EQ(program.entry, 0x100u);
  EXPECT_EQ(program.entryFile, "lib.obj");
}

TEST_F(Loader, ErrorLinesReadAsTheAssemblersDo) {
  // Spelled out piece by piece, because the rows above use the formatter on both sides and would
  // not notice a change in its layout.
  EXPECT_EQ(Msg("a.obj", 3, Txt::UndefinedExternal, "X"), "a.obj: " + std::string(Txt::ErrorPrefix) + "3" +
                                                              std::string(Txt::LineSuffix) +
                                                              std::string(Txt::UndefinedExternal) + "X");
}

}  // namespace
