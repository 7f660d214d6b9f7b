#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "scene/scenepool.h"
#include "scene/sceneterrain.h"
#include "scene/spatialgrid.h"

namespace caldrix::test {

inline Box3 MakeBox(float x0, float y0, float z0, float x1, float y1, float z1) {
  Box3 b;
  b.AddPoint({x0, y0, z0});
  b.AddPoint({x1, y1, z1});
  return b;
}

// A design object whose box, priorities, dependency and flags a test sets. Update counts the
// rebuild, takes `nextBox` when one is waiting and runs `onUpdate`. Picks hit its box.
class SceneTestObject : public Object {
 public:
  // The type id must be one FindTypeInfo knows, since GetTypeName dereferences its answer.
  explicit SceneTestObject(const ObjectRef& handle, int32_t typeId = kPlantTypeId)
      : Object(handle), typeId_(typeId) {}

  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  // The order matters to callbacks: the event is logged first, then a waiting `nextBox` becomes
  // `box`, and `onUpdate` runs last and so sees the new box. `nextBox` is used once; later updates
  // keep the box until a test sets `hasNextBox` again.
  void Update() override {
    ++updates;
    if (events) events->push_back("update " + name);
    if (hasNextBox) {
      box = nextBox;
      hasNextBox = false;
    }
    if (onUpdate) onUpdate(*this);
  }
  void PostUpdate() override {
    ++postUpdates;
    if (postUpdateLog) postUpdateLog->push_back(this);
  }
  bool UsesFrameHooks() override { return true; }
  void QueueSnowBlocker() override { ++snowQueues; }
  void AddPathTracerLights(PtScene&, int32_t, int32_t) override { ++pathTracerAdds; }
  void OnNotify(uint32_t code) override { notifications.push_back(code); }
  int32_t GetSurfaceDepth() override { return dependency; }
  int32_t GetToolOverride(int32_t toolId, int32_t) override {
    return toolOverride >= 0 ? toolOverride : toolId;
  }
  bool AffectsTerrain() override { return affectsTerrain; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return Matrix::Identity; }
  uint32_t GetUpdatePriority() override { return updatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  bool HasHost() override { return host != nullptr; }
  Object* GetHost() override { return host; }
  // Only adds up the deltas in `moved`; `box` stays where it was. Two moves of 5 in x leave
  // moved.x at 10.
  void TranslateFrom(const Matrix&, const Point3&, const Point3& delta, bool, bool) override {
    moved.x += delta.x;
    moved.y += delta.y;
    moved.z += delta.z;
  }
  Box2 GetPlanBounds(RenderPass&) override { return planRect; }
  void ListAttached(std::vector<Object*>& out, int32_t) override {
    out.insert(out.end(), attached.begin(), attached.end());
  }
  // `picks` counts calls, not hits, because it rises before the box test. A hit is reported with
  // its straight-line distance from the ray's start, and `onPick` runs only after such a hit.
  void Pick(PickRecord& pick) override {
    ++picks;
    Point3 hit;
    if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit)) return;
    const float dx = hit.x - pick.start.x;
    const float dy = hit.y - pick.start.y;
    const float dz = hit.z - pick.start.z;
    pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(dx * dx + dy * dy + dz * dz));
    if (onPick) onPick(pick);
  }
  // Sub-objects: ids 1..subCount, selected ones listed in `selectedSubs`.
  void ListSubObjects(std::vector<int32_t>& ids) override {
    for (int32_t id = 1; id <= subCount; ++id) ids.push_back(id);
  }
  bool IsSubObjectSelected(int32_t id) override {
    return std::find(selectedSubs.begin(), selectedSubs.end(), id) != selectedSubs.end();
  }
  // Selecting twice keeps a single entry, and deselecting an id that is not selected changes
  // nothing. The answer is 1 in each case, so it does not tell whether the selection changed.
  int32_t SelectSubObject(int32_t id, bool select) override {
    auto it = std::find(selectedSubs.begin(), selectedSubs.end(), id);
    if (select && it == selectedSubs.end()) selectedSubs.push_back(id);
    if (!select && it != selectedSubs.end()) selectedSubs.erase(it);
    return 1;
  }
  void ClearSubSelection() override { selectedSubs.clear(); }
  bool HasEditableOutline() override { return editableOutline; }
  // Ids start at 1 while the vector starts at 0, so id 1 reads subRects[0]. An id without a
  // rectangle gets a default Box2; `subCount` and `subRects` are set separately and need not
  // agree.
  Box2 GetSubObjectScreenRect(RenderPass&, int32_t id) override {
    return id >= 1 && id <= static_cast<int32_t>(subRects.size()) ? subRects[id - 1] : Box2{};
  }

  Box3 box = MakeBox(0, 0, 0, 1, 1, 1);
  int32_t toolOverride = -1;  // the tool answered instead of any asked for; -1 keeps it
  Box3 nextBox;
  bool hasNextBox = false;
  uint32_t updatePriority = kDefaultUpdatePriority;
  uint32_t renderPriority = kDefaultRenderPriority;
  // Answered by GetSurfaceDepth. The default 3 places plain objects after the terrain's 1 and the
  // pool's 2.
  int32_t dependency = 3;
  bool affectsTerrain = false;
  // Neither link maintains the other: a test that wants both directions sets `host` on the child
  // and adds the child to the host's `attached`.
  Object* host = nullptr;
  std::vector<Object*> attached;
  Point3 moved;
  Box2 planRect;
  int32_t subCount = 0;
  bool editableOutline = false;
  std::vector<Box2> subRects;
  std::vector<int32_t> selectedSubs;
  int updates = 0;
  int snowQueues = 0;
  int pathTracerAdds = 0;
  int postUpdates = 0;
  std::vector<Object*>* postUpdateLog = nullptr;  // where PostUpdate signs in, when set
  // Where Update (and a pool's link step) write "update <name>" ("link <name>"), when set.
  std::vector<std::string>* events = nullptr;
  std::string name;
  // Atomic, so that picks made from several threads at once are all counted.
  std::atomic<int> picks{0};
  std::vector<uint32_t> notifications;
  std::function<void(SceneTestObject&)> onUpdate;
  std::function<void(PickRecord&)> onPick;

 private:
  int32_t typeId_;
};

// A terrain of `tilesX` × `tilesZ` tiles of `tileSize` inches with flat tiles at `height`.
class FakeTerrain : public SceneTestObject, public SceneTerrain {
 public:
  explicit FakeTerrain(const ObjectRef& handle) : SceneTestObject(handle, kTerrainTypeId) {
    updatePriority = 0x01000000;
    renderPriority = 0x01000000;
    dependency = 1;
    flags |= kGround;
  }
  bool IsTerrain() override { return true; }
  // Computed from the tile fields instead of the inherited `box`: the defaults give 0 to 1000 in x
  // and z. The y range stays -10 to 10 whatever `height` is, so a test using heights beyond that
  // gets tiles outside the box. The inherited Pick still tests `box`.
  Box3 GetBox3() override { return MakeBox(0, -10, 0, tilesX * tileSize, 10, tilesZ * tileSize); }
  int32_t TileCountX() const override { return tilesX; }
  int32_t TileCountZ() const override { return tilesZ; }
  float TileSizeX() const override { return tileSize; }
  float TileSizeZ() const override { return tileSize; }
  // The read is counted even for a tile outside the terrain, where the answer is false and `lo`
  // and `hi` are left untouched.
  bool TileHeightRange(int32_t x, int32_t z, float& lo, float& hi) const override {
    ++heightReads;
    if (x < 0 || z < 0 || x >= tilesX || z >= tilesZ) return false;
    lo = height;
    hi = height;
    return true;
  }
  uint32_t ChangeCounter() const override { return changes; }
  void PickGroundPlane(PickRecord&) override { ++groundPicks; }
  // Each call is logged before any test, so `tilePicks` shows which tiles were visited and in what
  // order, hit or not. Rays that are level or point upwards never hit.
  void PickTile(PickRecord& pick, int32_t x, int32_t z) override {
    tilePicks.push_back({x, z});
    // The flat tile at `height`.
    if (pick.direction.y >= 0.0f) return;
    // Solves start.y + t * direction.y = height: from y 50 with direction.y -1 and height 0, t is
    // 50. That t is passed on as the hit distance, so it is a length only for a unit direction.
    const float t = (height - pick.start.y) / pick.direction.y;
    const Point3 p{pick.start.x + t * pick.direction.x, height,
                   pick.start.z + t * pick.direction.z};
    // Both edges count as inside, so a ray landing exactly on the border between two tiles hits
    // whichever of them is asked.
    if (p.x >= x * tileSize && p.x <= (x + 1) * tileSize && p.z >= z * tileSize &&
        p.z <= (z + 1) * tileSize) {
      pick.AddHit(this, p, {0, 1, 0}, t);
    }
  }
  // Empty rectangles are logged too, but only a non-empty one raises the change counter.
  void UpdateRegion(SceneObjectList&, Box2& rect) override {
    regions.push_back(rect);
    if (!rect.IsEmpty()) ++changes;
  }

  int32_t tilesX = 10;
  int32_t tilesZ = 10;
  float tileSize = 100.0f;
  float height = 0.0f;
  uint32_t changes = 1;
  mutable int heightReads = 0;  // calls of TileHeightRange
  int groundPicks = 0;
  std::vector<std::pair<int32_t, int32_t>> tilePicks;
  std::vector<Box2> regions;
};

class FakePool : public SceneTestObject, public ScenePool {
 public:
  explicit FakePool(const ObjectRef& handle) : SceneTestObject(handle, kPoolTypeId) {
    updatePriority = 0x0A000000;
    dependency = 2;
  }
  // Returns the ray parameter t at the top of the box, or 9999999 for a miss: a ray not going
  // down, a surface behind the start, or a point outside the box in x or z. With maxY 10, a start
  // at y 60 and direction.y -1, t is 50.
  float RayPickTop(const PickRecord& pick) override {
    // The water surface is the top of the box.
    if (pick.direction.y >= 0.0f) return 9999999.0f;
    const float t = (box.maxY - pick.start.y) / pick.direction.y;
    const Point3 p{pick.start.x + t * pick.direction.x, box.maxY,
                   pick.start.z + t * pick.direction.z};
    if (t < 0 || p.x < box.minX || p.x > box.maxX || p.z < box.minZ || p.z > box.maxZ) {
      return 9999999.0f;
    }
    return t;
  }
  float OutlineLength() override { return outlineLength; }
  // Its water surface is picked through RayPickTop only.
  bool AcceptsPick(PickRecord&) override { return false; }
  // Keeps the order it was handed and writes to the same log as Update, so a test can check how
  // linking falls between the rebuilds.
  void LinkPools(const std::vector<Object*>& sorted) override {
    linkedOrder = sorted;
    ++links;
    if (events) events->push_back("link " + name);
  }
  void RefreshLinkedWater() override { ++waterRefreshes; }

  float outlineLength = 100.0f;
  std::vector<Object*> linkedOrder;
  int links = 0;
  int waterRefreshes = 0;
};

// T must be constructible from a handle alone. The id given here is separate from the one T
// reports, so the two have to be paired correctly by whoever declares the creator.
template <typename T>
class TestCreatorOf : public ControlCreator {
 public:
  explicit TestCreatorOf(int32_t typeId) : typeId_(typeId) {}
  Control* Create(const ObjectRef& handle) override { return new T(handle); }
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void BuildPropTemplate() override {}

 private:
  int32_t typeId_;
};

// A host that records what the scene asked of it and keeps selection steps in a small undo
// list (as the command layer will).
class RecordingHost : public SceneHost {
 public:
  uint32_t FrameNumber() override { return frame; }
  float FrameClock() override { return clock; }
  void BeginWaitCursor() override { ++waitCursors; }
  void RefreshPropertyPanel() override { ++panelRefreshes; }
  void PropertyPanelViewChanged(int32_t kind) override { panelViewKinds.push_back(kind); }
  int32_t ActiveViewKind() override { return viewKind; }
  // Recorded first, then applied at once, so the scene changes as it would with a real host.
  // `scene` comes from SceneHost and must be set before a step arrives.
  void ExecuteSelectionStep(const SelectionStep& step) override {
    steps.push_back(step);
    scene->ApplySelectionStep(step, true);
  }
  void ExecuteSubSelectionStep(const SubSelectionStep& step) override {
    subSteps.push_back(step);
    scene->ApplySubSelectionStep(step, true);
  }
  void ExecuteDeleteObjects(const std::vector<Object*>& objects) override {
    deletions.push_back(objects);
    scene->RemoveObjects(objects);
  }
  // Only logged, unlike whole objects, which are really removed from the scene; the sub-objects
  // remain.
  void ExecuteDeleteSubObjects(const std::vector<SubObjectEntry>& entries) override {
    subDeletions.push_back(entries);
  }
  bool SelectionDrivesPanel() override { return drivesPanel; }
  void ShowPropertiesOf(const std::vector<Object*>& selection) override { shown = selection; }
  void ResetPropertyPanel() override { ++panelResets; }
  void SetTool(int32_t index, bool flag) override { tools.push_back({index, flag}); }
  bool PressPanelButton(const std::string& caption) override {
    pressed.push_back(caption);
    return true;
  }
  int32_t ToolHelpId() override { return toolHelp; }
  int32_t PanelHelpId() override { return panelHelp; }
  void OpenHelp(int32_t topic) override { helpTopics.push_back(topic); }

  // Neither the frame number nor the clock advances by itself; a test that needs a new frame or
  // later time assigns it.
  uint32_t frame = 1;
  float clock = 0.0f;
  int waitCursors = 0;
  int panelRefreshes = 0;
  int32_t viewKind = 0;
  std::vector<int32_t> panelViewKinds;
  int panelResets = 0;
  bool drivesPanel = false;
  std::vector<Object*> shown;
  std::vector<SelectionStep> steps;
  std::vector<SubSelectionStep> subSteps;
  std::vector<std::vector<Object*>> deletions;
  std::vector<std::vector<SubObjectEntry>> subDeletions;
  std::vector<std::pair<int32_t, bool>> tools;
  std::vector<std::string> pressed;
  int32_t toolHelp = 0;
  int32_t panelHelp = 0;
  std::vector<int32_t> helpTopics;
};

// A registry and object table with factories for test objects, terrain, pools and the real
// groups, and a scene installed as the object model's services.
class SceneTest : public ::testing::Test {
 protected:
  // The static loads the string table once per process, while the assertion repeats for each test.
  // The table is installed before the scene is made, since the scene's handle comes from it.
  void SetUp() override {
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    ASSERT_TRUE(registry.AttachFactory(kPlantTypeId, &plantCreator));
    ASSERT_TRUE(registry.AttachFactory(kTerrainTypeId, &terrainCreator));
    ASSERT_TRUE(registry.AttachFactory(kPoolTypeId, &poolCreator));
    ASSERT_TRUE(registry.AttachFactory(kGroupTypeId, &GetCreatorGroup()));
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
  }
  // Undoes SetUp in reverse: the global services pointer is cleared before the scene it points to
  // is destroyed, and the object table stays installed until the scene is gone.
  void TearDown() override {
    SetSceneServices(nullptr);
    scene.reset();
    SetObjectTable(nullptr);
    ClearPropTemplates();
  }

  // The casts in these makers hold because SetUp attached the matching creator for each id. The
  // new object is not in the scene until AddObject is called.
  SceneTestObject* Make() {
    return static_cast<SceneTestObject*>(table.CreateObject(kPlantTypeId));
  }
  FakeTerrain* MakeTerrain() {
    return static_cast<FakeTerrain*>(table.CreateObject(kTerrainTypeId));
  }
  FakePool* MakePool() { return static_cast<FakePool*>(table.CreateObject(kPoolTypeId)); }
  Group* MakeGroup() { return static_cast<Group*>(table.CreateObject(kGroupTypeId)); }

  // A clean object in the scene (already rebuilt once), with `box`.
  SceneTestObject* AddClean(const Box3& box) {
    // The box is set before the object is added, so the scene never sees the default one. The
    // dirty bits and the queued flag are cleared after adding, and the grid is then updated by
    // hand because the object is no longer marked as waiting for an update.
    SceneTestObject* object = Make();
    object->box = box;
    scene->AddObject(object);
    object->ClearDirtyBits(~0u);
    object->flags &= ~Object::kQueuedForUpdate;
    scene->Grid().UpdateObject(object);
    return object;
  }

  // Declaration order counts: `table` is built on `registry`, and `host` comes before the scene
  // that is given its address.
  CreatorRegistry registry;
  ObjectTable table{registry};
  TestCreatorOf<SceneTestObject> plantCreator{kPlantTypeId};
  TestCreatorOf<FakeTerrain> terrainCreator{kTerrainTypeId};
  TestCreatorOf<FakePool> poolCreator{kPoolTypeId};
  RecordingHost host;
  std::unique_ptr<Scene> scene;
};

// The scene over a 10 × 10-tile terrain of 100 inches, grid built, nothing dirty.
class TerrainSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    terrain = MakeTerrain();
    scene->AddObject(terrain);
    // Cleared after adding, as in AddClean; the grid is built last, once the terrain it covers is
    // in the scene.
    terrain->ClearDirtyBits(~0u);
    scene->BuildGrid();
  }

  FakeTerrain* terrain = nullptr;
};

}  // namespace caldrix::test
