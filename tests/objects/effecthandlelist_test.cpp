/*
 * Checks how a list of effect handles is pruned by owner, by name and by the state of its effects.
 * The effects live in an object table and the list holds just their handles, so an entry can
 * outlast its object. The fixture attaches the creators and makes the table current before a test
 * creates anything; teardown flushes queued deletes before it takes the table away again.
 */
#include "objects/effecthandlelist.h"

#include <gtest/gtest.h>

#include <string_view>

#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/effect.h"
#include "objects/objecttable.h"
#include "objects/typetable.h"
#include "objectsfixture.h"

namespace caldrix::test {
namespace {

// An effect that lives for a set number of steps.
class CountdownEffect : public Effect {
 public:
  explicit CountdownEffect(const ObjectRef& handle) : Effect(handle) {}
  int32_t GetTypeId() const override { return kFireEffectTypeId; }
  bool Step(float, float) override {
    ++steps;
    // The decrement comes first: with life 2 the first step returns true and the second returns
    // false.
    return --life > 0;
  }
  void CountKind(EffectStats& stats) const override { ++stats.fires; }
  int life = 1000;
  int steps = 0;
};

class CountdownCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CountdownEffect(handle); }
  int32_t GetTypeId() const override { return kFireEffectTypeId; }
  const char* GetTypeName() const override { return "FireEffect"; }
  void BuildPropTemplate() override {}
};

class EffectHandleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterObjectTypes(registry));
    ASSERT_TRUE(registry.AttachFactory(kFireEffectTypeId, &creator));
    ASSERT_TRUE(registry.AttachFactory(kPlantTypeId, &ownerCreator));
    SetObjectTable(&table);
  }
  void TearDown() override {
    // The list is emptied before the flush destroys objects, and the table stays current until the
    // flush is done.
    list.clear();
    table.FlushDeletes();
    SetObjectTable(nullptr);
  }
  // The cast is unchecked and relies on the creator attached for this type id. The list receives
  // the handle, not the pointer; a null owner makes an unowned effect.
  CountdownEffect* Make(std::string_view name, const Object* owner) {
    auto* effect = static_cast<CountdownEffect*>(table.CreateObject(kFireEffectTypeId));
    effect->name = std::string(name);
    effect->SetOwner(owner);
    list.push_back(effect->handle);
    return effect;
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  CountdownCreator creator;
  class : public ControlCreator {
   public:
    Control* Create(const ObjectRef& handle) override {
      return new TestObject(handle, kPlantTypeId);
    }
    int32_t GetTypeId() const override { return kPlantTypeId; }
    const char* GetTypeName() const override { return "Plant"; }
    void BuildPropTemplate() override {}
  } ownerCreator;
  EffectHandleList list;
};

TEST_F(EffectHandleListTest, RemoveMatchingByOwnerKeepsOthersAndStaleEntriesInOrder) {
  auto* first = static_cast<Object*>(table.CreateObject(kPlantTypeId));
  auto* second = static_cast<Object*>(table.CreateObject(kPlantTypeId));
  Make("a", first);
  CountdownEffect* other = Make("b", second);
  CountdownEffect* stale = Make("c", first);
  // Copied before the delete is queued, so that the dead object need not be read for the
  // comparison below.
  const ObjectRef staleRef = stale->handle;
  table.QueueDelete(stale);
  Make("d", first);
  CountdownEffect* unowned = Make("e", nullptr);
  // Of a to e, first owns a, c and d. Only a and d go: c no longer resolves, so its entry stays,
  // between b and e as before. The null name leaves names out of the match.
  list.RemoveMatching(first, nullptr);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], other->handle);
  EXPECT_EQ(list[1], staleRef);
  EXPECT_EQ(list[2], unowned->handle);
  table.QueueDelete(first);
  table.QueueDelete(second);
}

TEST_F(EffectHandleListTest, RemoveMatchingByNameIgnoresCaseAndKillsHandlesAtOnce) {
  CountdownEffect* butterfly = Make("Butterfly", nullptr);
  const ObjectRef held = butterfly->handle;
  Make("fire", nullptr);
  const std::string_view name = "butterfly";
  list.RemoveMatching(nullptr, &name);
  ASSERT_EQ(list.size(), 1u);
  // No flush has run yet; being removed by the list is enough to end the handle.
  EXPECT_EQ(table.Resolve(held, kEffectTypeId), nullptr);
}

TEST_F(EffectHandleListTest, QueueInactiveStepsEnabledEffectsAndDropsFinishedAndDeadOnes) {
  CountdownEffect* finishing = Make("one", nullptr);
  finishing->life = 2;
  CountdownEffect* disabled = Make("two", nullptr);
  disabled->enabled = false;
  table.QueueDelete(Make("gone", nullptr));
  // The deleted entry goes at once, and the life of "one" falls from 2 to 1. The second call
  // brings it to 0, which drops it too.
  list.QueueInactive(0.0f, 0.0f);
  EXPECT_EQ(list.size(), 2u);
  list.QueueInactive(0.1f, 0.1f);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], disabled->handle);
  EXPECT_EQ(disabled->steps, 0);
  list.RemoveMatching(nullptr, nullptr);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace caldrix::test
