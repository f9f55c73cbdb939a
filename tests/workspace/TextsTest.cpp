#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

#include "Texts.h"
#include "WindowTexts.h"

namespace {

struct TextCase {
  const char* name;
  std::string_view cp949;
  const char8_t* utf8;
};

const TextCase kTexts[] = {
#include "workspace/TextsTable.inc"
};

std::string DecodeCp949(std::string_view in) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<std::size_t>(-1)) << "not valid code page 949";
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(Texts, EveryTextDecodesFromCodePage949ToItsKoreanText) {
  for (const TextCase& t : kTexts) {
    std::string expected(reinterpret_cast<const char*>(t.utf8));
    EXPECT_EQ(DecodeCp949(t.cp949), expected) << t.name;
  }
}

}  // namespace
