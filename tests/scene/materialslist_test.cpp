#include "scene/materialslist.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "scene/pricelist.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

// An object that lists one line of mulch of its own size.
class ListedObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  void AddToMaterialList(MaterialList& list) override {
    list.AddMaterialListItem(*this, group, 100, texture, quantity, unit, 0.0f);
  }
  int32_t group = 5;
  int32_t unit = 9;
  std::string texture = "data\\textures\\Mulch.jpg*0.5";
  float quantity = 1.0f;
};

class MaterialListTest : public SceneTest {
 protected:
  ListedObject* AddListed(float quantity, int32_t layer = 0) {
    auto* object = new ListedObject(table.AllocHandle());
    owned.emplace_back(object);
    object->quantity = quantity;
    object->layer = layer;
    scene->AddObject(object);
    return object;
  }
  void TearDown() override {
    for (auto& object : owned) scene->RemoveObject(object.get());
    SceneTest::TearDown();
  }
  std::vector<std::unique_ptr<ListedObject>> owned;
  PriceList prices;
  MaterialList list;
};

TEST_F(MaterialListTest, ListsSwitchedOnObjectsAndHiddenLayersOnlyWhenAsked) {
  scene->layers.AddLayer("Skrytá");
  scene->layers.layers[1].hidden = true;
  AddListed(3.0f);
  AddListed(2.0f, 1);
  AddListed(7.0f)->advFlags &= ~Object::kAdvMaterialsList;  // switched off by the user
  AddListed(11.0f)->flags &= ~Object::kCapMaterialsList;    // a kind that is never listed

  CompileMaterialsList(*scene, 0, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  EXPECT_EQ(list.groups[0].items[0].quantity, 3.0f);
  EXPECT_EQ(list.groups[0].items[0].name, "Mulch");
  EXPECT_FALSE(list.InProgress());

  // The hidden mulch is the same material: one line of both quantities.
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  EXPECT_EQ(list.groups[0].items[0].quantity, 5.0f);
}

// Lines of one caption and name (letter case aside) in one unit are one line of their summed
// quantities; another name or another unit is a line of its own.
TEST_F(MaterialListTest, EqualLinesAddUpTheirQuantities) {
  AddListed(3.0f);
  AddListed(2.0f)->texture = "data\\textures\\MULCH.jpg";
  AddListed(4.0f)->texture = "data\\textures\\Bark.jpg";
  AddListed(60.0f)->unit = 1;  // the mulch's edge, a length
  CompileMaterialsList(*scene, 0, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  const std::vector<MaterialListItem>& items = list.groups[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "Bark");
  EXPECT_EQ(items[0].quantity, 4.0f);
  EXPECT_TRUE(platform::EqualsNoCase(items[1].name, "Mulch")) << items[1].name;
  EXPECT_EQ(items[1].unitKind, 1);
  EXPECT_EQ(items[1].quantity, 60.0f);
  EXPECT_TRUE(platform::EqualsNoCase(items[2].name, "Mulch")) << items[2].name;
  EXPECT_EQ(items[2].quantity, 5.0f);
}

TEST_F(MaterialListTest, AddsOutsideACompilationDoNothingAndGroupsSort) {
  ListedObject* a = AddListed(1.0f);
  a->AddToMaterialList(list);
  EXPECT_TRUE(list.groups.empty());

  a->group = 9;
  ListedObject* b = AddListed(2.0f);
  b->texture = "data\\textures\\Bark.jpg";
  SetTextureDescriber([](std::string_view name) { return "«" + std::string(name) + "»"; });
  CompileMaterialsList(*scene, 0, prices, list);
  SetTextureDescriber(nullptr);
  ASSERT_EQ(list.groups.size(), 2u);
  EXPECT_EQ(list.groups[0].groupId, 5);
  EXPECT_EQ(list.groups[1].groupId, 9);
  EXPECT_EQ(list.groups[0].items[0].name, "«data\\textures\\Bark.jpg»");
}

TEST_F(MaterialListTest, AlignOrderingsCompareCentres) {
  SceneTestObject* left = AddClean(MakeBox(0, 0, 50, 2, 2, 52));
  SceneTestObject* right = AddClean(MakeBox(10, 0, 0, 12, 2, 2));
  EXPECT_TRUE(CenterXLess(left, right));
  EXPECT_FALSE(CenterXLess(right, left));
  EXPECT_TRUE(CenterZLess(right, left));
}

}  // namespace
}  // namespace caldrix::test
