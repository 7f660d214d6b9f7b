/*
 * Checks how property rows are packed into text and read back. The Prop builders turn typed
 * arguments into the value, limits, unit and extra strings, and the parsing helpers split such
 * strings again, so the order of the comma-separated fields is a contract between the two. Further
 * tests cover lists of rows addressed by id, the merging of two values into one, and PropExtra,
 * which keeps values in numbered slots. Tests that compare with GetResString load the program
 * strings first.
 */
#include "objects/prop.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "foundation/text/stringtable.h"

namespace caldrix {
namespace {

TEST(PropTest, FloatRowsCarryTheirLimitsAsText) {
  // The limits text holds the second argument, the 2 after the value, the limits, the slider
  // bounds and, last, the caption. The caption comes before the slider bounds in the call but
  // after them in the text.
  Prop row = Prop::MakeFloat(16, 1, 0.5f, 2, -3600, 3600, "Výšková pozice", 0, 360);
  EXPECT_EQ(row.type, Prop::kFloat);
  EXPECT_EQ(row.value, "0.500000");
  EXPECT_EQ(row.limits, "1,2,-3600.000000,3600.000000,0.000000,360.000000,Výšková pozice");
  // The number box is shown ("1" in the unit text) and the row not hidden ("0" extra).
  EXPECT_EQ(row.unit, "1");
  EXPECT_EQ(row.extra, "0");
  // The last two arguments set the two flags: 0 gives unit "0", and 1 gives extra "1".
  EXPECT_EQ(Prop::MakeFloat(2, 0, 1, 0, 0, 2, "", 0, 2, 0, 1).unit, "0");
  EXPECT_EQ(Prop::MakeFloat(2, 0, 1, 0, 0, 2, "", 0, 2, 0, 1).extra, "1");
  // Unset slider bounds take the limits; the two marker values give their texts.
  Prop open = Prop::MakeFloat(24, 3, Prop::kNoValue, 2, -359, 359, "Rotace X");
  EXPECT_EQ(open.value, "");
  EXPECT_EQ(open.limits, "3,2,-359.000000,359.000000,-359.000000,359.000000,Rotace X");
  EXPECT_EQ(Prop::MakeFloat(1, 0, Prop::kNoSelection, 0, 0, 1, "").value, "(NOSEL)");
}

TEST(PropTest, OtherBuildersAndPutProp) {
  EXPECT_EQ(Prop::MakeCheck(5, true, "Zobrazit").limits, "Zobrazit");
  EXPECT_EQ(Prop::MakeCheck(5, false, "Zobrazit").value, "0");
  // The colour is written as an unsigned decimal; read as a signed number, 0xFF102030 would come
  // out negative because its top bit is set.
  EXPECT_EQ(Prop::MakeColor(6, 0xFF102030u, "Barva").value, "4279246896");
  EXPECT_EQ(Prop::MakeInt(7, -3, 12, "Seznam,a,b").value, "-3");
  const Prop list = Prop::MakeInt(7, 2, 12, "Seznam,a,b", "jednotka");
  EXPECT_EQ(list.unit, "jednotka");
  EXPECT_EQ(list.extra, "0");
  // A whole-number range is a kFloat row too; only its text lacks decimals. The bounds 1 and 9
  // appear twice, as limits and as slider bounds.
  const Prop whole = Prop::MakeIntRange(8, 5, 1, 9, "Počet");
  EXPECT_EQ(whole.type, Prop::kFloat);
  EXPECT_EQ(whole.value, "5");
  EXPECT_EQ(whole.limits, "0,0,1,9,1,9,Počet");
  EXPECT_EQ(whole.unit, "1");
  const Prop range = Prop::MakeRange(9, "1,2,3,4,0", 1, 2, 0, 10, "Výška");
  EXPECT_EQ(range.type, Prop::kRange);
  EXPECT_EQ(range.value, "1,2,3,4,0");
  EXPECT_EQ(range.limits, "1,2,0.000000,10.000000,Výška");
  EXPECT_EQ(Prop::MakeTime(10, 13.5f, "Čas").value, "13.500000");
  EXPECT_EQ(Prop::MakeTime(10, 13.5f, "Čas").type, Prop::kTime);
  std::vector<Prop> props;
  PutProp(props, Prop::MakeSimple(1, Prop::kTitle, "a"));
  PutProp(props, Prop::MakeSimple(2, Prop::kString, "b"));
  // Id 1 is already present, so this replaces the first row in place: the size stays 2 and the
  // order is kept.
  PutProp(props, Prop::MakeSimple(1, Prop::kTitle, "c"));
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].value, "c");
}

TEST(PropTest, EachBuilderHasItsEmptyAndMixedMarkers) {
  struct Case {
    Prop row;
    std::string value;
  };
  // An empty value and "(NOSEL)" are separate states, and the numbers that stand for them differ
  // by builder. MakeIntRange takes 9999999 and -9999999, so neither can be used as an ordinary
  // value there.
  const Case cases[] = {
      {Prop::MakeFloat(1, 0, Prop::kNoValue, 0, 0, 1, ""), ""},
      {Prop::MakeFloat(1, 0, Prop::kNoSelection, 0, 0, 1, ""), "(NOSEL)"},
      {Prop::MakeIntRange(1, 9999999, 0, 1, ""), ""},
      {Prop::MakeIntRange(1, -9999999, 0, 1, ""), "(NOSEL)"},
      {Prop::MakeTime(1, Prop::kNoValue, ""), ""},
      {Prop::MakeTime(1, Prop::kNoSelection, ""), "(NOSEL)"},
      {Prop::MakeInt(1, Prop::kIntNoValue, 12), ""},
      {Prop::MakeInt(1, Prop::kIntNoSelection, 12), "(NOSEL)"},
      {Prop::MakeCheck(1, Prop::kCheckNoValue, ""), ""},
      {Prop::MakeCheck(1, static_cast<int32_t>(0x80000001u), ""), "(NOSEL)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.row.value, c.value) << c.row.type;
}

TEST(PropTest, ListsLineStylesAndMergedValues) {
  ASSERT_TRUE(test::UseProgramStrings());
  EXPECT_EQ(Prop::ParseList("Barva, červená ,modrá"),
            (std::vector<std::string>{"Barva", "červená", "modrá"}));
  EXPECT_TRUE(Prop::ParseList("").empty());
  // An entry that is not a number reads as 0 and keeps its place, so later entries do not shift.
  EXPECT_EQ(Prop::ParseIntList("6460,x,12"), (std::vector<int32_t>{6460, 0, 12}));

  // The three numbers come from the limits, while the caption comes from the unit text.
  Prop style(1, "", Prop::kLineStyle, "1,1,3", "Styl");
  Prop::LineStyleLimits limits = style.ParseLineStyle();
  EXPECT_EQ(limits.flag, 1);
  EXPECT_EQ(limits.column, 1);
  EXPECT_EQ(limits.count, 3);
  EXPECT_EQ(limits.caption, "Styl");
  style.limits = "1,1";  // the wrong field count gives the defaults
  style.unit.clear();
  limits = style.ParseLineStyle();
  EXPECT_EQ(limits.flag, 0);
  EXPECT_EQ(limits.column, 0);
  EXPECT_EQ(limits.count, 2);
  EXPECT_EQ(limits.caption, GetResString(6683));

  EXPECT_EQ(Prop::MergeValue(Prop::kFloat, "1.000000", "1.000000"), "1.000000");
  EXPECT_EQ(Prop::MergeValue(Prop::kFloat, "1.000000", "2.000000"), "");
  // Type 18 merges line by line and keeps the lines found in both: Buk and Lípa drop out, Dub and
  // Jasan stay. A kFloat value survives only if both texts are equal.
  EXPECT_EQ(Prop::MergeValue(18, "Buk\nDub\nJasan", "Dub\nJasan\nLípa"), "Dub\nJasan");
  EXPECT_EQ(Prop::MergeValue(18, "Buk", "Dub"), "");
}

TEST(PropTest, ListHelpersFindAndSetByIdAndStyleMasks) {
  ASSERT_TRUE(test::UseProgramStrings());
  std::vector<Prop> props = {Prop::MakeSimple(4, Prop::kString, "a"),
                             Prop::MakeSimple(9, 32, "1212")};
  EXPECT_EQ(FindPropIndex(props, 9), 1);
  EXPECT_EQ(FindPropIndex(props, 5), -1);
  SetPropValueInt(props, 4, -7);
  EXPECT_EQ(props[0].value, "-7");
  SetPropValueFloat(props, 4, 0.25f);
  EXPECT_EQ(props[0].value, "0.250000");
  SetPropValueInt(props, 5, 1);  // no such row: nothing changes
  EXPECT_EQ(props.size(), 2u);
  EXPECT_EQ(GetPropStyleMask(props, 9), 0b1010u);
  // A missing row gives an empty mask, not an error.
  EXPECT_EQ(GetPropStyleMask(props, 5), 0u);
  // A value of "#" and a number is looked up in the string table; other text is returned
  // unchanged.
  EXPECT_EQ(Prop::MakeSimple(1, Prop::kTitle, "#6683").ResolvedValue(), GetResString(6683));
  EXPECT_EQ(Prop::MakeSimple(1, Prop::kTitle, "Záhon").ResolvedValue(), "Záhon");
}

TEST(PropExtraTest, NumberedSlotsReadBackWhatTheyHold) {
  PropExtra extra;
  EXPECT_TRUE(extra.IsEmpty());
  EXPECT_EQ(extra.GetText(3), "");
  EXPECT_FALSE(extra.GetFloat(0).has_value());
  // Writing slot 2 grows the list to three, leaving slots 0 and 1 present but empty.
  extra.SetFloat(2.5f, 2);
  ASSERT_EQ(extra.buffers.size(), 3u);
  EXPECT_FALSE(extra.IsEmpty());
  EXPECT_EQ(extra.GetFloat(2), 2.5f);
  EXPECT_FALSE(extra.GetFloat(1).has_value()) << "an empty slot reads as none";
  extra.SetInt(-4, 0);
  EXPECT_EQ(extra.GetInt(0), -4);
  extra.SetByte(7, 1);
  EXPECT_EQ(extra.GetByte(1), 7);
  EXPECT_FALSE(extra.GetInt(1).has_value()) << "a byte is not an int";
  // Writing text replaces the byte that slot 1 held, whatever its former kind.
  extra.SetText("hex 0A", 1);
  EXPECT_EQ(extra.GetText(1), "hex 0A");
}

}  // namespace
}  // namespace caldrix
