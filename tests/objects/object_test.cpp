/*
 * Checks the base object: its starting values, selection and highlight through groups, change
 * brackets, layer state, saved keys and the operations on its outline. The first half uses plain
 * test objects from the shared fixture, whose scene counts the notifications it receives. The
 * second half installs a fake geometry service, because the object reaches its outline's points
 * only through that interface. There the tests set up a Shape directly and check what the object
 * decides from the answers. Several tests keep a handle after its object has died, as a reference
 * counts only while both its index and its magic match.
 */
#include "objects/object.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "objects/geometryservices.h"
#include "objectsfixture.h"

namespace caldrix {

// Stand-ins for the outline and the render pass of the layers above: the object model only
// passes them to its geometry services, which the test fakes below.
class Shape {
 public:
  // Survives CopyShape, which replaces the rest of the target. Point editing is expected only for
  // outlines with index 0.
  int32_t index = 0;
  std::vector<int32_t> points;  // per curve
  std::vector<bool> closed;
  int32_t minPoints = 2;
  int32_t markerSlot = -1;
  // Keyed by curve and point; a pair that is absent reads as 0.
  std::map<std::pair<int32_t, int32_t>, float> marker;
};
class RenderPass {};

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
  // The two clear bits are 0x400 and 0x40, since 0xFFFFFFFF less 0x440 is 0xFFFFFBBF.
  EXPECT_EQ(object->advFlags, 0xFFFFFBBFu);
  EXPECT_EQ(object->planShadowOffset, 6.0f);
  // Taken from the scene's current layer at creation, not fixed at 0.
  EXPECT_EQ(object->layer, 1);
  EXPECT_EQ(object->flags, 0x270016u);
  // A new object is already dirty, which is why tests that watch for marking clear the bits first.
  EXPECT_EQ(object->GetDirtyBits(), 1u);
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
  // One notification for the member and one for the group it carried along.
  EXPECT_EQ(scene.selectionChangedCount, 2);
  // Selecting again changes nothing and does not touch the group.
  group->SetSelected(false);
  // Read after the group was deselected on its own, so that only the repeated selection of the
  // member is measured.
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
  // The new group has the same index but another magic, so the member's old reference does not
  // resolve to it.
  TestObject* reuse = Make(kGroupTypeId);  // takes the group's slot
  member->SetSelected(true);
  EXPECT_TRUE(member->IsSelected());
  EXPECT_FALSE(reuse->IsSelected());
}

TEST_F(ObjectTest, ChangeBracketsMarkDirtyOnceAndNeverGoNegative) {
  TestObject* object = Make();
  // Without this the object would count as dirty already, and BeginChange would not record its
  // box.
  object->ClearDirtyBits(~0u);
  // An end without a begin stays at 0. Otherwise the return value is the number of brackets still
  // open, so two begins give 1 and then 0.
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
  EXPECT_EQ(object->GetDirtyBits(), 0x5u);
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
  // A filter entry joins a type id with 0x10000 to hide that kind or 0x20000 to lock it. The
  // system object of the last case ignores a hidden layer, a locked layer and the inactive switch
  // all at once.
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
    // Flags are rebuilt for each case, so a hidden or locked bit from the one before cannot pass
    // for a result.
    object->flags = Object::kDefaultFlags | c.extraFlags;
    object->UpdateLayerState(1);
    EXPECT_EQ((object->flags & Object::kHidden) != 0, c.hidden);
    EXPECT_EQ((object->flags & Object::kLocked) != 0, c.locked);
  }
  // The view kind: plan needs 0x8, perspective capability 0x10000 and 0x10.
  scene.typeFilter.clear();
  scene.disableInactiveLayers = false;
  // Only the perspective flag is set, so the object is hidden in view kind 1 and shown in kind 2.
  // It still carries kSystemObject from the last case, so the view kind counts even where layers
  // do not.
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
  // The return value is the index of the new group, or -1 for none.
  EXPECT_EQ(member->SetGroup(nullptr), -1);
  EXPECT_EQ(GetOutermostGroup(member), member);
  // A reference to a group that is gone ends the walk at the last live object.
  member->SetGroup(inner);
  // The index is right but the magic is not, which makes the reference as dead as one to a deleted
  // group.
  inner->group = ObjectRef{outer->handle.Index, outer->handle.Magic + 100};
  EXPECT_EQ(GetOutermostGroup(member), inner);
  // A cycle ends too.
  inner->SetGroup(outer);
  outer->SetGroup(inner);
  Object* end = GetOutermostGroup(member);
  // Either group is accepted; what matters is that the walk ends and does not circle forever.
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
  // The object is still selected and no longer changing, so only the walkthrough can hide the
  // markers here.
  scene.walkthrough = true;
  EXPECT_FALSE(object->ShowsEditMarkers());
}

TEST_F(ObjectTest, PlanShadowOffsetIsTheObjectsOwnOnlyWhenAsked) {
  TestObject* object = Make();
  // The object's own value is 6 from the start, yet it is passed over until the flag asks for it.
  EXPECT_EQ(object->GetPlanShadowOffset(), 5.0f);
  object->advFlags |= Object::kAdvOwnPlanShadowSize;
  EXPECT_EQ(object->GetPlanShadowOffset(), 6.0f);
}

// ---- Base keys ---------------------------------------------------------------------

TEST_F(ObjectTest, BaseKeysRoundTripByteForByte) {
  scene.layers.AddLayer("Second");
  TestObject* source = Make();
  // No object has this handle. The base keys store the reference as plain numbers and Load reads
  // them back unchanged; translating them is the separate step RemapRefsAfterLoad.
  source->group = ObjectRef{7, 42};
  source->layer = 1;
  // Saved as an unsigned decimal, 4294965183. Compared with the starting value, 0x400 is set and
  // 0x800 is clear.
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
  // The copy started with other values in these fields, so equal bytes mean that the load replaced
  // them.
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
  // Without keys the layer and the group reference read as 0, but AdvFlags keeps its starting
  // value. Layers -1 and 2 lie outside a table of two and become the current layer, 1. Flags with
  // neither 0x8 nor 0x10 would show the object in no view, so both are added, giving 0x18.
  // Versions 414, 1414 and 2414 lose bit 0x400, so 1032, which is 0x408, becomes 0x8; 416 and 2416
  // keep it.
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
    // No case has a key for the offset, so the starting value has to stay.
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
  // The same index with another magic is a different object. It is not in the map, so the member
  // ends up without a group instead of with a dangling reference.
  member->group = ObjectRef{10, 21};
  member->RemapRefsAfterLoad(handles);
  EXPECT_EQ(member->group, (ObjectRef{-1, 0}));
}

// An effect: a control of an Effect kind.
class TestEffect : public Control {
 public:
  using Control::Control;
  int32_t GetTypeId() const override { return kFireEffectTypeId; }
};

class EffectCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new TestEffect(handle); }
  int32_t GetTypeId() const override { return kFireEffectTypeId; }
  const char* GetTypeName() const override { return "FireEffect"; }
  void BuildPropTemplate() override {}
};

TEST_F(ObjectTest, LeavingTheSceneHandsTheObjectsEffectsToDeletion) {
  EffectCreator effects;
  ASSERT_TRUE(registry.AttachFactory(kFireEffectTypeId, &effects));
  TestObject* owner = Make();
  TestObject* other = Make();
  Control* own = table.CreateObject(kFireEffectTypeId);
  Control* foreign = table.CreateObject(kFireEffectTypeId);
  ASSERT_NE(own, nullptr);
  // Kept as a copy, because the object is dead once its owner has left the scene.
  const ObjectRef ownRef = own->handle;
  // Each entry pairs an effect's handle with its owner's, and the search for the owner's effects
  // goes through these pairs.
  scene.effects = {{ownRef, owner->handle}, {foreign->handle, other->handle}};
  // Set by hand, since the object was never really added to a scene and the test needs to see the
  // flag go.
  owner->flags |= Object::kInScene;
  owner->OnRemovedFromScene();
  EXPECT_FALSE(owner->flags & Object::kInScene);
  EXPECT_EQ(table.Resolve(ownRef, kEffectTypeId), nullptr);  // dead at once
  EXPECT_EQ(table.Resolve(foreign->handle, kEffectTypeId), foreign);
  // Only the owner's effect waits for deletion; the flush then empties its slot.
  EXPECT_EQ(table.PendingDeletes(), 1u);
  table.FlushDeletes();
  EXPECT_EQ(table.At(ownRef.Index), nullptr);
}

// ---- Outline operations through the geometry services ---------------------------------

class FakeGeometry : public GeometryServices {
 public:
  int32_t ShapeIndex(const Shape& s) override { return s.index; }
  int32_t CurveCount(const Shape& s) override { return static_cast<int32_t>(s.points.size()); }
  int32_t CurvePointCount(const Shape& s, int32_t c) override { return s.points[c]; }
  bool IsCurveClosed(const Shape& s, int32_t c) override { return s.closed[c]; }
  int32_t MinPointCount(const Shape& s) override { return s.minPoints; }
  int32_t MarkerDataSlot(const Shape& s) override { return s.markerSlot; }
  // The data slot is ignored here, so any slot reads the same marker map.
  float PointData(const Shape& s, int32_t c, int32_t p, int32_t) override {
    auto found = s.marker.find({c, p});
    return found == s.marker.end() ? 0.0f : found->second;
  }
  bool IsPointSelected(const Shape&, int32_t) override { return false; }
  int32_t SelectPoint(Shape&, int32_t, bool) override { return 0; }
  void ClearSelection(Shape&) override {}
  ShapeSubObjectInfo* NewSubObjectInfo(Shape&, int32_t) override { return nullptr; }
  bool RestoreSubObject(Shape&, ShapeSubObjectInfo&) override { return false; }
  Point3 GetSubObjectPosition(Shape&, int32_t, int32_t) override { return {}; }
  int32_t InsertPoint(Shape&, const Point3&, int32_t, PropExtra&) override { return 0; }
  void UndoInsertPoint(Shape&, const PropExtra&) override {}
  void DeletePoints(Shape&, const std::vector<SubObjectEntry>&, std::vector<PropExtra>&) override {}
  void UndoDeletePoints(Shape&, const std::vector<PropExtra>&) override {}
  bool GetPointBetween(Shape&, int32_t, int32_t, Point3&) override { return false; }
  void MoveSubObject(Shape&, const Matrix&, const ShapeSubObjectInfo&, ShapeSubObjectInfo&,
                     bool) override {}
  void StepPointData(Shape&, int32_t, int32_t) override {}
  void CopyShape(Shape& target, const Shape& source) override {
    // The target keeps its own index, as the bevel test relies on.
    const int32_t keep = target.index;
    target = source;
    target.index = keep;
    ++copies;
  }
  // Counts the call and leaves the points alone, so a test can tell whether rounding was asked for
  // at all.
  void RoundCorners(Shape&, float, bool, bool) override { ++roundings; }
  void Offset(Shape&, float) override {}
  void ListArcs(Shape&, Object*, std::vector<ArcRecord>&, bool) override {}
  void Transform(Shape&, const Matrix&) override {}
  void PickHandles(Shape&, PickRecord&, const ScreenView&, Object*) override {}
  void PickPoints(Shape&, PickRecord&, const ScreenView&, Object*) override {}
  void PickSegments(Shape&, PickRecord&, const ScreenView&, Object*) override {}
  void PickEdge(Shape&, PickRecord&, Object*) override {}
  Box2 PointScreenRect(Shape&, RenderPass&, int32_t, int32_t) override { return {}; }
  void OfferSnapTargets(Shape&, SnapEngine&, bool, int32_t) override {}
  void DrawPointMarker(const Point3&) override {}
  Point3 Snap(SnapEngine&, const Point3& p) override { return p; }
  void AppendMesh(MeshCollector&, Mesh*) override {}
  void AppendWaterMeshes(MeshCollector&, WaterList&) override {}
  void AddMeshLights(PtScene&, Mesh*, int32_t, int32_t) override {}
  // A fixed area, which puts the limit for a small object at 100.
  float ViewArea(RenderPass&) override { return 10000.0f; }
  // The prefixes here and below show in a list name which of the two services produced it.
  std::string TextureDescriptionText(const std::string& name) override { return "tex " + name; }
  std::string MaterialListItemName(const std::string& path) override { return "item " + path; }

  int copies = 0;
  int roundings = 0;
};

// An object with an outline and a plan rectangle of its own.
class OutlineObject : public TestObject {
 public:
  using TestObject::TestObject;
  Shape* GetShape() override { return hasShape ? &shape : nullptr; }
  Box2 GetPlanBounds(RenderPass&) override { return plan; }
  Shape shape;
  bool hasShape = true;
  Box2 plan;
};

// Adds the fake geometry to the shared fixture. It is installed after the base setup and taken out
// before the base teardown, so the services never point at a destroyed fake.
class ObjectOutlineTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    SetGeometryServices(&geometry);
  }
  void TearDown() override {
    SetGeometryServices(nullptr);
    ObjectsTest::TearDown();
  }
  // The handle comes from the table, but the object is built directly and belongs to the returned
  // pointer. It is destroyed at the end of the test and not by a flush.
  std::unique_ptr<OutlineObject> Outline(std::vector<int32_t> points, std::vector<bool> closed,
                                         int32_t index = 0) {
    auto object = std::make_unique<OutlineObject>(table.AllocHandle(), kPlantTypeId);
    object->shape.points = std::move(points);
    object->shape.closed = std::move(closed);
    object->shape.index = index;
    return object;
  }
  FakeGeometry geometry;
};

TEST_F(ObjectOutlineTest, ListsEveryPointCurveByCurveWithItsShapeIndex) {
  auto objectPtr = Outline({3, 2}, {false, false}, 1);
  OutlineObject& object = *objectPtr;
  std::vector<int32_t> ids;
  // An id is 0x08000000 plus the curve times 0x10000 plus the point, so 0x08010001 is point 1 of
  // curve 1. Point numbers start again at 0 with each curve.
  object.ListSubObjects(ids);
  EXPECT_EQ(ids,
            (std::vector<int32_t>{0x08000000, 0x08000001, 0x08000002, 0x08010000, 0x08010001}));
  EXPECT_EQ(object.GetPointCount(), 5);
  EXPECT_FALSE(object.CanEditPoints());  // only shape index 0 is edited by points
  // Without an outline the same calls must cope with a null shape: no ids, no points, and the
  // object moves as a whole.
  object.hasShape = false;
  ids.clear();
  object.ListSubObjects(ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(object.GetPointCount(), 0);
  EXPECT_TRUE(object.MovesAsWhole());
}

TEST_F(ObjectOutlineTest, SplitsOnlyAtInnerPointsOfOpenOutlines) {
  auto openPtr = Outline({4}, {false});
  OutlineObject& open = *openPtr;
  // Points 0 and 3 are the ends, where a split would leave nothing on one side.
  const bool expected[] = {false, true, true, false};
  for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(open.CanSplitAt(SubObjectId::Make(p, 0)), expected[p]);
  // Point 1 can be split when the third argument is left out, so it is the 1 given there that is
  // refused.
  EXPECT_FALSE(open.CanSplitAt(SubObjectId::Make(1, 0, 1)));
  auto closedPtr = Outline({4}, {true});
  OutlineObject& closed = *closedPtr;
  for (int32_t p = 0; p < 4; ++p) EXPECT_FALSE(closed.CanSplitAt(SubObjectId::Make(p, 0)));
}

TEST_F(ObjectOutlineTest, JoinsOpenOutlinesEndToEnd) {
  auto aPtr = Outline({3}, {false});
  OutlineObject& a = *aPtr;
  auto bPtr = Outline({2}, {false});
  OutlineObject& b = *bPtr;
  // Ends 0 and 2 would close the outline on itself, which is not a join between two objects.
  EXPECT_FALSE(a.CanJoinWith(SubObjectId::Make(0, 0), {&a, SubObjectId::Make(2, 0)}));
  EXPECT_TRUE(a.CanJoinWith(SubObjectId::Make(0, 0), {&b, SubObjectId::Make(1, 0)}));
  EXPECT_TRUE(a.CanJoinWith(SubObjectId::Make(2, 0), {&b, SubObjectId::Make(0, 0)}));
  // Point 1 of three is an inner point and cannot be joined, even to a proper end.
  EXPECT_FALSE(a.CanJoinWith(SubObjectId::Make(1, 0), {&b, SubObjectId::Make(0, 0)}));
  // A closed outline has no free end, so point 0, accepted while it was open, is now refused.
  b.shape.closed = {true};
  EXPECT_FALSE(a.CanJoinWith(SubObjectId::Make(0, 0), {&b, SubObjectId::Make(0, 0)}));
}

TEST_F(ObjectOutlineTest, DeletingKeepsTheMinimumAndTheMarkedPoints) {
  auto objectPtr = Outline({5}, {true});
  OutlineObject& object = *objectPtr;
  object.shape.minPoints = 3;
  std::vector<SubObjectEntry> two{{&object, 0}, {&object, 1}};
  std::vector<SubObjectEntry> three{{&object, 0}, {&object, 1}, {&object, 2}};
  // Five points less two leaves exactly the minimum of 3; taking three would leave 2.
  EXPECT_TRUE(object.CanDeletePoints(two));
  EXPECT_FALSE(object.CanDeletePoints(three));
  object.shape.markerSlot = 4;
  // Marks point 1 of curve 0, which is in the list of two. The count alone would still allow the
  // deletion, so the refusal comes from the mark.
  object.shape.marker[{0, 1}] = 1.0f;
  EXPECT_FALSE(object.CanDeletePoints(two));
}

TEST_F(ObjectOutlineTest, EditableOutlinesHaveOneCurveOrOnlyClosedOnes) {
  EXPECT_TRUE(Outline({3}, {false})->HasEditableOutline());
  EXPECT_TRUE(Outline({3, 4}, {true, true})->HasEditableOutline());
  // With more than one curve a single open one is enough to refuse; an outline without curves and
  // one with index 2 are refused too.
  EXPECT_FALSE(Outline({3, 4}, {true, false})->HasEditableOutline());
  EXPECT_FALSE(Outline({}, {})->HasEditableOutline());
  EXPECT_FALSE(Outline({3}, {false}, 2)->HasEditableOutline());
}

TEST_F(ObjectOutlineTest, ABevelOfNothingRestoresTheStartAndMarksDirty) {
  auto objectPtr = Outline({4}, {true}, 1);
  OutlineObject& object = *objectPtr;
  Shape start;
  start.points = {6};
  start.closed = {true};
  // Cleared so that the dirty bit checked below can only come from the bevel.
  object.ClearDirtyBits(~0u);
  // At a size of 0 the six start points are copied back and no rounding is requested. The object's
  // shape keeps its index 1, although the start has 0.
  object.FilletCorners(start, 0.0f, true, false);
  EXPECT_EQ(object.shape.points, (std::vector<int32_t>{6}));
  EXPECT_EQ(object.shape.index, 1);
  EXPECT_EQ(geometry.roundings, 0);
  EXPECT_EQ(object.GetDirtyBits(), 1u);
  object.FilletCorners(start, 3.0f, false, false);
  EXPECT_EQ(geometry.roundings, 1);
}

TEST_F(ObjectOutlineTest, SmallInViewComparesWithAHundredthOfTheView) {
  auto objectPtr = Outline({3}, {false});
  OutlineObject& object = *objectPtr;
  RenderPass pass;
  EXPECT_FALSE(object.IsSmallInView(pass));  // empty rectangle
  // Exactly a hundredth still counts as small; 10 by 10.5 is 105 and does not.
  object.plan = Box2{0, 0, 10, 10};          // 100 of a 10000 view
  EXPECT_TRUE(object.IsSmallInView(pass));
  // A locked object is not reported as small, whatever its size.
  object.flags |= Object::kLocked;
  EXPECT_FALSE(object.IsSmallInView(pass));
  object.flags &= ~Object::kLocked;
  object.plan = Box2{0, 0, 10, 10.5f};
  EXPECT_FALSE(object.IsSmallInView(pass));
}

// A kind whose display name is a given text and whose kind text is string 7050.
class NamedObject : public TestObject {
 public:
  using TestObject::TestObject;
  // Hands out both the name and the text id, so GetListName has to choose between them.
  void GetDisplayName(std::string& out, int32_t& textId, int32_t) override {
    out = name;
    textId = kindTextId;
  }
  std::string name;
  int32_t kindTextId = 7050;
};

TEST_F(ObjectOutlineTest, ListNamesComeFromTheKindTextTexturesAndLibraryItems) {
  NamedObject object(table.AllocHandle(), kPlantTypeId);
  struct Case {
    const char* name;
    int32_t kindTextId;
    const char* listed;
  };
  // An empty name falls back to the kind text, and with text id 0 there is none, so the result is
  // empty. A leading asterisk leads to the texture description and the library path to the item
  // name. An ordinary name is listed unchanged.
  const Case cases[] = {
      {"", 7050, "Vrstva 1"},
      {"*Cihla", 7050, "tex *Cihla"},
      {"Data\\Plant\\Rose.cxm", 7050, "item Data\\Plant\\Rose.cxm"},
      {"Moje růže", 7050, "Moje růže"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    object.name = c.name;
    object.kindTextId = c.kindTextId;
    std::string name;
    // Starts at a value no case uses, so the check below shows that the call filled it in.
    int32_t textId = -1;
    object.GetListName(name, textId, 0);
    EXPECT_EQ(name, c.listed) << c.name;
    EXPECT_EQ(textId, c.kindTextId);
  }
}

}  // namespace
}  // namespace caldrix
