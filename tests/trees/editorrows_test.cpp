#include "trees/editorrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "trees/treegenerator.h"

namespace caldrix::test {
namespace {

// The designers' group, button and check rows carry what their pages read back: the kind,
// the caption, the open state with its owner, the button's half and the check's value.
TEST(EditorRows, RowsCarryTheirKindCaptionAndState) {
  constexpr uint32_t kCaption = 6258;
  const Prop open = EditorGroupRow(40, kCaption, true, "SeedEditor");
  EXPECT_EQ(open.id, 40);
  EXPECT_EQ(open.type, Prop::kGroup);
  EXPECT_EQ(open.value, GetResString(kCaption));
  EXPECT_EQ(open.limits, "1");
  EXPECT_EQ(open.unit, "SeedEditor");
  EXPECT_EQ(EditorGroupRow(40, kCaption, false, "PlantEditor").limits, "0");

  const struct {
    bool left;
    const char* limits;
  } halves[] = {{true, "0,2"}, {false, "1,2"}};
  for (const auto& half : halves) {
    const Prop button = EditorButtonRow(41, "Publish", half.left);
    EXPECT_EQ(button.type, Prop::kButton);
    EXPECT_EQ(button.value, "Publish");
    EXPECT_EQ(button.limits, half.limits) << half.left;
  }

  for (bool value : {true, false}) {
    const Prop check = EditorCheckRow(42, value, kCaption);
    const Prop expected = Prop::MakeCheck(42, value ? 1 : 0, GetResString(kCaption));
    EXPECT_EQ(check.type, expected.type);
    EXPECT_EQ(check.value, expected.value) << value;
    EXPECT_EQ(check.limits, expected.limits);
  }
}

// The name, statistics and season rows both designers show: the season bits as the value, the
// caption and then the season names as the limits.
TEST(EditorRows, NameStatisticsAndSeasonRows) {
  const Prop name = EditorBotNameRow(15, "Acer palmatum");
  EXPECT_EQ(name.id, 15);
  EXPECT_EQ(name.type, Prop::kString);
  EXPECT_EQ(name.value, "Acer palmatum");
  EXPECT_EQ(name.limits, GetResString(6258));

  for (bool on : {true, false}) {
    const Prop stats = EditorShowStatsRow(22, on);
    EXPECT_EQ(stats.type, Prop::MakeCheck(22, 0, "").type);
    EXPECT_EQ(stats.value, on ? "1" : "0");
  }

  const struct {
    uint32_t bits;
    uint32_t caption;
  } kSeasonCases[] = {{15, 9804}, {0, kEditorSeasonsText}, {5, kEditorSeasonsText}};
  for (const auto& c : kSeasonCases) {
    const Prop seasons = EditorSeasonsRow(21, c.bits, c.caption);
    EXPECT_EQ(seasons.id, 21);
    EXPECT_EQ(seasons.type, Prop::kSeason);
    EXPECT_EQ(seasons.value, std::to_string(c.bits));
    EXPECT_EQ(seasons.limits, GetResString(c.caption) + "," + EditorSeasonNames());
    EXPECT_EQ(seasons.unit, "0");
  }
}

TEST(EditorRows, ListLimitsAreTheCaptionAndTheItemsCommaSeparated) {
  EXPECT_EQ(EditorListLimits("Age", {}), "Age");
  EXPECT_EQ(EditorListLimits("Age", {"1", "5 years"}), "Age,1,5 years");
  EXPECT_EQ(EditorListLimits("", {"a"}), ",a");
}

// The statistics show each count and their sum; without one model to count they stay empty.
TEST(EditorRows, TriangleRowsShowTheCountsOrNothing) {
  const TreeTriangleCounts counts{1200, 34};
  const struct {
    const TreeTriangleCounts* counts;
    const char* bark;
    const char* foliage;
    const char* total;
  } cases[] = {{&counts, "1200", "34", "1234"}, {nullptr, "", "", ""}};
  for (const auto& c : cases) {
    std::vector<Prop> props;
    PutEditorTriangleRows(props, {70, 71, 72}, c.counts);
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0].id, 70);
    EXPECT_EQ(props[0].type, Prop::kStatic);
    EXPECT_EQ(props[0].value, c.bark);
    EXPECT_EQ(props[1].id, 71);
    EXPECT_EQ(props[1].value, c.foliage);
    EXPECT_EQ(props[2].id, 72);
    EXPECT_EQ(props[2].value, c.total);
  }
}

}  // namespace
}  // namespace caldrix::test
