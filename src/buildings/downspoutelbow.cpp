/*
 * Turns a pipe fitting's model into the measurements needed to join fittings end to end, and keeps
 * the results for reuse. DownspoutElbowCache::Get resolves a file name, searches its list and, on
 * a miss, has AnalyseDownspoutElbow fill a new entry. The analysis copies the pipe mesh, traces
 * the rims of the two caps, takes the bend from the outlet rim, and then works out the drop and
 * the pair sizes from that bend. An entry without vertices stands for a file that gave no pipe,
 * and Get answers null for it.
 */
#include "buildings/downspoutelbow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/resref.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Inlet ring vertices lie at the origin's height.
constexpr float kTopRingHeight = -0.005f;

void HidePreviews(ModelPart& part) {
  if (NameHasPrefix(part.name, "preview")) part.SetVisible(false);
  for (const auto& child : part.Children()) HidePreviews(*child);
}

// The rim of a cap: its triangle edges that no other edge runs back along, chained into one
// loop. Empty when the part is missing or is not one mesh.
std::vector<Point3> CapRim(Model& model, int32_t index) {
  ModelPart* cap = model.Root()->FindByName("nocol_cap" + std::to_string(index));
  if (!cap || cap->Meshes().size() != 1) return {};
  const MeshGeometry& g = cap->Meshes()[0]->Geometry();
  std::vector<std::pair<Point3, Point3>> edges;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e)
      edges.push_back({g.vertices[g.indices[t + e]].position,
                       g.vertices[g.indices[t + (e + 1) % 3]].position});
  std::vector<std::pair<Point3, Point3>> rim;
  for (const std::pair<Point3, Point3>& edge : edges) {
    // Edges are matched by position, not by index, so triangles that keep separate vertices at one
    // place still count as neighbours. A square cap of two triangles has six directed edges; the
    // diagonal runs both ways and drops out, leaving four.
    const bool shared = std::any_of(edges.begin(), edges.end(), [&](const auto& other) {
      return Point3::IsNear(other.first, edge.second, 1e-4f) &&
             Point3::IsNear(other.second, edge.first, 1e-4f);
    });
    if (!shared) rim.push_back(edge);
  }
  std::vector<Point3> loop;
  if (rim.empty()) return loop;
  std::vector<bool> used(rim.size(), false);
  loop.push_back(rim[0].first);
  Point3 end = rim[0].second;
  used[0] = true;
  // Edges A-B, B-C, C-D, D-A give the loop A, B, C, D: each step adds the point reached so far and
  // moves on to the end of the edge found there. The return to A is not added, so the first point
  // is not repeated.
  for (size_t step = 1; step < rim.size(); ++step) {
    size_t found = rim.size();
    for (size_t i = 0; i < rim.size() && found == rim.size(); ++i)
      if (!used[i] && Point3::IsNear(rim[i].first, end, 1e-4f)) found = i;
    if (found == rim.size()) break;
    used[found] = true;
    loop.push_back(end);
    end = rim[found].second;
  }
  return loop;
}

// The centre is the middle of the box, not the mean of the points, so unevenly spaced rim points
// do not pull it aside. Callers pass only loops that have points.
void CapBox(const std::vector<Point3>& loop, Point3& center, Point3& size) {
  Box3 box;
  for (const Point3& p : loop) box.AddPoint(p);
  center = {(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f, (box.minZ + box.maxZ) * 0.5f};
  size = {box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
}

float BendOf(const std::vector<Point3>& outletRim) {
  if (outletRim.size() < 3) return 0.0f;
  Plane plane;
  ComputePolygonPlane(plane, outletRim.data(), static_cast<int>(outletRim.size()));
  const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
  const float ny = length > 1e-5f ? plane.b / length : 0.0f;
  // A rim normal pointing straight down (ny = -1) gives 0, one at ny = -0.7071 gives pi/4, and a
  // level one gives pi/2. Upward normals would exceed pi/2 and are clamped to it.
  const float bend = std::fabs(ny) < 1e-5f ? kPiF * 0.5f : kPiF * 0.5f + std::asin(std::clamp(ny, -1.0f, 1.0f));
  return std::clamp(bend, 0.0f, kPiF * 0.5f);
}

}  // namespace

bool AnalyseDownspoutElbow(Model& model, DownspoutElbow& elbow) {
  if (!model.Root()) return false;
  model.RefreshTransforms();
  HidePreviews(*model.Root());
  model.MakeUnique(false);
  ModelPart* pipe = model.Root()->FindByName("nocol_downspout");
  if (!pipe || pipe->Meshes().empty()) return false;
  const MeshGeometry& g = pipe->Meshes()[0]->Geometry();
  // These are copies, so the fitting does not depend on the model's geometry afterwards.
  elbow.vertices = g.vertices;
  elbow.indices = g.indices;
  elbow.TopRing.clear();
  Box3 box;
  for (size_t i = 0; i < elbow.vertices.size(); ++i) {
    box.AddPoint(elbow.vertices[i].position);
    // Indices are stored rather than positions, so they stay usable only while the order of
    // elbow.vertices is unchanged.
    if (elbow.vertices[i].position.y > kTopRingHeight) elbow.TopRing.push_back(static_cast<uint32_t>(i));
  }
  const Box3& all = model.GetBounds();
  elbow.height = all.IsEmpty() ? 0.0f : all.maxY - all.minY;
  const std::vector<Point3> inlet = CapRim(model, 0);
  // A missing cap leaves the centre and size as they were, which for a new fitting means a centre
  // of zero and a size of one.
  if (!inlet.empty()) CapBox(inlet, elbow.InletCenter, elbow.InletSize);
  const std::vector<Point3> outlet = CapRim(model, 1);
  if (!outlet.empty()) CapBox(outlet, elbow.OutletCenter, elbow.OutletSize);
  elbow.BendAngle = BendOf(outlet);
  // A bend of 45 degrees gives tan(45) = 1, one unit down per unit sideways; 60 degrees gives
  // about 0.577. A straight fitting has no sideways run and its tangent would blow up, so it gets
  // 0.
  elbow.DropPerRun = elbow.BendAngle > 0.0f ? std::tan(kPiF * 0.5f - elbow.BendAngle) : 0.0f;
  elbow.PairReach = -2.0f * elbow.OutletCenter.x;
  // A second fitting turned back and joined to the first one's outlet.
  Matrix w = Matrix::Identity;
  // The order matters: the inlet centre must sit at the origin before the turns, so that they
  // pivot about the joint, and only then is it moved onto the outlet centre.
  w.TranslateXYZ(-elbow.InletCenter.x, -elbow.InletCenter.y, -elbow.InletCenter.z);
  w.RotateY(kPiF);
  w.RotateZ(-elbow.BendAngle);
  w.Translate(elbow.OutletCenter);
  float low = box.IsEmpty() ? 0.0f : box.minY, high = box.IsEmpty() ? 0.0f : box.maxY;
  for (const MeshVertex& v : elbow.vertices) {
    Point3 p = v.position;
    w.TransformPoints(&p, 1);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  elbow.PairHeight = high - low;
  return true;
}

const DownspoutElbow* DownspoutElbowCache::Get(const std::string& base, int32_t degrees,
                                               const std::string& variant) {
  char name[512];
  std::snprintf(name, sizeof name, "%s_%d%s.cxm", base.c_str(), degrees, variant.c_str());
  std::string file = name;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || !files->Exists(file)) {
    // The name without the variant is the fallback, so "elbow", 45 and "_b" try elbow_45_b.cxm and
    // then elbow_45.cxm. The buffer now holds the last name tried, which is the one logged if that
    // is missing too.
    std::snprintf(name, sizeof name, "%s_%d.cxm", base.c_str(), degrees);
    file = files && files->Exists(name) ? std::string(name) : std::string();
  }
  if (file.empty()) {
    LogMessage("Elbow %s not found", name);
    return nullptr;
  }
  for (const auto& elbow : elbows_)
    if (platform::EqualsNoCase(elbow->file, file)) return elbow->vertices.empty() ? nullptr : elbow.get();
  auto elbow = std::make_unique<DownspoutElbow>();
  elbow->file = file;
  ResRef<Model> instance;
  instance.Set(GetModelInstance(file));
  if (!instance || !AnalyseDownspoutElbow(*instance, *elbow)) {
    LogMessage("Elbow %s not found", file.c_str());
    elbow->vertices.clear();
  }
  // A file without a pipe is remembered too, so that it is read once.
  elbows_.push_back(std::move(elbow));
  // Entries are held through unique_ptr, so pointers handed out earlier survive growth of the
  // list, until Clear.
  return elbows_.back()->vertices.empty() ? nullptr : elbows_.back().get();
}

DownspoutElbowCache& DownspoutPartList() {
  static DownspoutElbowCache cache;
  return cache;
}

// Destroys the fittings, so pointers obtained from Get must not be used after this.
void ReleaseDownspoutPartList() { DownspoutPartList().Clear(); }

}  // namespace caldrix
