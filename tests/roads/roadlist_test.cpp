/*
 * Places roads, accessories, decals and stripes in a scene and checks the materials list compiled
 * from it, along with the property rows these objects offer. The Add helpers create an object
 * through the table, set it up, add it to the scene, update it and record it for removal in
 * TearDown. Listed then compiles the whole scene, where objects sharing a surface, model or
 * picture are added up into one line. Areas, lengths and piece counts are told apart by the unit
 * kind of the line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/text/stringtable.h"
#include "objects/creatorregistry.h"
#include "objects/proptemplates.h"
#include "roads/registertypes.h"
#include "roads/road.h"
#include "roads/roadaccessory.h"
#include "roads/roaddecal.h"
#include "roads/roadstripe.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// Roads in an open design: the materials list sees only what the scene holds.
class RoadListTest : public SceneTest {
 protected:
  // The base fixture comes first because it provides the registry and scene. The types have to be
  // registered before the table can create them or their templates can be built.
  void SetUp() override {
    SceneTest::SetUp();
    RegisterRoads(registry);
    BuildPropTemplates(registry);
  }
  // Objects leave the scene before they are deleted, and the queue is flushed while the scene
  // still exists. The templates are then cleared so that no later test starts with these values,
  // and the base fixture goes last.
  void TearDown() override {
    for (Object* object : placed) {
      scene->RemoveObject(object);
      table.QueueDelete(object);
    }
    table.FlushDeletes();
    ClearPropTemplates();
    SceneTest::TearDown();
  }
  // Width runs along z and length along x, so the outline encloses width times length, the
  // quantity the list is expected to show.
  Road* AddRoad(float width, float length) {
    auto* road = dynamic_cast<Road*>(table.CreateObject(Road::TypeId));
    EXPECT_NE(road, nullptr);
    if (!road) return nullptr;
    const std::vector<Point3> outline = {{0, 0, 0}, {length, 0, 0}, {length, 0, width}, {0, 0, width}};
    road->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                          GetPropTemplate(Road::TypeId));
    // The sidewalks would need the piece library; the list counts none of them anyway.
    road->addSidewalk = false;
    scene->AddObject(road);
    road->Update();
    placed.push_back(road);
    return road;
  }
  RoadAccessory* AddAccessory(const Point3& at) {
    auto* accessory = dynamic_cast<RoadAccessory*>(table.CreateObject(RoadAccessory::TypeId));
    EXPECT_NE(accessory, nullptr);
    if (!accessory) return nullptr;
    const Point3 zero{0, 0, 0};
    accessory->Setup(RoadAccessory::kDefaultModel, at, zero, zero, 0.0f, false, false, true);
    scene->AddObject(accessory);
    accessory->Update();
    placed.push_back(accessory);
    return accessory;
  }
  RoadDecal* AddDecal(const Point3& at) {
    auto* decal = dynamic_cast<RoadDecal*>(table.CreateObject(RoadDecal::TypeId));
    EXPECT_NE(decal, nullptr);
    if (!decal) return nullptr;
    RoadDecal::BuildPropTemplate();
    // The decal is set up from the template and the scene's current objects before it joins the
    // scene itself.
    decal->SetFromTemplate(at, GetPropTemplate(RoadDecal::TypeId), Point2{0, 0},
                           &scene->Objects());
    scene->AddObject(decal);
    decal->Update();
    placed.push_back(decal);
    return decal;
  }
  // Compiles from scratch on each call and returns the groups by value, so a result stays as it
  // was if the scene changes later.
  static std::vector<MaterialList::Group> Listed(Scene& scene) {
    MaterialList list;
    PriceList prices;
    CompileMaterialsList(scene, 1, prices, list);
    return list.groups;
  }
  // Objects TearDown has to take out of the scene and delete. Anything a test adds to the scene
  // without a helper must be appended here too.
  std::vector<Object*> placed;
};

// Two roads with the same surface share one line: 300 x 400 + 100 x 200 = 120000 + 20000 = 140000.
TEST_F(RoadListTest, EachRoadListsItsSurfaceByArea) {
  ASSERT_NE(AddRoad(300, 400), nullptr);
  ASSERT_NE(AddRoad(100, 200), nullptr);
  const std::vector<MaterialList::Group> groups = Listed(*scene);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].groupId, 7238);
  ASSERT_EQ(groups[0].items.size(), 1u) << "one line for the one surface";
  const MaterialListItem& item = groups[0].items[0];
  EXPECT_EQ(item.captionId, 8200);
  EXPECT_EQ(item.unitKind, 9);
  EXPECT_FLOAT_EQ(item.quantity, 300.0f * 400.0f + 100.0f * 200.0f);
}

// Three accessories of the default model give one line with quantity 3. Unit kind 0 goes with a
// count of pieces, as against 9 for the area of a road.
TEST_F(RoadListTest, RoadAccessoriesOfOneModelAddUp) {
  for (float x : {0.0f, 100.0f, 200.0f}) ASSERT_NE(AddAccessory({x, 0, 0}), nullptr);
  const std::vector<MaterialList::Group> groups = Listed(*scene);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].groupId, 7238);
  ASSERT_EQ(groups[0].items.size(), 1u);
  EXPECT_EQ(groups[0].items[0].captionId, 8207);
  EXPECT_FLOAT_EQ(groups[0].items[0].quantity, 3.0f);
  EXPECT_EQ(groups[0].items[0].unitKind, 0);
}

// The model chooser browses the road library only, under its own title, in the tool's settings
// and on a placed accessory's page alike.
TEST_F(RoadListTest, RoadAccessoriesChooseFromTheRoadLibrary) {
  RoadAccessory::BuildPropTemplate();
  const std::vector<Prop>& defaults = GetPropTemplate(RoadAccessory::TypeId);
  ASSERT_FALSE(defaults.empty());
  EXPECT_EQ(defaults[0].id, RoadAccessory::kTitlePropId);
  RoadAccessory* placedOne = AddAccessory({0, 0, 0});
  ASSERT_NE(placedOne, nullptr);
  std::vector<Prop> props;
  placedOne->GetProps(props);
  // A const view of props, so that both pointers in the loop's list have the same type; a list
  // mixing const and non-const pointers would not compile.
  const std::vector<Prop>& shown = props;
  for (const std::vector<Prop>* list : {&defaults, &shown}) {
    const int row = FindPropIndex(*list, Accessory::kModelPropId);
    ASSERT_GE(row, 0);
    const Prop& model = (*list)[static_cast<size_t>(row)];
    EXPECT_EQ(model.unit, "data\\road\\accessory\\");
    EXPECT_EQ(model.extra, GetResString(8106)) << "the road accessories' browser";
    EXPECT_EQ(model.int1, RoadAccessory::TypeId);
  }
  // The loop has already asserted that this row exists in both lists, so the index is not negative
  // when it is cast.
  EXPECT_EQ(defaults[static_cast<size_t>(FindPropIndex(defaults, Accessory::kModelPropId))].value,
            RoadAccessory::kDefaultModel);
}

TEST_F(RoadListTest, RoadDecalsOfOnePictureAddUpAndLieOverTheRoad) {
  Road* road = AddRoad(300, 400);
  ASSERT_NE(road, nullptr);
  RoadDecal* first = AddDecal({100, 0, 100});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(AddDecal({200, 0, 100}), nullptr);
  EXPECT_GT(first->GetRenderPriority(), road->GetRenderPriority()) << "drawn over the road";
  std::vector<MaterialListItem> decals;
  // The road adds its own surface line to the list, so the decal lines are picked out by group and
  // caption. One line with quantity 2 shows that the pictures were added up.
  for (const MaterialList::Group& group : Listed(*scene))
    for (const MaterialListItem& item : group.items)
      if (group.groupId == 7238 && item.captionId == 8202) decals.push_back(item);
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_FLOAT_EQ(decals[0].quantity, 2.0f);
  EXPECT_EQ(decals[0].unitKind, 0);
}

// A new picture takes its library size (36 by 36 for a picture the library does not size);
// the undo brings the old picture back with the old size.
TEST_F(RoadListTest, ARoadDecalsNewPictureTakesItsSizeAndUndoRestoresTheOld) {
  RoadDecal* decal = AddDecal({0, 0, 0});
  ASSERT_NE(decal, nullptr);
  // Aspect is switched off before the sizes are entered, leaving width and length with two
  // different values, 100 and 250, for the undo to bring back.
  decal->Aspect = false;
  decal->SetProp(Overlay::kWidthProp, "100", nullptr);
  decal->SetProp(Overlay::kLengthProp, "250", nullptr);
  std::string before;
  PropExtra undo;
  // Has to come before the new picture is set: it fills the old name into before and the old size
  // into undo, and the last SetProp needs both.
  decal->GetProp(Overlay::kPictureProp, before, &undo);
  decal->SetProp(Overlay::kPictureProp, "data\\road\\decal\\Unsized.jpg", nullptr);
  EXPECT_FLOAT_EQ(decal->Width, 36.0f);
  EXPECT_FLOAT_EQ(decal->Length, 36.0f);
  decal->SetProp(Overlay::kPictureProp, before, &undo);
  EXPECT_FLOAT_EQ(decal->Width, 100.0f);
  EXPECT_FLOAT_EQ(decal->Length, 250.0f);
  EXPECT_EQ(decal->areaMaterial.perspective.TextureName(), before);
}

TEST_F(RoadListTest, ARoadDecalsRowsBrowseTheDecalLibrary) {
  RoadDecal* decal = AddDecal({0, 0, 0});
  ASSERT_NE(decal, nullptr);
  std::vector<Prop> props;
  decal->GetProps(props);
  EXPECT_EQ(props.front().id, RoadDecal::kDecalTitleRow);
  EXPECT_LT(FindPropIndex(props, Overlay::kUseCompassProp), 0);
  EXPECT_LT(FindPropIndex(props, Overlay::kResizeToggleProp), 0);
  for (int32_t id : {Overlay::kPictureProp, Overlay::kPlanPictureProp}) {
    const int row = FindPropIndex(props, id);
    ASSERT_GE(row, 0) << id;
    EXPECT_EQ(props[static_cast<size_t>(row)].unit, RoadDecal::kDecalFolder) << id;
  }
  const int width = FindPropIndex(props, Overlay::kWidthProp);
  ASSERT_GE(width, 0);
  // The commas around the two numbers make the match exact; without the leading one, a limit of
  // 13.000000 would match as well.
  EXPECT_NE(props[static_cast<size_t>(width)].limits.find(",3.000000,36000.000000,"),
            std::string::npos)
      << props[static_cast<size_t>(width)].limits;
  const std::vector<Prop>& defaults = GetPropTemplate(RoadDecal::TypeId);
  EXPECT_LT(FindPropIndex(defaults, Overlay::kWidthProp), 0) << "a new decal takes its picture's";
  EXPECT_LT(FindPropIndex(defaults, Overlay::kLengthProp), 0);
}

TEST_F(RoadListTest, RoadStripesListTheirLength) {
  auto* stripe = dynamic_cast<RoadStripe*>(table.CreateObject(RoadStripe::TypeId));
  ASSERT_NE(stripe, nullptr);
  // An open line with two straight legs, 240 along x and 120 along z, so the listed length is 240
  // + 120 = 360, within half a unit. The stripe is built by hand and so has to be added to placed
  // below.
  const std::vector<Point3> line = {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}};
  stripe->SetupFromPoints(line, std::vector<int32_t>(line.size(), 0), false);
  scene->AddObject(stripe);
  stripe->Update();
  placed.push_back(stripe);
  const std::vector<MaterialList::Group> groups = Listed(*scene);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].items.size(), 1u);
  EXPECT_EQ(groups[0].items[0].captionId, 8201);
  EXPECT_NEAR(groups[0].items[0].quantity, 360.0f, 0.5f);
  EXPECT_EQ(groups[0].items[0].unitKind, 1);
}

}  // namespace
}  // namespace caldrix::test
