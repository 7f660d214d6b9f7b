/*
 * Tests the animated box that carries other objects along a path or spins them in place. The
 * fixture puts animated objects and simple crates in a scene and replaces the clock and step, so a
 * second is thirty steps and expected positions can be worked out by hand. Some tests step the
 * motion directly with UpdateTransform, others go through PostUpdate as a running frame does, and
 * a few look only at the samples that BuildPath leaves. A carried crate is followed through its
 * own transform, which Start takes over and Stop must give back.
 */
#include "animation/animobj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/animobjtool.h"
#include "animation/animservices.h"
#include "animation/registertypes.h"
#include "foundation/curves/subobjectid.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/objectblock.h"
#include "objects/prop.h"
#include "panels/panelhost.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix {
namespace {

// An animatable object that stands a box on its model's root transform, as the model-placing
// kinds do.
class CarriedCrate : public Object {
 public:
  // The root part is made here because placing, measuring and moving the crate all go through it
  // without a check.
  explicit CarriedCrate(const ObjectRef& handle) : Object(handle), model_("crate") {
    flags |= kCapAnimation;
    model_.SetRootPart(std::make_unique<ModelPart>("", &model_));
  }
  // Turns first and translates after, so the crate turns about its own origin and p ends up
  // unchanged in the translation row. The turn also keeps the start matrix from being a plain
  // translation.
  void PlaceAt(const Point3& p) {
    Matrix m;
    m.RotateY(0.3f);
    m.Translate(p);
    model_.Root()->local = m;
  }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t) override {
    name.clear();
    textId = 0;
  }
  Box3 GetBox3() override {
    Box3 box{-10, 0, -10, 10, 20, 10};
    box.Transform(model_.Root()->local);
    return box;
  }
  Matrix GetXform() override { return model_.Root()->local; }
  void GetModelMatrix(Matrix& out) override { GetModelRootMatrix(model_, out); }
  // Writes to the same root transform that GetXform and GetBox3 read, so the tests see a carried
  // crate's motion there.
  void SetModelMatrix(const Matrix& start, const Matrix& move) override {
    SetModelRootMatrix(model_, start, move);
  }

 private:
  Model model_;
};

// Lets table.CreateObject build crates under the accessory type id. SetUp has to attach it before
// the first NewCrate.
class CrateCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CarriedCrate(handle); }
  int32_t GetTypeId() const override { return kAccessoryTypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  void BuildPropTemplate() override {}
};

// Gives the code under test its scene through the panel host; the pointer stays null until SetUp
// fills it.
class AnimObjHost : public PanelHost {
 public:
  Scene* GetScene() const override { return scene; }
  Scene* scene = nullptr;
};

// Animated objects and crates in a design, the animation clock stepping 1/30 s a frame.
class AnimObjTest : public test::FamilyTest<&RegisterAnimation> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kAccessoryTypeId, &crates));
    panel.scene = &scene;
    SetPanelHost(&panel);
    AnimServices clock;
    clock.clock = [this] { return now; };
    // The fixed step ties speed to samples: 6 feet per second is 72 inches per second, or 2.4
    // inches a step.
    clock.step = [] { return 1.0f / 30.0f; };
    SetAnimServices(std::move(clock));
  }
  // Objects leave the scene before they are deleted, so it keeps no pointers to freed memory. The
  // services are reset because the clock function captures this fixture, and the base class is
  // torn down last, after the table has been flushed.
  void TearDown() override {
    for (Object* object : inDesign) scene.Objects().Remove(object);
    for (Object* object : made) table.QueueDelete(object);
    table.FlushDeletes();
    SetAnimServices({});
    SetPanelHost(nullptr);
    FamilyTest::TearDown();
  }

  // Returns null if the table makes no AnimObj. The object is noted for deletion but is not in the
  // scene; tests that call Start wrap this in InDesign.
  AnimObj* NewAnimObj(const Point3& centre, const Point3& size) {
    auto* animated = dynamic_cast<AnimObj*>(table.CreateObject(AnimObj::TypeId));
    if (!animated) return nullptr;
    made.push_back(animated);
    animated->InitFromRect(centre, size);
    animated->Update();
    return animated;
  }
  CarriedCrate* NewCrate(const Point3& at) {
    auto* crate = dynamic_cast<CarriedCrate*>(table.CreateObject(kAccessoryTypeId));
    made.push_back(crate);
    crate->PlaceAt(at);
    InDesign(crate);
    return crate;
  }
  // Returns the pointer with its own type, so a call can wrap NewAnimObj, and notes the object so
  // that TearDown removes it from the scene.
  template <typename Kind>
  Kind* InDesign(Kind* object) {
    scene.AddObject(object);
    inDesign.push_back(object);
    return object;
  }
  // Sets the path through `points` with every point at `speed` feet per second and no
  // smooth start or stop.
  void SetPath(AnimObj& animated, const std::vector<Point3>& points, float speed,
               bool closed = false) {
    animated.path.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                closed);
    // SetFromPoints lays down the points, so their slots are filled in afterwards, and Update
    // comes last to take up the finished path. A test that changes slots after SetPath has to call
    // Update again.
    for (CurvePoint& p : animated.path.curves[0]->points) {
      p.data[AnimObj::kSpeedSlot] = speed;
      p.data[AnimObj::kAccelerateSlot] = 0.0f;
      p.data[AnimObj::kDecelerateSlot] = 0.0f;
    }
    animated.usePath = true;
    animated.Update();
  }
  // Moves the clock before each PostUpdate, so after 30 frames the object has seen one second
  // pass.
  void Frames(AnimObj& animated, int count) {
    for (int i = 0; i < count; ++i) {
      now += 1.0f / 30.0f;
      animated.PostUpdate();
    }
  }

  // The host is declared before the scene that is given its address, so it is built first and
  // destroyed last.
  test::RecordingHost host;
  Scene scene{table.AllocHandle(), &host};
  AnimObjHost panel;
  CrateCreator crates;
  std::vector<Object*> made;
  std::vector<Object*> inDesign;
  float now = 0.0f;
};

Point3 TranslationOf(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

TEST_F(AnimObjTest, SavedKeysReopenAndSaveAgainByteForByte) {
  AnimObj* animated = NewAnimObj({10, 0, 20}, {100, 30, 80});
  ASSERT_NE(animated, nullptr);
  // Follow and Loop are set away from the values a new object has, 1 and on, so a key that was
  // lost in reading would show.
  animated->SetProp(AnimObj::kDelayRow, "2.5", nullptr);
  animated->SetProp(AnimObj::kUsePathRow, "1", nullptr);
  animated->SetProp(AnimObj::kFollowRow, "2", nullptr);
  animated->SetProp(AnimObj::kSpinYRow, "45", nullptr);
  animated->SetProp(AnimObj::kLoopRow, "0", nullptr);
  const std::string saved = test::WrittenText([&](PersistStream& w) { animated->Save(w); });
  for (const char* key : {"Size=100,30,80", "StartDelay=2.5", "Loop=0", "Preview=0",
                          "SnapToGround=1", "Follow=2", "UsePath=1", "Speed=6",
                          "RotateSpeed=0,45,0"})
    EXPECT_NE(saved.find(key), std::string::npos) << key;
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {animated}); });
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  // ReadObjectBlock creates the copy in the same table, so it needs the same clean-up as the
  // objects made by hand.
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<AnimObj*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  reopened->Update();
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
  EXPECT_EQ(reopened->follow, 2);
  EXPECT_FALSE(reopened->loop);
  EXPECT_EQ(reopened->rotateSpeed.y, 45.0f);
}

TEST_F(AnimObjTest, MissingKeysGiveFollowZeroAndLoopOffWhileANewObjectHasOneAndOn) {
  AnimObj* fresh = NewAnimObj({0, 0, 0}, {10, 0, 10});
  EXPECT_EQ(fresh->follow, AnimObj::kFollowDirection);
  EXPECT_TRUE(fresh->loop);
  EXPECT_TRUE(fresh->snapToGround);
  EXPECT_EQ(fresh->objectSpeed, 6.0f);
  std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {fresh}); });
  for (const char* key : {"Follow=1\r\n", "Loop=1\r\n"}) {
    const size_t at = block.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    // Takes out the whole line with its line end, so the key is absent rather than present with an
    // empty value.
    block.erase(at, std::string(key).size());
  }
  test::TextReader in(block);
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<AnimObj*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->follow, 0);
  EXPECT_FALSE(reopened->loop);
}

// A height of zero asks for the default. The expected values fit half the depth with a limit of
// 12: 16 gives 8, while 40 would give 20 and is held at 12. A height that is given, such as 5, is
// kept.
TEST_F(AnimObjTest, ANewBoxTakesItsDefaultHeightAndAPathStraightAhead) {
  struct Case {
    Point3 size;
    float height;
  } cases[] = {{{100, 0, 40}, 12.0f}, {{10, 0, 16}, 8.0f}, {{10, 5, 16}, 5.0f}};
  for (const Case& c : cases) {
    AnimObj* animated = NewAnimObj({50, 0, 60}, c.size);
    EXPECT_EQ(animated->size.y, c.height);
    ASSERT_EQ(animated->path.curves.size(), 1u);
    const auto& points = animated->path.curves[0]->points;
    ASSERT_EQ(points.size(), 2u);
    // 360 inches are 30 feet, so the default path takes about five seconds at 6 feet per second,
    // leaving aside the smooth start and stop.
    EXPECT_EQ(points[1].position.z - points[0].position.z, 360.0f);
    for (const CurvePoint& p : points) {
      EXPECT_EQ(p.data[AnimObj::kSpeedSlot], 6.0f);
      EXPECT_EQ(p.data[AnimObj::kHoldSlot], 0.0f);
      EXPECT_EQ(p.data[AnimObj::kDecelerateSlot], 1.0f);
      EXPECT_EQ(p.data[AnimObj::kAccelerateSlot], 1.0f);
    }
    // The box stands on the ground at the centre.
    EXPECT_NEAR(animated->GetBox3().minX, 50.0f - c.size.x / 2, 1e-3f);
    // The bounds reach one inch above the box's own height.
    EXPECT_NEAR(animated->GetBox3().maxY, c.height + 1.0f, 1e-3f);
  }
}

TEST_F(AnimObjTest, PlayingCarriesTheCratesAlongACurvedPathAndStopPutsThemBackExactly) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {100, 0, 100}));
  SetPath(*animated, {{0, 0, 0}, {200, 0, 150}, {400, 0, 0}}, 3.0f);
  animated->rotateSpeed = {0, 30, 0};
  CarriedCrate* near = NewCrate({20, 0, -10});
  CarriedCrate* far = NewCrate({600, 0, 600});
  const Matrix nearStart = near->GetXform();
  const Matrix farStart = far->GetXform();
  ASSERT_TRUE(animated->Start(scene));
  ASSERT_EQ(animated->Attached().size(), 1u);
  EXPECT_EQ(AnimObj::CarrierOf(*near), animated);
  EXPECT_EQ(AnimObj::CarrierOf(*far), nullptr);
  // Ninety steps are three seconds; at 36 inches per second that is about 108 inches along the
  // curve, which puts the crate well past x = 60.
  for (int i = 0; i < 90; ++i) animated->UpdateTransform();
  EXPECT_GT(TranslationOf(near->GetXform()).x, 60.0f);
  EXPECT_NE(near->GetXform(), nearStart);
  animated->Stop();
  const Matrix back = near->GetXform();
  // Compares bits, not values, so Stop has to bring back the stored start matrix. Undoing the
  // motion by calculation could leave rounding errors, and even a zero with the other sign would
  // fail here.
  EXPECT_EQ(std::memcmp(&back, &nearStart, sizeof(Matrix)), 0);
  EXPECT_EQ(far->GetXform(), farStart);
  EXPECT_EQ(AnimObj::CarrierOf(*near), nullptr);
  EXPECT_TRUE(animated->Attached().empty());
}

TEST_F(AnimObjTest, GroupsHiddenObjectsTheOptionAndOtherCarriersDecideWhatIsTaken) {
  AnimObj* first = InDesign(NewAnimObj({0, 0, 0}, {100, 0, 100}));
  AnimObj* second = InDesign(NewAnimObj({0, 0, 0}, {100, 0, 100}));
  CarriedCrate* crate = NewCrate({0, 0, 0});
  CarriedCrate* hidden = NewCrate({10, 0, 10});
  // All three crates stand inside the box, so position cannot decide between them; the hidden flag
  // and the cleared animation option leave just one to attach.
  hidden->flags |= Object::kHidden;
  CarriedCrate* notAnimated = NewCrate({-10, 0, 10});
  notAnimated->advFlags &= ~Object::kAdvAnimation;
  ASSERT_TRUE(first->Start(scene));
  EXPECT_EQ(first->Attached().size(), 1u);
  // Already carried: the second takes nothing.
  ASSERT_TRUE(second->Start(scene));
  EXPECT_TRUE(second->Attached().empty());
  second->Stop();
  // Frees the crate again, so the refusal below is due to its group and not to a carrier it still
  // has.
  first->Stop();
  // A crate of a group prevents the start; nothing is attached.
  crate->group = ObjectRef{7, 1};
  EXPECT_FALSE(first->Start(scene));
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_EQ(AnimObj::CarrierOf(*hidden), nullptr);
}

TEST_F(AnimObjTest, AnAttachedObjectDeletedMeanwhileIsSkipped) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {100, 0, 100}));
  CarriedCrate* crate = NewCrate({0, 0, 0});
  ASSERT_TRUE(animated->Start(scene));
  ASSERT_EQ(animated->Attached().size(), 1u);
  // Does by hand what TearDown would do, and takes the crate out of both lists so that TearDown
  // does not touch it after deletion. The animated object is not told, and its next step and Stop
  // have to cope.
  scene.Objects().Remove(crate);
  inDesign.erase(std::find(inDesign.begin(), inDesign.end(), crate));
  made.erase(std::find(made.begin(), made.end(), crate));
  table.QueueDelete(crate);
  table.FlushDeletes();
  animated->UpdateTransform();
  animated->Stop();
  EXPECT_FALSE(animated->IsPlaying());
}

// Speeds are feet per second: 0.1 gives 1.2 inches per second, and never below one.
TEST_F(AnimObjTest, PointSpeedsAreFeetPerSecondWithOneInchPerSecondAtLeast) {
  struct Case {
    float speed;
    float inchesPerSample;
  } cases[] = {{0.1f, 1.2f / 30.0f}, {0.01f, 1.0f / 30.0f}, {6.0f, 72.0f / 30.0f}};
  // At 0.01 feet per second the speed would be 0.12 inches per second and is raised to 1. The step
  // is measured between two early samples, which is enough because SetPath turns off the smooth
  // start and the speed is the same at every point.
  for (const Case& c : cases) {
    AnimObj* animated = NewAnimObj({0, 0, 0}, {10, 0, 10});
    SetPath(*animated, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, c.speed);
    animated->BuildPath();
    ASSERT_GT(animated->sampleCount, 10);
    const float step = animated->samplePositions[6].z - animated->samplePositions[5].z;
    EXPECT_NEAR(step, c.inchesPerSample, 1e-3f) << c.speed;
  }
}

TEST_F(AnimObjTest, HoldTimesKeepTheObjectsAtAPoint) {
  AnimObj* animated = NewAnimObj({0, 0, 0}, {10, 0, 10});
  SetPath(*animated, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, 6.0f);
  // The count without holds: 200 inches at 72 per second take about 2.8 seconds, or some 83
  // samples.
  const int32_t plain = animated->sampleCount;
  animated->path.curves[0]->points[0].data[AnimObj::kHoldSlot] = 2.0f;
  animated->path.curves[0]->points[1].data[AnimObj::kHoldSlot] = 1.0f;
  animated->Update();
  animated->BuildPath();
  // Two seconds at the first point, one at the second: ninety samples more.
  EXPECT_NEAR(animated->sampleCount - plain, 90, 2);
  for (int i = 0; i < 59; ++i) EXPECT_EQ(animated->samplePositions[static_cast<size_t>(i)].z, 0.0f);
  EXPECT_GT(animated->samplePositions[62].z, 0.0f);
  // At the second point the objects stand still (just past it, where the step there ended).
  int still = 0;
  // A step covers 2.4 inches, so the sample that reaches the second point can land just beyond
  // 100, hence the range up to 103. One second of hold repeats a position about thirty times,
  // counted as equal neighbours.
  for (size_t i = 1; i < animated->samplePositions.size(); ++i) {
    const float z = animated->samplePositions[i].z;
    still += z >= 100.0f && z < 103.0f && z == animated->samplePositions[i - 1].z;
  }
  EXPECT_GE(still, 28);
}

TEST_F(AnimObjTest, ClosedLoopsCycleWithoutAJumpWhileOpenPathsStartAgain) {
  for (const bool closed : {true, false}) {
    AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {10, 0, 10}));
    SetPath(*animated, {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}}, 6.0f, closed);
    ASSERT_TRUE(animated->Start(scene));
    const int32_t n = animated->sampleCount;
    ASSERT_GT(n, 30);
    Point3 previous = animated->origin;
    float largest = 0.0f;
    // Runs twenty steps past the last sample so that the wrap is included. The largest step
    // between frames then tells the paths apart: the closed one keeps to about 2.4 inches, while
    // the open one jumps 200 inches from its last point back to its first.
    for (int i = 0; i < n + 20; ++i) {
      animated->UpdateTransform();
      Point3 p;
      animated->motion.TransformCoord(p, animated->origin);
      largest = std::max(largest, std::hypot(p.x - previous.x, p.z - previous.z));
      previous = p;
    }
    if (closed) {
      EXPECT_LT(largest, 4.0f);
    } else {
      EXPECT_GT(largest, 100.0f);
    }
    animated->Stop();
  }
}

TEST_F(AnimObjTest, WithoutLoopTheWalkthroughRestsAtTheEnd) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {10, 0, 10}));
  SetPath(*animated, {{0, 0, 0}, {0, 0, 100}}, 6.0f);
  animated->loop = false;
  services.walkthrough = true;
  animated->OnWalkthroughStart();
  // The 100 inches take about 1.4 seconds and the 120 frames last four. The object still counts as
  // playing after the end, which holds the last pose until the walkthrough stops.
  Frames(*animated, 120);
  EXPECT_TRUE(animated->IsPlaying());
  EXPECT_TRUE(animated->finished);
  EXPECT_NEAR(TranslationOf(animated->motion).z, 100.0f, 1.5f);
  animated->OnWalkthroughStop();
  EXPECT_FALSE(animated->IsPlaying());
}

TEST_F(AnimObjTest, TheStartDelayHoldsTheWalkthroughStartBack) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {10, 0, 10}));
  animated->startDelay = 1.0f;
  services.walkthrough = true;
  animated->OnWalkthroughStart();
  // 25 frames are 0.83 seconds, short of the delay; ten more make 1.17 and pass it. The scheduled
  // time is then cleared.
  Frames(*animated, 25);
  EXPECT_FALSE(animated->IsPlaying());
  Frames(*animated, 10);
  EXPECT_TRUE(animated->IsPlaying());
  EXPECT_EQ(animated->startTime, AnimObj::kNotScheduled);
}

// A path along +x that climbs: position only keeps the orientation, direction turns about
// the vertical, orientation also tilts with the path.
TEST_F(AnimObjTest, FollowModesTurnTheObjectsAsFarAsTheyAsk) {
  struct Case {
    int32_t follow;
    float zAxisX;
    float zAxisY;
  } cases[] = {{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.89f, 0.45f}};
  for (const Case& c : cases) {
    AnimObj* animated = NewAnimObj({0, 0, 0}, {10, 0, 10});
    animated->snapToGround = false;
    SetPath(*animated, {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}}, 6.0f);
    // Elevations are set after SetPath, which replaces the points, and need a new Update and
    // BuildPath before the sampled directions are read.
    animated->path.curves[0]->points[1].data[AnimObj::kElevationSlot] = 100.0f;
    animated->path.curves[0]->points[2].data[AnimObj::kElevationSlot] = 200.0f;
    animated->follow = c.follow;
    animated->Update();
    animated->BuildPath();
    Matrix m;
    animated->ApplyPlacement(m, {0, 0, 0}, animated->sampleDirections[40],
                             animated->sampleUps[40], 1.0f);
    EXPECT_NEAR(m.m[2][0], c.zAxisX, 0.02f) << c.follow;
    EXPECT_NEAR(m.m[2][1], c.zAxisY, 0.02f) << c.follow;
  }
}

TEST_F(AnimObjTest, WithoutThePathTheObjectsOnlySpinAboutTheBoxCentre) {
  AnimObj* animated = InDesign(NewAnimObj({100, 0, 0}, {40, 20, 40}));
  CarriedCrate* crate = NewCrate({100, 0, 0});
  const Matrix start = crate->GetXform();
  ASSERT_TRUE(animated->Start(scene));
  animated->UpdateTransform();
  // With no spin speed set yet, a step must leave the crate exactly where it was.
  EXPECT_EQ(crate->GetXform(), start);
  animated->rotateSpeed = {0, 90, 0};
  // The crate's origin lies on the box centre, so a second of spinning changes its orientation but
  // not its position. A wrong centre would swing it away from x = 100.
  for (int i = 0; i < 30; ++i) animated->UpdateTransform();
  const Point3 at = TranslationOf(crate->GetXform());
  EXPECT_NEAR(at.x, 100.0f, 1e-2f);
  EXPECT_NEAR(at.z, 0.0f, 1e-2f);
  EXPECT_FALSE(Matrix::Equals(crate->GetXform(), start, 0.1f));
  animated->Stop();
  EXPECT_EQ(crate->GetXform(), start);
}

TEST_F(AnimObjTest, ThePreviewPlaysOnlyWhileTheObjectIsTheOnlySelection) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {100, 0, 100}));
  CarriedCrate* crate = NewCrate({0, 0, 0});
  animated->preview = true;
  animated->flags |= Object::kSelected;
  animated->PostUpdate();
  EXPECT_TRUE(animated->IsPlaying());
  // The crate is in the same scene, so selecting it too makes two selected objects, and the next
  // PostUpdate ends the preview.
  crate->flags |= Object::kSelected;
  animated->PostUpdate();
  EXPECT_FALSE(animated->IsPlaying());
}

TEST_F(AnimObjTest, InPointEditingTheSecondPointShowsTheProxyThere) {
  AnimObj* animated = InDesign(NewAnimObj({0, 0, 0}, {20, 0, 20}));
  SetPath(*animated, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, 6.0f);
  animated->flags |= Object::kSelected;
  services.subObjectMode = true;
  // Names point 1 of curve 0. With two points selected, as further down, there is no single point
  // to show, so selectedPoint becomes -1 and the proxy returns to the path's start.
  animated->path.selection = {SubObjectId::Make(1, 0)};
  animated->PostUpdate();
  EXPECT_EQ(animated->selectedPoint, 1);
  EXPECT_NEAR(TranslationOf(animated->motion).x, 100.0f, 1e-3f);
  animated->path.selection = {SubObjectId::Make(0, 0), SubObjectId::Make(1, 0)};
  animated->PostUpdate();
  EXPECT_EQ(animated->selectedPoint, -1);
  EXPECT_NEAR(TranslationOf(animated->motion).x, 0.0f, 1e-3f);
}

TEST_F(AnimObjTest, TheToolMakesABoxOverTheRectangleOfTwoClicks) {
  // The using-declaration makes MakeFromFootprint callable from the test, which can then skip the
  // two clicks.
  struct Probe : AddAnimObjTool {
    using AddAnimObjTool::MakeFromFootprint;
  } tool;
  const float rect[4] = {0, 0, 100, 30};
  // The rectangle is given as its low x and z, then its high x and z. The 5 does not become the
  // height: the box still gets the default of 12, since half of 30 is above that limit.
  Object* object = tool.MakeFromFootprint(rect, 5.0f);
  ASSERT_NE(object, nullptr);
  made.push_back(object);
  auto* animated = dynamic_cast<AnimObj*>(object);
  ASSERT_NE(animated, nullptr);
  animated->Update();
  EXPECT_EQ(animated->size.x, 100.0f);
  EXPECT_EQ(animated->size.z, 30.0f);
  EXPECT_EQ(animated->size.y, 12.0f);
  EXPECT_NEAR(animated->GetBox3().minZ, 0.0f, 1e-3f);
  EXPECT_NEAR(animated->GetBox3().maxX, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix
