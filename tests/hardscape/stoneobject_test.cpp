/*
 * Checks what stone edgings and stone paths share through their base: type and name, making a
 * curve from tool points, and taking over another object's shape. Make creates a kind by type id
 * and initialises it from points and a list of settings, which each test takes from that kind's
 * template after building it.
 */
#include "hardscape/stoneobject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardscape/hardscapefixture.h"
#include "hardscape/stoneedging.h"
#include "hardscape/stonemodels.h"
#include "hardscape/stonepath.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

class StoneObjectTest : public HardscapeTest {
 protected:
  // Returns null when the table gives no stone object for the type id. Each point gets a 0 in the
  // second list, which must be as long as the points.
  StoneObject* Make(int32_t typeId, const std::vector<Point3>& points, bool closed,
                    const std::vector<Prop>& values) {
    auto* stones = dynamic_cast<StoneObject*>(table.CreateObject(typeId));
    if (!stones) return nullptr;
    stones->InitFromToolPoints(points, std::vector<int32_t>(points.size(), 0), closed, values);
    return stones;
  }

  // While this member lives, model paths resolve to boxes made in memory, 12 × 6 × 2 here because
  // no test adds a stone; its destructor clears the hooks.
  StoneModelCache cache;
};

const std::vector<Point3> kStoneTriangle = {{0, 0, 0}, {100, 0, 0}, {100, 0, 80}};

// Each kind answers its own type and persisted name through the shared base.
TEST_F(StoneObjectTest, EachKindAnswersItsTypeAndName) {
  StoneEdging::BuildPropTemplate();
  StonePath::BuildPropTemplate();
  const struct {
    int32_t typeId;
    const char* name;
  } kCases[] = {{StoneEdging::TypeId, "StoneEdging"}, {StonePath::TypeId, "StonePath"}};
  for (const auto& c : kCases) {
    StoneObject* stones = Make(c.typeId, kStoneTriangle, false, GetPropTemplate(c.typeId));
    ASSERT_NE(stones, nullptr) << c.name;
    EXPECT_EQ(stones->GetTypeId(), c.typeId);
    EXPECT_STREQ(stones->GetTypeName(), c.name);
  }
}

// The tool's points make the curve, closed as asked, and the kind takes its settings from the
// tool's values.
TEST_F(StoneObjectTest, ToolPointsMakeTheCurveAndTheSettingsComeFromTheValues) {
  StoneEdging::BuildPropTemplate();
  // A copy, so changing a value leaves the shared template as it was.
  std::vector<Prop> values = GetPropTemplate(StoneEdging::TypeId);
  // Differs from the template's own placement, so finding it on the edging proves that the passed
  // values were used.
  SetPropValueInt(values, StoneEdging::kPlacementRow, StoneEdging::kPitch);
  auto* edging = static_cast<StoneEdging*>(Make(StoneEdging::TypeId, kStoneTriangle, true, values));
  ASSERT_NE(edging, nullptr);
  ASSERT_EQ(edging->outline.curves.size(), 1u);
  EXPECT_TRUE(edging->outline.curves[0]->closed);
  EXPECT_EQ(edging->outline.curves[0]->points.size(), kStoneTriangle.size());
  EXPECT_EQ(edging->placement, StoneEdging::kPitch);
}

// A taken shape replaces the curve; the settings change only when a template comes with it.
TEST_F(StoneObjectTest, ATakenShapeKeepsTheSettingsUnlessATemplateComes) {
  StonePath::BuildPropTemplate();
  std::vector<Prop> values = GetPropTemplate(StonePath::TypeId);
  // Spacings of 30 for the source, 20 for the path and 40 for the later template differ, so the
  // result shows where the setting came from.
  SetPropValueFloat(values, StonePath::kSpacingRow, 30.0f);
  auto* source = static_cast<StonePath*>(Make(StonePath::TypeId, kStoneTriangle, false, values));
  SetPropValueFloat(values, StonePath::kSpacingRow, 20.0f);
  auto* path =
      static_cast<StonePath*>(Make(StonePath::TypeId, {{0, 0, 0}, {10, 0, 0}}, false, values));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(path, nullptr);

  // An empty list means no template: the curve grows from two points to three, but the spacing
  // stays 20 and does not become the source's 30.
  path->TakeShape(source->outline, StonePath::TypeId, {});
  ASSERT_EQ(path->outline.curves.size(), 1u);
  EXPECT_EQ(path->outline.curves[0]->points.size(), kStoneTriangle.size());
  EXPECT_FLOAT_EQ(path->spacing, 20.0f);

  SetPropValueFloat(values, StonePath::kSpacingRow, 40.0f);
  path->TakeShape(source->outline, StonePath::TypeId, values);
  EXPECT_FLOAT_EQ(path->spacing, 40.0f);
}

}  // namespace
}  // namespace caldrix::test
