#include "objects/object.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::ObjectsTest;
using test::StreamOf;
using test::TestObject;

using ObjectTest = ObjectsTest;

TEST_F(ObjectTest, StartsWithTheConstructionValues) {
  scene.layers.AddLayer("Trees");
  scene.layers.current = 1;
  TestObject* object = Make();
  EXPECT_EQ(object->group, (ObjectRef{-1, 0}));
  EXPECT_EQ(object->advFlags, 0xFFFFFBBFu);
  EXPECT_EQ(object->planShadowOffset, 6.0f);
  EXPECT_EQ(object->layer, 1);
  EXPECT_EQ(object->flags, 0x270016u);
  EXPECT_EQ(object->dirtyBits, 1u);
  EXPECT_EQ(object->viewMask, 0xFFFFFFFFu);
  EXPECT_TRUE(object->planBounds.IsEmpty());
  EXPECT_TRUE(object->IsLayered());
  EXPECT_TRUE(object->IsObject());
  EXPECT_EQ(object->GetUpdateGroup(), 0x17000000u);
  EXPECT_EQ(object->GetRenderGroup(), 0x10000000u);
  EXPECT_FALSE(object->IsVisibleInPass(0));
  EXPECT_TRUE(object->IsVisibleInPass(1));
}

TEST_F(ObjectTest, SelectionClearsHighlightAndCarriesTheGroup) {
  TestObject* group = Make(kGroupTypeId);
  TestObject* member = Make();
  member->SetGroup(group);
  member->SetHighlighted(true);
  EXPECT_TRUE(group->flags & Object::kHighlighted);
  member->SetSelected(true);
  EXPECT_TRUE(member->IsSelected());
  EXPECT_FALSE(member->flags & Object::kHighlighted);
  EXPECT_TRUE(group->IsSelected());
  EXPECT_EQ(scene.selectionChangedCount, 2);
  // Selecting again changes nothing and does not touch the group.
  group->SetSelected(false);
  const int marks = scene.selectionChangedCount;
  member->SetSelected(true);
  EXPECT_FALSE(group->IsSelected());
  EXPECT_EQ(scene.selectionChangedCount, marks);
}

TEST_F(ObjectTest, AMemberOfAVanishedGroupIsSelectedAlone) {
  TestObject* group = Make(kGroupTypeId);
  TestObject* member = Make();
  member->SetGroup(group);
  table.QueueDelete(group);
  table.FlushDeletes();
  TestObject* reuse = Make(kGroupTypeId);  // takes the group's slot
  member->SetSelected(true);
  EXPECT_TRUE(member->IsSelected());
  EXPECT_FALSE(reuse->IsSelected());
}

TEST_F(ObjectTest, ChangeBracketsMarkDirtyOnceAndNeverGoNegative) {
  TestObject* object = Make();
  object->dirtyBits = 0;
  EXPECT_EQ(object->EndChange(), 0);
  object->BeginChange();
  object->BeginChange();
  EXPECT_EQ(scene.dirtyRegionCount, 1);
  EXPECT_TRUE(object->IsInChange());
  EXPECT_EQ(object->EndChange(), 1);
  EXPECT_EQ(object->EndChange(), 0);
  EXPECT_EQ(object->EndChange(), 0);
  // Already dirty: bits are added, the box is not recorded again.
  object->MarkDirty(0x4);
  EXPECT_EQ(object->dirtyBits, 0x5u);
  EXPECT_EQ(scene.dirtyRegionCount, 1);
}

TEST_F(ObjectTest, LayerStateFollowsLayersFiltersAndViews) {
  scene.layers.AddLayer("Other");
  TestObject* object = Make();
  object->layer = 1;
  struct Case {
    bool layerHidden, layerLocked, disableInactive;
    uint32_t filter;
    uint32_t extraFlags;
    bool hidden, locked;
  };
  const Case cases[] = {
      {false, false, false, 0, 0, false, false},
      {true, false, false, 0, 0, true, false},
      {false, true, false, 0, 0, false, true},
      {false, false, true, 0, 0, false, true},  // another layer than the current
      {false, false, false, kPlantTypeId | 0x10000u, 0, true, false},
      {false, false, false, kPlantTypeId | 0x20000u, 0, false, true},
      {true, true, true, 0, Object::kSystemObject, false, false},  // no layer governs it
  };
  for (const Case& c : cases) {
    scene.layers.layers[1].hidden = c.layerHidden;
    scene.layers.layers[1].locked = c.layerLocked;
    scene.disableInactiveLayers = c.disableInactive;
    scene.typeFilter = {c.filter};
    object->flags = Object::kDefaultFlags | c.extraFlags;
    object->UpdateLayerState(1);
    EXPECT_EQ((object->flags & Object::kHidden) != 0, c.hidden);
    EXPECT_EQ((object->flags & Object::kLocked) != 0, c.locked);
  }
  // The view kind: plan needs 0x8, perspective capability 0x10000 and 0x10.
  scene.typeFilter.clear();
  scene.disableInactiveLayers = false;
  object->advFlags = Object::kAdvShowInPerspective;
  object->UpdateLayerState(1);
  EXPECT_TRUE(object->flags & Object::kHidden);
  object->UpdateLayerState(2);
  EXPECT_FALSE(object->flags & Object::kHidden);
}

TEST_F(ObjectTest, OutermostGroupStopsAtUnresolvedReferencesAndCycles) {
  TestObject* inner = Make(kGroupTypeId);
  TestObject* outer = Make(kGroupTypeId);
  TestObject* member = Make();
  member->SetGroup(inner);
  inner->SetGroup(outer);
  EXPECT_EQ(GetOutermostGroup(member), outer);
  EXPECT_EQ(member->SetGroup(nullptr), -1);
  EXPECT_EQ(GetOutermostGroup(member), member);
  // A reference to a group that is gone ends the walk at the last live object.
  member->SetGroup(inner);
  inner->group = ObjectRef{outer->handle.Index, outer->handle.Magic + 100};
  EXPECT_EQ(GetOutermostGroup(member), inner);
  // A cycle ends too.
  inner->SetGroup(outer);
  outer->SetGroup(inner);
  Object* end = GetOutermostGroup(member);
  EXPECT_TRUE(end == inner || end == outer);
}

TEST_F(ObjectTest, EditMarkersShowOnlyInTheNormalViews) {
  TestObject* object = Make();
  EXPECT_FALSE(object->ShowsEditMarkers());
  object->SetSelected(true);
  EXPECT_TRUE(object->ShowsEditMarkers());
  object->BeginChange();
  EXPECT_FALSE(object->ShowsEditMarkers());  // no outline: hidden while changing
  object->EndChange();
  scene.walkthrough = true;
  EXPECT_FALSE(object->ShowsEditMarkers());
}

TEST_F(ObjectTest, PlanShadowOffsetIsTheObjectsOwnOnlyWhenAsked) {
  TestObject* object = Make();
  EXPECT_EQ(object->GetPlanShadowOffset(), 5.0f);
  object->advFlags |= Object::kAdvOwnPlanShadowSize;
  EXPECT_EQ(object->GetPlanShadowOffset(), 6.0f);
}

// ---- Base keys ---------------------------------------------------------------------

TEST_F(ObjectTest, BaseKeysRoundTripByteForByte) {
  scene.layers.AddLayer("Second");
  TestObject* source = Make();
  source->group = ObjectRef{7, 42};
  source->layer = 1;
  source->advFlags = 0xFFFFF7BFu;  // absolute height on, 3D grass off
  source->planShadowOffset = 2.25f;
  DynMemStream first;
  {
    PersistStream writer(&first, PersistStream::kWrite);
    source->Save(writer);
  }
  EXPECT_EQ(LinesOf(first),
            (std::vector<std::string>{"Index=7", "Magic=42", "Layer=1", "AdvFlags=4294965183",
                                      "PlanShadowOffset=2.25", "Size=1"}));
  first.Seek(0);
  TestObject* copy = Make();
  PersistStream reader(&first, PersistStream::kRead);
  copy->Load(reader);
  DynMemStream second;
  {
    PersistStream writer(&second, PersistStream::kWrite);
    copy->Save(writer);
  }
  EXPECT_EQ(first.bytes(), second.bytes());
}

TEST_F(ObjectTest, LoadRepairsWhatItReads) {
  scene.layers.AddLayer("Second");
  scene.layers.current = 1;
  struct Case {
    std::vector<std::string> lines;
    uint32_t fileVersion;
    int32_t layer;
    uint32_t advFlags;
    ObjectRef group;
  };
  const Case cases[] = {
      {{}, 416, 0, 0xFFFFFBBF, {0, 0}},
      {{"Index=-1", "Magic=0", "Layer=-1"}, 416, 1, 0xFFFFFBBF, {-1, 0}},
      {{"Index=3", "Magic=9", "Layer=2"}, 416, 1, 0xFFFFFBBF, {3, 9}},
      {{"Layer=1", "AdvFlags=0"}, 416, 1, 0x18, {0, 0}},
      {{"AdvFlags=1024"}, 414, 0, 0x18, {0, 0}},
      {{"AdvFlags=1032"}, 416, 0, 0x408, {0, 0}},
      {{"AdvFlags=1032"}, 1414, 0, 0x8, {0, 0}},
      {{"AdvFlags=1032"}, 2414, 0, 0x8, {0, 0}},
      {{"AdvFlags=1032"}, 2416, 0, 0x408, {0, 0}},
  };
  for (const Case& c : cases) {
    scene.loadFileVersion = c.fileVersion;
    auto stream = StreamOf(c.lines);
    PersistStream reader(stream.get(), PersistStream::kRead);
    TestObject* object = Make();
    object->Load(reader);
    EXPECT_EQ(object->layer, c.layer) << testing::PrintToString(c.lines);
    EXPECT_EQ(object->advFlags, c.advFlags) << testing::PrintToString(c.lines);
    EXPECT_EQ(object->group, c.group);
    EXPECT_EQ(object->planShadowOffset, 6.0f);
  }
}

TEST_F(ObjectTest, ALayerOutsideTheTableNeverSurvivesLoading) {
  // Even a current layer that is itself out of range is not passed on.
  scene.layers.current = 5;
  auto stream = StreamOf({"Index=-1", "Magic=0", "Layer=9"});
  PersistStream reader(stream.get(), PersistStream::kRead);
  TestObject* object = Make();
  object->Load(reader);
  EXPECT_EQ(object->layer, 0);
}

TEST_F(ObjectTest, RemapTranslatesSavedGroupReferences) {
  TestObject* group = Make(kGroupTypeId);
  TestObject* member = Make();
  LoadedHandleMap handles{{ObjectRef{10, 20}, group}};
  member->group = ObjectRef{10, 20};
  member->RemapRefsAfterLoad(handles);
  EXPECT_EQ(member->group, group->handle);
  member->group = ObjectRef{10, 21};
  member->RemapRefsAfterLoad(handles);
  EXPECT_EQ(member->group, (ObjectRef{-1, 0}));
}

}  // namespace
}  // namespace caldrix
