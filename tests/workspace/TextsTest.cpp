/*
 * Checks each message text in both languages against a table that is compiled in from a separate
 * list. The Korean form is stored in code page 949 and is decoded with iconv to compare it with
 * UTF-8; the English form is compared directly. The chosen language is state shared by the whole
 * process, so the test that switches it has to switch it back.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "Texts.h"
#include "WindowTexts.h"

namespace {

struct TextCase {
  const char* name;
  Txt::Text text;
  const char8_t* utf8;     ///< the Korean form
  // Null for a text that reads the same in both languages.
  const char* english;
};

const TextCase kTexts[] = {
#include "workspace/TextsTable.inc"
};

std::string DecodeCp949(std::string_view in) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Four bytes of room for each input byte, and four more, so iconv does not run out of space.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<std::size_t>(-1)) << "not valid code page 949";
  // iconv lowers dstLeft by what it writes, so the difference is the length of the result.
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(Texts, EveryTextDecodesFromCodePage949ToItsKoreanText) {
  for (const TextCase& t : kTexts) {
    std::string expected(reinterpret_cast<const char*>(t.utf8));
    EXPECT_EQ(DecodeCp949(t.text.korean), expected) << t.name;
  }
}

// A text reads as the language chosen when it is used, Korean unless English was chosen.
TEST(Texts, EveryTextReadsInTheChosenLanguage) {
  ASSERT_EQ(Txt::CurrentLanguage(), Txt::Language::Korean);
  for (const TextCase& t : kTexts) EXPECT_EQ(std::string_view(t.text), t.text.korean) << t.name;
  Txt::SetLanguage(Txt::Language::English);
  for (const TextCase& t : kTexts) {
    const std::string_view english = t.text;
    if (!t.english) {  // the fonts' names, each language's own name
      EXPECT_EQ(english, t.text.korean) << t.name;
      continue;
    }
    EXPECT_EQ(english, std::string_view(t.english)) << t.name;
    // Plain ASCII reads the same in code page 949 and in UTF-8, so English texts need no
    // conversion.
    for (unsigned char c : english) EXPECT_LT(c, 0x80) << t.name;
  }
  // Later tests in the same process expect Korean.
  Txt::SetLanguage(Txt::Language::Korean);
}

TEST(Texts, LanguagesByName) {
  // A two-letter code counts alone or with a region after an underscore or hyphen; english begins
  // with en but is refused.
  const struct {
    const char* name;
    std::optional<Txt::Language> language;
  } cases[] = {{"ko", Txt::Language::Korean}, {"en", Txt::Language::English}, {"en_US.UTF-8", Txt::Language::English},
               {"ko-KR", Txt::Language::Korean}, {"english", std::nullopt}, {"de", std::nullopt}, {"", std::nullopt},
               {"e", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Txt::LanguageNamed(c.name), c.language) << c.name;
}

}  // namespace
