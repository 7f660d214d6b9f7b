// Writes the roads sample of the data library (data/samples/silnice.oyp): a street that ends
// in a round turning place (a cul-de-sac), made of the program's own road as the road tool
// makes it and saved with the program's own design writer. Sidewalks with rounded curbs run
// along both sides and round the turning place; the street's open end has none. Two curb
// ramps cut the sidewalk, one on each side of the street.
// Usage: makeroadsample <output.oyp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../samplesession.h"
#include "foundation/curves/curvepoint.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "roads/curbramp.h"
#include "roads/road.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// Inches: a street 28 ft wide and 150 ft long into a turning circle of 40 ft radius.
constexpr float kHalfWidth = 168.0f;
constexpr float kCircleRadius = 480.0f;
constexpr float kCircleCentre = 2200.0f;
constexpr int kCircleSteps = 16;

// The outline: along one side, round the far side of the circle and back along the other;
// the last edge closes the street's open end.
std::vector<Point3> StreetOutline() {
  const float join = std::sqrt(kCircleRadius * kCircleRadius - kHalfWidth * kHalfWidth);
  const float from = std::atan2(-kHalfWidth, -join);
  const float sweep = -2.0f * from;
  std::vector<Point3> points = {{0, 0, -kHalfWidth}};
  for (int i = 0; i <= kCircleSteps; ++i) {
    const float angle = from + sweep * static_cast<float>(i) / kCircleSteps;
    points.push_back({kCircleCentre + kCircleRadius * std::cos(angle), 0,
                      kCircleRadius * std::sin(angle)});
  }
  points.push_back({0, 0, kHalfWidth});
  return points;
}

bool AddRamp(ProgramSession& session, Road& road, const Point3& near) {
  auto* ramp = dynamic_cast<CurbRamp*>(session.objects().CreateObject(CurbRamp::TypeId));
  if (!ramp) return false;
  CurbRamp::BuildPropTemplate();
  ramp->width = CurbRamp::kDefaultWidth;
  EdgeAttachment where;
  road.rampMgr.ProjectOntoEdge(near, ramp->width, &where, nullptr, nullptr, 9999999.0f);
  if (where.host.IsNone()) return false;
  ramp->Attach(where);
  session.scene().AddObject(ramp);
  return true;
}

bool BuildStreet(ProgramSession& session) {
  auto* road = dynamic_cast<Road*>(session.objects().CreateObject(Road::TypeId));
  if (!road) return false;
  Road::BuildPropTemplate();
  const std::vector<Point3> outline = StreetOutline();
  road->InitFromOutline(outline, std::vector<int32_t>(outline.size(), CurvePoint::kCorner),
                        GetPropTemplate(Road::TypeId));
  // Every edge has a sidewalk but the open end's (found by its place: the outline may have
  // been turned round).
  auto& points = road->shape.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& a = points[i].position;
    const Point3& b = points[(i + 1) % points.size()].position;
    points[i].data[Road::kSidewalkSlot] = (a.x == 0.0f && b.x == 0.0f) ? 0.0f : 1.0f;
  }
  session.scene().AddObject(road);
  road->Update();
  return AddRamp(session, *road, {600, 0, -kHalfWidth}) &&
         AddRamp(session, *road, {900, 0, kHalfWidth});
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  return RunSampleTool("makeroadsample", "the street", argc, argv, [](ProgramSession& session) {
    return BuildStreet(session);
  });
}
