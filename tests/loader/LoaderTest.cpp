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

std::string Fixture(const std::string& name) {
  std::ifstream in(SICXE_SOURCE_DIR "/tests/programs/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Loader : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x100000, 0);
  LoadedProgram program;
  std::vector<LoadError> errors;

  bool Load(const std::vector<ObjectFile>& files, std::optional<std::uint32_t> at = std::nullopt) {
    return LoadObjectFiles(files, at, memory, program, errors);
  }
  std::vector<std::uint8_t> At(std::uint32_t a, std::size_t n) const {
    return {memory.begin() + a, memory.begin() + a + n};
  }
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
  EXPECT_EQ(At(0, 3), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(Loader, ControlSectionsAreLinkedThroughTheExternalSymbolTable) {
  ASSERT_TRUE(Load({{"copy-sections.obj", Fixture("copy-sections.obj")}}, 0x4000))
      << (errors.empty() ? "" : errors[0].text);
  EXPECT_EQ(Symbol("COPY"), 0x4000u);
  EXPECT_EQ(Symbol("BUFFER"), 0x4033u);
  EXPECT_EQ(Symbol("BUFEND"), 0x5033u);
  EXPECT_EQ(Symbol("LENGTH"), 0x402Du);
  EXPECT_EQ(Symbol("RDREC"), 0x5033u);
  EXPECT_EQ(Symbol("WRREC"), 0x505Eu);
  EXPECT_EQ(program.length, 0x107Au);
  EXPECT_EQ(program.entry, 0x4000u);
  EXPECT_EQ(At(0x4003, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x33}));  // +JSUB RDREC
  EXPECT_EQ(At(0x4010, 4), (std::vector<std::uint8_t>{0x4B, 0x10, 0x50, 0x5E}));  // +JSUB WRREC
  EXPECT_EQ(At(0x504A, 4), (std::vector<std::uint8_t>{0x57, 0x90, 0x40, 0x33}));  // +STCH BUFFER,X
  EXPECT_EQ(At(0x5053, 4), (std::vector<std::uint8_t>{0x13, 0x10, 0x40, 0x2D}));  // +STX LENGTH
  EXPECT_EQ(At(0x505B, 3), (std::vector<std::uint8_t>{0x00, 0x10, 0x00}));        // MAXLEN = BUFEND - BUFFER
  EXPECT_EQ(At(0x5060, 4), (std::vector<std::uint8_t>{0x77, 0x10, 0x40, 0x2D}));  // +LDT LENGTH
}

TEST_F(Loader, SectionsInSeparateFilesLinkAsInOne) {
  const std::string all = Fixture("copy-sections.obj");
  const std::size_t rd = all.find("HRDREC"), wr = all.find("HWRREC");
  ASSERT_TRUE(
      Load({{"copy.obj", all.substr(0, rd)}, {"rdrec.obj", all.substr(rd, wr - rd)}, {"wrrec.obj", all.substr(wr)}}));
  const std::vector<std::uint8_t> separate = memory;
  memory.assign(memory.size(), 0);
  ASSERT_TRUE(Load({{"all.obj", all}}));
  EXPECT_EQ(memory, separate);
  EXPECT_EQ(Symbol("WRREC"), 0x105Eu);
}

struct ErrorRow {
  const char* name;
  std::vector<ObjectFile> files;
  std::vector<std::string> messages;  // FormatLoadError of each error, in order
};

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
    {"text record past the end of memory",
     {{"a.obj", "HA     0FFFF0000010\nT1000000100\nE\n"}},
     {Msg("a.obj", 2, Txt::MemoryOutOfRange, "100000")}},
};

class LoaderError : public Loader, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(LoaderError, IsReportedWithItsFileAndLine) {
  EXPECT_FALSE(Load(GetParam().files));
  std::vector<std::string> got;
  for (const LoadError& e : errors) got.push_back(FormatLoadError(e));
  EXPECT_EQ(got, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderError, ::testing::ValuesIn(kErrorRows), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(Loader, ErrorLinesReadAsTheAssemblersDo) {
  EXPECT_EQ(Msg("a.obj", 3, Txt::UndefinedExternal, "X"), "a.obj: " + std::string(Txt::ErrorPrefix) + "3" +
                                                              std::string(Txt::LineSuffix) +
                                                              std::string(Txt::UndefinedExternal) + "X");
}

}  // namespace
