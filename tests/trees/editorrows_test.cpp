#include "trees/editorrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"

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

TEST(EditorRows, ListLimitsAreTheCaptionAndTheItemsCommaSeparated) {
  EXPECT_EQ(EditorListLimits("Age", {}), "Age");
  EXPECT_EQ(EditorListLimits("Age", {"1", "5 years"}), "Age,1,5 years");
  EXPECT_EQ(EditorListLimits("", {"a"}), ",a");
}

}  // namespace
}  // namespace caldrix::test
