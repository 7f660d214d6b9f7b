/*
 * Tests the registry that finds factories by type id or name, and the pass that builds property
 * templates from it. An id is also the factory's index, and 0 stands for no type, so loops run
 * from 1 to count() - 1. The fixture brings a registry filled from the type table, with some of
 * its own test factories attached over the table's; several tests attach more. The template tests
 * use a separate registry holding the table's factories alone, but write to a template table
 * shared by the whole program.
 */
#include "objects/creatorregistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/typetable.h"
#include "objectsfixture.h"
#include "platform/text.h"

namespace caldrix {
namespace {

using test::ObjectsTest;
using test::TestCreator;

using CreatorRegistryTest = ObjectsTest;

TEST_F(CreatorRegistryTest, RegistersTheTableInOrder) {
  // Slot 0 is included in the count, so 139 means ids 1 to 138, and a lookup of 139 finds nothing.
  EXPECT_EQ(registry.count(), 139);
  EXPECT_EQ(registry.item(0), nullptr);
  for (const TypeInfo& info : GetTypeTable()) {
    ControlCreator* creator = registry.item(info.id);
    ASSERT_NE(creator, nullptr) << info.name;
    EXPECT_EQ(creator->GetTypeId(), info.id);
    EXPECT_STREQ(creator->GetTypeName(), info.name);
  }
}

TEST_F(CreatorRegistryTest, EveryIdHasExactlyOneFactory) {
  for (int32_t id = 1; id < registry.count(); ++id) {
    int factories = 0;
    // Compares what each factory answers, not the slot it sits in, so two factories claiming one
    // id would show up, as would an id that none claims.
    for (int32_t i = 1; i < registry.count(); ++i)
      if (registry.item(i)->GetTypeId() == id) ++factories;
    EXPECT_EQ(factories, 1) << "id " << id;
  }
}

TEST_F(CreatorRegistryTest, LooksUpByIdAndByNameWithoutCase) {
  EXPECT_EQ(registry.FindById(0), nullptr);
  EXPECT_EQ(registry.FindById(139), nullptr);
  // The answer is the fixture's attached factory, not the one the table registered for that kind.
  EXPECT_EQ(registry.FindByName("group"), &groupCreator);
  EXPECT_EQ(registry.FindByName("PLANT"), &plantCreator);
  EXPECT_EQ(registry.FindByName(""), nullptr);
  EXPECT_EQ(registry.TypeIdOfName("terrain"), kTerrainTypeId);
  EXPECT_EQ(registry.TypeIdOfName(""), 0);
  EXPECT_EQ(registry.TypeIdOfName("CadULegend"), 0);
  EXPECT_EQ(registry.TypeNameOfId(kWindowTypeId), "Window");
  EXPECT_EQ(registry.TypeNameOfId(0), "");
  EXPECT_EQ(registry.TypeNameOfId(200), "");
}

// A factory under a name of its own (the index must follow a factory that replaces its
// kind's stand-in).
class NamedCreator : public TestCreator {
 public:
  // Keeps the pointer and not a copy, so the text must outlive the factory; the string literals
  // used here do.
  NamedCreator(int32_t typeId, const char* name) : TestCreator(typeId), name_(name) {}
  const char* GetTypeName() const override { return name_; }

 private:
  const char* name_;
};

// The lookup by name answers what the first factory in id order equal to it without regard
// to case answers, for every kind in several spellings and for names near them.
TEST_F(CreatorRegistryTest, NameLookupAnswersTheFirstFactoryOfEqualName) {
  NamedCreator renamed(kDeckTypeId, "Plant");        // a second "Plant", at a lower id
  NamedCreator fence(kFenceTypeId, "Płot dřevěný");  // not ASCII
  ASSERT_TRUE(registry.AttachFactory(kDeckTypeId, &renamed));
  ASSERT_TRUE(registry.AttachFactory(kFenceTypeId, &fence));
  // A plain search in id order serves as the yardstick: the first equal name wins, and an empty
  // name finds nothing.
  auto firstEqual = [&](std::string_view name) -> ControlCreator* {
    if (name.empty()) return nullptr;
    for (int32_t i = 1; i < registry.count(); ++i)
      if (platform::EqualsNoCase(registry.item(i)->GetTypeName(), name)) return registry.item(i);
    return nullptr;
  };
  // Besides spellings that match, the list has names cut short or one blank too long, a zero byte
  // in the middle, broken UTF-8 and long runs of one letter. The explicit length 6 is needed for
  // the name with the zero byte, as the string would otherwise end at "Pl".
  std::vector<std::string> names = {"Deck",
                                    "deck",
                                    "PŁOT DŘEVĚNÝ",
                                    "płot dřevěný",
                                    "Płot",
                                    "Pıant",  // dotless i is not "l" nor "i"
                                    "Plant ",
                                    std::string(65, 'a'),
                                    std::string(64, 'A'),
                                    std::string("Pl\0ant", 6),
                                    "\xFF\xFE",
                                    "Plan\xC4"};
  for (const TypeInfo& info : GetTypeTable()) {
    std::string lower(info.name), upper(info.name);
    // The cast matters: std::tolower and std::toupper are undefined for a negative char other than
    // EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For "Deck" this adds "Deck", "deck", "DECK", "deckx" and "eck", the last two being near
    // misses unless another kind bears such a name.
    names.insert(names.end(), {info.name, lower, upper, lower + "x", lower.substr(1)});
  }
  for (const std::string& name : names)
    EXPECT_EQ(registry.FindByName(name), firstEqual(name)) << name;
  EXPECT_EQ(registry.FindByName("PLANT"), &renamed);
  EXPECT_EQ(registry.FindByName("płot DŘEVĚNÝ"), &fence);
  // Attaching a factory under another name takes the old name out of the index, so neither "Fence"
  // nor "Deck" finds anything any more.
  EXPECT_EQ(registry.FindByName("Fence"), nullptr);
  EXPECT_EQ(registry.FindByName("Deck"), nullptr);
}

TEST_F(CreatorRegistryTest, AttachTakesOneFactoryPerKind) {
  TestCreator deck(kDeckTypeId);
  TestCreator otherDeck(kDeckTypeId);
  TestCreator fence(kFenceTypeId);
  // Each refusal below writes one line: a wrong id, a kind already taken, and the ids 0 and 139
  // outside the range make four.
  LogCapture log;
  EXPECT_FALSE(registry.AttachFactory(kPlantTypeId, &otherDeck));  // answers another id
  EXPECT_TRUE(registry.AttachFactory(kDeckTypeId, &deck));
  EXPECT_FALSE(registry.AttachFactory(kDeckTypeId, &otherDeck));
  EXPECT_FALSE(registry.AttachFactory(0, &fence));
  EXPECT_FALSE(registry.AttachFactory(139, &fence));
  EXPECT_EQ(log.Count(), 4u);
  EXPECT_EQ(registry.FindById(kDeckTypeId), &deck);
  // The fixture attached a factory for Object. `fence` was only offered for ids 0 and 139, so its
  // own kind still has the table's factory.
  EXPECT_TRUE(registry.HasAttachedFactory(kObjectTypeId));
  EXPECT_FALSE(registry.HasAttachedFactory(kFenceTypeId));
}

TEST_F(CreatorRegistryTest, RegistersOnceAndStopsWhenFull) {
  LogCapture log;
  // The fixture has already filled this registry, and a second run over it is refused.
  EXPECT_FALSE(RegisterObjectTypes(registry));
  CreatorRegistry full;
  TestCreator creator(kPlantTypeId);
  // Register returns the id it gave, counting from 1, and does not mind the same factory coming
  // again. With slot 0 reserved, kCapacity - 1 factories fit and the next gets 0.
  for (int32_t i = 1; i < CreatorRegistry::kCapacity; ++i) ASSERT_EQ(full.Register(&creator), i);
  EXPECT_EQ(full.Register(&creator), 0);
  EXPECT_EQ(full.count(), CreatorRegistry::kCapacity);
}

// The template pass over the table's own factories (the fixture's test factories build no
// templates).
void BuildTableTemplates() {
  // Static, so that repeated calls share one registry and fill it once; registering the table a
  // second time would return false and fail the check below.
  static CreatorRegistry tableOnly;
  static const bool registered = RegisterObjectTypes(tableOnly);
  // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
  ASSERT_TRUE(registered);
  BuildPropTemplates(tableOnly);
}

TEST_F(CreatorRegistryTest, TemplatePassBuildsBasesFirst) {
  BuildTableTemplates();
  const std::vector<PropTemplateRecord>& records = GetPropTemplateTable();
  // There are 138 kinds and 118 records, so 20 kinds have none; some of them are checked at the
  // end.
  ASSERT_EQ(records.size(), 118u);
  const int32_t expectedStart[] = {kAccentTypeId,     kAccentShapeTypeId,  kAccentStripTypeId,
                                   kAccessoryTypeId,  kAnimObjTypeId,      kAreaGraderTypeId,
                                   kWallObjectTypeId, kBuildingLightTypeId};
  for (size_t i = 0; i < std::size(expectedStart); ++i)
    EXPECT_EQ(records[i].typeId, expectedStart[i]) << i;
  // Each base stands once, before the first kind built on it.
  auto position = [&](int32_t typeId) {
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].typeId == typeId) return static_cast<int>(i);
    return -1;
  };
  const std::pair<int32_t, int32_t> baseBefore[] = {{kGeomObjTypeId, kBoxObjTypeId},
                                                    {kSidewalkTypeId, kCurbTypeId},
                                                    {kWaterfallTypeId, kFountainTypeId},
                                                    {kRegionTypeId, kOverlayTypeId},
                                                    {kPhotoObjectTypeId, kPhotoAccessoryTypeId},
                                                    {kPhotoShapeTypeId, kPhotoMaskTypeId}};
  for (auto [base, kind] : baseBefore) {
    // Needed before the next check: a missing base gives -1, and -1 + 1 would equal the position
    // of a kind standing first.
    EXPECT_GE(position(base), 0);
    EXPECT_EQ(position(base) + 1, position(kind)) << base;
  }
  for (size_t i = 0; i < records.size(); ++i)
    for (size_t j = i + 1; j < records.size(); ++j) EXPECT_NE(records[i].typeId, records[j].typeId);
  // Kinds without a record: bases that share Object's builder, kinds without properties.
  for (int32_t none : {kObjectTypeId, kControlTypeId, kTerrainTypeId, kCadObjectTypeId,
                       kCadPlantLegendTypeId, kHeightPainterRegionTypeId})
    EXPECT_EQ(position(none), -1) << none;
}

TEST_F(CreatorRegistryTest, TemplatesOpenWithTheirTitleAndCarryTheirBase) {
  BuildTableTemplates();
  // Object can be asked for its template although the table holds no record for it; the template
  // is a title and nothing else.
  const std::vector<Prop>& object = GetPropTemplate(kObjectTypeId);
  ASSERT_EQ(object.size(), 1u);
  EXPECT_EQ(object[0].id, 1);
  EXPECT_EQ(object[0].type, Prop::kTitle);
  EXPECT_EQ(object[0].value, "Přidat objekt: Objekt");
  const std::vector<Prop>& fountain = GetPropTemplate(kFountainTypeId);
  ASSERT_FALSE(fountain.empty());
  EXPECT_EQ(fountain[0].value, "Přidat objekt: Fontána");
  // The base's title is left out: one title only.
  int titles = 0;
  // The comparison adds 1 for a title and 0 for anything else.
  for (const Prop& prop : fountain) titles += prop.type == Prop::kTitle;
  EXPECT_EQ(titles, 1);
  // Building again changes nothing.
  BuildTableTemplates();
  EXPECT_EQ(GetPropTemplateTable().size(), 118u);
}

}  // namespace
}  // namespace caldrix
