#include "trees/designerobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/model.h"

namespace caldrix::test {
namespace {

// The designers' number lists read as their records always have: a number that does not read
// ends the list, one out of bounds or not finite reads as 0, missing ones are 0.
TEST(DesignerFloats, ReadCommaListsAsTheRecordsKeepThem) {
  const struct {
    std::string_view text;
    size_t count;
    std::vector<float> expected;
  } cases[] = {
      {"1.5,-2,3", 3, {1.5f, -2.0f, 3.0f}},
      {"1.5,-2", 3, {1.5f, -2.0f, 0.0f}},
      {"", 2, {0.0f, 0.0f}},
      {"4,x,6", 3, {4.0f, 0.0f, 0.0f}},
      {"1e12,2", 2, {0.0f, 2.0f}},
      {"nan,5", 2, {0.0f, 5.0f}},
      {"7,8,9", 2, {7.0f, 8.0f}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanDesignerFloats(c.text, c.count), c.expected) << c.text;
}

// A designer kind with its name rows at 40, 41 and 42, showing nothing.
class NamedDesigner : public DesignerObject {
 public:
  NamedDesigner() : DesignerObject(ObjectRef{}, {40, 41, 42}) {}
  void Update() override {}
  void GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) override {
    name.clear();
    textId = 0;
  }
  Box3 GetBox3() override { return {}; }
  Matrix GetXform() override { return Matrix::Identity; }

 protected:
  void PlacementChanged() override {}
  std::span<const std::unique_ptr<Model>> ShownModels() const override { return {}; }
};

// The name rows answer by the kind's ids: the texts kept on one line, the switch on for a
// whole number above 0; another row is not theirs.
TEST(DesignerNameRows, RowsAnswerByTheKindsIds) {
  NamedDesigner designer;
  const struct {
    int32_t id;
    const char* typed;
    const char* kept;
  } kNameCases[] = {
      {40, "Acer palmatum\nsecond line", "Acer palmatum"},
      {41, "5-9", "5-9"},
      {42, "2", "1"},
      {42, "0", "0"},
      {42, "-1", "0"},
  };
  for (const auto& c : kNameCases) {
    EXPECT_TRUE(designer.SetNameRow(c.id, c.typed)) << c.id;
    std::string value;
    EXPECT_TRUE(designer.GetNameRow(c.id, value)) << c.id;
    EXPECT_EQ(value, c.kept) << c.id << " " << c.typed;
  }
  EXPECT_EQ(designer.BotName, "Acer palmatum");
  EXPECT_EQ(designer.Zones, "5-9");
  std::string untouched = "x";
  EXPECT_FALSE(designer.GetNameRow(43, untouched));
  EXPECT_EQ(untouched, "x");
  EXPECT_FALSE(designer.SetNameRow(15, "other"));
  EXPECT_EQ(designer.BotName, "Acer palmatum");
}

}  // namespace
}  // namespace caldrix::test
