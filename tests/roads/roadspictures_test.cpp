/*
 * Renders a curb and a sidewalk with ramps and compares the result with stored pictures. The piece
 * table is filled from a built model first, then both hosts are set up and updated, the ramps
 * attach to them, and a second update brings the hosts in line with their ramps before rendering.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "materials/objectpictures.h"
#include "models/model.h"
#include "objects/proptemplates.h"
#include "roads/curb.h"
#include "roads/curbramp.h"
#include "roads/registertypes.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpiecemodel.h"
#include "roads/sidewalkpieces.h"

namespace caldrix {
namespace {

using RoadsPictureTest = test::ObjectPictureTest<RegisterRoads>;

// A rounded curb along a drive with two ramps, and a sidewalk with its standard curb turning a
// corner, their joints as decals, as a user sees them.
TEST_F(RoadsPictureTest, CurbWithRampsAndSidewalk) {
  Model pieces("Sidewalk");
  BuildSidewalkPieceModel(pieces);
  // The table is shared, so it is loaded before either host updates and cleared again at the end
  // of the test.
  ASSERT_EQ(GetSidewalkPieceTable().LoadFromModel(pieces), 0);
  Curb::BuildPropTemplate();
  Sidewalk::BuildPropTemplate();
  auto* curb = dynamic_cast<Curb*>(table.CreateObject(Curb::TypeId));
  auto* walk = dynamic_cast<Sidewalk*>(table.CreateObject(Sidewalk::TypeId));
  ASSERT_TRUE(curb && walk);
  curb->SetupFromPoints({{-240, 0, 40}, {240, 0, 40}}, {0, 0}, false, GetPropTemplate(Curb::TypeId));
  curb->SetProp(Sidewalk::kCurbTypeRow, "2", nullptr);
  walk->SetupFromPoints({{-240, 0, -60}, {120, 0, -60}, {120, 0, -240}}, {0, 0, 0}, false,
                        GetPropTemplate(Sidewalk::TypeId));
  walk->SetProp(Sidewalk::kCurbTypeRow, "1", nullptr);
  curb->Update();
  walk->Update();
  std::vector<CurbRamp*> ramps;
  for (const auto& [host, at] : std::vector<std::pair<Sidewalk*, Point3>>{
           {curb, {-100, 0, 40}}, {curb, {120, 0, 40}}, {walk, {-60, 0, -60}}}) {
    auto* ramp = dynamic_cast<CurbRamp*>(table.CreateObject(CurbRamp::TypeId));
    ASSERT_NE(ramp, nullptr);
    ramp->width = 48.0f;
    // Limits the search to the intended host, so a ramp cannot attach to the other line.
    const std::vector<Object*> only{host};
    ramp->AttachNearest(at, nullptr, 9999999.0f, &only);
    ramp->Update();
    ramps.push_back(ramp);
  }
  // The first update ran before any ramp existed; the openings are cut in this one.
  curb->Update();
  walk->Update();
  EXPECT_FALSE(curb->joints.empty());
  objects = {curb, walk};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "curbramps", {0, 0, -60},
                 280, {-200, 160, 260}, {0, 0, -40});
  // The fixture's list lets go of the hosts before they are destroyed, and the ramps go before the
  // hosts they refer to.
  objects.clear();
  for (CurbRamp* ramp : ramps) table.DiscardNow(ramp);
  table.DiscardNow(walk);
  table.DiscardNow(curb);
  GetSidewalkPieceTable().Clear();
}

}  // namespace
}  // namespace caldrix
