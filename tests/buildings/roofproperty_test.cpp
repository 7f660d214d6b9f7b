#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "buildings/roof/roofbuilder.h"
#include "mesh/meshbuilder.h"

namespace caldrix {
namespace {

// A column outline on a 48-inch grid: each column spans its own depth below and height above
// z = 0, so that L, T, U and stepped shapes all come up. (dz, -dx) points inside.
std::vector<Point2> RandomOrthogonal(std::mt19937& random, int columns) {
  std::uniform_int_distribution<int> cells(1, 4);
  std::vector<int> width, top, bottom;
  for (int c = 0; c < columns; ++c) {
    width.push_back(cells(random));
    top.push_back(cells(random));
    bottom.push_back(cells(random) - 1);
  }
  std::vector<Point2> pts;
  float x = 0;
  // Along the top from left to right...
  for (int c = 0; c < columns; ++c) {
    pts.push_back({x, 48.0f * top[c]});
    x += 48.0f * width[c];
    pts.push_back({x, 48.0f * top[c]});
  }
  // ...and back along the bottom.
  for (int c = columns - 1; c >= 0; --c) {
    pts.push_back({x, -48.0f * bottom[c]});
    x -= 48.0f * width[c];
    pts.push_back({x, -48.0f * bottom[c]});
  }
  return pts;
}

// Corners at sorted random angles and radii round the origin; (dz, -dx) points inside.
std::vector<Point2> RandomStar(std::mt19937& random, int corners) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<Point2> pts;
  for (int i = 0; i < corners; ++i) {
    const double a = -(i + 0.2 + 0.6 * unit(random)) * 2.0 * 3.141592653589793 / corners;
    const double r = 90.0 + 150.0 * unit(random);
    pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  return pts;
}

double ChartArea(const std::vector<DPoint3>& pts) {
  double twice = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const DPoint3& a = pts[i];
    const DPoint3& b = pts[(i + 1) % pts.size()];
    twice += a.x * b.z - b.x * a.z;
  }
  return twice / 2.0;
}

struct Outcome {
  bool built = false;
  std::string problem;
};

// One hip roof over the outline, checked: its faces cover the eave outline once, and every
// face edge off the eaves has a neighbour running the other way.
Outcome CheckRoof(const std::vector<Point2>& outline, double expectedEaveArea) {
  const size_t n = outline.size();
  std::vector<float> pitches(n, 0.5235988f);
  RoofBuilder roof;
  MeshBuilder surface(false);
  std::vector<RoofEdgeInfo> infos;
  std::vector<std::vector<Point2>> gutters;
  std::vector<Point3> ridges;
  Outcome out;
  out.built = roof.Generate(outline, pitches, pitches, 4800, &surface, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, 0, std::vector<uint8_t>(n, 0),
                            std::vector<int32_t>(n, 0), 12, 1, 0, 96, nullptr, 0.5235988f,
                            0.5235988f, 0, 0, infos, gutters, ridges, false);
  if (!out.built) return out;
  double eaveArea = expectedEaveArea;
  if (eaveArea <= 0.0) {
    eaveArea = 0.0;
    for (const RoofRing& ring : roof.Levels().front().rings) {
      std::vector<DPoint3> pts;
      for (const RoofVertex& v : ring.vertices) pts.push_back({v.x, 0.0, v.y});
      eaveArea += ChartArea(pts);
    }
    eaveArea = std::fabs(eaveArea);
  }
  double covered = 0.0;
  for (const RoofFace& f : roof.Faces()) covered += ChartArea(f.points);
  covered = std::fabs(covered);
  if (std::fabs(covered - eaveArea) > 1e-3 * eaveArea) {
    out.problem = "covers " + std::to_string(covered) + " of " + std::to_string(eaveArea);
    return out;
  }
  const double eave = roof.EaveHeight();
  const auto& faces = roof.Faces();
  for (size_t f = 0; f < faces.size(); ++f) {
    const std::vector<DPoint3>& pts = faces[f].points;
    for (size_t k = 0; k < pts.size(); ++k) {
      const DPoint3& a = pts[k];
      const DPoint3& b = pts[(k + 1) % pts.size()];
      if (std::fabs(a.y - eave) < 1e-6 && std::fabs(b.y - eave) < 1e-6) continue;
      bool shared = false;
      for (size_t g = 0; g < faces.size() && !shared; ++g) {
        const std::vector<DPoint3>& other = faces[g].points;
        for (size_t m = 0; m < other.size() && !shared; ++m) {
          shared = g != f && DPoint3::NearlyEquals(other[m], b, 1e-6) &&
                   DPoint3::NearlyEquals(other[(m + 1) % other.size()], a, 1e-6);
        }
      }
      if (!shared) {
        out.problem = "crack at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " +
                      std::to_string(a.z) + ")";
        return out;
      }
    }
  }
  return out;
}

// The mitred outward offset of an orthogonal outline: four more convex than reflex corners,
// each convex one adding a square of the overhang.
double GrownOrthogonalArea(const std::vector<Point2>& outline, double overhang) {
  double area = 0.0, perimeter = 0.0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point2& a = outline[i];
    const Point2& b = outline[(i + 1) % outline.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  return std::fabs(area) / 2.0 + perimeter * overhang + 4.0 * overhang * overhang;
}

// The 10,000 outlines: orthogonal and star-shaped ones in two suites of five chunks each, so
// that the test shards share them.
void CheckRandomOutlines(bool orthogonal, int chunk) {
  std::mt19937 random(static_cast<unsigned>(1234 + 2 * chunk + (orthogonal ? 0 : 1)));
  std::uniform_int_distribution<int> columns(1, 5);
  std::uniform_int_distribution<int> corners(3, 24);
  int built = 0, runs = 0, problems = 0;
  std::string firstProblem;
  for (int run = 0; run < 1000; ++run, ++runs) {
    const std::vector<Point2> outline =
        orthogonal ? RandomOrthogonal(random, columns(random)) : RandomStar(random, corners(random));
    const Outcome outcome =
        CheckRoof(outline, orthogonal ? GrownOrthogonalArea(outline, 12.0) : 0.0);
    built += outcome.built;
    if (!outcome.problem.empty()) {
      if (firstProblem.empty()) firstProblem = std::to_string(run) + ": " + outcome.problem;
      ++problems;
    }
  }
  EXPECT_EQ(problems, 0) << "first: " << firstProblem;
  // Failures are allowed (the building retries with a moved outline) but must stay rare.
  std::printf("built %d of %d, %d with a sliver crack\n", built, runs, problems);
  EXPECT_GT(built, runs * 9 / 10);
}

class RoofPropertyOrthogonal : public ::testing::TestWithParam<int> {};
class RoofPropertyStar : public ::testing::TestWithParam<int> {};

TEST_P(RoofPropertyOrthogonal, RandomOutlinesGiveClosedCoveringRoofs) {
  CheckRandomOutlines(true, GetParam());
}
TEST_P(RoofPropertyStar, RandomOutlinesGiveClosedCoveringRoofs) {
  CheckRandomOutlines(false, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Chunks, RoofPropertyOrthogonal, ::testing::Range(0, 5));
INSTANTIATE_TEST_SUITE_P(Chunks, RoofPropertyStar, ::testing::Range(0, 5));

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

struct AwkwardCase {
  const char* name;
  std::vector<Point2> outline;
  bool mustBuild;
};

// A wavy circle of many corners about 3 apart, most of them within the simplification's reach
// of their neighbours' line, as a traced or imported outline gives them.
std::vector<Point2> ManyCorners(int count) {
  std::vector<Point2> pts;
  for (int i = 0; i < count; ++i) {
    const double a = -2.0 * 3.141592653589793 * i / count;
    const double r = 1000.0 + 120.0 * std::sin(7.0 * a) + 0.3 * std::sin(97.0 * a);
    pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  return pts;
}
TEST(RoofAwkwardInput, EndsWithARoofOrAFailure) {
  const AwkwardCase cases[] = {
      // Two squares touching at one corner.
      {"self-touching",
       {{0, 0}, {0, 100}, {100, 100}, {100, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 0}},
       false},
      // A corner 1.9 off the line of its neighbours is dropped, one 2.5 off is kept.
      {"nearly collinear, dropped", {{0, 0}, {0, 240}, {180, 241.9f}, {360, 240}, {360, 0}}, true},
      {"nearly collinear, kept", {{0, 0}, {0, 240}, {180, 242.5f}, {360, 240}, {360, 0}}, true},
      {"2000 corners", ManyCorners(2000), true},
      // A ring split 0.0023 above the level below it: the weld moves the split corner 0.011 off
      // the edge it splits, and the edge must still get it.
      {"split a hair above a level",
       {{104.626869f, -15.0674877f}, {114.080589f, -72.6423721f}, {92.6151276f, -90.4475784f},
        {76.1863861f, -171.205917f}, {4.90131521f, -185.996399f}, {-98.2535095f, -210.47377f},
        {-82.4370651f, -119.773705f}, {-202.76297f, -102.636963f}, {-177.341309f, -17.0737972f},
        {-233.248886f, 48.6295624f}, {-101.597107f, 54.4128761f}, {-85.9947968f, 117.354874f},
        {-47.186451f, 172.053757f}, {-8.99154568f, 104.616119f}, {75.1912079f, 207.218536f},
        {134.809418f, 132.633911f}, {112.010986f, 55.8418465f}, {117.252861f, 25.5941124f}},
       true},
      // Two events 0.004 apart in height: the band between them is thinner than the weld
      // tolerance, and mending its neighbours must not fold it onto itself.
      {"a band thinner than the weld",
       {{137.114929f, -15.7631769f}, {90.1134491f, -44.0236549f}, {135.582916f, -104.032417f},
        {62.0671234f, -104.930519f}, {73.3994751f, -226.031296f}, {1.81644225f, -139.416687f},
        {-28.9609623f, -161.970917f}, {-53.4902496f, -96.9528046f}, {-102.233368f, -119.751266f},
        {-188.373749f, -105.968338f}, {-159.049026f, -58.5866127f}, {-197.060364f, -12.6915989f},
        {-159.317871f, 46.206295f}, {-202.389542f, 128.284225f}, {-152.043625f, 178.234314f},
        {-65.3546524f, 115.096413f}, {-22.2835445f, 96.3922577f}, {-1.6190269f, 143.51239f},
        {42.2132874f, 136.617615f}, {81.66996f, 101.2108f}, {85.6687851f, 77.8349686f},
        {148.44017f, 76.8058243f}, {220.077164f, 37.7180786f}},
       true},
  };
  for (const AwkwardCase& c : cases) {
    const Outcome outcome = CheckRoof(c.outline, 0.0);
    if (c.mustBuild) {
      EXPECT_TRUE(outcome.built) << c.name;
    }
    if (outcome.built) {
      EXPECT_TRUE(outcome.problem.empty()) << c.name << ": " << outcome.problem;
    }
  }
}

}  // namespace
}  // namespace caldrix
