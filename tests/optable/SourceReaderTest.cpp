// The one source-file reader: which encoding a file is read in, what is refused and where, and
// that a file saved back without an edit is the file that was read.
#include <gtest/gtest.h>

#include <string>

#include "SourceReader.h"
#include "Texts.h"

namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  std::string bytes;
  bool ok;
  SourceEncoding encoding;
  std::string where;  // the problem's detail when refused
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ChoosesTheEncodingOrSaysWhereItFails) {
  const DecodeCase& c = GetParam();
  SourceFile file;
  FileProblem problem;
  ASSERT_EQ(DecodeSourceBytes(c.bytes, file, problem), c.ok) << problem.detail;
  if (c.ok) {
    EXPECT_EQ(file.encoding, c.encoding);
  } else {
    EXPECT_EQ(problem.what, Txt::FileNotText);
    EXPECT_EQ(problem.detail, c.where);
  }
}

const std::string kGa949 = "\xB0\xA1";                                  // U+AC00 in code page 949
const std::string kGaUtf8 = "\xEA\xB0\x80";                             // U+AC00 in UTF-8
const std::string kLine2 = "\xB9\xF8 \xB6\xF3\xC0\xCE ";                // "번 라인 " in code page 949
const std::string kByte = "\xB9\xF8\xC2\xB0 \xB9\xD9\xC0\xCC\xC6\xAE";  // "번째 바이트"

std::string Where(int line, int column, const std::string& hex) {
  return std::to_string(line) + "\xB9\xF8 \xB6\xF3\xC0\xCE " + std::to_string(column) + kByte + ":" + hex;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Decode,
    testing::Values(
        DecodeCase{"ascii", "P START 0\r\n", true, SourceEncoding::Cp949, ""},
        DecodeCase{"empty", "", true, SourceEncoding::Cp949, ""},
        DecodeCase{"korean_code_page", ". " + kGa949 + "\n", true, SourceEncoding::Cp949, ""},
        // Valid code page 949 too, but UTF-8 is the rule's first choice: "café" stays café.
        DecodeCase{"accents_in_utf8", ". caf\xC3\xA9\n", true, SourceEncoding::Utf8, ""},
        DecodeCase{"korean_utf8", ". " + kGaUtf8, true, SourceEncoding::Utf8, ""},
        DecodeCase{"byte_order_mark", "\xEF\xBB\xBFLDA\n", true, SourceEncoding::Utf8WithBom, ""},
        DecodeCase{"byte_order_mark_then_invalid", "\xEF\xBB\xBF. \xB0\xA1", false, SourceEncoding::Utf8,
                   Where(1, 3, " B0 A1")},
        DecodeCase{"nul", "LDA\n\0X"s, false, SourceEncoding::Cp949, Where(2, 1, " 00 58")},
        DecodeCase{"unassigned_code", "A\r\n. " + kGa949 + "\xC9\xA1", false, SourceEncoding::Cp949,
                   Where(2, 5, " C9 A1")},
        DecodeCase{"stray_byte_0x80", "A\rB \x80", false, SourceEncoding::Cp949, Where(2, 3, " 80")},
        DecodeCase{"lead_byte_at_the_end", kGa949 + "\xB0", false, SourceEncoding::Cp949, Where(1, 3, " B0")},
        DecodeCase{"invalid_utf8_gets_further", kGaUtf8 + kGaUtf8 + "\xEA\xB0", false, SourceEncoding::Utf8,
                   Where(1, 7, " EA B0")},
        DecodeCase{"overlong_utf8", kGaUtf8 + "\xC0\xAF", false, SourceEncoding::Utf8, Where(1, 4, " C0 AF")},
        DecodeCase{"surrogate_in_utf8", kGaUtf8 + "\xED\xA0\x80", false, SourceEncoding::Utf8, Where(1, 4, " ED A0")}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Opened and saved without an edit, every character comes back as it was: the separators and the
// no-break space included, which an editor's plain-text view would turn into spaces or breaks.
TEST(SourceRoundTrip, EveryCharacterOfAUtf8FileIsSavedAsItIs) {
  const std::string specials[] = {"\xC2\xA0",     "\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91",
                                  "\xEF\xBB\xBF", "\xC2\x85",     "\x0B",         "\x0C",         "\xF0\x9F\x98\x80"};
  for (const std::string& ch : specials) {
    SCOPED_TRACE(testing::PrintToString(ch));
    const std::string bytes = ". " + kGaUtf8 + ch + "comment" + ch + "\r\n LDA X\r\n";
    SourceFile file;
    FileProblem problem;
    ASSERT_TRUE(DecodeSourceBytes(bytes, file, problem)) << problem.detail;
    std::string saved;
    Unencodable bad;
    ASSERT_TRUE(EncodeSource(SourceToUtf8(file), file.encoding, saved, bad));
    EXPECT_EQ(saved, bytes);
  }
}

// Every two-byte code of the code page reads and saves back as the same two bytes.
TEST(SourceRoundTrip, EveryCodeOfTheCodePageIsSavedAsItIs) {
  std::string all;
  int codes = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
      if (FirstInvalidCp949(ch) != std::string::npos) continue;
      all += ch;
      ++codes;
    }
  EXPECT_EQ(codes, 17048);
  SourceFile file;
  FileProblem problem;
  ASSERT_TRUE(DecodeSourceBytes(all, file, problem)) << problem.detail;
  ASSERT_EQ(file.encoding, SourceEncoding::Cp949);
  std::string saved;
  Unencodable bad;
  ASSERT_TRUE(EncodeSource(SourceToUtf8(file), file.encoding, saved, bad));
  EXPECT_TRUE(saved == all);
}

TEST(SourceRoundTrip, LineEndsBecomeCrLfAndTheByteOrderMarkStays) {
  SourceFile file;
  FileProblem problem;
  ASSERT_TRUE(
      DecodeSourceBytes("\xEF\xBB\xBF"
                        "A\rB\nC\r\nD",
                        file, problem));
  EXPECT_EQ(SourceToUtf8(file), "A\nB\nC\nD");
  std::string saved;
  Unencodable bad;
  ASSERT_TRUE(EncodeSource(SourceToUtf8(file), file.encoding, saved, bad));
  EXPECT_EQ(saved,
            "\xEF\xBB\xBF"
            "A\r\nB\r\nC\r\nD");
}

TEST(SourceEncode, CharacterTheCodePageLacksIsNamedWithItsLine) {
  std::string bytes = "kept";
  Unencodable bad;
  EXPECT_FALSE(EncodeSource("LDA\n" + kGaUtf8 + "\n. caf\xC3\xA9\n", SourceEncoding::Cp949, bytes, bad));
  EXPECT_EQ(bad.line, 3u);
  EXPECT_EQ(bad.codePoint, U'\u00E9');
  EXPECT_EQ(DescribeUnencodable(bad), "U+00E9, 3" + kLine2.substr(0, kLine2.size() - 1));
}

TEST(SourceToWorkspace, Utf8BecomesTheCodePageAndALackingCharacterIsCarried) {
  SourceFile file{". " + kGaUtf8 + "\n", SourceEncoding::Utf8};
  std::string text;
  FileProblem problem;
  ASSERT_TRUE(SourceToCp949(std::move(file), text, problem));
  EXPECT_EQ(text, ". " + kGa949 + "\n");

  // Characters the code page lacks (two, three and four bytes of UTF-8), beside one it holds.
  const std::string utf8 = "A\nB . \xC4\x8D\xC5\xBE \xE2\x9C\x93 " + kGaUtf8 + "\n. \xF0\x9F\x98\x80";
  SourceFile lacking{utf8, SourceEncoding::Utf8};
  ASSERT_TRUE(SourceToCp949(std::move(lacking), text, problem));
  EXPECT_EQ(text, "A\nB . \x80\xC4\x8D\x80\xC5\xBE \x80\xE2\x9C\x93 " + kGa949 + "\n. \x80\xF0\x9F\x98\x80");
  EXPECT_EQ(Cp949ToUtf8(text), utf8);
  EXPECT_EQ(Cp949ToUtf8Lenient(text), utf8);
  EXPECT_EQ(Utf8ToCp949Carrying(utf8), text);
  // A carried character cut off at the end (a message cut at its length) shows as U+FFFD.
  const std::string cut = Cp949ToUtf8Lenient("x\x80\xE2\x9C");
  EXPECT_EQ(cut.rfind("x\xEF\xBF\xBD", 0), 0u);
  EXPECT_EQ(FirstInvalidUtf8(cut), std::string::npos);
}

}  // namespace
