/*
 * Checks how stripes are cut into dashes, painted, saved and bounded, along with the saved keys of
 * decals and road accessories. The dash and paint tests call free functions with plain numbers and
 * need no fixture. The others make objects in the fixture's table and judge them by fields,
 * triangle counts, bounds or saved bytes. After SetProp changes a stripe's spacing or length,
 * Update is called before its triangles are counted.
 */
#include "roads/roadstripe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/math/point2.h"
#include "models/model.h"
#include "objects/proptemplates.h"
#include "roads/roadaccessory.h"
#include "roads/roaddecal.h"
#include "roads/roadstest.h"

namespace caldrix::test {
namespace {

class RoadStripeTest : public RoadsTest {
 protected:
  // Unlike NewLine, this marks the points as corners and passes no property template, so the
  // stripe keeps the values it was created with. Null comes back after a recorded failure.
  RoadStripe* NewStripe(const std::vector<Point3>& points, bool closed) {
    auto* stripe = dynamic_cast<RoadStripe*>(table.CreateObject(RoadStripe::TypeId));
    EXPECT_NE(stripe, nullptr);
    if (!stripe) return nullptr;
    stripe->SetupFromPoints(points, std::vector<int32_t>(points.size(), CurvePoint::kCorner),
                            closed);
    stripe->Update();
    return stripe;
  }
};

// Where each dash starts and ends along a straight line on x.
std::vector<std::pair<float, float>> DashSpans(const std::vector<std::vector<Point3>>& dashes) {
  // Only x is kept, so a span describes a dash fully just on a line along x. The front and back
  // calls need dashes that have points.
  std::vector<std::pair<float, float>> spans;
  for (const std::vector<Point3>& dash : dashes) spans.emplace_back(dash.front().x, dash.back().x);
  return spans;
}

TEST(RoadStripeDashes, DashesStartAtTheFirstPointAndNeverWrap) {
  const std::vector<Point3> line = {{0, 0, 0}, {1000, 0, 0}};
  // Dash and gap repeat every 120 + 360 = 480, so dashes start at 0, 480 and 960. The last would
  // reach 1080 and is cut at the line's end, 1000.
  EXPECT_EQ(DashSpans(LayOutStripeDashes(line, false, 120, 360)),
            (std::vector<std::pair<float, float>>{{0, 120}, {480, 600}, {960, 1000}}));
  // Round a 100-inch square (400 round): the dash over the first corner keeps the corner, and
  // the walk ends at the first point without joining the last dash to the first.
  const std::vector<Point3> square = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  // Dashes start every 220 along the outline. The first covers 0 to 120: (0,0), the corner (100,0)
  // and (100,20) in x and z, which makes three points. The second covers 220 to 340, from (80,100)
  // round the corner to (0,60). A third would start at 440, past the 400 of the outline.
  const auto round = LayOutStripeDashes(square, true, 120, 100);
  ASSERT_EQ(round.size(), 2u);
  EXPECT_EQ(round[0].size(), 3u);
  EXPECT_FLOAT_EQ(round[1].front().z, 100.0f);
  EXPECT_FLOAT_EQ(round[1].back().x, 0.0f);
  EXPECT_FLOAT_EQ(round[1].back().z, 60.0f);
}

TEST(RoadStripeDashes, NearBreaksLieOnTheEndAndShortSegmentsAddNothing) {
  const std::vector<Point3> line = {{0, 0, 0}, {119.995f, 0, 0}, {500, 0, 0}};
  // The first dash should break at 120, only 0.005 past the point at 119.995. The exact comparison
  // below shows that the dash ends on the point itself and not on a computed position beside it.
  const auto dashes = LayOutStripeDashes(line, false, 120, 360);
  ASSERT_FALSE(dashes.empty());
  EXPECT_EQ(dashes[0].back().x, 119.995f) << "the break within 0.01 of the end lies on it";
  // The first segment is 0.005 long. It must neither make a dash of its own nor move the start
  // away from 0.
  const std::vector<Point3> doubled = {{0, 0, 0}, {0.005f, 0, 0}, {200, 0, 0}};
  const auto spans = DashSpans(LayOutStripeDashes(doubled, false, 120, 360));
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].first, 0.0f);
  EXPECT_NEAR(spans[0].second, 120.0f, 1e-3f);
  // A stored length of almost nothing still walks to the end in bounded steps.
  EXPECT_LE(LayOutStripeDashes(line, false, 1e-6f, 1e-6f).size(), 50001u);
}

TEST(RoadStripePaint, AlphaAndSamplesAcross) {
  // Transparency is a percentage and the alpha is cut to a whole number: 10 gives 255 x 0.9 =
  // 229.5, so 229, and 80 gives 51. Values outside the range, 150 and -20, give an opaque 255.
  const std::pair<float, uint32_t> alphas[] = {{0, 255}, {10, 229}, {80, 51}, {150, 255},
                                                {-20, 255}};
  for (const auto& [transp, alpha] : alphas) EXPECT_EQ(StripeAlphaByte(transp), alpha) << transp;
  // A stripe narrower than the second argument still gets two samples, one for either edge; a
  // width of 30 gives 30 / 6 = 5.
  EXPECT_EQ(StripeSamplesAcross(4, 6), 2);
  EXPECT_EQ(StripeSamplesAcross(30, 6), 5);
}

TEST_F(RoadStripeTest, KeysSaveLoadAndSaveAgainByteForByte) {
  RoadStripe* stripe = NewStripe({{0, 0, 0}, {240, 0, 0}, {240, 0, 120}}, false);
  ASSERT_NE(stripe, nullptr);
  EXPECT_FLOAT_EQ(stripe->transp, 10.0f) << "new stripes take the page's 10";
  const std::string white = SavedKeys(*stripe);
  EXPECT_TRUE(HasKey(white, "Color=4294967295"));
  // The property and the field hold red in the lowest byte, 0x0000FF, while the saved key holds it
  // in the third, 0xFF0000 = 16711680. Loading must swap the bytes back, or the second save would
  // differ.
  stripe->SetProp(RoadStripe::kColorRow, "255", nullptr);  // pure red
  const std::string red = SavedKeys(*stripe);
  EXPECT_TRUE(HasKey(red, "Color=16711680"));
  auto* again = dynamic_cast<RoadStripe*>(table.CreateObject(RoadStripe::TypeId));
  ASSERT_NE(again, nullptr);
  LoadKeys(*again, red);
  EXPECT_EQ(again->color, 0x000000FFu);
  EXPECT_EQ(SavedKeys(*again), red);
  // The missing key resets the value instead of leaving the one loaded before, and it gives 0, not
  // the 10 of a new stripe.
  LoadWithoutKey(*again, red, "Transp");
  EXPECT_FLOAT_EQ(again->transp, 0.0f) << "a design without the key is opaque";
}

TEST_F(RoadStripeTest, ValuesFromAFileStayInTheirRanges) {
  RoadStripe* stripe = NewStripe({{0, 0, 0}, {240, 0, 0}}, false);
  ASSERT_NE(stripe, nullptr);
  // The fields are set directly, past SetProp, so that the out-of-range values reach the saved
  // keys and the limits are seen to hold on loading.
  stripe->length = -5.0f;
  stripe->spacing = -1.0f;
  stripe->width = 1e6f;
  const std::string keys = SavedKeys(*stripe);
  LoadKeys(*stripe, keys);
  EXPECT_FLOAT_EQ(stripe->length, 1.0f);
  EXPECT_FLOAT_EQ(stripe->spacing, 0.0f);
  EXPECT_FLOAT_EQ(stripe->width, 120.0f);
}

TEST_F(RoadStripeTest, ASolidStripeIsOneRibbonAndAClosedOneARing) {
  RoadStripe* ring = NewStripe({{0, 0, 0}, {300, 0, 0}, {300, 0, 300}, {0, 0, 300}}, true);
  ASSERT_NE(ring, nullptr);
  // A spacing of 0 leaves no gaps, which makes the stripe solid whatever its dash length.
  ring->SetProp(RoadStripe::kSpacingRow, "0", nullptr);
  ring->Update();
  EXPECT_GT(ring->TriangleCount(), 0u);
  const Box3 box = ring->model().GetBounds();
  // The outline runs from 0 to 300 and the stripe is centred on it, so a width of 4 reaches 2
  // beyond either side.
  EXPECT_NEAR(box.minX, -2.0f, 0.01f);
  EXPECT_NEAR(box.maxX, 302.0f, 0.01f);
  EXPECT_NEAR(box.maxY, 1.0f, 0.01f) << "1 above the ground (nothing below: 0)";
  // Dashed, the same outline paints less.
  const size_t solid = ring->TriangleCount();
  ring->SetProp(RoadStripe::kSpacingRow, "360", nullptr);
  ring->SetProp(RoadStripe::kLengthRow, "120", nullptr);
  ring->Update();
  EXPECT_GT(ring->TriangleCount(), 0u);
  EXPECT_LT(ring->TriangleCount(), solid);
  // Turned open, its holes and its closing edge go.
  ring->SetProp(RoadStripe::kClosedRow, "0", nullptr);
  EXPECT_FALSE(ring->outline.curves[0]->closed);
}

// (The placeholder body it then gets needs an open design: the line helper's own tests.)
TEST_F(RoadStripeTest, ALineWithNothingToPaintPaintsNothingAndKeepsItsPlace) {
  // The two points lie 0.005 apart, too little to paint, yet the bounds must still report where
  // the line is.
  RoadStripe* dot = NewStripe({{50, 0, 50}, {50.005f, 0, 50}}, false);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->TriangleCount(), 0u);
  const Box3 box = dot->GetBox3();
  EXPECT_FLOAT_EQ(box.minX, 50.0f);
  EXPECT_FLOAT_EQ(box.minZ, 50.0f);
}

// Decals and road accessories keep their bases' keys under their own class names.
TEST_F(RoadStripeTest, DecalAndAccessoryKeysSaveLoadAndSaveAgainByteForByte) {
  // SetFromTemplate reads the decal's template, so it has to exist first.
  RoadDecal::BuildPropTemplate();
  auto* decal = dynamic_cast<RoadDecal*>(table.CreateObject(RoadDecal::TypeId));
  ASSERT_NE(decal, nullptr);
  decal->SetFromTemplate({120, 0, 60}, GetPropTemplate(RoadDecal::TypeId), Point2{0, 0});
  decal->Angle = 30.0f;
  auto* accessory = dynamic_cast<RoadAccessory*>(table.CreateObject(RoadAccessory::TypeId));
  ASSERT_NE(accessory, nullptr);
  const Point3 zero{0, 0, 0};
  accessory->Setup(RoadAccessory::kDefaultModel, {40, 0, 80}, zero, zero, 0.0f, false, false,
                   true);
  for (Object* made : std::vector<Object*>{decal, accessory}) {
    made->Update();
    const std::string keys = SavedKeys(*made);
    // The new object is made from the type id alone and set up by nothing but the loaded keys, so
    // equal bytes mean that a saved value was neither lost nor changed.
    auto* again = dynamic_cast<Object*>(table.CreateObject(made->GetTypeId()));
    ASSERT_NE(again, nullptr);
    LoadKeys(*again, keys);
    EXPECT_EQ(SavedKeys(*again), keys) << made->GetTypeName();
  }
}

}  // namespace
}  // namespace caldrix::test
