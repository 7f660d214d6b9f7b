/*
 * Checks how a gate sits on a fence: where it is placed, how it opens the fence line, and how both
 * sides keep track of each other. A gate holds an attachment of fence handle, point id and
 * fraction along the segment after that point, while the fence lists its gates and leaves their
 * openings out of its length when updated. The tests build a fence first, attach a gate through a
 * point's id, then change one side and read the other. Saving, remapping after a load, properties
 * and undo are covered as well.
 */
#include "walls/fencegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "view/tools/toolmgr.h"
#include "walls/fence.h"
#include "walls/fencegatetool.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// Registers the wall types through the family fixture, so the object table can create fences and
// gates by type id.
class FenceGateTest : public FamilyTest<RegisterWalls> {
 protected:
  // Gives a straight-sided fence through the points, already updated so that its length and
  // segments can be read. A failed creation or cast gives null, which the caller has to check.
  Fence* NewFence(const std::vector<Point3>& points) {
    auto* fence = dynamic_cast<Fence*>(table.CreateObject(Fence::TypeId));
    if (fence) {
      fence->InitFromPoints(points);
      fence->Update();
    }
    return fence;
  }
  // A gate of a 36 by 60 model (the library's models are not loaded here).
  FenceGate* NewGate() {
    // The sizes are filled in by hand because placement scales against the model's size. Gate and
    // model start equal, so the gate's own scale is 1.
    auto* gate = dynamic_cast<FenceGate*>(table.CreateObject(FenceGate::TypeId));
    if (gate) {
      gate->modelPath = std::string(FenceGate::kDefaultModel);
      gate->modelWidth = 36;
      gate->modelHeight = 60;
      gate->width = 36;
      gate->height = 60;
    }
    return gate;
  }
  // Names the point by its id, not its index, so the attachment still means the same point after
  // others are erased. The distance is a fraction of the segment that starts there: 0.5 from point
  // 1 of a fence at 0, 120 and 240 stands at x 180.
  static GateAttachment At(Fence& fence, int32_t point, float dist) {
    return {fence.handle, fence.outline.curves[0]->points[static_cast<size_t>(point)].id, dist};
  }
  static std::string Saved(Object& object) {
    DynMemStream stream;
    {
      // The inner scope ends the writer before the bytes are copied out of the stream.
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadFrom(Object& object, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end, so reading has to start again from the front.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

TEST_F(FenceGateTest, PlacementKeepsClearOfTheFenceEndsAndTakesThePostHeight) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  ASSERT_NE(fence, nullptr);
  struct Case {
    float dist;
    float expected;
  } cases[] = {
      {0.01f, 26.0f / 240.0f},             // half the model and 8 from the start
      {0.5f, 0.5f},                        // the middle stays
      {0.99f, (240.0f - 26.0f) / 240.0f},  // and from the end
  };
  for (const Case& c : cases) {
    GateAttachment where = At(*fence, 0, c.dist);
    Matrix placement;
    // The attachment is passed to be changed: the fraction kept clear of the ends comes back in
    // it. On 240 inches 0.01 is 2.4, which is pushed out to 18 + 8 = 26, a fraction of about
    // 0.108.
    ASSERT_TRUE(fence->GetGatePlacement(where, 60, 36, 60, true, placement));
    EXPECT_NEAR(where.dist, c.expected, 1e-5f) << c.dist;
    EXPECT_NEAR(placement.m[3][0], 240.0f * c.expected, 1e-3f) << c.dist;
  }
  // The fence's post height: a 60-high model on 48-high posts is scaled by 0.8.
  fence->look.postHeight = 48;
  GateAttachment where = At(*fence, 0, 0.5f);
  Matrix placement;
  ASSERT_TRUE(fence->GetGatePlacement(where, 60, 36, 60, true, placement));
  // The length of the matrix's second row is the vertical scale, whatever way the gate is turned.
  const float yScale =
      std::sqrt(placement.m[1][0] * placement.m[1][0] + placement.m[1][1] * placement.m[1][1] +
                placement.m[1][2] * placement.m[1][2]);
  EXPECT_NEAR(yScale, 0.8f, 1e-5f);
  // With the flag off, the first number is the height used: 30 over the model's 60 gives 0.5, and
  // the 48-high posts play no part.
  ASSERT_TRUE(fence->GetGatePlacement(where, 30, 36, 60, false, placement));
  EXPECT_NEAR(placement.m[1][1], 0.5f, 1e-5f) << "its own height without the fence's";
  // A point that is gone, or the last point, places nothing.
  GateAttachment gone{fence->handle, 9999, 0.5f};
  EXPECT_FALSE(fence->GetGatePlacement(gone, 60, 36, 60, true, placement));
  // Point 1 ends this open fence, so no segment starts there to carry a gate.
  GateAttachment last = At(*fence, 1, 0.5f);
  EXPECT_FALSE(fence->GetGatePlacement(last, 60, 36, 60, true, placement));
}

TEST_F(FenceGateTest, AttachedGateOpensTheFenceAndFollowsItsChanges) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  FenceGate* gate = NewGate();
  gate->Attach(At(*fence, 0, 0.5f));
  ASSERT_EQ(gate->attachment.GetFence(), fence);
  ASSERT_EQ(fence->gates.size(), 1u);
  fence->Update();
  // 96, 4.25 to the opening's post, the opening, 96: the opening (and the stub before it) are
  // not fence.
  EXPECT_NEAR(fence->totalLength, 240.0f - 39.5f - 4.25f, 1e-2f);

  // Mirroring the fence (which tells what it lists as attached) turns the gate's opening the
  // other way.
  std::vector<Object*> attached;
  fence->ListAttached(attached, -1);
  ASSERT_EQ(attached, std::vector<Object*>{gate});
  gate->openAngle = 90;
  // The angle changes sign even with the identity matrix passed here; the call itself stands for
  // the mirroring.
  gate->OnHostTransformed(Matrix::Identity);
  EXPECT_FLOAT_EQ(gate->openAngle, -90.0f);

  // A gate moved beyond its segment slides back onto the fence.
  Matrix far = gate->GetXform();
  // Row 3 of the matrix holds the position. At x 500 the gate is past the end at 240, so it stops
  // 26 short of it, at 214.
  far.m[3][0] = 500.0f;
  gate->SetXform(far);
  EXPECT_NEAR(gate->attachment.dist, (240.0f - 26.0f) / 240.0f, 1e-4f);

  // The nearest of several fences wins.
  Fence* other = NewFence({{0, 0, 500}, {240, 0, 500}});
  // With neither a design nor a list to search, the gate also lets go of the fence it had.
  gate->AttachToNearestFence({120, 0, 480}, nullptr, 9999999.0f, nullptr);
  EXPECT_EQ(gate->attachment.GetFence(), nullptr) << "no design: no fence is listed";
  const std::vector<Fence*> both{fence, other};
  // The point is 480 from the first fence and 20 from the second.
  gate->AttachToNearestFence({120, 0, 480}, nullptr, 9999999.0f, &both);
  EXPECT_EQ(gate->attachment.GetFence(), other);
  EXPECT_TRUE(fence->gates.empty());
  ASSERT_EQ(other->gates.size(), 1u);
  // Here both fences are 250 away, far over the limit of 5, so the gate ends up on neither and the
  // last fence drops it from its list.
  gate->AttachToNearestFence({120, 0, 250}, nullptr, 5.0f, &both);
  EXPECT_EQ(gate->attachment.GetFence(), nullptr) << "none within the distance";
  EXPECT_TRUE(other->gates.empty());
}

TEST_F(FenceGateTest, DroppedGatesLeaveTheFenceListAndNoOpening) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  FenceGate* gate = NewGate();
  gate->Attach(At(*fence, 0, 0.5f));
  ASSERT_EQ(fence->gates.size(), 1u);
  // The gate pointer must not be used after this. The fence's list and length are read after its
  // next update, when the full 240 counts again.
  table.DiscardNow(gate);
  fence->Update();
  EXPECT_TRUE(fence->gates.empty());
  EXPECT_NEAR(fence->totalLength, 240.0f, 1e-2f);
}

TEST_F(FenceGateTest, GateOfADeletedPointMovesToTheNearestSegment) {
  Fence* fence = NewFence({{0, 0, 0}, {120, 0, 0}, {240, 0, 0}});
  FenceGate* gate = NewGate();
  gate->Attach(At(*fence, 1, 0.5f));
  ASSERT_EQ(gate->attachment.GetFence(), fence);
  EXPECT_NEAR(gate->GetXform().m[3][0], 180.0f, 1e-3f);
  std::vector<CurvePoint>& points = fence->outline.curves[0]->points;
  const int32_t firstId = points[0].id;
  // The point is erased straight from the curve, behind the fence's back, so the gate still holds
  // an id that no longer exists until ReplaceGates is called.
  points.erase(points.begin() + 1);
  fence->ReplaceGates();
  EXPECT_EQ(gate->attachment.id, firstId);
  // The only segment left runs from 0 to 240, and 180 / 240 is 0.75.
  EXPECT_NEAR(gate->attachment.dist, 0.75f, 1e-4f) << "where it stood";
  EXPECT_NEAR(gate->GetXform().m[3][0], 180.0f, 1e-3f);
}

TEST_F(FenceGateTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  FenceGate* gate = NewGate();
  gate->openAngle = 45;
  gate->switchHingeSide = true;
  gate->useFenceHeight = false;
  // A quarter of 240 is 60, well inside the 26 to 214 a gate may take, so the fraction is saved as
  // given.
  gate->Attach(At(*fence, 0, 0.25f));
  const std::string first = Saved(*gate);
  auto* copy = dynamic_cast<FenceGate*>(table.CreateObject(FenceGate::TypeId));
  LoadFrom(*copy, first);
  EXPECT_FLOAT_EQ(copy->openAngle, 45.0f);
  EXPECT_TRUE(copy->switchHingeSide);
  EXPECT_FALSE(copy->useFenceHeight);
  EXPECT_NEAR(copy->attachment.dist, 0.25f, 1e-6f);
  EXPECT_EQ(copy->attachment.fence, fence->handle);
  EXPECT_EQ(copy->modelPath, std::string(FenceGate::kDefaultModel));
  // Loaded without its model here: the size it was saved with stays.
  copy->modelWidth = 36;
  copy->modelHeight = 60;
  EXPECT_EQ(Saved(*copy), first);

  // After a load the gate finds its fence through the loader's map, else the nearest one.
  LoadedHandleMap handles{{fence->handle, fence}};
  copy->RemapRefsAfterLoad(handles);
  EXPECT_EQ(copy->attachment.GetFence(), fence);
  // The original gate is still attached, and the remapped copy has joined it.
  EXPECT_EQ(fence->gates.size(), 2u);
}

TEST_F(FenceGateTest, PropertiesAndTheTool) {
  EXPECT_TRUE(HasToolFactory(AddFenceGateTool::kToolIndex));
  FenceGate* gate = NewGate();
  gate->SetProp(FenceGate::kOpenAngleRow, "500", nullptr);
  // Angles above the range are cut to its end, 160.
  EXPECT_FLOAT_EQ(gate->openAngle, 160.0f);
  gate->SetProp(FenceGate::kWidthRow, "48", nullptr);
  // A model change remembers the size for its undo.
  std::string path;
  PropExtra undo;
  // The undo data is filled while the old model and the width of 48 are still in place. It has to
  // be read before the change, or there would be no old size to hand back with the old path.
  gate->GetProp(FenceGate::kModelRow, path, &undo);
  gate->SetProp(FenceGate::kModelRow, "data\\deck_fence\\gate\\gate11.cxm", nullptr);
  gate->SetProp(FenceGate::kModelRow, path, &undo);
  EXPECT_FLOAT_EQ(gate->width, 48.0f);
  EXPECT_FLOAT_EQ(gate->height, 60.0f);
  std::vector<Prop> props;
  gate->GetProps(props);
  std::vector<int32_t> ids;
  for (const Prop& prop : props) ids.push_back(prop.id);
  // The order of the rows is checked along with their ids.
  EXPECT_EQ(ids, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18}));
}

}  // namespace
}  // namespace caldrix::test
