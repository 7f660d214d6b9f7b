/*
 * Cuts rail cross-sections out of the library's railing model and sweeps a chosen one along a path
 * to make a rail mesh. Load finds the parts by prefix, AddProfile turns a part's first mesh into a
 * closed outline with names and sizes, and Finish sorts the entries and writes the list text. An
 * index is a position in that sorted list, so Load has to run before Get, GetHeight or a rail
 * build, which otherwise find no profile.
 */
#include "decks/railprofiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr uint32_t kTopText = 8390;
constexpr uint32_t kBottomText = 8391;
constexpr uint32_t kChromeText = 8457;
constexpr float kMatch = 0.01f;
constexpr float kUVLength = 12.5f;
// Equal to 1 / 12.5, so the end caps carry the texture at the same scale as the sides.
constexpr float kCapUVScale = 0.08f;
constexpr float kLookStep = 10.0f;
constexpr float kLineHalf = 1200.0f;
constexpr float kSteepCos = 0.999390827f;  // the cosine of 2 degrees
constexpr float kMinSide = 0.01f;
constexpr size_t kMaxName = 258;
constexpr const char* kChromeTexture = "data\\accessory\\texture\\chrome.tga";
constexpr const char* kWhiteTexture = "data\\default\\default_white.dds";

// Compares axis by axis; the slack lets vertices of neighbouring triangles chain even when their
// coordinates differ slightly.
bool Matches(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) < kMatch && std::fabs(a.y - b.y) < kMatch &&
         std::fabs(a.z - b.z) < kMatch;
}

float Distance(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(Dot(d, d));
}

// The size text of a profile: its extents rounded to whole inches as small lengths.
std::string SizeText(const Box3& box) {
  // The added 0.1 tips extents just under a half upward: 3.45 becomes 3.55 and is shown as 4,
  // where plain rounding gives 3.
  const float x = std::round(box.maxX - box.minX + 0.1f);
  const float y = std::round(box.maxY - box.minY + 0.1f);
  return "(" + FormatUnitValue(2, x, 0) + " x " + FormatUnitValue(2, y, 0) + ")";
}

}  // namespace

RailProfileList& RailProfileList::GetTop() {
  // Kept to the end of the process, as the model lists are.
  static RailProfileList* list = new RailProfileList(true);
  return *list;
}

RailProfileList& RailProfileList::GetBottom() {
  static RailProfileList* list = new RailProfileList(false);
  return *list;
}

int RailProfileList::Load() {
  if (loaded_) return count();
  // Set before the model is looked up, so a missing model leaves the list empty for good instead
  // of being looked up on every call.
  loaded_ = true;
  Model* model = GetModelInstance(kModelPath);
  if (!model || !model->Root()) return 0;
  // The reference is held until the profiles are cut, as the loop works on pointers to the model's
  // parts and meshes; AddProfile copies what it keeps.
  model->AddRef();
  model->RefreshTransforms();
  std::vector<FoundPart> parts;
  model->Root()->FindByPrefix(top_ ? "nocol_top" : "nocol_bot", parts, Matrix::Identity, true);
  for (const FoundPart& found : parts) {
    std::vector<Mesh*> meshes;
    found.part->CollectMeshes(meshes, true, PartFilter::kAll);
    if (meshes.empty()) continue;
    AddProfile(found.part->name, *meshes.front());
  }
  model->Release();
  Finish();
  return count();
}

bool RailProfileList::AddProfile(const std::string& name, const Mesh& mesh) {
  const MeshGeometry& g = mesh.Geometry();
  if (g.vertices.empty() || g.indices.size() < 3) return false;
  Box3 box;
  for (const MeshVertex& v : g.vertices) box.AddPoint(v.position);
  const float minZ = box.minZ;
  // Corners less than 1 above the lowest z count as the start face. One exactly at the limit is
  // neither low nor high, so its triangle gives no edge.
  const float limit = minZ + 1.0f;

  // The start face's outline: the low edges of the triangles that reach from the start face
  // along the rail, chained end to start.
  const size_t triangles = g.indices.size() / 3;
  std::vector<uint8_t> used(triangles, 0);
  auto corner = [&](size_t t, int k) -> const MeshVertex& {
    return g.vertices[g.indices[t * 3 + static_cast<size_t>(k)]];
  };
  // The low edge of triangle t taken against its winding; false unless it has two low
  // corners and one high one.
  auto lowEdge = [&](size_t t, MeshVertex& from, MeshVertex& to) {
    const MeshVertex& a = corner(t, 0);
    const MeshVertex& b = corner(t, 1);
    const MeshVertex& c = corner(t, 2);
    auto low = [limit](const MeshVertex& v) { return v.position.z < limit; };
    auto high = [limit](const MeshVertex& v) { return v.position.z > limit; };
    if (low(a) && low(b) && high(c)) {
      from = b;
      to = a;
    } else if (high(a) && low(b) && low(c)) {
      from = c;
      to = b;
    } else if (low(a) && high(b) && low(c)) {
      from = a;
      to = c;
    } else {
      return false;
    }
    return true;
  };
  // Triangles with two matching corners are set aside, since a zero-length edge taken as the seed
  // would match its own start and end the chain at once.
  auto degenerate = [&](size_t t) {
    const Point3& a = corner(t, 0).position;
    const Point3& b = corner(t, 1).position;
    const Point3& c = corner(t, 2).position;
    return Matches(a, b) || Matches(b, c) || Matches(a, c);
  };
  std::vector<MeshVertex> run;
  for (size_t t = 0; t < triangles && run.empty(); ++t) {
    if (degenerate(t)) {
      used[t] = 1;
      continue;
    }
    MeshVertex from;
    MeshVertex to;
    if (lowEdge(t, from, to)) {
      used[t] = 1;
      run = {from, to};
    }
  }
  if (run.empty()) return false;
  // Each pass uses up a triangle, so the search ends either closed or without a continuation. Both
  // ends of an edge are kept: a square section gives eight points, p0 p1 p1 p2 p2 p3 p3 p0, and
  // each side can carry its own normals at a shared corner.
  while (!Matches(run.back().position, run.front().position)) {
    bool grown = false;
    for (size_t t = 0; t < triangles; ++t) {
      if (used[t]) continue;
      if (degenerate(t)) {
        used[t] = 1;
        continue;
      }
      MeshVertex from;
      MeshVertex to;
      if (!lowEdge(t, from, to) || !Matches(from.position, run.back().position)) continue;
      used[t] = 1;
      run.push_back(from);
      run.push_back(to);
      grown = true;
      break;
    }
    if (!grown) return false;
  }

  RailProfile profile;
  float along = 0.0f;
  for (size_t i = 0; i < run.size(); ++i) {
    if (i > 0) along += Distance(run[i - 1].position, run[i].position);
    MeshVertex v = run[i];
    // Brings the start face to z 0. Then u counts the way round the outline, so a girth of 25 runs
    // from 0 to 2.
    v.position.z -= minZ;
    v.u = along / kUVLength;
    profile.outline.push_back(v);
  }

  // The name after the prefix: a number, then an optional word or "_chrome".
  std::string rest = name.size() > 9 ? name.substr(9, kMaxName) : std::string();
  size_t digits = 0;
  while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
  // For "nocol_top2_chrome" the rest is "2_chrome": number 2, the chrome flag set and nothing left
  // over, so the display name is composed with the number 3. A leftover word serves as both names
  // unchanged.
  profile.number = digits > 0 ? std::atoi(rest.substr(0, digits).c_str()) : 0;
  rest = rest.substr(digits);
  if (platform::EqualsNoCase(rest, "_chrome")) {
    profile.chrome = true;
    rest.clear();
  }
  if (!rest.empty()) {
    profile.displayName = profile.shortName = rest;
  } else {
    profile.shortName = SizeText(box);
    if (profile.chrome) profile.shortName = GetResString(kChromeText) + " " + profile.shortName;
    profile.displayName = GetResString(top_ ? kTopText : kBottomText) + " " +
                          std::to_string(profile.number + 1) + " " + profile.shortName;
  }
  profile.width = 2.0f * std::max(std::fabs(box.minX), std::fabs(box.maxX));
  profile.height = std::max(top_ ? box.maxY : -box.minY, 0.25f);
  profile.bounds = box;
  entries_.push_back(std::move(profile));
  return true;
}

void RailProfileList::Finish() {
  // Sorting comes first so that the order of the text agrees with the indexes Get takes.
  std::sort(entries_.begin(), entries_.end(),
            [](const RailProfile& a, const RailProfile& b) { return a.number < b.number; });
  listText_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) listText_ += ",";
    listText_ += entries_[i].displayName;
  }
}

const RailProfile* RailProfileList::Get(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

bool RailProfileList::GetHeight(int index, float& height) const {
  const RailProfile* profile = Get(index);
  if (!profile) return false;
  height = profile->height;
  return true;
}

void RailProfileList::BuildRail(int index, const std::vector<Point3>& path,
                                const std::vector<Point3>& sideNormals, MaterialRef material,
                                MeshList& out) const {
  BuildRailMesh(out, index, path, sideNormals, material);
}

void RailProfileList::BuildRailMesh(MeshList& out, int index, const std::vector<Point3>& path,
                                    const std::vector<Point3>& joints,
                                    const MaterialRef& material) const {
  const RailProfile* profile = Get(index);
  if (!profile || profile->outline.empty() || path.size() < 2 || joints.size() != path.size())
    return;
  const size_t count = path.size();
  const size_t points = profile->outline.size();
  // Nothing reaches `out` before EmitMesh, so the early returns in the loop leave it as it was.
  MeshBuilder builder(true);
  std::vector<std::vector<MeshVertex>> rings(count);
  std::vector<float> running(points, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    Point3 d = i == 0 ? path[1] - path[0] : path[i] - path[i - 1];
    d.Normalize();
    if (std::fabs(d.y) > kSteepCos) return;
    Point3 n = joints[i];
    // The side vector vanishes when the joint vector is parallel to the path. No section plane can
    // be set then, and the whole rail is given up.
    Point3 s = Cross(d, n);
    if (Dot(s, s) > 0.0f) s.Normalize();
    if (std::sqrt(Dot(s, s)) < kMinSide) return;
    Point3 e = Cross(s, n);
    // Dropping y makes the end planes vertical, so a sloping rail is still cut plumb at both ends.
    if (i == 0 || i + 1 == count) e.y = 0.0f;
    e.Normalize();
    const Plane plane{e.x, e.y, e.z, -Dot(e, path[i])};
    Matrix frame;
    frame.SetFrame(path[i], path[i] + d * kLookStep, s);
    std::vector<MeshVertex>& ring = rings[i];
    ring.reserve(points);
    for (size_t j = 0; j < points; ++j) {
      const MeshVertex& source = profile->outline[j];
      Point3 position = source.position;
      frame.TransformPoints(&position, 1);
      Point3 normal = source.normal;
      frame.TransformNormal(normal, true);
      // Slides the point along the segment until it meets the joint plane. The strips before and
      // after a bend share this one ring, which closes the mitre without a gap.
      Point3 hit = position;
      IntersectSegmentPlane(position - d * kLineHalf, position + d * kLineHalf, plane, hit);
      // Summed separately for each outline point, as the outside of a bend is longer than the
      // inside. A stretch of 100 adds 8 to v.
      if (i > 0) running[j] += Distance(rings[i - 1][j].position, hit);
      MeshVertex v;
      v.position = hit;
      v.normal = normal;
      v.u = source.u;
      v.v = running[j] / kUVLength;
      ring.push_back(v);
    }
    if (i == 0 || i + 1 == count) {
      std::vector<Point3> cap;
      for (const MeshVertex& v : ring) cap.push_back(v.position);
      if (i + 1 == count) std::reverse(cap.begin(), cap.end());
      Point3 right{frame.m[0][0], frame.m[0][1], frame.m[0][2]};
      Matrix uv;
      uv.SetOrthoViewAlong(path[i], path[i] + right * profile->width, e, kCapUVScale);
      builder.AddTessellatedPolygon(&cap, 1, i == 0 ? -e : e, uv);
    }
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    const std::vector<MeshVertex>& a = rings[i];
    const std::vector<MeshVertex>& b = rings[i + 1];
    for (size_t j = 0; j < points; ++j) {
      const size_t k = (j + 1) % points;
      builder.AddQuad(a[j], b[j], b[k], a[k]);
    }
  }
  if (!profile->chrome) {
    builder.EmitMesh(out, material, true);
    return;
  }
  // Chrome profiles ignore the caller's material; the white texture is used when the chrome one
  // cannot be had.
  Texture* chrome = GetTexture(kChromeTexture, 0);
  if (!chrome) chrome = GetTexture(kWhiteTexture, 0);
  Material shiny = Material::FromColor({1, 1, 1, 1}, chrome, 0, -1, true);
  shiny.pbr[0] = 1.0f;
  shiny.pbr[1] = 0.925f;
  shiny.pbr[2] = 0.0f;
  builder.EmitMesh(out, std::make_shared<Material>(shiny), true);
}

Prop RailProfileRow(int32_t id, RailProfileList& list, int32_t index) {
  // The list text is empty until the first Load; later calls return at once.
  list.Load();
  return Prop::MakeInt(id, index, Prop::kListBox, GetResString(6504) + "," + list.listText());
}

}  // namespace caldrix
