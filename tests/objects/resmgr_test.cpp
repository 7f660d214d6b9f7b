/*
 * Checks the lifetime rules of the resource registry. A registered resource carries one reference
 * for the registry and one more for each holder; releasing lowers the count, and deletion waits
 * for Purge or for the registry's destruction. Each TestResource writes its name to the fixture's
 * list as it dies, so the tests can check both what was deleted and in which order. The later
 * tests cover ResRef, which does the counting for a holder, and ResourceRegistries, which purges
 * several registries on a timer.
 */
#include "objects/resmgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/resource.h"
#include "objects/resourceregistries.h"
#include "objects/resref.h"
#include "persist/persistfolders.h"

namespace caldrix {
namespace {

// A resource that reports its deletion by name.
class TestResource : public Resource {
 public:
  // The list is borrowed and written to by the destructor, so it must outlive the resource.
  TestResource(std::string_view name, std::vector<std::string>* deleted)
      : Resource(name), deleted_(deleted) {}
  ~TestResource() override { deleted_->push_back(name()); }

 private:
  std::vector<std::string>* deleted_;
};

class ResMgrTest : public test::PersistFolders {
 protected:
  // A new resource added to `registry`, with `holders` further references (as ResRef would).
  TestResource* AddNew(ResMgr& registry, const std::string& name, int holders = 0) {
    // The count ends at 1 + `holders`. The caller must release those extra references, or Purge
    // will keep the resource.
    auto* resource = new TestResource(name, &deleted);
    registry.Add(resource);
    for (int i = 0; i < holders; ++i) resource->AddRef();
    return resource;
  }
  // Compares pointers, not names, so two resources of one name can be told apart; -1 means it is
  // in no slot.
  int32_t SlotOf(const ResMgr& registry, const Resource* resource) {
    for (size_t i = 0; i < registry.slots().size(); ++i)
      if (registry.slots()[i] == resource) return static_cast<int32_t>(i);
    return -1;
  }

  // As a fixture member it outlives registries local to a test body, whose destructors may still
  // add names.
  std::vector<std::string> deleted;
};

TEST_F(ResMgrTest, FindsByNormalisedNameWithoutRegardToCase) {
  ResMgr registry;
  TestResource* bark = AddNew(registry, "data\\textures\\bark.jpg");
  EXPECT_EQ(bark->refCount(), 1);
  // Letter case, slash direction and a leading program folder make no difference to the lookup.
  for (const std::string& name :
       {std::string("data\\textures\\bark.jpg"), std::string("DATA\\Textures\\BARK.JPG"),
        std::string("data/textures/bark.jpg"), program() + "data\\textures\\Bark.jpg"}) {
    EXPECT_EQ(registry.Find(name), bark) << name;
  }
  EXPECT_EQ(registry.Find("data\\textures\\oak.jpg"), nullptr);
  EXPECT_EQ(bark->refCount(), 1) << "finding takes no reference";
}

TEST_F(ResMgrTest, PurgeDeletesOnlyWhatTheRegistryAloneHoldsAndReusesSlotsLastFreedFirst) {
  ResMgr registry;
  TestResource* held = AddNew(registry, "held", 1);
  AddNew(registry, "a");
  AddNew(registry, "b");
  TestResource* unbalanced = AddNew(registry, "unbalanced");
  unbalanced->Release();  // a holder released once too often: count 0

  // Only a count of exactly 1 is purged: "held" stays with 2 and "unbalanced" stays with 0.
  registry.Purge();
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(registry.Find("a"), nullptr);
  EXPECT_EQ(registry.Find("held"), held);
  EXPECT_EQ(registry.Find("unbalanced"), unbalanced);
  EXPECT_EQ(registry.freeSlots(), (std::vector<int32_t>{1, 2}));

  // The slot freed last (2, of "b") is taken first.
  EXPECT_EQ(SlotOf(registry, AddNew(registry, "c")), 2);
  EXPECT_EQ(SlotOf(registry, AddNew(registry, "d")), 1);
  // Slots 2 and 1 are taken again by now and 0 and 3 were never freed, so "e" extends the list to
  // slot 4.
  EXPECT_EQ(SlotOf(registry, AddNew(registry, "e")), 4);

  // Released by its holder, the resource goes at the next purge, and its slot is next.
  held->Release();
  deleted.clear();
  registry.Purge();
  // Deletion runs in slot order: "held" in 0, "d" in 1, "c" in 2, "e" in 4. Slot 4 is therefore
  // freed last and is the one "f" receives.
  EXPECT_EQ(deleted, (std::vector<std::string>{"held", "d", "c", "e"}));
  EXPECT_EQ(SlotOf(registry, AddNew(registry, "f")), 4);
}

TEST_F(ResMgrTest, DestructionDeletesWhatAtMostTheRegistryHolds) {
  TestResource* shared = nullptr;
  {
    ResMgr registry;
    AddNew(registry, "only registry");
    AddNew(registry, "unbalanced")->Release();
    shared = AddNew(registry, "shared", 1);
  }
  // Unlike Purge, destruction also deletes a resource whose count is 0.
  EXPECT_EQ(deleted, (std::vector<std::string>{"only registry", "unbalanced"}));
  // Its holder still uses it; it owns it now.
  EXPECT_EQ(shared->refCount(), 2);
  // The registry is gone and releasing does not delete, so the test has to delete this one itself.
  delete shared;
}

TEST_F(ResMgrTest, RenameReKeysARegisteredResourceOnly) {
  ResMgr registry;
  TestResource* model = AddNew(registry, "data\\models\\import1.cxm");
  // Renaming an unknown name does nothing: the old entry stays and no new one appears.
  registry.Rename("data\\models\\missing.cxm", "data\\models\\other.cxm");
  EXPECT_EQ(registry.Find("data\\models\\import1.cxm"), model);
  EXPECT_EQ(registry.Find("data\\models\\other.cxm"), nullptr);

  registry.Rename(program() + "DATA\\models\\Import1.cxm", program() + "data\\models\\Bench.cxm");
  // The new name loses its program folder but keeps its letter case, although lookups ignore case.
  EXPECT_EQ(model->name(), "data\\models\\Bench.cxm");
  EXPECT_EQ(registry.Find("data\\models\\import1.cxm"), nullptr);
  EXPECT_EQ(registry.Find("data\\models\\bench.cxm"), model);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(model->refCount(), 1);
}

TEST_F(ResMgrTest, AnOlderResourceOfTheSameNameLeavesTheNameToTheNewerOne) {
  ResMgr registry;
  TestResource* older = AddNew(registry, "tex");
  // The names differ only in case, so the newer resource takes over the entry. The extra holder
  // brings it to 2, and the purge below removes just the older one, which has 1.
  TestResource* newer = AddNew(registry, "TEX", 1);
  EXPECT_EQ(registry.Find("tex"), newer);
  // Purging the older one must neither drop nor leave dangling the newer one's entry.
  registry.Purge();
  EXPECT_EQ(deleted, (std::vector<std::string>{"tex"}));
  EXPECT_EQ(registry.Find("tex"), newer);
  (void)older;
  newer->Release();
  registry.Purge();
  EXPECT_EQ(registry.Find("tex"), nullptr);
  EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ResMgrTest, ANameRenamedOntoAnotherLeavesNoEntryBehindForEither) {
  ResMgr registry;
  AddNew(registry, "tex");
  TestResource* other = AddNew(registry, "other", 1);
  registry.Rename("other", "TEX");
  EXPECT_EQ(registry.Find("tex"), other);
  // Two resources were added, yet Count is 1 straight after the rename, before any purge: one name
  // can lead to only one of them.
  EXPECT_EQ(registry.Count(), 1);
  registry.Purge();
  EXPECT_EQ(deleted, (std::vector<std::string>{"tex"}));
  EXPECT_EQ(registry.Find("tex"), other);
  other->Release();
  registry.Purge();
  EXPECT_EQ(registry.Find("tex"), nullptr);
  EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ResMgrTest, SlotsFreedByAPurgeAreNamedAgainByTheirNewResources) {
  ResMgr registry;
  std::vector<TestResource*> kept;
  for (int i = 0; i < 200; ++i) {
    // Odd numbers get a holder and even ones do not, so the purge empties every second slot.
    TestResource* resource = AddNew(registry, "data\\models\\m" + std::to_string(i), i % 2);
    if (i % 2) kept.push_back(resource);
  }
  registry.Purge();
  EXPECT_EQ(registry.Count(), 100);
  std::vector<TestResource*> again;
  for (int i = 0; i < 200; i += 2)
    again.push_back(AddNew(registry, "DATA\\Models\\M" + std::to_string(i), 1));
  EXPECT_EQ(registry.slots().size(), 200u) << "every freed slot is used again";
  for (int i = 0; i < 200; ++i) {
    // Halving the index fits both lists: 5 maps to kept[2] and 4 maps to again[2].
    const Resource* expected = i % 2 ? kept[i / 2] : again[i / 2];
    EXPECT_EQ(registry.Find("data\\models\\m" + std::to_string(i)), expected) << i;
  }
  for (TestResource* resource : again) resource->Release();
  registry.Purge();
  EXPECT_EQ(registry.Count(), 100);
  EXPECT_EQ(registry.Find("data\\models\\m0"), nullptr);
  EXPECT_EQ(registry.Find("data\\models\\m1"), kept[0]);
  for (TestResource* resource : kept) resource->Release();
  registry.Purge();
  EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ResMgrTest, HoldersFollowTheReferenceConvention) {
  ResMgr registry;
  TestResource* a = AddNew(registry, "a");
  TestResource* b = AddNew(registry, "b");
  {
    ResRef<TestResource> field(a);
    EXPECT_EQ(a->refCount(), 2);
    ResRef<TestResource> copy = field;
    EXPECT_EQ(a->refCount(), 3);
    // Both counts are 2 afterwards: `a` has the registry and `field`, `b` has the registry and
    // `copy`.
    copy.Set(b);  // the old one released first, then the new one taken
    EXPECT_EQ(a->refCount(), 2);
    EXPECT_EQ(b->refCount(), 2);
    copy = field;
    EXPECT_EQ(a->refCount(), 3);
    EXPECT_EQ(b->refCount(), 1);
    // A move hands the reference over, so the count stays at 3 and the source ends up empty.
    ResRef<TestResource> moved = std::move(copy);
    EXPECT_EQ(a->refCount(), 3);
    EXPECT_FALSE(copy);
    field.Set(a);  // storing the same resource again changes nothing
    EXPECT_EQ(a->refCount(), 3);
    field.Reset();
    EXPECT_EQ(a->refCount(), 2);
    // `moved` still holds `a`, keeping it at 2, while `b` is back to the registry's single
    // reference and goes.
    registry.Purge();
    EXPECT_EQ(deleted, (std::vector<std::string>{"b"})) << "releasing never deletes";
  }
  // Leaving the block destroyed `moved`, which gave its reference back.
  EXPECT_EQ(a->refCount(), 1);
  registry.Purge();
  EXPECT_EQ(deleted, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ResMgrTest, TheRegistriesPurgeInOrderEveryTenSecondsOfFrameTime) {
  ResourceRegistries registries;
  ResMgr* order[] = {&registries.animations(),   &registries.models(),   &registries.textures(),
                     &registries.cubeTextures(), &registries.previews(), &registries.treeSeeds(),
                     &registries.sounds()};
  const char* names[] = {"anim", "model", "texture", "cube", "preview", "seed", "sound"};
  // Filled in reverse, so the order of deletion checked below cannot come from the order of
  // creation.
  for (int i = 6; i >= 0; --i) AddNew(*order[i], names[i]);
  TestResource* kept = AddNew(registries.textures(), "kept", 1);

  struct Step {
    float time;
    bool purges;
    float next;
  };
  // A time equal to the due time counts as due: 10.0 purges and moves the next purge to 20, so
  // 12.0 does nothing.
  const Step steps[] = {{0.0f, true, 10.0f},   // the first frame purges
                        {9.9f, false, 10.0f},  // not yet
                        {10.0f, true, 20.0f},  // due
                        {12.0f, false, 20.0f}};
  for (const Step& step : steps) {
    EXPECT_EQ(registries.PurgeIfDue(step.time), step.purges) << step.time;
    EXPECT_FLOAT_EQ(registries.nextPurgeTime(), step.next) << step.time;
  }
  EXPECT_EQ(deleted, (std::vector<std::string>(std::begin(names), std::end(names))));
  EXPECT_EQ(registries.textures().Find("kept"), kept);

  // A rebuild that releases resources brings the next purge forward, never back.
  registries.BringPurgeForward(12.5f);
  // 12.5 is earlier than the planned 20 and is taken; 30 is later than 12.5 and is ignored.
  registries.BringPurgeForward(30.0f);
  EXPECT_FLOAT_EQ(registries.nextPurgeTime(), 12.5f);
  // Without this release the count would stay at 2 and the purge at 12.5 would pass "kept" over.
  kept->Release();
  EXPECT_TRUE(registries.PurgeIfDue(12.5f));
  EXPECT_EQ(deleted.back(), "kept");
}

}  // namespace
}  // namespace caldrix
