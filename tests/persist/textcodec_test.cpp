#include "persist/textcodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text.h"

namespace caldrix::detail {
namespace {

TEST(TextCodec, EveryAnsiByteRoundTrips) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  std::string utf8;
  AppendAnsiAsUtf8(utf8, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string back;
  AppendUtf8AsAnsi(back, utf8);
  EXPECT_EQ(back, bytes);
}

TEST(TextCodec, AnsiIsTheCzechCodePage) {
  std::string utf8;
  const uint8_t bytes[] = {0x8A, 0xE8, 0xF8, 0xFD, 0x80};  // Š č ř ý €
  AppendAnsiAsUtf8(utf8, bytes, sizeof(bytes));
  EXPECT_EQ(utf8, "Ščřý€");
  std::string ansi;
  AppendUtf8AsAnsi(ansi, "a\xE4\xB8\xAD\xF0\x9F\x98\x80z");  // a 中 😀 z: not in the code page
  EXPECT_EQ(ansi, "a??z");
}

TEST(TextCodec, Utf16RoundTripAndLoneSurrogates) {
  std::string bytes;
  AppendUtf8AsUtf16Le(bytes, "Aé😀");
  ASSERT_EQ(bytes.size(), 8u);
  std::string utf8;
  EXPECT_TRUE(AppendUtf16AsUtf8(utf8, reinterpret_cast<const char16_t*>(bytes.data()), 4));
  EXPECT_EQ(utf8, "Aé😀");

  const char16_t lone[] = {u'a', 0xD83D, u'b'};
  utf8.clear();
  EXPECT_FALSE(AppendUtf16AsUtf8(utf8, lone, 3));
  EXPECT_EQ(utf8,
            "a\xEF\xBF\xBD"
            "b");
}

// Runs of ASCII narrow in groups of four: every length up to three groups, with a unit
// beyond ASCII (one of each kind: a character, a surrogate pair, a lone surrogate) at each
// place, against a unit-by-unit reference that appends to what the string held.
TEST(TextCodec, Utf16NarrowsAtEveryLengthWithAnythingAnywhere) {
  const std::u16string others[] = {u"\u00E9", u"\u4E2D", u"\U0001F600",
                                   u"\xD83D", u"\xDE00", u"\xFFFF"};
  for (size_t length = 0; length <= 13; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (const std::u16string& other : others) {
        std::u16string units;
        for (size_t i = 0; i < length; ++i)
          units.push_back(static_cast<char16_t>(1 + (i * 9) % 127));
        if (at < length) units.replace(at, 1, other);
        const bool lone =
            at < length && other.size() == 1 && other[0] >= 0xD800 && other[0] <= 0xDFFF;
        std::string utf8 = "held";
        EXPECT_EQ(AppendUtf16AsUtf8(utf8, units.data(), units.size()), !lone) << length << at;
        EXPECT_EQ(utf8, "held" + platform::Utf16ToUtf8(units)) << length << " " << at;
      }
    }
  }
}

// ASCII widens in words and in overlapping groups at the end: every length up to three
// words, with a character beyond ASCII at each place (and none), against the plain
// conversion; nothing is written past the text.
TEST(TextCodec, AsciiWidensAtEveryLengthAndRefusesAnythingElse) {
  for (size_t length = 0; length <= 24; ++length) {
    for (size_t odd = 0; odd <= length; ++odd) {
      std::string text;
      for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('!' + (i * 7) % 90));
      if (odd < length) text[odd] = static_cast<char>(0xC3);  // a lead byte, never ASCII
      std::string out(2 * length + 8, '\x55');
      const bool widened = WidenAscii(out.data(), text);
      ASSERT_EQ(widened, odd == length) << length << " " << odd;
      EXPECT_EQ(out.substr(2 * length), std::string(8, '\x55')) << length << " " << odd;
      if (!widened) continue;
      std::string expected;
      for (char16_t unit : platform::Utf8ToUtf16(text)) {
        expected.push_back(static_cast<char>(unit & 0xFF));
        expected.push_back(static_cast<char>(unit >> 8));
      }
      EXPECT_EQ(out.substr(0, 2 * length), expected) << length;
    }
  }
}

// UTF-8 widens where it is kept: every length up to forty bytes of ASCII with a sequence of
// each kind at each place, against the platform's conversion. Well-formed sequences give its
// units; anything malformed is refused, so the general conversion decides what it becomes.
TEST(TextCodec, Utf8WidensLikeThePlatformAndRefusesWhatIsMalformed) {
  const struct {
    const char* bytes;
    bool wellFormed;
  } sequences[] = {
      {"\xC3\xA9", true},          // é
      {"\xE4\xB8\xAD", true},      // 中
      {"\xF0\x9F\x98\x80", true},  // a surrogate pair
      {"\xEF\xBF\xBF", true},      // a noncharacter is still a character
      {"\xF4\x8F\xBF\xBF", true},  // the last code point
      {"\xC3", false},             // cut short
      {"\xE4\xB8", false},
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // an encoded surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},
      {"\x80", false},  // a continuation byte alone
  };
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (const auto& sequence : sequences) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('!' + (i * 7) % 90));
        text.insert(at, sequence.bytes);
        std::string out(2 * text.size() + 8, '\x55');
        const size_t units = WidenUtf8(out.data(), text);
        if (!sequence.wellFormed) {
          EXPECT_EQ(units, SIZE_MAX) << length << " " << at << " " << sequence.bytes;
          continue;
        }
        std::string expected;
        AppendUtf8AsUtf16Le(expected, text);
        ASSERT_EQ(units, expected.size() / 2) << length << " " << at;
        EXPECT_EQ(out.substr(0, expected.size()), expected) << length << " " << at;
        EXPECT_EQ(out.substr(out.size() - 8), std::string(8, '\x55')) << length << " " << at;
      }
    }
  }
}

// The first CR or LF, at every place of texts up to three words long, with the other one
// after it and bytes beyond ASCII around it.
TEST(TextCodec, LineBreaksAreFoundAtEveryPlace) {
  for (size_t length = 0; length <= 24; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i)
      plain.push_back(static_cast<char>(i % 3 ? 0x0B + i % 2 : 0x8D + i % 2));  // near CR, LF
    EXPECT_EQ(FindLineBreak(plain), length);
    for (size_t at = 0; at < length; ++at) {
      for (char first : {'\r', '\n'}) {
        std::string text = plain;
        text[at] = first;
        if (at + 2 < length) text[at + 2] = first == '\r' ? '\n' : '\r';
        EXPECT_EQ(FindLineBreak(text), at) << length << " " << at;
      }
    }
  }
}

// Widening up to the first line break: every length to forty bytes (both the sixteen-byte
// and the eight-byte steps, and the bytes after them), with a CR or LF at each place, a byte
// beyond ASCII at each place before or after it, or neither: the units of the text before the
// break as WidenAscii gives them, or a refusal when a byte beyond ASCII comes first; nothing
// written past the room.
TEST(TextCodec, AsciiWidensUpToTheFirstLineBreak) {
  for (size_t length = 0; length <= 40; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>(0x0B + (i * 5) % 110));
    for (size_t breakAt = 0; breakAt <= length; ++breakAt) {
      for (size_t wideAt = 0; wideAt <= length; ++wideAt) {
        std::string text = plain;
        if (breakAt < length) text[breakAt] = breakAt % 2 ? '\r' : '\n';
        if (wideAt < length && wideAt != breakAt) text[wideAt] = static_cast<char>(0x8D);
        const size_t cut = FindLineBreak(text);
        const bool ascii = text.find('\x8D') == std::string::npos || text.find('\x8D') > cut;
        std::string out(2 * length + 8, '\x55');
        const size_t units = WidenAsciiToLineBreak(out.data(), text);
        EXPECT_EQ(out.substr(2 * length), std::string(8, '\x55')) << length;
        if (!ascii) {
          EXPECT_EQ(units, SIZE_MAX) << length << " " << breakAt << " " << wideAt;
          continue;
        }
        ASSERT_EQ(units, cut) << length << " " << breakAt << " " << wideAt;
        std::string expected(2 * cut, '\0');
        ASSERT_TRUE(WidenAscii(expected.data(), std::string_view(text).substr(0, cut)));
        EXPECT_EQ(out.substr(0, 2 * cut), expected) << length << " " << breakAt << " " << wideAt;
      }
    }
  }
}

TEST(TextCodec, UnitsCountAsUtf16) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("é😀"), 3u);
  // A prefix never splits a character: the pair needs two units.
  EXPECT_EQ(Utf8PrefixForUtf16Units("a😀b", 2), 1u);
  EXPECT_EQ(Utf8PrefixForUtf16Units("a😀b", 3), 5u);
  EXPECT_EQ(Utf8PrefixForUtf16Units("ab", 10), 2u);
}

TEST(TextCodec, NarrowTextForTheOutside) {
  EXPECT_EQ(ToNarrowString("Příliš 中"), "P\xF8\xEDli\x9A ?");
  EXPECT_EQ(CopyFromNarrow("P\xF8\xEDli\x9A"), "Příliš");
  const struct {
    size_t capacity;
    const char* narrow;
  } cases[] = {{0, ""}, {1, ""}, {3, "P\xF8"}, {7, "P\xF8\xEDli\x9A"}, {50, "P\xF8\xEDli\x9A"}};
  for (const auto& c : cases) EXPECT_EQ(CopyToNarrowLimited("Příliš", c.capacity), c.narrow);
}

}  // namespace
}  // namespace caldrix::detail
