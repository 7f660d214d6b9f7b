#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "objects/cmd.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "objects/undolist.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shape.h"
#include "persist/persiststream.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"

namespace caldrix::test {

// A box over the ground rectangle x0..x1, z0..z1, one unit high.
inline Box3 GroundBox(float x0, float z0, float x1, float z1) {
  Box3 b;
  b.AddPoint({x0, 0, z0});
  b.AddPoint({x1, 1, z1});
  return b;
}

// A design object for command tests: a box, settable priorities, objects attached to it (and
// a host it is attached to), an optional outline, and a tag that survives copying.
class Thing : public Object {
 public:
  Thing(const ObjectRef& handle, int32_t typeId) : Object(handle), typeId_(typeId) {}

  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void Update() override {
    ++updates;
    if (hasShape) shape.UpdatePolyline(0, 0.0f);
  }
  int32_t GetSurfaceDepth() override { return 1; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t) override {
    name = tag;
    textId = 0;
  }
  // With an outline, the box of its first curve's points.
  Box3 GetBox3() override {
    if (!hasShape || shape.curves.empty()) return box;
    Box3 b;
    for (const CurvePoint& point : shape.curves[0]->points) b.AddPoint(point.position);
    b.maxY += 1;
    return b;
  }
  Matrix GetXform() override { return xform; }
  void SetXform(const Matrix& m) override { xform = m; }
  uint32_t GetUpdatePriority() override { return updatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetUpdatePriority(uint32_t p) override { updatePriority = p; }
  void SetRenderPriority(uint32_t p) override { renderPriority = p; }
  void ListAttached(std::vector<Object*>& out, int32_t) override {
    for (Object* object : attached) {
      if (std::find(out.begin(), out.end(), object) == out.end()) out.push_back(object);
    }
  }
  bool HasHost() override { return host != nullptr; }
  Object* GetHost() override { return host; }
  Point3 GetAttachPoint() override { return attachPoint; }
  void TransformShape(const Matrix& m) override {
    ++transforms;
    box.Transform(m);
  }
  Shape* GetShape() override { return hasShape ? &shape : nullptr; }
  // Point ids of the first curve, selected ones in the outline's selection.
  void ListSubObjects(std::vector<int32_t>& ids) override {
    if (!hasShape || shape.curves.empty()) return;
    for (size_t i = 0; i < shape.curves[0]->points.size(); ++i) {
      ids.push_back(SubObjectId::Make(static_cast<int>(i), 0, shape.shapeIndex));
    }
  }
  bool IsSubObjectSelected(int32_t id) override {
    return std::find(shape.selection.begin(), shape.selection.end(), id) != shape.selection.end();
  }
  int32_t SelectSubObject(int32_t id, bool select) override {
    auto it = std::find(shape.selection.begin(), shape.selection.end(), id);
    if (select && it == shape.selection.end()) shape.selection.push_back(id);
    if (!select && it != shape.selection.end()) shape.selection.erase(it);
    std::sort(shape.selection.begin(), shape.selection.end());
    return 1;
  }
  void ClearSubSelection() override { shape.selection.clear(); }
  // The default rules, on the test's own outline.
  bool CanSplitAt(int32_t id) override {
    if (!hasShape || shape.curves.empty() || shape.curves[0]->closed) return false;
    const int point = SubObjectId::PointIndex(id);
    return SubObjectId::ShapeIndex(id) == 0 && SubObjectId::CurveIndex(id) == 0 && point > 0 &&
           point + 1 < static_cast<int>(shape.curves[0]->points.size());
  }
  bool CanJoinWith(int32_t id, const SubObjectEntry& other) override {
    Shape* theirs = other.object ? other.object->GetShape() : nullptr;
    if (!hasShape || !theirs || theirs == &shape) return false;
    auto isEnd = [](const Shape& s, int32_t end) {
      if (s.curves.empty() || s.curves[0]->closed || SubObjectId::CurveIndex(end) != 0) {
        return false;
      }
      const int p = SubObjectId::PointIndex(end);
      return p == 0 || p + 1 == static_cast<int>(s.curves[0]->points.size());
    };
    return isEnd(shape, id) && isEnd(*theirs, other.id);
  }
  // The outline's own insertion; a host moves its children when its outline changes.
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override {
    const int32_t start = Object::InsertShapePoint(position, id, undo);
    for (Object* child : attached) {
      Matrix moved = child->GetXform();
      moved.TranslateXYZ(7, 0, 0);
      child->SetXform(moved);
    }
    return start;
  }
  bool CanDeletePoints(const std::vector<SubObjectEntry>& entries) override {
    if (!hasShape || shape.curves.empty()) return false;
    return static_cast<int>(shape.curves[0]->points.size()) - static_cast<int>(entries.size()) >=
           shape.minPoints;
  }
  void SetPoints(const std::vector<Point3>& points) {
    hasShape = true;
    shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), false);
    shape.UpdatePolyline(0, 0.0f);
  }
  void TakeShape(const Shape& source, int32_t, const std::vector<Prop>&) override {
    hasShape = true;
    shape.CopyFrom(source, shape.shapeIndex);
  }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    stream.WriteString("Tag", tag);
    stream.WriteVec4("BoxMin", box.minX, box.minY, box.minZ, 0);
    stream.WriteVec4("BoxMax", box.maxX, box.maxY, box.maxZ, 0);
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    stream.ReadString("Tag", tag);
    float w = 0;
    stream.ReadVec4("BoxMin", box.minX, box.minY, box.minZ, w);
    stream.ReadVec4("BoxMax", box.maxX, box.maxY, box.maxZ, w);
  }

  std::string tag;
  Box3 box = GroundBox(0, 0, 1, 1);
  Matrix xform;
  uint32_t updatePriority = kDefaultUpdatePriority;
  uint32_t renderPriority = kDefaultRenderPriority;
  std::vector<Object*> attached;
  Object* host = nullptr;
  Point3 attachPoint;
  bool hasShape = false;
  Shape shape;
  int updates = 0;
  int transforms = 0;

 private:
  int32_t typeId_;
};

template <typename T>
class ThingCreator : public ControlCreator {
 public:
  explicit ThingCreator(int32_t typeId) : typeId_(typeId) {}
  Control* Create(const ObjectRef& handle) override { return new T(handle, typeId_); }
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void BuildPropTemplate() override {}

 private:
  int32_t typeId_;
};

// The environment of the tests: messages and map invalidations are recorded; a copied
// attached object finds its host as the first new object whose box holds its attach point
// in the ground plane.
class TestCommandEnv : public BasicCommandEnv {
 public:
  bool PlaceOnHost(Object& copy, const Point3& point, const std::vector<Object*>& hosts) override {
    for (Object* host : hosts) {
      const Box3 b = host->GetBox3();
      if (point.x >= b.minX && point.x <= b.maxX && point.z >= b.minZ && point.z <= b.maxZ) {
        static_cast<Thing&>(copy).host = host;
        return true;
      }
    }
    return false;
  }
};

// What undo and redo must restore exactly: the scene's objects with their layer, group and
// priorities, the selection, the layers, the show/hide list and the modified flag.
struct SceneState {
  struct Entry {
    Object* object = nullptr;
    ObjectRef handle;
    int32_t layer = 0;
    ObjectRef group;
    uint32_t renderPriority = 0;
    uint32_t updatePriority = 0;
    bool selected = false;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  std::vector<Entry> objects;
  LayerTable layers;
  std::vector<uint32_t> typeFilter;
  bool modified = false;
  friend bool operator==(const SceneState&, const SceneState&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const SceneState& state) {
  out << (state.modified ? "modified" : "clean") << ", layers " << state.layers.Count()
      << " current " << state.layers.current << ", objects:";
  for (const SceneState::Entry& e : state.objects) {
    std::string name;
    int32_t textId = 0;
    e.object->GetDisplayName(name, textId, 0);
    out << " " << name << "(L" << e.layer << (e.selected ? ",sel" : "")
        << (e.group.Index != -1 ? ",grouped" : "") << ",r" << std::hex << e.renderPriority
        << std::dec << ")";
  }
  return out;
}

// The undo-filing host, recording tool switches.
class TestHost : public CommandSceneHost {
 public:
  using CommandSceneHost::CommandSceneHost;
  void SetTool(int32_t index, bool) override { tools.push_back(index); }
  float FrameClock() override { return clock; }
  std::vector<int32_t> tools;
  float clock = 0.0f;
};

// Registry, object table, a scene with the undo-filing host, the scene's command services and
// one undo list, installed for the test.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    for (auto& creator : creators)
      ASSERT_TRUE(registry.AttachFactory(creator.GetTypeId(), &creator));
    ASSERT_TRUE(registry.AttachFactory(kGroupTypeId, &GetCreatorGroup()));
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    services = std::make_unique<SceneCmdServices>(*scene);
    SetCmdServices(services.get());
    SetCommandEnv(&env);
    SetGeometryServices(&geometry);
  }
  void TearDown() override {
    // As at program exit: the list goes first, then the pending deletions and the scene.
    undo.Clear();
    SetGeometryServices(nullptr);
    SetCommandEnv(nullptr);
    SetCmdServices(nullptr);
    services.reset();
    SetSceneServices(nullptr);
    DeleteSceneObjects();
    scene.reset();
    table.FlushDeletes();
    SetObjectTable(nullptr);
    ClearPropTemplates();
  }

  // A new object of `typeId`, not in the scene.
  Thing* New(const std::string& tag, int32_t typeId = kPlantTypeId) {
    Thing* thing = static_cast<Thing*>(table.CreateObject(typeId));
    thing->tag = tag;
    return thing;
  }
  // A new object put into the scene directly (as a loaded design would be), unselected.
  Thing* Add(const std::string& tag, int32_t typeId = kPlantTypeId) {
    Thing* thing = New(tag, typeId);
    scene->AddObject(thing);
    return thing;
  }
  void Execute(std::unique_ptr<Cmd> command) { undo.Execute(std::move(command)); }

  std::vector<Object*> Selection() {
    std::vector<Object*> out;
    scene->GetSelectedObjects(out, true);
    return out;
  }
  // The scene's objects in update order.
  std::vector<Object*> InScene() { return scene->Objects().UpdateOrder(); }
  bool Contains(Object* object) {
    const auto& order = scene->Objects().UpdateOrder();
    return std::find(order.begin(), order.end(), object) != order.end();
  }
  void Select(const std::vector<Object*>& objects) { scene->SelectObjects(objects); }

  SceneState State() {
    SceneState state;
    std::vector<Object*> order = scene->Objects().UpdateOrder();
    // Update order ties are not ordered; the state compares objects by identity.
    std::sort(order.begin(), order.end(),
              [](Object* a, Object* b) { return a->handle.Index < b->handle.Index; });
    for (Object* object : order) {
      state.objects.push_back({object, object->handle, object->layer, object->group,
                               object->GetRenderPriority(), object->GetUpdatePriority(),
                               object->IsSelected()});
    }
    state.layers = scene->layers;
    state.typeFilter = scene->Objects().typeFilter;
    state.modified = scene->modified;
    return state;
  }

  // Runs `steps` (each executes one command) recording the state before and after each, then
  // undoes everything and redoes everything, checking at every step that the recorded state
  // comes back exactly.
  void CheckUndoRedo(const std::vector<std::function<void()>>& steps) {
    std::vector<SceneState> states{State()};
    for (size_t i = 0; i < steps.size(); ++i) {
      const int32_t before = undo.currentIndex();
      steps[i]();
      ASSERT_EQ(undo.currentIndex(), before + 1) << "step " << i << " filed no command";
      states.push_back(State());
    }
    for (size_t i = steps.size(); i > 0; --i) {
      ASSERT_TRUE(undo.Undo());
      EXPECT_EQ(State(), states[i - 1]) << "after undoing step " << i - 1;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      ASSERT_TRUE(undo.Redo());
      EXPECT_EQ(State(), states[i + 1]) << "after redoing step " << i;
    }
  }

  // Deletes the objects still in the scene (the design being closed).
  void DeleteSceneObjects() {
    std::vector<Object*> left = scene->Objects().UpdateOrder();
    for (Object* object : left) {
      scene->RemoveObject(object);
      table.QueueDelete(object);
    }
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  std::vector<ThingCreator<Thing>> creators{
      ThingCreator<Thing>(kPlantTypeId),  ThingCreator<Thing>(kFenceTypeId),
      ThingCreator<Thing>(kPathTypeId),   ThingCreator<Thing>(kDoorTypeId),
      ThingCreator<Thing>(kRegionTypeId), ThingCreator<Thing>(kCadShapeTypeId),
      ThingCreator<Thing>(kAccentTypeId)};
  UndoList undo;
  TestHost host{undo};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneCmdServices> services;
  TestCommandEnv env;
  OutlineGeometryServices geometry;
};

}  // namespace caldrix::test
