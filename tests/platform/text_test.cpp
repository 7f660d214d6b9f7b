#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace caldrix::platform {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Text, RoundTripsWellFormedText) {
  // ASCII, Czech letters (2 bytes), CJK (3 bytes), an emoji outside the BMP (4 bytes, a
  // surrogate pair in UTF-16), and an embedded NUL.
  const std::string text =
      std::string("Zahrada \xC5\x99\xC3\xAD\xC5\xA1 \xE5\x9C\x92 \xF0\x9F\x8C\xB3 ") +
      std::string("\0x", 2);
  std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, std::u16string(u"Zahrada \u0159\u00ED\u0161 \u5712 \U0001F333 ") +
                      std::u16string(u"\0x", 2));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(SanitizeUtf8(text), text);
}

TEST(Text, RoundTripsEveryScalarValue) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all += static_cast<char16_t>(c);
    } else {
      all += static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 | ((c - 0x10000) & 0x3FF));
    }
  }
  std::string utf8 = Utf16ToUtf8(all);
  EXPECT_EQ(Utf8ToUtf16(utf8), all);
}

struct BadUtf8 {
  const char* name;
  std::string input;
  std::u16string expected;
};

TEST(Text, ReplacesIllFormedUtf8WithMaximalSubparts) {
  const BadUtf8 cases[] = {
      {"lone continuation",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at end", "ab\xE5\x9C", u"ab\uFFFD"},
      {"truncated four bytes then ASCII",
       "\xF0\x9F\x8C"
       "x",
       u"\uFFFDx"},
      {"lead followed by lead", "\xC5\xC5\x99", u"\uFFFD\u0159"},
  };
  for (const BadUtf8& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
    EXPECT_EQ(SanitizeUtf8(c.input), Utf16ToUtf8(c.expected));
  }
}

TEST(Text, ReplacesUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a" + kFffd + "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"b"), kFffd + "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xDBFF)), "a" + kFffd);
  // Low before high is two unpaired surrogates, not a pair.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), kFffd + kFffd);
}

TEST(Text, CompareNoCaseFollowsOrdinalIgnoreCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Data\\Textures\\X.JPG", "data\\textures\\x.jpg", 0},
      {"\xC5\x98\xC3\x8D\xC5\xA0", "\xC5\x99\xC3\xAD\xC5\xA1", 0},  // ŘÍŠ / říš
      {"\xCE\xA3", "\xCF\x83", 0},                                  // Σ / σ
      {"\xCF\x82", "\xCE\xA3", 0},                                  // final ς / Σ
      {"\xD0\x96", "\xD0\xB6", 0},                                  // Ж / ж
      {"\xC3\x9F", "SS", 1},                                        // ß has no simple upper
      {"\xC4\xB1", "I", 1},                                         // dotless ı stays itself
      {"\xC5\xBF", "S", 1},                                         // long ſ stays itself
      {"abc", "ABD", -1},
      {"ab", "ABC", -1},
      {"", "", 0},
      {"_", "a", 1},  // compared upper-cased: "_" (0x5F) after "A" (0x41)
      // An ASCII start decides before any other character; one that ends first is less,
      // however what follows it in the other is spelled.
      {"ab\xC5\x98", "AC\xC5\x99", -1},
      {"abc", "AB\xC3\xA1", -1},  // "C" before "Á"
      {"ab", "AB\xFF", -1},
      {"data\\\xC5\x98", "DATA\\\xC5\x99", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    int r = CompareNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    int back = CompareNoCase(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0);
    EXPECT_EQ(NoCaseKey(c.a) == NoCaseKey(c.b), c.sign == 0);
  }
}

TEST(Text, CompareOrdersSupplementaryCharactersAsUtf16Units) {
  // U+1F333 is the surrogate pair D83C DF33, which sorts below U+FF21 in UTF-16 order
  // though its scalar value is larger.
  EXPECT_LT(CompareNoCase("\xF0\x9F\x8C\xB3", "\xEF\xBC\xA1"), 0);
}

TEST(Text, LowerAndUpperCaseMapOneUnitAtATime) {
  EXPECT_EQ(ToLowerCase("Data\\Textures\\X.JPG"), "data\\textures\\x.jpg");
  EXPECT_EQ(ToLowerCase("\xC5\x98\xC3\x8D\xC5\xA0 \xCE\xA3\xD0\x96"),
            "\xC5\x99\xC3\xAD\xC5\xA1 \xCF\x83\xD0\xB6");
  EXPECT_EQ(ToUpperCase("\xC5\x99\xC3\xAD\xC5\xA1 abc"), "\xC5\x98\xC3\x8D\xC5\xA0 ABC");
  EXPECT_EQ(ToUpperCase("\xC3\x9F"), "\xC3\x9F");  // no one-to-one mapping: kept
  EXPECT_EQ(ToUpperCase("\xF0\x9F\x8C\xB3"), "\xF0\x9F\x8C\xB3");
  EXPECT_EQ(ToLowerCase("A\xFF"
                        "B"),
            "a" + kFffd + "b");
}

}  // namespace
}  // namespace caldrix::platform
