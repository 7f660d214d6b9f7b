/*
 * Checks that a part behaves as an accessory with its own model folder, title and size limits,
 * first in the row template for new parts and then in the rows of a live one. The fixture loads
 * the string table, because the expected titles are localized text, and clears the templates
 * before and after a test so that none carries over. Rows are looked up by id; the title row alone
 * is also checked for its place at the front.
 */
#include "accessories/partobj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/parttool.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix {
namespace {

// Parts against plain accessories, with the program's strings.
class PartObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    ClearPropTemplates();
  }
  void TearDown() override { ClearPropTemplates(); }

  // The result points into `props`, so it holds only while that vector lives and stays unchanged.
  // Null means that no row has the id.
  static const Prop* RowOf(const std::vector<Prop>& props, int32_t id) {
    const int index = FindPropIndex(props, id);
    return index < 0 ? nullptr : &props[static_cast<size_t>(index)];
  }
  // The slider's upper end of a number row ("kind,decimals,min,max,slider min,slider max,...").
  static float SliderMax(const Prop& row) {
    // Index 5 is the sixth field, so "0,1,12,600,12,360" gives 360. A shorter list gives -1, which
    // fails the comparison instead of reading past the end.
    const std::vector<std::string> parts = Prop::ParseList(row.limits);
    return parts.size() > 5 ? std::stof(parts[5]) : -1.0f;
  }
};

TEST_F(PartObjTest, NewPartsStartFromTheSphereOfThePartLibrary) {
  // SetUp has just emptied the templates, so this one has to be built before it is fetched.
  GetCreatorPartObj().BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(PartObj::TypeId);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front().id, PartObj::kTitlePropId);
  EXPECT_EQ(props.front().value, "Přidat objekt: Díl");
  const Prop* model = RowOf(props, Accessory::kModelPropId);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->value, "data\\part\\Smooth Sphere2.cxm");
  EXPECT_EQ(model->unit, "data\\part\\");
  EXPECT_EQ(model->int1, PartObj::TypeId);
  // The accessory's elevation and terrain rows come along.
  EXPECT_NE(RowOf(props, Accessory::kElevationPropId), nullptr);
  EXPECT_NE(RowOf(props, Accessory::kAlignPropId), nullptr);
  // The part library is ours and ships with the program.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "part" /
                                      "Smooth Sphere2.cxm"));
  AddPartTool tool;
  EXPECT_EQ(tool.GetObjectTypeId(), PartObj::TypeId);
  EXPECT_EQ(tool.GetCommandId(), 1563);
}

TEST_F(PartObjTest, PartSlidersReach360AndTheChooserBrowsesPartsOnly) {
  PartObj part(ObjectRef{1, 1});
  Accessory accessory(ObjectRef{2, 1});
  EXPECT_STREQ(part.GetTypeName(), "PartObj");
  EXPECT_EQ(part.flags & PartObj::kClearedFlags, 0u);
  std::vector<Prop> partRows;
  part.GetProps(partRows);
  std::vector<Prop> accessoryRows;
  accessory.GetProps(accessoryRows);
  EXPECT_EQ(partRows.front().id, PartObj::kTitlePropId);
  EXPECT_EQ(partRows.front().value, "Upravit objekt: Díl");
  for (int32_t id : {Accessory::kWidthPropId, Accessory::kDepthPropId, Accessory::kHeightPropId}) {
    SCOPED_TRACE(id);
    ASSERT_NE(RowOf(partRows, id), nullptr);
    ASSERT_NE(RowOf(accessoryRows, id), nullptr);
    EXPECT_FLOAT_EQ(SliderMax(*RowOf(partRows, id)), 360.0f);
    // The plain accessory is the control: its 600 shows that the lower limit belongs to parts
    // alone.
    EXPECT_FLOAT_EQ(SliderMax(*RowOf(accessoryRows, id)), 600.0f);
  }
  const Prop* chooser = RowOf(partRows, Accessory::kModelPropId);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->unit, "data\\part\\");
  EXPECT_EQ(chooser->int2, Accessory::kMaterialsButtonId);
  std::string name;
  int32_t textId = 0;
  part.GetDisplayName(name, textId, 0);
  EXPECT_EQ(textId, 7130);
}

}  // namespace
}  // namespace caldrix
