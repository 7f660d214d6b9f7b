#include "scene/materialslist.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/filekinds.h"
#include "platform/text.h"
#include "scene/pricelist.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

// Categories, types and variants of the string table.
constexpr int32_t kPlantsCategory = 6044;  // "Sadové úpravy - rostliny"
constexpr int32_t kOtherCategory = 6066;   // "Sadové úpravy - ostatní"
constexpr int32_t kAreaText = 6072;        // "Plocha"
constexpr int32_t kPerimeterText = 6093;   // "Obvod"
constexpr int32_t kPlantText = 6095;       // "Rostlina"
constexpr uint32_t kItemInformation = 2;   // "ML_Options" bit 1

// An object that lists one line of mulch of its own size.
class ListedObject : public SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  void AddToMaterialList(MaterialList& list) override {
    if (model.empty())
      list.AddMaterialListItem(*this, group, kAreaText, texture, quantity, unit, variant);
    else
      list.AddMaterialListText(*this, group, kPlantText, model, quantity, unit, variant);
  }
  int32_t group = kOtherCategory;
  int32_t unit = 9;
  int32_t variant = 0;
  std::string texture = "data\\textures\\Mulch.jpg*0.5";
  std::string model;
  float quantity = 1.0f;
};

class MaterialListTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    (void)strings;
    SetUnitSettings(UnitSettings{});
  }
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
  EXPECT_EQ(list.groups[0].items[0].displayName, "Mulch");
  EXPECT_FALSE(list.InProgress());

  // The hidden mulch is the same material: one line of both quantities.
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  EXPECT_EQ(list.groups[0].items[0].quantity, 5.0f);
}

// Lines of one category and key (type, item name and variant, letter case aside) are one line
// of their summed quantities, in the unit and source of the first; another name or another
// variant is a line of its own.
TEST_F(MaterialListTest, LinesOfOneKeyAddUpTheirQuantities) {
  AddListed(3.0f);
  AddListed(2.0f)->texture = "data\\textures\\MULCH.jpg";
  AddListed(4.0f)->texture = "data\\textures\\Bark.jpg";
  ListedObject* edge = AddListed(60.0f);
  edge->unit = 1;
  edge->variant = kPerimeterText;
  CompileMaterialsList(*scene, 0, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  EXPECT_EQ(list.groups[0].name, "Sadové úpravy - ostatní");
  const std::vector<MaterialListItem>& items = list.groups[0].items;
  ASSERT_EQ(items.size(), 3u);
  // Sorted by the description shown.
  EXPECT_EQ(items[0].key, "Plocha (Bark)");
  EXPECT_EQ(items[0].quantity, 4.0f);
  // The key and source of whichever mulch came first.
  EXPECT_TRUE(platform::EqualsNoCase(items[1].key, "Plocha (Mulch)")) << items[1].key;
  EXPECT_EQ(items[1].quantity, 5.0f);
  EXPECT_TRUE(platform::EqualsNoCase(items[1].source, "Mulch")) << items[1].source;
  EXPECT_EQ(items[2].key, "Plocha (Mulch) - Obvod");
  EXPECT_EQ(items[2].variantText, "Obvod");
  EXPECT_EQ(items[2].unitKind, 1);
  EXPECT_EQ(items[2].quantity, 60.0f);
  for (const MaterialListItem& item : items) EXPECT_EQ(item.customDescription, item.key);
}

TEST_F(MaterialListTest, AddsOutsideACompilationDoNothingAndGroupsSortByName) {
  ListedObject* a = AddListed(1.0f);
  a->AddToMaterialList(list);
  EXPECT_TRUE(list.groups.empty());

  a->group = kPlantsCategory;
  ListedObject* b = AddListed(2.0f);
  b->texture = "data\\textures\\Bark.jpg";
  SetTextureDescriber([](std::string_view name) { return "«" + std::string(name) + "»"; });
  CompileMaterialsList(*scene, 0, prices, list);
  SetTextureDescriber(nullptr);
  ASSERT_EQ(list.groups.size(), 2u);
  EXPECT_EQ(list.groups[0].groupId, kOtherCategory);  // "... ostatní" before "... rostliny"
  EXPECT_EQ(list.groups[1].groupId, kPlantsCategory);
  EXPECT_EQ(list.groups[0].items[0].source, "«data\\textures\\Bark.jpg»");
}

// A new line takes the description and price of its category and key in the price list (the
// first entry of a pair); the totals are the quantities in display units times the prices.
TEST_F(MaterialListTest, NewLinesArePricedAndTotalled) {
  AddListed(2.0f * 1550.0031f);  // 2 square metres
  AddListed(10.0f)->texture = "data\\textures\\Bark.jpg";
  prices.SetPriceEntry("SADOVÉ úpravy - ostatní", "plocha (MULCH)", "Mulč", 12.5);
  prices.entries.push_back({"Sadové úpravy - ostatní", "Plocha (Mulch)", "Druhý", "99"});
  CompileMaterialsList(*scene, 0, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  const std::vector<MaterialListItem>& items = list.groups[0].items;
  ASSERT_EQ(items.size(), 2u);
  // Sorted by the description shown: "Mulč" before "Plocha (Bark)".
  EXPECT_EQ(items[0].ShownDescription(), "Mulč");
  EXPECT_EQ(items[0].key, "Plocha (Mulch)");
  EXPECT_EQ(items[1].ShownDescription(), "Plocha (Bark)");
  EXPECT_EQ(items[1].unitPrice, 0.0);
  EXPECT_DOUBLE_EQ(items[0].unitPrice, 12.5);
  EXPECT_NEAR(items[0].total, ToDisplayUnits(9, items[0].quantity) * 12.5, 1e-9);
  EXPECT_NEAR(items[0].total, 25.0, 1e-9);
  EXPECT_DOUBLE_EQ(list.groups[0].subtotal, items[0].total);
  EXPECT_DOUBLE_EQ(list.total, items[0].total);
}

// Equal descriptions sort by unit, then quantity, then price; amounts closer than 0.00001 are
// equal (the order they came in stays).
TEST_F(MaterialListTest, SortOrderBreaksTiesByUnitQuantityAndPrice) {
  MaterialList sorted;
  auto line = [](std::string key, int32_t unit, float quantity, double price, int tag) {
    MaterialListItem item;
    item.key = std::move(key);
    item.unitKind = unit;
    item.quantity = quantity;
    item.unitPrice = price;
    item.captionId = tag;
    return item;
  };
  sorted.groups.push_back({"b", {}, 0.0, 2});
  sorted.groups.push_back({"A", {}, 0.0, 1});
  sorted.groups[0].items = {line("x", 9, 1.0f, 1.0, 1), line("X", 1, 5.0f, 1.0, 2),
                            line("x", 1, 2.0f, 3.0, 3), line("x", 1, 2.0f, 2.0, 4),
                            line("x", 1, 2.000001f, 2.0, 5), line("a", 9, 9.0f, 9.0, 6)};
  sorted.groups[0].items[0].customDescription = "y";
  sorted.Sort();
  EXPECT_EQ(sorted.groups[0].name, "A");
  std::vector<int> order;
  for (const MaterialListItem& item : sorted.groups[1].items) order.push_back(item.captionId);
  EXPECT_EQ(order, (std::vector<int>{6, 4, 5, 3, 2, 1}));
}

TEST_F(MaterialListTest, MergingPutsEveryLineIntoThePriceList) {
  AddListed(3.0f);
  CompileMaterialsList(*scene, 0, prices, list);
  list.groups[0].items[0].customDescription = "Mulč";
  list.groups[0].items[0].unitPrice = 4.0;
  PriceList merged;
  merged.SetPriceEntry("Jiná", "Věc", "", 1.0);
  MergeIntoPriceList(merged, list);
  ASSERT_EQ(merged.entries.size(), 2u);
  const PriceList::Entry* entry = merged.Find("Sadové úpravy - ostatní", "Plocha (Mulch)");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ((*entry)[PriceList::kDescription], "Mulč");
  EXPECT_EQ(PriceList::PriceValue((*entry)[PriceList::kPrice]), 4.0);
  CompileMaterialsList(*scene, 0, merged, list);
  EXPECT_EQ(list.groups[0].items[0].ShownDescription(), "Mulč");
}

// Item names from the library's descriptions: the manufacturer reaches a name only with the
// item-information option, and a file of the old library folder is named as the file itself.
class ItemNameTest : public MaterialListTest {
 protected:
  void SetUp() override {
    MaterialListTest::SetUp();
    ResourceInfoFolder& folder = info.folders.emplace_back();
    folder.folder = tags.Intern("data\\garden\\");
    folder.kind = GetFileKind("bench.cxm");
    for (const char* column : {"Filename", "Category", "Manufacturer", "Product", "Finish"})
      folder.columns.push_back(tags.Intern(column));
    auto entry = [this](const char* name, const char* display, std::vector<const char*> values) {
      ResourceInfo row;
      row.name = tags.Intern(name);
      row.displayName = display ? tags.Intern(display) : 0;
      for (const char* value : values) row.values.push_back(tags.Intern(value));
      return row;
    };
    folder.entries.push_back(entry("bench", "Teak bench", {"[#COMPANY]Acme_2", "T-100", "Oiled"}));
    folder.entries.push_back(entry("pot", nullptr, {"[#COMPANY]Acme", "Pot P1", ""}));
    folder.entries.push_back(entry("stool", "Stool", {"Acme", "S-1", ""}));
    SetResourceInfoTable(&info);
  }
  void TearDown() override {
    SetResourceInfoTable(nullptr);
    MaterialListTest::TearDown();
  }
  ResourceTags tags;
  ResourceInfoTable info{tags};
};

TEST_F(ItemNameTest, ManufacturerAndProductNameTheItemOnlyWhenAsked) {
  struct Case {
    const char* source;
    uint32_t options;
    const char* name;
  };
  const Case cases[] = {
      {"data\\garden\\bench.cxm", kItemInformation, "Acme 'Teak bench'"},
      {"data\\garden\\bench.cxm", 0, "Teak bench"},
      {"data\\garden\\pot.cxm", kItemInformation, "pot - Acme 'Pot P1'"},
      {"data\\garden\\pot.cxm", 0, "pot"},
      // Without "[#COMPANY]" a manufacturer column names no company.
      {"data\\garden\\stool.cxm", kItemInformation, "Stool"},
      {"data\\garden\\obsolete\\CXM2014\\bench.cxm", kItemInformation, "Acme 'Teak bench'"},
      {"data\\garden\\unknown.cxm", kItemInformation, "unknown"},
      {"*Barva 255,0,0", kItemInformation, "*Barva 255,0,0"},
      {"", kItemInformation, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.options));
    EXPECT_EQ(BuildItemName(c.source, c.options), c.name);
  }
  const MaterialListItem pot = MaterialList::MakeItem(kOtherCategory, kPlantText,
                                                      "data\\garden\\pot.cxm", 2.0f, 0,
                                                      kAreaText, kItemInformation);
  EXPECT_EQ(pot.displayName, "Pot P1");
  EXPECT_EQ(pot.manufacturer, "Acme");
  EXPECT_EQ(pot.key, "Rostlina (pot - Acme 'Pot P1') - Plocha");
  EXPECT_TRUE(pot.customDescription.empty());
  EXPECT_EQ(pot.quantity, 2.0f);
  // No name, no brackets.
  EXPECT_EQ(MaterialList::MakeItem(kOtherCategory, kPlantText, "", 1.0f, 0, 0, 0).key, "Rostlina");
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
