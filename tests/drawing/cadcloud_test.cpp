/*
 * Checks how a CadCloud turns its drawn outline into a row of scallops, and what follows from
 * them: fill, shadow, saved text and conversion to a plain shape. The drawn points live in
 * `outline`, the generated ones in `cloudOutline`, and Update derives the second from the first
 * together with spacing, variation and direction. The tests therefore change the outline or a
 * property first, call Update, and then read the curves or the look. In a generated curve the
 * scallop ends sit at even indexes and the bulging middles at odd ones.
 */
#include "drawing/cadcloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cadcloudtoshapecmd.h"
#include "drawing/cadshape.h"
#include "drawing/drawingfixture.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

class CadCloudTest : public DrawingTest {
 protected:
  // Makes a cloud from the outline and runs Update, so the caller gets finished scallops. A failed
  // Make is reported with EXPECT and a null return, because gtest's ASSERT macros work only in
  // functions returning void; callers check the pointer themselves.
  CadCloud* Cloud(const std::vector<Point3>& points, bool closed, float spacing, float variation,
                  bool reverse = false) {
    auto* cloud = Make<CadCloud>();
    EXPECT_NE(cloud, nullptr);
    if (!cloud) return nullptr;
    cloud->InitFromOutline(points, Corners(points.size()), closed, 0.0f,
                           {Prop(CadCloud::kSpacingProp, std::to_string(spacing), Prop::kFloat),
                            Prop(CadCloud::kVariationProp, std::to_string(variation), Prop::kFloat),
                            Prop(CadCloud::kReverseProp, reverse ? "1" : "0", Prop::kCheck)});
    cloud->Update();
    return cloud;
  }
  // The scallops along the outer outline; those of holes follow from index 1. Update must have
  // made at least one curve before this is called.
  static const Curve& Scallops(const CadCloud& cloud) { return *cloud.cloudOutline.curves[0]; }
};

// The square of side 120 at spacing 36 and no variation: ends at 0, 36, ... 468 along its 480
// inches, 14 scallops each bulging 0.3 of its chord away from the inside (towards it when
// reversed), whichever way the square was drawn.
TEST_F(CadCloudTest, SquareGivesFourteenScallopsBulgingOutwards) {
  const struct {
    const char* name;
    bool clockwise;
    bool reverse;
  } cases[] = {
      {"counter-clockwise", false, false}, {"clockwise", true, false}, {"reversed", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CadCloud* cloud = Cloud(Square(0, 0, 120, c.clockwise), true, 36.0f, 0.0f, c.reverse);
    ASSERT_NE(cloud, nullptr);
    const Curve& scallops = Scallops(*cloud);
    // 480 / 36 = 13.3, so 14 scallops with two points each; the last one covers the remaining 12
    // inches from 468 back to the start.
    ASSERT_EQ(scallops.points.size(), 28u);
    EXPECT_TRUE(scallops.closed);
    const size_t n = scallops.points.size();
    // Steps from scallop end to scallop end; the modulo lets the last one, k = 26, finish at point
    // 0.
    for (size_t k = 0; k < n; k += 2) {
      const CurvePoint& a = scallops.points[k];
      const CurvePoint& middle = scallops.points[k + 1];
      const CurvePoint& b = scallops.points[(k + 2) % n];
      EXPECT_EQ(a.type, CurvePoint::kCorner);
      EXPECT_EQ(middle.type, CurvePoint::kArc);
      // The bulge follows the straight chord, not the spacing. The scallop from 108 to 144 goes
      // round a corner, 12 inches on one side and 24 on the next, so its chord is about 26.8 and
      // its bulge about 8.05.
      const float chord = std::hypot(b.position.x - a.position.x, b.position.z - a.position.z);
      const float mx = (a.position.x + b.position.x) / 2, mz = (a.position.z + b.position.z) / 2;
      const float bulge = std::hypot(middle.position.x - mx, middle.position.z - mz);
      EXPECT_NEAR(bulge, 0.3f * chord, 1e-3f);
      // Outwards: the middle lies further from the square's centre than its chord's middle.
      const float out =
          std::hypot(middle.position.x - 60, middle.position.z - 60) - std::hypot(mx - 60, mz - 60);
      EXPECT_EQ(out > 0.0f, !c.reverse) << "scallop " << k / 2;
    }
    // Outward scallops must add to the square's own 120 x 120 = 14400; reversed ones cut into it,
    // so there the fill just has to exist.
    EXPECT_GT(MeasureFill(cloud->look.fill()).area, c.reverse ? 0.0 : 14400.0);
  }
}

// Round the holes the scallops bulge away from the fill too: into the hole.
TEST_F(CadCloudTest, HoleScallopsBulgeIntoTheHole) {
  // Both drawing directions are tried because the side of the bulge must not depend on how the
  // hole was drawn.
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    auto* cloud = Make<CadCloud>();
    ASSERT_NE(cloud, nullptr);
    cloud->InitFromOutline(Square(0, 0, 300), Corners(4), true, 0.0f,
                           {Prop(CadCloud::kSpacingProp, "36", Prop::kFloat),
                            Prop(CadCloud::kVariationProp, "0", Prop::kFloat)});
    // The hole joins the drawn outline before Update, which then gives it a scallop curve of its
    // own at index 1.
    AddHole(cloud->outline, Square(100, 100, 100, clockwise));
    cloud->Update();
    ASSERT_EQ(cloud->cloudOutline.curves.size(), 2u);
    const Curve& hole = *cloud->cloudOutline.curves[1];
    ASSERT_EQ(hole.points.size() % 2, 0u);
    for (size_t k = 0; k < hole.points.size(); k += 2) {
      const Point3 a = hole.points[k].position;
      const Point3 b = hole.points[(k + 2) % hole.points.size()].position;
      const Point3 middle = hole.points[k + 1].position;
      const float chordMiddle = std::hypot((a.x + b.x) / 2 - 150, (a.z + b.z) / 2 - 150);
      // The hole's centre is (150, 150), so a middle nearer to it than its chord's middle bulges
      // into the hole.
      EXPECT_LT(std::hypot(middle.x - 150, middle.z - 150), chordMiddle) << "scallop " << k / 2;
    }
    // The fill keeps the hole open: less than the outer square, more than square less hole.
    const double area = MeasureFill(cloud->look.fill()).area;
    // The outer scallops push the area past the plain square, hence the upper limit of 90000 x 1.2
    // = 108000. Both rows of scallops add fill, so the area stays above 90000 - 10000 = 80000.
    EXPECT_LT(area, 300.0 * 300.0 * 1.2);
    EXPECT_GT(area, 300.0 * 300.0 - 100.0 * 100.0);
  }
}

// Variation may look random but must depend on the inputs alone: a second Update, or another cloud
// with the same values, has to give the very same points. Otherwise a drawing would change its
// shape whenever it is rebuilt.
TEST_F(CadCloudTest, EqualInputsGiveEqualClouds) {
  CadCloud* cloud = Cloud(Square(0, 0, 300, false), true, 36.0f, 80.0f);
  ASSERT_NE(cloud, nullptr);
  // A copy, so that the next Update cannot alter what it is compared with.
  const std::vector<Point3> first = cloud->cloudOutline.outline.points;
  cloud->Update();
  EXPECT_EQ(cloud->cloudOutline.outline.points, first);
  CadCloud* twin = Cloud(Square(0, 0, 300, false), true, 36.0f, 80.0f);
  EXPECT_EQ(twin->cloudOutline.outline.points, first);
  // With variation the scallops differ from each other.
  const Curve& scallops = Scallops(*cloud);
  // Even spacing would give 1200 / 36 = 33.3, so 34 scallops and 68 points; the variation has to
  // move the count away from that.
  EXPECT_NE(scallops.points.size(), 2u * 34u);
}

TEST_F(CadCloudTest, OpenLineShorterThanSpacingGivesOneScallop) {
  CadCloud* cloud = Cloud({{0, 0, 0}, {20, 0, 0}}, false, 36.0f, 0.0f);
  ASSERT_NE(cloud, nullptr);
  const Curve& scallops = Scallops(*cloud);
  // An open row keeps both of its ends, so one scallop takes three points: start, middle and end.
  // A closed row shares the end with its first point.
  ASSERT_EQ(scallops.points.size(), 3u);
  EXPECT_FALSE(scallops.closed);
  EXPECT_EQ(scallops.points[0].position, (Point3{0, 0, 0}));
  EXPECT_EQ(scallops.points[2].position, (Point3{20, 0, 0}));
  // To the left of the drawing direction: (-dz, dx) = (0, 20) scaled by 0.3.
  EXPECT_NEAR(scallops.points[1].position.z, 6.0f, 1e-4f);
  EXPECT_EQ(cloud->look.fill(), nullptr) << "an open cloud has no fill";
}

// Values that would stop the walk are held in the template's ranges, from files and rows.
TEST_F(CadCloudTest, SpacingAndVariationAreHeldInRange) {
  // The first row has neither key: a missing spacing gives the minimum and a missing variation 0.
  // The last row is within range and must pass unchanged.
  const struct {
    std::vector<std::string> lines;
    float spacing;
    float variation;
  } cases[] = {
      {{"Version=100", "Transparency=0"}, CadCloud::kMinSpacing, 0.0f},
      {{"Version=100", "Spacing=0", "Variation=250"}, CadCloud::kMinSpacing, 100.0f},
      {{"Version=100", "Spacing=-12", "Variation=-5"}, CadCloud::kMinSpacing, 0.0f},
      {{"Version=100", "Spacing=48", "Variation=20"}, 48.0f, 20.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    auto* cloud = Make<CadCloud>();
    LoadLines(*cloud, c.lines);
    EXPECT_FLOAT_EQ(cloud->Spacing, c.spacing);
    EXPECT_FLOAT_EQ(cloud->Variation, c.variation);
    // The loaded lines hold no points, so the outline is set by hand to give Update something to
    // walk along.
    cloud->outline.SetFromPoints(Matrix::Identity, Square(0, 0, 60), Corners(4), true);
    cloud->Update();  // ends
    EXPECT_FALSE(cloud->cloudOutline.curves.empty());
  }
  CadCloud* cloud = Cloud(Square(0, 0, 60), true, 36.0f, 0.0f);
  // The same limits hold for values set as properties, without going through a file.
  cloud->SetProp(CadCloud::kSpacingProp, "0", nullptr);
  cloud->SetProp(CadCloud::kVariationProp, "1000", nullptr);
  EXPECT_FLOAT_EQ(cloud->Spacing, CadCloud::kMinSpacing);
  EXPECT_FLOAT_EQ(cloud->Variation, CadCloud::kMaxVariation);
}

TEST_F(CadCloudTest, RoundTripsByteForByteWithItsHoles) {
  CadCloud* cloud = Cloud(Square(0, 0, 200), true, 24.0f, 30.0f, true);
  ASSERT_NE(cloud, nullptr);
  AddHole(cloud->outline, Square(50, 50, 40));
  cloud->SetProp(CadCloud::kTransparencyProp, "45", nullptr);
  cloud->SetProp(CadCloud::kLineStyleProp, "2,1.5000,0,C4278190335,0", nullptr);
  cloud->Update();
  EXPECT_EQ(cloud->cloudOutline.curves.size(), 2u) << "the hole has its own scallops";
  const std::string first = Saved(*cloud);
  // The cloud's own keys stand between the transparency and the line style.
  std::string keys;
  // The saved text has zero bytes among its characters; dropping them lets the keys be found as
  // plain text.
  for (char c : first)
    if (c != '\0') keys += c;
  // Each search starts at the previous key's position, so a key that is present but out of order
  // fails too.
  size_t at = 0;
  for (const char* key :
       {"Version=", "Transparency=", "Spacing=", "Variation=", "Reverse=", "LineStyle="}) {
    const size_t found = keys.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  auto* copy = Make<CadCloud>();
  LoadFrom(*copy, first);
  copy->Update();
  EXPECT_EQ(Saved(*copy), first);
  EXPECT_TRUE(copy->Reverse);
  EXPECT_EQ(copy->cloudOutline.outline.points, cloud->cloudOutline.outline.points);
  // Opening drops the holes; the undo's extra data brings them back.
  std::string closed;
  PropExtra undo;
  // The extra data has to be fetched while the cloud is still closed. The property's text says
  // only whether it is closed; the hole itself travels in `undo`.
  copy->GetProp(CadCloud::kClosedProp, closed, &undo);
  copy->SetProp(CadCloud::kClosedProp, "0", nullptr);
  EXPECT_EQ(copy->outline.curves.size(), 1u);
  copy->SetProp(CadCloud::kClosedProp, closed, &undo);
  EXPECT_EQ(copy->outline.curves.size(), 2u);
}

// A closed outline whose scallops leave no area seen from above (all its points on one spot)
// is shown as the ellipse in its bounds, and the generator still ends.
TEST_F(CadCloudTest, DegenerateOutlineBecomesTheEllipseInItsBounds) {
  CadCloud* cloud = Cloud({{5, 0, 5}, {5, 0, 5}, {5, 0, 5}}, true, 36.0f, 0.0f);
  ASSERT_NE(cloud, nullptr);
  // Checked first because Scallops reads curve 0 without looking.
  ASSERT_FALSE(cloud->cloudOutline.curves.empty());
  EXPECT_EQ(Scallops(*cloud).points.size(), 4u);
  EXPECT_TRUE(Scallops(*cloud).closed);
  for (const CurvePoint& point : Scallops(*cloud).points) {
    // The bounds have no size here, so the four points must stay near the spot; the tolerance
    // leaves room for a small ellipse instead of a single point.
    EXPECT_NEAR(point.position.x, 5.0f, 1.0f);
    EXPECT_NEAR(point.position.z, 5.0f, 1.0f);
  }
}

// Shadow and fill stop at different values: at 30 the cloud is still filled but casts no shadow,
// and at 100 the fill is gone as well.
TEST_F(CadCloudTest, TransparencyStopsShadowAndFill) {
  const struct {
    const char* transparency;
    int casters;
    bool fill;
  } cases[] = {{"0", 1, true}, {"30", 0, true}, {"100", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    CadCloud* cloud = Cloud(Square(0, 0, 120), true, 36.0f, 0.0f);
    cloud->SetProp(CadCloud::kTransparencyProp, c.transparency, nullptr);
    cloud->Update();
    CountingShadowSink sink;
    cloud->look.QueueShadow(sink, cloud->Transparency, OutlineLook::kNoElevation);
    EXPECT_EQ(sink.casters, c.casters);
    EXPECT_EQ(cloud->look.fill() != nullptr, c.fill);
  }
}

// Converting a selection of two clouds and another object makes two plain outlines along the
// clouds' scallops, selected, with the clouds' look; undo brings the clouds and the selection
// back.
TEST_F(CadCloudTest, ConvertingCloudsToShapesUndoes) {
  RecordingHost host;
  Scene scene(table.AllocHandle(), &host);
  host.scene = &scene;
  // The local scene takes over as the scene services while the objects and the command work with
  // it.
  SetSceneServices(&scene);
  CadCloud* first = Cloud(Square(0, 0, 120), true, 36.0f, 0.0f);
  CadCloud* second = Cloud(Square(300, 0, 60), true, 24.0f, 0.0f);
  second->SetProp(CadCloud::kTransparencyProp, "20", nullptr);
  second->layer = 0;
  auto* other = Make<CadShape>();
  other->InitFromPoints(Square(500, 0, 10), Corners(4), true, 0.0f, {});
  for (Object* object : std::vector<Object*>{first, second, other}) scene.AddObject(object);
  const std::vector<Object*> selection{first, second, other};
  scene.SelectObjects(selection);
  {
    CadCloudToShapeCmd command(scene, selection);
    // Three objects are selected but two are clouds; the plain shape gets no counterpart.
    ASSERT_EQ(command.clouds().size(), 2u);
    ASSERT_EQ(command.shapes().size(), 2u);
    command.Do();
    std::vector<Object*> selected;
    scene.GetSelectedObjects(selected, false);
    std::vector<Object*> shapes = command.shapes();
    // Both lists are sorted by address because the order of the selection does not matter here.
    // The sort works on a copy, so command.shapes() keeps its order and entry 1 below still
    // belongs to the second cloud.
    std::sort(selected.begin(), selected.end());
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(selected, shapes);
    auto* made = dynamic_cast<CadShape*>(command.shapes()[1]);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "CadShape");
    EXPECT_FLOAT_EQ(made->Transparency, 20.0f);
    EXPECT_EQ(made->lineStyle, second->lineStyle);
    made->Update();
    // The new shape's own outline is the cloud's scallop row, so after Update both have equally
    // many points.
    EXPECT_EQ(made->outline.outline.points.size(), second->cloudOutline.outline.points.size());
    command.Undo();
    selected.clear();
    scene.GetSelectedObjects(selected, false);
    // Undo must select the plain shape again too, not just the two clouds.
    EXPECT_EQ(selected.size(), 3u);
    EXPECT_FALSE(command.done());
  }
  // Puts the fixture's services back before the local scene goes out of scope, which would leave
  // the global pointer dangling.
  SetSceneServices(&services);
}

}  // namespace
}  // namespace caldrix::test
