/*
 * Checks the common base of plan drawings through a minimal subclass: the state its constructor
 * leaves, its saved record, its creator, its draw priority and its selection frame. Record tests
 * pass lists of text lines through in-memory streams, while scene tests attach a creator for the
 * subclass so that the object table can build it. A plan drawing's priority has 0x15 as its top
 * byte, and the lower 24 bits give its place within that band.
 */
#include "plan/cadobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "plan/registerplan.h"
#include "render/device/renderpass.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// The least a plan drawing needs: the base's own behaviour is what is tested.
class PlanTestDrawing : public CadObject {
 public:
  explicit PlanTestDrawing(const ObjectRef& handle) : CadObject(handle) {}
  // A concrete plan kind of the type table (plan shapes are made by a later family).
  int32_t GetTypeId() const override { return kCadShapeTypeId; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 1; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t) override {
    name.clear();
    textId = 0;
  }
};

std::unique_ptr<PlanTestDrawing> LoadDrawing(const std::vector<std::string>& lines) {
  std::unique_ptr<DynMemStream> in = StreamOf(lines);
  // The reader works on the stream through a raw pointer, so the stream has to live until Load has
  // returned.
  PersistStream reader(in.get(), PersistStream::kRead);
  auto drawing = std::make_unique<PlanTestDrawing>(ObjectRef{});
  drawing->Load(reader);
  return drawing;
}

std::vector<std::string> SaveDrawing(CadObject& drawing) {
  DynMemStream out;
  PersistStream writer(&out, PersistStream::kWrite);
  drawing.Save(writer);
  return LinesOf(out);
}

TEST(CadObjectTest, ConstructionLeavesPlanDrawingsOutOfThePerspective) {
  PlanTestDrawing drawing{ObjectRef{}};
  EXPECT_EQ(drawing.flags, 0x00040010u) << "only saved-with-design and the plan shadow remain";
  EXPECT_EQ(drawing.advFlags, Object::kDefaultAdvFlags & ~Object::kAdvShowInPerspective);
  EXPECT_EQ(drawing.GetDirtyBits() & Object::kDirtyFull, Object::kDirtyFull);
  // 0x403 is 0x400 + 0x2 + 0x1, so passes 1 and 0x400 each share a bit with the mask and pass 0x8
  // shares none.
  EXPECT_EQ(drawing.viewMask, 0x403u);
  EXPECT_TRUE(drawing.IsVisibleInPass(1));
  EXPECT_TRUE(drawing.IsVisibleInPass(0x400));
  EXPECT_FALSE(drawing.IsVisibleInPass(0x8));
  // The middle of the band from 0x15000000 to 0x15FFFFFF, kept until a priority is assigned or
  // loaded.
  EXPECT_EQ(drawing.GetRenderPriority(), 0x157FFFFFu);
  EXPECT_EQ(drawing.GetUpdatePriority(), 0x19000000u);
  EXPECT_TRUE(drawing.GetBox3().IsEmpty());
  EXPECT_EQ(drawing.DisplayElevation, 9999999.0f);
  EXPECT_EQ(drawing.DisplayOpacity, 1.0f);
  EXPECT_TRUE(drawing.IsKindOf(kCadObjectTypeId));
  EXPECT_TRUE(drawing.IsKindOf(kObjectTypeId));
  EXPECT_FALSE(drawing.IsKindOf(kCadTextTypeId));
  // The draw-order commands store what they are given; loading brings it back into the band.
  drawing.SetRenderPriority(0x20000001u);
  EXPECT_EQ(drawing.GetRenderPriority(), 0x20000001u);
}

TEST(CadObjectTest, LoadedPrioritiesLandInThePlanBand) {
  struct PriorityCase {
    const char* saved;  // null: no key
    uint32_t expected;
  };
  const PriorityCase cases[] = {
      {"123", 0x1500007Bu},        {nullptr, 0x157FFFFFu},
      {"4278190085", 0x15000005u},  // 0xFF000005: another group
      {"352321535", 0x15FFFFFFu},   // the band's last value
      {"0", 0x15000000u},
  };
  for (const PriorityCase& c : cases) {
    SCOPED_TRACE(c.saved ? c.saved : "(none)");
    std::vector<std::string> lines{"Layer=0", "AdvFlags=4294966191", "PlanShadowOffset=6"};
    if (c.saved) lines.push_back(std::string("RenderPriority=") + c.saved);
    // Loading keeps the low 24 bits and sets the top byte to 0x15: 123 is 0x7B and gives
    // 0x1500007B, and 0xFF000005 gives 0x15000005. Without the key the constructor's value stays.
    EXPECT_EQ(LoadDrawing(lines)->GetRenderPriority(), c.expected);
  }
}

TEST(CadObjectTest, SavedKeysLoadAndSaveAgainUnchanged) {
  PlanTestDrawing drawing{ObjectRef{}};
  drawing.layer = 0;
  drawing.RenderPriority = 0x15000042u;
  const std::vector<std::string> saved = SaveDrawing(drawing);
  ASSERT_FALSE(saved.empty());
  // 0x15000042 is 352321536 + 66, written in decimal.
  EXPECT_EQ(saved.back(), "RenderPriority=352321602");
  // Comparing the whole list also catches a key that is lost, added or moved by a load and save.
  EXPECT_EQ(SaveDrawing(*LoadDrawing(saved)), saved);
}

TEST(CadObjectTest, TheFactoryCreatesNothingAndAnswersItsKind) {
  ControlCreator& creator = GetCreatorCadObject();
  // Null is the expected answer here, not an error: this creator supplies the kind's id and name,
  // and callers must not count on getting an object.
  EXPECT_EQ(creator.Create(ObjectRef{}), nullptr);
  EXPECT_EQ(creator.GetTypeId(), kCadObjectTypeId);
  EXPECT_STREQ(creator.GetTypeName(), "CadObject");
  CreatorRegistry registry;
  ASSERT_TRUE(RegisterObjectTypes(registry));
  RegisterPlanKinds(registry);
  EXPECT_EQ(registry.item(kCadObjectTypeId), &creator);
}

class CadObjectSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kCadShapeTypeId, &drawingCreator));
  }
  PlanTestDrawing* MakeDrawing() {
    // The downcast holds because SetUp attached the PlanTestDrawing creator to this type id.
    return static_cast<PlanTestDrawing*>(table.CreateObject(kCadShapeTypeId));
  }
  PlanTestDrawing* AddDrawing() {
    PlanTestDrawing* drawing = MakeDrawing();
    // Assigned before the drawing joins the scene, so its own starting value of 0x157FFFFF is not
    // among those to be topped; that is how the first drawing can get 0x15000001.
    drawing->AssignRenderPriority();
    scene->AddObject(drawing);
    return drawing;
  }

  TestCreatorOf<PlanTestDrawing> drawingCreator{kCadShapeTypeId};
};

TEST_F(CadObjectSceneTest, NewDrawingsLieAboveEveryPlanDrawing) {
  EXPECT_EQ(AddDrawing()->GetRenderPriority(), 0x15000001u);
  EXPECT_EQ(AddDrawing()->GetRenderPriority(), 0x15000002u);
  // One loaded without the key sits in the middle: later drawings go above it.
  PlanTestDrawing* loaded = MakeDrawing();
  scene->AddObject(loaded);
  // One above the loaded drawing's 0x157FFFFF.
  EXPECT_EQ(AddDrawing()->GetRenderPriority(), 0x15800000u);
  // A full band hands out its last value again.
  loaded->SetRenderPriority(0x15FFFFFFu);
  // One more than 0x15FFFFFF would be 0x16000000, outside the band, so two drawings may end up
  // sharing the last value.
  EXPECT_EQ(AddDrawing()->GetRenderPriority(), 0x15FFFFFFu);
}

TEST_F(CadObjectSceneTest, TheFrameShowsOnlyInTheInteractivePlan) {
  PlanTestDrawing* drawing = AddDrawing();
  RenderPass plan;
  RenderPass::InitDefault(plan, kPassPlan, 100, 100);
  RenderPass perspective;
  RenderPass::InitDefault(perspective, kPassPerspective, 100, 100);
  struct FrameCase {
    const char* what;
    RenderPass* pass;
    uint32_t renderMode;
    bool walkthrough;
    bool selected;
    bool highlighted;
    bool grouped;
    bool changing;
    bool pointEditing;
    bool shows;
  };
  // The frame needs a selected or highlighted drawing, a plan pass, render mode 1, no walkthrough
  // and no group. A running change hides it too, except while points are edited, which is what the
  // last two rows tell apart.
  const FrameCase cases[] = {
      {"selected in the plan", &plan, 1, false, true, false, false, false, false, true},
      {"under the pointer", &plan, 1, false, false, true, false, false, false, true},
      {"neither", &plan, 1, false, false, false, false, false, false, false},
      {"perspective", &perspective, 1, false, true, false, false, false, false, false},
      {"image export", &plan, 2, false, true, false, false, false, false, false},
      {"walkthrough", &plan, 1, true, true, false, false, false, false, false},
      {"in a group", &plan, 1, false, true, false, true, false, false, false},
      {"dragged", &plan, 1, false, true, false, false, true, false, false},
      {"dragged points", &plan, 1, false, true, false, false, true, true, true},
  };
  Group* group = MakeGroup();
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentPassForReading reading(c.pass);
    scene->renderMode = c.renderMode;
    scene->walkthrough = c.walkthrough;
    scene->SetSubObjectMode(c.pointEditing);
    // One drawing serves all the rows, so both bits are cleared first; otherwise a selection from
    // an earlier row would make the "neither" row show a frame.
    drawing->flags &= ~(Object::kSelected | Object::kHighlighted);
    if (c.selected) drawing->flags |= Object::kSelected;
    if (c.highlighted) drawing->flags |= Object::kHighlighted;
    drawing->SetGroup(c.grouped ? group : nullptr);
    if (c.changing) drawing->BeginChange();
    EXPECT_EQ(drawing->ShowsSelectionFrame(), c.shows);
    // Closes the change within the same row, so that the next one does not start with the drawing
    // still counted as being dragged.
    if (c.changing) drawing->EndChange();
  }
  scene->SetSubObjectMode(false);
  scene->renderMode = 1;
  scene->walkthrough = false;
  drawing->SetGroup(nullptr);
}

}  // namespace
}  // namespace caldrix::test
