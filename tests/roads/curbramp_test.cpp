#include "roads/curbramp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "roads/roadstest.h"

namespace caldrix::test {
namespace {

class CurbRampTest : public RoadsTest {
 protected:
  CurbRamp* NewRamp(float width) {
    auto* ramp = dynamic_cast<CurbRamp*>(table.CreateObject(CurbRamp::TypeId));
    EXPECT_NE(ramp, nullptr);
    if (ramp) ramp->width = width;
    return ramp;
  }
  // The ramp on `host` at the outline point nearest `at`.
  CurbRamp* RampOn(Sidewalk& host, const Point3& at, float width) {
    CurbRamp* ramp = NewRamp(width);
    if (!ramp) return nullptr;
    const std::vector<Object*> only{&host};
    ramp->AttachNearest(at, nullptr, 9999999.0f, &only);
    ramp->Update();
    return ramp;
  }
};

TEST_F(CurbRampTest, ARampOpensItsHostWhereItStands) {
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(curb, nullptr);
  CurbRamp* ramp = RampOn(*curb, {118, 0, 20}, 36.0f);
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(ramp->GetHost(), curb);
  EXPECT_NEAR(ramp->anchor.pos.x, 118.0f, 1e-3f);
  EXPECT_NEAR(ramp->anchor.dist, 118.0f / 300.0f, 1e-4f);
  std::vector<RampStart> starts;
  curb->rampMgr.GetRampStarts(starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].start, 100.0f, 1e-2f);
  // The footprint reaches across the curb alone; the edge line is the covered stretch.
  ASSERT_GE(ramp->edgeLine.points.size(), 2u);
  EXPECT_NEAR(ramp->edgeLine.points.front().x, 100.0f, 1e-2f);
  EXPECT_NEAR(ramp->edgeLine.points.back().x, 136.0f, 1e-2f);
  EXPECT_TRUE(ramp->outline.closed);
  EXPECT_NEAR(ramp->bounds.maxZ, curb->totalWidth, 1e-2f);
  // The host cuts the opening: its joints stand at the ramp's ends.
  curb->Update();
  std::vector<float> across;
  for (const SidewalkJoint& joint : curb->joints)
    if (!joint.isFalse) across.push_back(joint.x0);
  EXPECT_NE(std::find_if(across.begin(), across.end(),
                         [](float x) { return std::fabs(x - 100.0f) < 0.05f; }),
            across.end());
  EXPECT_NE(std::find_if(across.begin(), across.end(),
                         [](float x) { return std::fabs(x - 136.0f) < 0.05f; }),
            across.end());
  // Listed once.
  EXPECT_FALSE(curb->rampMgr.AddRamp(*ramp));
  EXPECT_EQ(curb->rampMgr.ramps.size(), 1u);
}

TEST_F(CurbRampTest, NearAnOpenEndTheRampSlidesToFit) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(walk, nullptr);
  Point3 at;
  EdgeAttachment where;
  EXPECT_LT(walk->rampMgr.ProjectOntoEdge({295, 0, 10}, 36.0f, &where, nullptr, &at, 9999999.0f),
            9999999.0f);
  EXPECT_NEAR(at.x, 282.0f, 1e-2f);
  EXPECT_EQ(where.host, walk->handle);
  // Wider than the whole line: centred on it, covering all of it.
  walk->rampMgr.ProjectOntoEdge({295, 0, 10}, 400.0f, nullptr, nullptr, &at, 9999999.0f);
  EXPECT_NEAR(at.x, 150.0f, 1e-2f);
  CurbRamp* wide = RampOn(*walk, {150, 0, 0}, 400.0f);
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->edgeLine.points.size(), 2u);
  EXPECT_NEAR(wide->edgeLine.points[1].x, 300.0f, 1e-3f);
  // With a limit the point is not moved, and a far point is refused.
  walk->rampMgr.ProjectOntoEdge({295, 0, 10}, 36.0f, nullptr, nullptr, &at, 50.0f);
  EXPECT_NEAR(at.x, 295.0f, 1e-2f);
  EXPECT_GE(walk->rampMgr.ProjectOntoEdge({295, 0, 80}, 36.0f, &where, nullptr, nullptr, 50.0f),
            9999999.0f);
  EXPECT_TRUE(where.host.IsNone());
}

TEST_F(CurbRampTest, OnAClosedLineARampWrapsOverTheFirstPoint) {
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
  ASSERT_NE(curb, nullptr);
  CurbRamp* ramp = RampOn(*curb, {0, 0, 0}, 36.0f);
  ASSERT_NE(ramp, nullptr);
  ASSERT_EQ(ramp->edgeLine.points.size(), 3u);
  EXPECT_NEAR(ramp->edgeLine.points[0].z, 18.0f, 1e-2f);
  EXPECT_NEAR(ramp->edgeLine.points[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(ramp->edgeLine.points[1].x, 0.0f, 1e-2f);
  EXPECT_NEAR(ramp->edgeLine.points[2].x, 18.0f, 1e-2f);
  // The opening across the end is cut at the start too.
  std::vector<std::pair<float, float>> spans;
  std::vector<Point3> centre;
  for (const Point3& p : curb->shape.outline.points) centre.push_back(p);
  curb->RampSpansAlong(curb->shape.outline.points, centre, true, 400.0f, spans);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_NEAR(spans[0].first, -18.0f, 0.05f);
  EXPECT_NEAR(spans[1].first, 382.0f, 0.05f);
}

TEST_F(CurbRampTest, RampsFollowEditsAndMirrorsOfTheirHost) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  ASSERT_NE(walk, nullptr);
  CurbRamp* ramp = RampOn(*walk, {150, 0, 0}, 36.0f);
  ASSERT_NE(ramp, nullptr);
  const int32_t edge = ramp->anchor.edgeId;
  EXPECT_NEAR(ramp->anchor.dist, 0.5f, 1e-4f);
  // A point edit makes the ramp find its place again at its next update.
  walk->rampMgr.ResetRampEdges();
  EXPECT_EQ(ramp->anchor.edgeId, -1);
  ramp->Update();
  EXPECT_EQ(ramp->anchor.edgeId, edge);
  EXPECT_NEAR(ramp->anchor.pos.x, 150.0f, 1e-3f);
  // The host's moves carry its ramps; mirrored, every ramp's fraction flips.
  std::vector<Object*> attached;
  walk->ListAttached(attached, -1);
  ASSERT_EQ(attached, std::vector<Object*>{ramp});
  ramp->anchor.dist = 0.25f;
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  for (Object* item : attached) item->OnHostTransformed(mirror);
  EXPECT_NEAR(ramp->anchor.dist, 0.75f, 1e-5f);
  // Gone ramps are dropped at the next reset.
  walk->rampMgr.ramps.push_back(ObjectRef{9999, 77});
  walk->rampMgr.ResetRampEdges();
  EXPECT_EQ(walk->rampMgr.ramps.size(), 1u);
  ramp->Detach();
  EXPECT_TRUE(walk->rampMgr.ramps.empty());
  EXPECT_EQ(ramp->GetHost(), nullptr);
}

// A deleted ramp leaves its host's list but keeps its place; put back (undo), it lists itself
// again at its next update.
TEST_F(CurbRampTest, ARampTakenOutAndPutBackReturnsToItsHost) {
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(curb, nullptr);
  CurbRamp* ramp = RampOn(*curb, {100, 0, 0}, 36.0f);
  ASSERT_NE(ramp, nullptr);
  ramp->OnRemovedFromScene();
  EXPECT_TRUE(curb->rampMgr.ramps.empty());
  EXPECT_EQ(ramp->anchor.host, curb->handle);
  ramp->Update();
  EXPECT_EQ(curb->rampMgr.ramps.size(), 1u);
  std::vector<RampStart> starts;
  curb->rampMgr.GetRampStarts(starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].start, 82.0f, 1e-2f);
}

TEST_F(CurbRampTest, CopiesGoOnlyToHostsWithinHalfAnInch) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {300, 0, 0}});
  Sidewalk* near = NewLine<Sidewalk>({{0, 0, 0.3f}, {300, 0, 0.3f}});
  Sidewalk* far = NewLine<Sidewalk>({{0, 0, 10}, {300, 0, 10}});
  ASSERT_TRUE(walk && near && far);
  ASSERT_NE(RampOn(*walk, {100, 0, 0}, 36.0f), nullptr);
  std::vector<CurbRamp*> copies;
  walk->rampMgr.CopyRampsTo(far, copies);
  EXPECT_TRUE(copies.empty());
  walk->rampMgr.CopyRampsTo(near, copies);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->GetHost(), near);
  EXPECT_FLOAT_EQ(copies[0]->width, 36.0f);
  EXPECT_EQ(walk->rampMgr.ramps.size(), 1u);
}

TEST_F(CurbRampTest, KeysSaveLoadAndSaveAgainWithTheHostMapped) {
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(curb, nullptr);
  CurbRamp* ramp = RampOn(*curb, {100, 0, 0}, 48.0f);
  ASSERT_NE(ramp, nullptr);
  const std::string keys = SavedKeys(*ramp);
  EXPECT_TRUE(HasKey(keys, "Version=100"));
  CurbRamp* copy = NewRamp(0.0f);
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, keys);
  EXPECT_FLOAT_EQ(copy->width, 48.0f);
  EXPECT_EQ(copy->anchor.edgeId, ramp->anchor.edgeId);
  EXPECT_NEAR(copy->anchor.pos.x, 100.0f, 1e-3f);
  EXPECT_EQ(SavedKeys(*copy), keys);
  // The saved host maps to the loaded one, whose list takes the ramp.
  ramp->Detach();
  LoadedHandleMap handles{{curb->handle, curb}};
  copy->RemapRefsAfterLoad(handles);
  EXPECT_EQ(copy->GetHost(), curb);
  EXPECT_EQ(curb->rampMgr.ramps.size(), 1u);
  // A host that is not in the loaded data leaves the ramp without one (no design here).
  CurbRamp* orphan = NewRamp(0.0f);
  ASSERT_NE(orphan, nullptr);
  LoadKeys(*orphan, keys);
  orphan->RemapRefsAfterLoad({});
  EXPECT_EQ(orphan->GetHost(), nullptr);
}

TEST_F(CurbRampTest, TheWidthRowKeepsItsLimits) {
  CurbRamp::BuildPropTemplate();
  EXPECT_FLOAT_EQ(GetPropValueFloat(GetPropTemplate(CurbRamp::TypeId), CurbRamp::kWidthRow, 0.0f),
                  120.0f);
  CurbRamp* ramp = NewRamp(60.0f);
  ASSERT_NE(ramp, nullptr);
  ramp->SetProp(CurbRamp::kWidthRow, "1000", nullptr);
  EXPECT_FLOAT_EQ(ramp->width, CurbRamp::kMaxWidth);
  ramp->SetProp(CurbRamp::kWidthRow, "nan", nullptr);
  EXPECT_FLOAT_EQ(ramp->width, CurbRamp::kMaxWidth);
  std::vector<Prop> rows;
  ramp->GetProps(rows);
  EXPECT_GE(FindPropIndex(rows, CurbRamp::kWidthRow), 0);
}

// A new ramp of the tool takes the width of the kind's settings, built first when need be.
TEST_F(CurbRampTest, ARampTakesTheSettingsWidth) {
  CurbRamp* ramp = NewRamp(60.0f);
  ASSERT_NE(ramp, nullptr);
  ramp->ApplyTemplateValues();
  EXPECT_FLOAT_EQ(ramp->width, CurbRamp::kDefaultWidth);
  SetPropValueFloat(GetPropTemplate(CurbRamp::TypeId), CurbRamp::kWidthRow, 48.0f);
  ramp->ApplyTemplateValues();
  EXPECT_FLOAT_EQ(ramp->width, 48.0f);
}

}  // namespace
}  // namespace caldrix::test
