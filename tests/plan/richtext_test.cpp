/*
 * Checks a formatted text made of UTF-16 units that each point by index into a table of runs,
 * where a run holds font, style bits and colour. The text is saved as one binary record, either
 * written as hex digits or stored as a blob in a stream, and both ways are compared with records
 * that RecordBytes builds without calling the class under test. Runs hold font positions in the
 * installed font list while records hold face names, so the fixture prepares that list once for
 * the suite. Further tests cover broken input, replacing, whole-text formatting, compaction and
 * line splitting.
 */
#include "plan/richtext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/text/fontlist.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/testing/testkit.h"

namespace caldrix::test {
namespace {

class RichTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();
    BuildInstalledFontList();
  }
  // The lookup falls back to another face where Arial is not installed, so expected records take
  // their name from ArialName() and not from a literal.
  static int Arial() { return GetFontList().FindFontWithFallback("Arial"); }
  static std::string ArialName() { return GetFontList().GetFontName(Arial()); }
};

// The binary record written out field by field, independently of the code under test.
class RecordBytes {
 public:
  // Writes the lowest byte first, so 0x80102030 becomes 30201080.
  RecordBytes& Int(uint32_t v) {
    for (int i = 0; i < 4; ++i) hex_ += Byte(v >> (8 * i) & 0xFF);
    return *this;
  }
  RecordBytes& Float(float f) {
    uint32_t bits = 0;
    // Copying the bytes gets at the bit pattern without reading a float through a pointer of
    // another type.
    std::memcpy(&bits, &f, 4);
    return Int(bits);
  }
  // The length counts characters, not bytes, and the 00 after each one makes it a UTF-16 unit, low
  // byte first: "Hi" gives 02000000 48006900. This holds for ASCII only.
  RecordBytes& Name(const std::string& ascii) {
    Int(static_cast<uint32_t>(ascii.size()));
    for (char c : ascii) hex_ += Byte(static_cast<uint8_t>(c)) + "00";
    return *this;
  }
  RecordBytes& Run(const std::string& face, uint32_t style, uint32_t rgba) {
    Name(face).Int(style);
    // The factor is 1/255, and the lowest colour byte goes first: 0xFF0000FF is written as about
    // 1, 0, 0, 1.
    for (int i = 0; i < 4; ++i) Float(static_cast<float>(rgba >> (8 * i) & 0xFF) * 0.003921569f);
    return *this;
  }
  RecordBytes& U8(uint8_t v) {
    hex_ += Byte(v);
    return *this;
  }
  // A character takes eight bytes: the unit with its low byte first, two zero bytes, then the run
  // index.
  RecordBytes& Char(char16_t c, uint32_t run) {
    hex_ += Byte(c & 0xFF) + Byte(c >> 8) + "0000";
    return Int(run);
  }
  // The header holds the magic and the number of body bytes, both with the highest digit first,
  // unlike the numbers in the body. Two digits make a byte, hence the halved size; the buffer has
  // room for 16 digits and the terminator.
  std::string Hex() const {
    char header[17];
    std::snprintf(header, sizeof header, "%08X%08X", 0x12342211u,
                  static_cast<unsigned>(hex_.size() / 2));
    return header + hex_;
  }

 private:
  static std::string Byte(uint32_t v) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
  }
  std::string hex_;
};

TEST_F(RichTextTest, SerialFormsMatchTheRecordAndRoundTripByteForByte) {
  struct Case {
    const char* name;
    std::function<void(RichText&)> make;
    std::string hex;
    // What reading and writing again gives when it differs: a run without a font reads as
    // the fallback face.
    std::string again;
  };
  const std::string face = ArialName();
  // The record order is character count, run count, runs, alignment, the fit flag as one byte,
  // then the characters. An empty text stops after its zero count, a body of four bytes.
  const std::vector<Case> cases = {
      {"empty", [](RichText& t) { t.SetPlainText("", Arial(), 0, 0, RichText::kBlack); },
       "123422110000000400000000", ""},
      {"one run", [](RichText& t) { t.SetPlainText("Hi", Arial(), 1, 2, 0xFF0000FFu); },
       RecordBytes()
           .Int(2)
           .Int(1)
           .Run(face, 1, 0xFF0000FFu)
           .Int(2)
           .U8(0)
           .Char(u'H', 0)
           .Char(u'i', 0)
           .Hex(),
       ""},
      {"two runs, a line break, no font, fitted",
       [](RichText& t) {
         // After the text come font, style, alignment, colour and the fit flag.
         t.SetPlainText("a\nb", Arial(), 0, 1, 0xFF00FF00u, true);
         RichRun second;
         // A run without a font is written with an empty name, and its two style bits together
         // make the 12 in the expected record.
         second.font = -1;
         second.style = RichRun::kUnderline | RichRun::kStrikeOut;
         second.SetPackedColor(0x80102030u);
         t.runs.push_back(second);
         // Adding a run does not apply it; a character has to point at it. Index 2 is the b, since
         // the line feed at index 1 counts as a character.
         t.chars[2].run = 1;
       },
       RecordBytes()
           .Int(3)
           .Int(2)
           .Run(face, 0, 0xFF00FF00u)
           .Run("", 12, 0x80102030u)
           .Int(1)
           .U8(1)
           .Char(u'a', 0)
           .Char(u'\n', 0)
           .Char(u'b', 1)
           .Hex(),
       RecordBytes()
           .Int(3)
           .Int(2)
           .Run(face, 0, 0xFF00FF00u)
           .Run(face, 12, 0x80102030u)
           .Int(1)
           .U8(1)
           .Char(u'a', 0)
           .Char(u'\n', 0)
           .Char(u'b', 1)
           .Hex()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichText text;
    c.make(text);
    EXPECT_EQ(text.SaveToHex(), c.hex);
    const std::string& again = c.again.empty() ? c.hex : c.again;
    RichText back;
    back.LoadFromHex(c.hex);
    EXPECT_EQ(back.SaveToHex(), again);

    // The same bytes as a blob of a design file.
    DynMemStream memory;
    {
      // The inner block ends the writer's life before the memory is rewound and read.
      PersistStream writer(&memory, PersistStream::kWrite);
      back.WriteToStream(writer);
    }
    memory.Seek(0);
    PersistStream reader(&memory, PersistStream::kRead);
    RichText blob;
    EXPECT_TRUE(blob.ReadFromStream(reader));
    EXPECT_EQ(blob.SaveToHex(), again);
  }
}

TEST_F(RichTextTest, ReadingKeepsEveryFieldAndMapsFonts) {
  RichText text;
  // Each value differs from what plain text would get, so a field lost on the way shows: all four
  // style bits, alignment 2, an alpha of 0x7F and the fit flag.
  text.SetPlainText("x", Arial(), 0xF, 2, 0x7F3366CCu, true);
  RichText back;
  back.LoadFromHex(text.SaveToHex());
  ASSERT_EQ(back.runs.size(), 1u);
  EXPECT_EQ(back.runs[0].font, Arial());
  EXPECT_EQ(back.runs[0].style, 0xF);
  EXPECT_EQ(back.runs[0].PackedColor(), 0x7F3366CCu);
  EXPECT_EQ(back.alignment, 2);
  EXPECT_TRUE(back.fitInkTop);

  // A face not installed here reads as the fallback face.
  const std::string hex = RecordBytes()
                              .Int(1)
                              .Int(1)
                              .Run("No Such Face 1234", 0, 0xFF000000u)
                              .Int(0)
                              .U8(0)
                              .Char(u'z', 0)
                              .Hex();
  back.LoadFromHex(hex);
  ASSERT_EQ(back.runs.size(), 1u);
  EXPECT_EQ(back.runs[0].font, Arial());

  // Face names match without regard to case.
  for (size_t i = 0; i < GetFontList().names().size(); ++i) {
    std::string upper = GetFontList().names()[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Skips names that upper-casing leaves unchanged, and the fallback face, whose index a failed
    // lookup would return as well.
    if (upper == GetFontList().names()[i] || static_cast<int>(i) == Arial()) continue;
    back.LoadFromHex(
        RecordBytes().Int(1).Int(1).Run(upper, 0, 0xFF000000u).Int(0).U8(0).Char(u'z', 0).Hex());
    ASSERT_EQ(back.runs.size(), 1u);
    EXPECT_EQ(back.runs[0].font, static_cast<int>(i)) << upper;
    break;
  }

  // An empty text's record holds no runs.
  back.LoadFromHex("123422110000000400000000");
  EXPECT_EQ(back.count(), 0);
  EXPECT_TRUE(back.runs.empty());

  // Every colour byte survives the float form.
  for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(ColorFloatToByte(ColorByteToFloat(b)), b);
  // A negative component does not end as 0: -0.5 comes out as 255.
  EXPECT_EQ(ColorFloatToByte(-0.5f), 255u);
}

TEST_F(RichTextTest, PlainAndBrokenHexTexts) {
  RichText text;
  // Text without the hex header is taken literally and gets one run in the fallback face,
  // unstyled, black and with alignment 0.
  text.LoadFromHex("Hello");
  EXPECT_EQ(text.GetPlainText(), "Hello");
  ASSERT_EQ(text.runs.size(), 1u);
  EXPECT_EQ(text.runs[0].font, Arial());
  EXPECT_EQ(text.runs[0].style, 0);
  EXPECT_EQ(text.GetColor(), RichText::kBlack);
  EXPECT_EQ(text.alignment, 0);

  // The magic alone is not a hex form: plain text.
  text.LoadFromHex("12342211");
  EXPECT_EQ(text.GetPlainText(), "12342211");

  struct Broken {
    const char* name;
    std::string hex;
  };
  const std::string good =
      RecordBytes().Int(1).Int(1).Run("", 0, 0xFF000000u).Int(0).U8(0).Char(u'q', 0).Hex();
  std::string badDigit = good;
  // Digits 0 to 15 are the header, so digit 20 falls within the character count that opens the
  // body.
  badDigit[20] = 'G';
  // Cutting two digits leaves the body one byte shorter than its header says. The last three
  // entries have a correct header, since Hex() computes it, so only the numbers inside are wrong:
  // a length of -1, 100000 runs in a body of eight bytes, and a huge character count.
  const std::vector<Broken> broken = {
      {"cut short", good.substr(0, good.size() - 2)},
      {"not a hex digit", badDigit},
      {"negative name length", RecordBytes()
                                   .Int(1)
                                   .Int(1)
                                   .Int(0xFFFFFFFFu)
                                   .Int(0)
                                   .Int(0)
                                   .Int(0)
                                   .Int(0)
                                   .Int(0)
                                   .Int(0)
                                   .Hex()},
      {"more runs than bytes", RecordBytes().Int(1).Int(100000).Hex()},
      {"more characters than bytes", RecordBytes().Int(0x7FFFFFFF).Int(0).Hex()},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    text.LoadFromHex(b.hex);
    // With the header present a damaged form becomes an empty text and is not shown as plain
    // characters. The earlier content of the reused object goes too.
    EXPECT_EQ(text.count(), 0);
  }

  // A run index outside the table is taken as run 0.
  text.LoadFromHex(
      RecordBytes().Int(1).Int(1).Run("", 0, 0xFF000000u).Int(0).U8(0).Char(u'q', 7).Hex());
  ASSERT_EQ(text.count(), 1);
  EXPECT_EQ(text.chars[0].run, 0);
}

// Reading the record itself tells its caller which records are errors: a negative name
// length, and counts that no record of its size can hold; a stream that ends early is not one.
TEST_F(RichTextTest, DeserializeReportsInvalidRecordsToItsCaller) {
  struct Case {
    const char* name;
    std::string hex;
    bool ok;
    int32_t count;
  };
  // In the last case the alignment is followed by four bytes, one for the flag and three of the
  // eight a character needs. The read still succeeds and the character count stays 1.
  const std::vector<Case> cases = {
      {"empty", RecordBytes().Int(0).Hex(), true, 0},
      {"one run",
       RecordBytes().Int(1).Int(1).Run("", 0, 0xFF000000u).Int(0).U8(0).Char(u'q', 0).Hex(), true,
       1},
      {"negative name length",
       RecordBytes().Int(1).Int(1).Int(0xFFFFFFFFu).Int(0).Int(0).Int(0).Int(0).Int(0).Hex(), false,
       0},
      {"negative character count", RecordBytes().Int(0xFFFFFFFEu).Int(0).Hex(), false, 0},
      {"ends after the run table",
       RecordBytes().Int(1).Int(1).Run("", 0, 0xFF000000u).Int(0).Int(0).Hex(), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes;
    // Deserialize reads the bare record, so the 16 header digits are skipped and each following
    // pair of digits becomes one byte.
    for (size_t i = 16; i + 1 < c.hex.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoul(c.hex.substr(i, 2), nullptr, 16)));
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    RichText text;
    // Old content makes a refused record prove that it empties the text: the count has to drop
    // from 3 to 0.
    text.SetPlainText("old", Arial(), 0, 0, RichText::kBlack);
    EXPECT_EQ(text.Deserialize(stream), c.ok);
    EXPECT_EQ(text.count(), c.count);
  }
}

TEST_F(RichTextTest, SetPlainTextTakesAHexFormWhole) {
  RichText other;
  other.SetPlainText("Zahrada", Arial(), RichRun::kItalic, 1, 0xFF112233u, true);
  RichText text;
  // A hex form brings its own formatting, so the font, style, alignment, colour and flag passed
  // along with it have no effect.
  text.SetPlainText(other.SaveToHex(), 0, RichRun::kBold, 2, 0xFFFFFFFFu, false);
  EXPECT_EQ(text.SaveToHex(), other.SaveToHex());
  EXPECT_TRUE(text.fitInkTop);

  text.SetPlainText("", Arial(), 0, 0, RichText::kBlack);
  EXPECT_EQ(text.count(), 0);
  // An empty text set this way still has one run in memory, but the record holds only the zero
  // count, so that run's formatting is not saved.
  EXPECT_EQ(text.runs.size(), 1u);
  EXPECT_EQ(text.SaveToHex(), "123422110000000400000000");
}

TEST_F(RichTextTest, CharactersAreUtf16Units) {
  // A Czech letter is one unit, a character beyond the first plane a surrogate pair.
  const std::string plain = "\xC5\xBE\xF0\x9F\x8C\xB3\n";  // "ž", U+1F333, line feed
  RichText text;
  text.SetPlainText(plain, Arial(), 0, 0, RichText::kBlack);
  ASSERT_EQ(text.count(), 4);
  EXPECT_EQ(text.chars[0].character, u'\u017E');
  // U+1F333 less 0x10000 is 0xF333; its upper bits 0x3C added to 0xD800 give the first half, its
  // lower ten bits 0x333 added to 0xDC00 the second.
  EXPECT_EQ(text.chars[1].character, 0xD83C);
  EXPECT_EQ(text.chars[2].character, 0xDF33);
  EXPECT_EQ(text.GetPlainText(), plain);
  RichText copy;
  copy.LoadFromHex(text.SaveToHex());
  EXPECT_EQ(copy.GetPlainText(), plain);
  // A lone surrogate reads back as the replacement character.
  text.chars.erase(text.chars.begin() + 2);
  EXPECT_EQ(text.GetPlainText(), "\xC5\xBE\xEF\xBF\xBD\n");
  std::string line;
  EXPECT_EQ(GetRichCharsText(line, text.chars.data(), 1), 0);
  EXPECT_EQ(line, "\xC5\xBE");
}

TEST_F(RichTextTest, ReplaceText) {
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
  };
  // In "aaaa" the search goes on after the inserted text, giving "aa"; looking at the new
  // characters again would shrink it to "a". An empty search text changes nothing, and an empty
  // replacement deletes the match.
  for (const Case& c :
       {Case{"L=<> m", "<>", "12.5", "L=12.5 m"}, Case{"aaaa", "aa", "a", "aa"},
        Case{"abc", "", "x", "abc"}, Case{"abcab", "ab", "", "c"}, Case{"ab", "abc", "x", "ab"}}) {
    SCOPED_TRACE(c.text);
    RichText text;
    text.SetPlainText(c.text, Arial(), 0, 0, RichText::kBlack);
    text.ReplaceText(c.search, c.replacement);
    EXPECT_EQ(text.GetPlainText(), c.expected);
  }
  // The new characters take the run of the first replaced one.
  RichText text;
  text.SetPlainText("L=<> m", Arial(), 0, 0, RichText::kBlack);
  text.runs.push_back(RichRun{Arial(), RichRun::kBold, {1.0f, 0.0f, 0.0f, 1.0f}});
  // Only the < moves to the bold run; the > stays in run 0.
  text.chars[2].run = 1;
  text.ReplaceText("<>", "12.5");
  // The four new characters stand at positions 2 to 5 and all take run 1. Position 6 is the space,
  // which keeps its own run.
  for (int i = 2; i < 6; ++i) EXPECT_EQ(text.chars[static_cast<size_t>(i)].run, 1);
  EXPECT_EQ(text.chars[6].run, 0);
}

TEST_F(RichTextTest, ACharacterOutsideTheRunTableHasTheDefaultRun) {
  RichText text;
  text.SetPlainText("abcd", Arial(), RichRun::kBold, 0, 0xFF0000FFu);
  text.chars[1].run = -1;
  text.chars[2].run = 1;  // one past the table
  text.chars[3].run = 7;
  // Comparing addresses shows that a valid index gives the table's own entry, not a copy. Indexes
  // outside the table give a default run here, whereas loading a record turns them into 0.
  EXPECT_EQ(&text.RunOf(text.chars[0]), &text.runs[0]);
  for (size_t i = 1; i < 4; ++i) {
    const RichRun& run = text.RunOf(text.chars[i]);
    EXPECT_EQ(run.font, -1) << i;
    EXPECT_EQ(run.style, 0) << i;
    EXPECT_EQ(run.PackedColor(), RichText::kBlack) << i;
  }
}

TEST(RichRunStyleNumber, OldSingleStyleNumbersGiveTheirBits) {
  const struct {
    uint32_t number;
    int32_t bits;
  } cases[] = {
      {0, 0}, {1, RichRun::kItalic}, {2, RichRun::kBold}, {3, RichRun::kBold | RichRun::kItalic},
      {4, 0}, {0xFFFFFFFFu, 0}};
  // Only the numbers 1 to 3 stand for styles; anything beyond gives no bits.
  for (const auto& c : cases) EXPECT_EQ(RichRun::StyleOfNumber(c.number), c.bits) << c.number;
}

TEST_F(RichTextTest, CommonFontNameAndStyleTextAsARowShowsThem) {
  ASSERT_GE(GetFontList().names().size(), 2u);
  // Picks a list position that is certain to differ from Arial's, which is why at least two faces
  // are required above.
  const int other = Arial() == 0 ? 1 : 0;
  // Without characters: the list's first face and no style.
  RichText empty;
  EXPECT_EQ(empty.GetCommonFontName(), GetFontList().GetFontName(0));
  // The four digits stand for bold, italic, underline and strike-out, with 1 for off and 2 for on.
  EXPECT_EQ(empty.GetCommonStyleText(), "1111");

  RichText text;
  text.SetPlainText("ab", Arial(), RichRun::kBold | RichRun::kUnderline, 0, RichText::kBlack);
  EXPECT_EQ(text.GetCommonFontName(), ArialName());
  EXPECT_EQ(text.GetCommonStyleText(), "2121");
  // A second run: only the bits both runs have, and no face when the faces differ.
  text.runs.push_back(RichRun{other, RichRun::kUnderline | RichRun::kItalic, {}});
  text.chars[1].run = 1;
  EXPECT_EQ(text.GetCommonFontName(), "");
  EXPECT_EQ(text.GetCommonStyleText(), "1121");
  text.runs[1].font = Arial();
  EXPECT_EQ(text.GetCommonFontName(), ArialName());
}

TEST_F(RichTextTest, WholeTextFormatting) {
  RichText text;
  text.SetPlainText("ab", Arial(), RichRun::kBold | RichRun::kStrikeOut, 0, 0xFF0000FFu);
  text.runs.push_back(RichRun{Arial(), RichRun::kUnderline | RichRun::kStrikeOut, {}});
  text.runs[1].SetPackedColor(0xFF00FF00u);
  text.chars[1].run = 1;
  // 0 is the answer when the runs differ in colour.
  EXPECT_EQ(text.GetColor(), 0u);
  EXPECT_EQ(text.GetCommonStyle(), RichRun::kStrikeOut);

  text.SetStyleFromText("021");  // not four characters: nothing
  EXPECT_EQ(text.runs[0].style, RichRun::kBold | RichRun::kStrikeOut);
  // In the text form 0 keeps a style, 1 clears it and 2 sets it. Here bold and underline are left
  // alone, italic is set and strike-out cleared, so run 0 keeps its bold and run 1 its underline.
  text.SetStyleFromText("0201");
  EXPECT_EQ(text.runs[0].style, RichRun::kBold | RichRun::kItalic);
  EXPECT_EQ(text.runs[1].style, RichRun::kItalic | RichRun::kUnderline);

  text.SetColor(0xFF123456u);
  EXPECT_EQ(text.GetColor(), 0xFF123456u);

  RichText empty;
  EXPECT_EQ(empty.GetColor(), RichText::kBlack);
  empty.SetPlainText("", Arial(), 0, 0, 0xFF0000FFu);
  empty.SetColor(0xFF00FF00u);  // no characters: the run keeps its colour
  EXPECT_EQ(empty.runs[0].PackedColor(), 0xFF0000FFu);

  struct Merge {
    std::string style;
    const char* overrides;
    const char* expected;
  };
  // A nonzero override digit replaces the one in its place, so 0020 turns 2111 into 2121. An empty
  // style counts as 1111, and an override that is not four digits long is ignored.
  for (const Merge& m :
       {Merge{"2111", "0020", "2121"}, Merge{"", "0000", "1111"}, Merge{"2222", "01", "2222"}}) {
    std::string style = m.style;
    MergeStyleText(style, m.overrides);
    EXPECT_EQ(style, m.expected) << m.style << " + " << m.overrides;
  }
  EXPECT_EQ(RichText::GetStyleText(RichRun::kBold | RichRun::kUnderline), "2121");
}

TEST_F(RichTextTest, CompactAndLines) {
  RichText text;
  text.SetPlainText("ab  ", Arial(), 0, 0, RichText::kBlack);
  // Compacting drops trailing spaces, yet the single space in the next case stays.
  text.Compact();
  EXPECT_EQ(text.GetPlainText(), "ab");
  text.SetPlainText(" ", Arial(), 0, 0, RichText::kBlack);
  text.Compact();
  EXPECT_EQ(text.GetPlainText(), " ");

  // Three runs, the first and third equal, the second unused: one run.
  text.SetPlainText("xy\nz", Arial(), 0, 0, RichText::kBlack);
  text.runs.push_back(RichRun{Arial(), RichRun::kBold, {}});
  text.runs.push_back(text.runs[0]);
  // The y points at the copy of run 0, so merging equal runs has to renumber its index from 2 to
  // 0.
  text.chars[1].run = 2;
  text.Compact();
  EXPECT_EQ(text.runs.size(), 1u);
  EXPECT_EQ(text.chars[1].run, 0);
  EXPECT_EQ(text.lineCount, 2);

  struct Split {
    const char* text;
    std::vector<std::string> lines;
  };
  // A line feed ends a line instead of separating two: "A\n" is one line, "\n" is one empty line,
  // and an empty text has none. The feed itself is not part of the line.
  for (const Split& s :
       {Split{"", {}}, Split{"A\n", {"A"}}, Split{"A\n\nB", {"A", "", "B"}}, Split{"\n", {""}}}) {
    SCOPED_TRACE(s.text);
    text.SetPlainText(s.text, Arial(), 0, 0, RichText::kBlack);
    std::vector<std::vector<RichChar>> lines;
    text.SplitLines(lines);
    // Stops here on a different count, as the loop indexes the expected lines by the actual ones.
    ASSERT_EQ(lines.size(), s.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line;
      GetRichCharsText(line, lines[i].data(), lines[i].size());
      EXPECT_EQ(line, s.lines[i]);
    }
  }
}

TEST_F(RichTextTest, MissingBlobIsAnEmptyText) {
  DynMemStream memory;
  // The stream holds another property where the blob would be.
  memory.WriteLine("Height=4");
  memory.Seek(0);
  PersistStream reader(&memory, PersistStream::kRead);
  RichText text;
  text.SetPlainText("old", Arial(), 0, 0, RichText::kBlack);
  EXPECT_FALSE(text.ReadFromStream(reader));
  EXPECT_EQ(text.count(), 0);
  EXPECT_TRUE(text.runs.empty());
  float height = 0.0f;
  // The failed blob read must not use up the line it found, or the property after a missing blob
  // would be lost.
  EXPECT_TRUE(reader.ReadFloat("Height", height));
}

}  // namespace
}  // namespace caldrix::test
