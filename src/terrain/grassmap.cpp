/*
 * Scatters grass blades over the regions around the viewer and keeps them in one GPU buffer per
 * detail level. UpdateForPass runs Update, which regrows the blades when the digest of regions,
 * blockers and terrain changed, the eye moved far enough or Create marked the map stale, and then
 * uploads new blades. GrowBlades walks a grid fixed to the world, so a spot keeps its blade while
 * the viewer moves. BladeBuffer hands out nothing before an upload, so UpdateForPass has to come
 * first. A single shared instance is held here and registered as the blade source.
 */
#include "terrain/grassmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/log.h"
#include "mesh/mesh.h"
#include "render/device/renderpass.h"
#include "scene/sceneobjectlist.h"
#include "terrain/region.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A well-mixed 32-bit value of a ground spot (its grid column and row) and a stream number.
uint32_t SpotHash(int64_t col, int64_t row, uint32_t stream) {
  // Negative columns and rows wrap to large unsigned values, which is well defined, so ground on
  // either side of the origin hashes alike. The stream number gives one spot several unrelated
  // values.
  uint64_t h = static_cast<uint64_t>(col) * 0x9E3779B97F4A7C15ull ^
               (static_cast<uint64_t>(row) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full ^
               (static_cast<uint64_t>(stream) << 32);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

// Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but never
// reaching 1; converting all 32 bits could round up to 1.
float Unit(uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

// The running digest is folded into each step, so the order of values counts as well as the
// values; reordering regions therefore changes the result.
void Mix(uint64_t& digest, uint64_t value) {
  digest ^= value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
}

// Hashes the exact bit pattern, so even the smallest change of a coordinate is noticed.
uint64_t Bits(float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  __builtin_memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// The x spans of row `z` inside the closed outline `points` (even-odd, so the bridges that
// join holes cancel out), sorted.
void RowSpans(const std::vector<Point3>& points, float z,
              std::vector<std::pair<float, float>>& out) {
  out.clear();
  const size_t n = points.size();
  if (n < 3) return;
  std::vector<float> crossings;
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = points[i];
    // The modulo joins the last point to the first, so the outline need not repeat its start.
    const Point3& b = points[(i + 1) % n];
    // Half-open in z so that a vertex on the row counts once.
    if ((a.z <= z) == (b.z <= z)) continue;
    crossings.push_back(a.x + (z - a.z) / (b.z - a.z) * (b.x - a.x));
  }
  std::sort(crossings.begin(), crossings.end());
  // Sorted crossings pair up as entry and exit: crossings at 2, 5, 7 and 9 give the spans 2 to 5
  // and 7 to 9, leaving the hole between them out.
  for (size_t i = 0; i + 1 < crossings.size(); i += 2)
    out.emplace_back(crossings[i], crossings[i + 1]);
}

// The lower end belongs to the span and the upper does not, so two areas that share an edge never
// both claim a spot on it.
bool InSpans(const std::vector<std::pair<float, float>>& spans, float x) {
  for (const auto& [lo, hi] : spans)
    if (x >= lo && x < hi) return true;
  return false;
}

// The ground-plane triangles of an area's border band (its pieces on every tile).
struct BandTriangle {
  float x[3];
  float z[3];
  float minZ;
  float maxZ;
};

// Triangles are copied flat, without height, and their z range is stored so that BandSpans can
// reject most rows cheaply.
std::vector<BandTriangle> BorderTriangles(const Region& area) {
  std::vector<BandTriangle> out;
  if (!area.addBorder) return out;
  for (const Region::PieceList& pieces : area.borderPieces) {
    for (const std::unique_ptr<Mesh>& mesh : pieces.meshes) {
      const MeshGeometry& g = mesh->Geometry();
      for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        BandTriangle t{};
        for (int k = 0; k < 3; ++k) {
          const Point3& p = g.vertices[g.indices[i + static_cast<size_t>(k)]].position;
          t.x[k] = p.x;
          t.z[k] = p.z;
        }
        t.minZ = std::min({t.z[0], t.z[1], t.z[2]});
        t.maxZ = std::max({t.z[0], t.z[1], t.z[2]});
        out.push_back(t);
      }
    }
  }
  return out;
}

// The x spans of row `z` that the triangles cover (unsorted, may overlap).
void BandSpans(const std::vector<BandTriangle>& triangles, float z,
               std::vector<std::pair<float, float>>& out) {
  out.clear();
  for (const BandTriangle& t : triangles) {
    if (z < t.minZ || z > t.maxZ) continue;
    // A triangle is convex, so a row cuts it in one interval, and the lowest and highest edge
    // crossings are enough to describe it. The range starts inverted and stays so if no edge is
    // met.
    float lo = 1e30f;
    float hi = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const int n = (k + 1) % 3;
      const float za = t.z[k];
      const float zb = t.z[n];
      if ((z < std::min(za, zb)) || (z > std::max(za, zb))) continue;
      // An edge lying along the row would divide by zero; it contributes both of its end points
      // instead.
      const float x = za == zb ? t.x[k] : t.x[k] + (z - za) / (zb - za) * (t.x[n] - t.x[k]);
      lo = std::min(lo, za == zb ? std::min(t.x[k], t.x[n]) : x);
      hi = std::max(hi, za == zb ? std::max(t.x[k], t.x[n]) : x);
    }
    // The small addition makes up for InSpans leaving out the upper end.
    if (lo <= hi) out.emplace_back(lo, hi + 1e-4f);
  }
}

std::unique_ptr<GrassMap>& Instance() {
  static std::unique_ptr<GrassMap> map;
  return map;
}

}  // namespace

int32_t GrassMap::BladeBudget(int quality) {
  constexpr int32_t kBudgets[3] = {200000, 400000, 800000};
  return kBudgets[std::clamp(quality, 0, 2)];
}

float GrassMap::BladeSpacing(int level) {
  constexpr float kSpacings[3] = {3.0f, 1.2f, 0.8f};
  return kSpacings[std::clamp(level, 0, 2)];
}

// Packs the grass settings into one number for the digest, with 0 kept for no grass; the added 1
// tells the smallest grass, height 0 and width 0, apart from that. The factor 5 keeps the codes
// distinct as long as the greatest height setting is at most 4.
int32_t GrassMap::GrassCode(const Region& area) {
  if (!area.addGrass) return 0;
  return std::clamp(area.grassHeight, 0, kMaxGrassHeight) +
         5 * std::clamp(area.grassWidth, 0, kMaxGrassWidth) + 1;
}

float GrassMap::BladeHeight(int32_t grassHeight) {
  return 2.0f + 2.0f * static_cast<float>(std::clamp(grassHeight, 0, kMaxGrassHeight));
}

// The table is meant for a spacing of 1.2 and scales with it, so sparser blades are wider and
// cover similar ground: setting 1 at spacing 3 gives 0.4 × 3 / 1.2 = 1.
float GrassMap::BladeWidth(int32_t grassWidth, float spacing) {
  constexpr float kWidths[3] = {0.25f, 0.4f, 0.6f};
  return kWidths[std::clamp(grassWidth, 0, kMaxGrassWidth)] * spacing / 1.2f;
}

GrassMap::GrassMap(int quality) { Create(quality); }

GrassMap::~GrassMap() {
  // The source is cleared only if it is still this map, so destroying an old map does not unhook a
  // newer source.
  if (GetGrassBladeSource() == this) SetGrassBladeSource(nullptr);
}

// Also serves to change the quality of a living map: the buffers go at once, and the stale mark
// makes the next Update regrow even if the viewer and the scene stand still.
void GrassMap::Create(int quality) {
  quality_ = std::clamp(quality, 0, 2);
  budget_ = BladeBudget(quality_);
  Release();
  stale_ = true;
}

void GrassMap::Release() {
  for (int level = 0; level < kGrassLevels; ++level) {
    buffers_[level] = {};
    capacity_[level] = 0;
  }
  uploaded_ = false;
}

// The result is a ground rectangle whose y members hold z. An empty box means the object does not
// hold grass back; regions always give one, since they are handled as areas.
Box2 GrassMap::BlockerFootprint(Object& object, const TerrainGrid* ground) {
  constexpr uint32_t kRemoved = Object::kHidden | Object::kRemovedFromScene;
  if (dynamic_cast<const Region*>(&object) || (object.flags & kRemoved) ||
      !(object.flags & Object::kCapBlockGrass) || (object.flags & Object::kCapNoBlockGrass) ||
      !(object.advFlags & Object::kAdvBlockGrass))
    return {};
  const Box3 box = object.GetBox3();
  if (box.minX > box.maxX || box.minZ > box.maxZ) return {};
  const float groundY =
      ground ? ground->GetHeightAt((box.minX + box.maxX) / 2, (box.minZ + box.maxZ) / 2) : 0.0f;
  // An object whose underside is more than 12 above the ground at its centre lets grass grow
  // beneath it.
  if (box.minY > groundY + 12.0f) return {};
  return {box.minX, box.minZ, box.maxX, box.maxZ};
}

// Gathers the areas and blockers in the same pass that digests them, so GrowBlades works from just
// what was compared. Areas keep their render order, which GrowBlades relies on to decide overlaps.
uint64_t GrassMap::InputsDigest(std::vector<const Region*>& areas,
                                std::vector<Box2>& blockers) const {
  uint64_t digest = 0;
  areas.clear();
  blockers.clear();
  const Terrain* terrain = Terrain::Current();
  if (terrain) {
    Mix(digest, reinterpret_cast<uintptr_t>(terrain));
    Mix(digest, static_cast<uint32_t>(terrain->Revision()));
  }
  if (!objects_) return digest;
  for (Object* object : objects_->RenderOrder()) {
    const auto* area = dynamic_cast<const Region*>(object);
    if (!area) {
      const Box2 footprint = BlockerFootprint(*object, terrain ? &terrain->Grid() : nullptr);
      if (footprint.IsEmpty()) continue;
      blockers.push_back(footprint);
      for (float v : {footprint.minX, footprint.minY, footprint.maxX, footprint.maxY})
        Mix(digest, Bits(v));
      continue;
    }
    // Areas without grass are kept, because they still suppress the grass of areas beneath them;
    // hidden or open outlines take no part.
    if ((area->flags & Object::kHidden) || !area->shape.outline.closed) continue;
    areas.push_back(area);
    Mix(digest, reinterpret_cast<uintptr_t>(area));
    Mix(digest, static_cast<uint32_t>(GrassCode(*area)));
    // The border band (rebuilt when the outline or its settings change).
    Mix(digest, area->addBorder ? 1u : 0u);
    Mix(digest, Bits(area->borderWidth));
    Mix(digest, Bits(area->borderInset));
    Mix(digest, area->borderPieces.size());
    for (const Point3& p : area->shape.outline.points) {
      Mix(digest, Bits(p.x));
      Mix(digest, Bits(p.z));
    }
  }
  return digest;
}

bool GrassMap::Update(const Point3& eye) {
  std::vector<const Region*> areas;
  std::vector<Box2> blockers;
  const uint64_t digest = InputsDigest(areas, blockers);
  // Only the ground distance counts, measured from the rounded centre of the last growth; a purely
  // vertical move does not regrow anything.
  const float dx = eye.x - centre_.x;
  const float dz = eye.z - centre_.z;
  const bool moved = dx * dx + dz * dz > kRefreshDistance * kRefreshDistance;
  if (!stale_ && !moved && digest == digest_) return false;
  // Rounding down to whole steps makes nearby eye positions share one centre and thus the same set
  // of blades.
  centre_ = {std::floor(eye.x / kCentreStep) * kCentreStep, eye.y,
             std::floor(eye.z / kCentreStep) * kCentreStep};
  const Terrain* terrain = Terrain::Current();
  GrowBlades(areas, terrain ? &terrain->Grid() : nullptr, centre_, Spacing(), budget_, blades_,
             blockers);
  digest_ = digest;
  stale_ = false;
  uploaded_ = false;
  return true;
}

void GrassMap::GrowBlades(const std::vector<const Region*>& areas, const TerrainGrid* ground,
                          const Point3& centre, float spacing, int32_t budget,
                          std::vector<GrassBlade> out[kGrassLevels],
                          const std::vector<Box2>& blockers) {
  for (int level = 0; level < kGrassLevels; ++level) out[level].clear();
  if (spacing <= 0.0f || budget <= 0) return;
  // The radius whose disc holds the budget, within the map.
  const float radius =
      std::min(kHalfExtent, spacing * std::sqrt(static_cast<float>(budget) / 3.14159265f));
  const float nearRadius = radius / 3.0f;
  struct Candidate {
    float distance2;
    int level;
    GrassBlade blade;
  };
  std::vector<Candidate> candidates;
  std::vector<std::vector<std::pair<float, float>>> spans(areas.size());
  // An area's border band is painted over its own ground: no grass grows on it.
  std::vector<std::vector<BandTriangle>> bands(areas.size());
  std::vector<std::pair<float, float>> bandSpans;
  for (size_t i = 0; i < areas.size(); ++i)
    if (areas[i]->addGrass) bands[i] = BorderTriangles(*areas[i]);
  const int64_t row0 = static_cast<int64_t>(std::floor((centre.z - radius) / spacing));
  const int64_t row1 = static_cast<int64_t>(std::ceil((centre.z + radius) / spacing));
  // The spans of every area are found before any blade is grown, since each spot has to be checked
  // against the areas that come later in the list.
  for (int64_t row = row0; row <= row1; ++row) {
    const float z = static_cast<float>(row) * spacing;
    bool any = false;
    for (size_t i = 0; i < areas.size(); ++i) {
      const Box3& box = areas[i]->bounds;
      spans[i].clear();
      if (z < box.minZ || z > box.maxZ) continue;
      RowSpans(areas[i]->shape.outline.points, z, spans[i]);
      any = any || (!spans[i].empty() && areas[i]->addGrass);
    }
    if (!any) continue;
    const float dzRow = z - centre.z;
    const float halfChord2 = radius * radius - dzRow * dzRow;
    // Rounding the row limits outward can put the first or last row just outside the disc, where
    // the square root would have no real value.
    if (halfChord2 < 0.0f) continue;
    const float halfChord = std::sqrt(halfChord2);
    for (size_t i = 0; i < areas.size(); ++i) {
      const Region& area = *areas[i];
      if (!area.addGrass) continue;
      BandSpans(bands[i], z, bandSpans);
      const float height = BladeHeight(area.grassHeight);
      const float width = BladeWidth(area.grassWidth, spacing);
      for (const auto& [lo, hi] : spans[i]) {
        const float x0 = std::max(lo, centre.x - halfChord);
        const float x1 = std::min(hi, centre.x + halfChord);
        if (x0 >= x1) continue;
        // Starting at the first whole column at or after x0 and stopping before x1 follows the
        // same half-open rule as InSpans.
        for (int64_t col = static_cast<int64_t>(std::ceil(x0 / spacing));
             static_cast<float>(col) * spacing < x1; ++col) {
          const float gx = static_cast<float>(col) * spacing;
          // A later area over this spot decides it (it grows its own grass, or none).
          bool covered = false;
          for (size_t j = i + 1; j < areas.size() && !covered; ++j) covered = InSpans(spans[j], gx);
          covered = covered || InSpans(bandSpans, gx);
          // Unlike the spans, blocker rectangles include all their edges.
          for (size_t b = 0; b < blockers.size() && !covered; ++b) {
            const Box2& r = blockers[b];
            covered = gx >= r.minX && gx <= r.maxX && z >= r.minY && z <= r.maxY;
          }
          if (covered) continue;
          GrassBlade blade;
          // The blade shifts by at most 0.45 of the spacing each way, which breaks up the rows yet
          // keeps it inside its own grid cell.
          blade.x = gx + (Unit(SpotHash(col, row, 0)) - 0.5f) * 0.9f * spacing;
          blade.z = z + (Unit(SpotHash(col, row, 1)) - 0.5f) * 0.9f * spacing;
          // Height is read at the shifted position, not at the grid spot, so the blade's foot
          // meets the ground on slopes.
          blade.y = ground ? ground->GetHeightAt(blade.x, blade.z) : 0.0f;
          blade.heading = Unit(SpotHash(col, row, 2)) * kTwoPi;
          // Varies the height from 0.7 to 1.3 times the area's value, so a height of 4 gives
          // blades from 2.8 up to 5.2.
          blade.height = height * (0.7f + 0.6f * Unit(SpotHash(col, row, 3)));
          blade.width = width;
          blade.shade = Unit(SpotHash(col, row, 4));
          blade.phase = Unit(SpotHash(col, row, 5)) * kTwoPi;
          const float ex = blade.x - centre.x;
          const float ez = blade.z - centre.z;
          const float d2 = ex * ex + ez * ez;
          // The inner third of the radius, about a ninth of the disc's area, goes to level 0 and
          // the rest to level 1.
          candidates.push_back({d2, d2 < nearRadius * nearRadius ? 0 : 1, blade});
        }
      }
    }
  }
  if (candidates.size() > static_cast<size_t>(budget)) {
    // Only the split between the nearest blades and the rest is needed, so this avoids a full
    // sort; the kept blades are in no particular order.
    std::nth_element(
        candidates.begin(), candidates.begin() + budget, candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance2 < b.distance2; });
    candidates.resize(static_cast<size_t>(budget));
  }
  for (const Candidate& c : candidates) out[c.level].push_back(c.blade);
}

void GrassMap::Upload() {
  for (int level = 0; level < kGrassLevels; ++level) {
    const std::vector<GrassBlade>& blades = blades_[level];
    const size_t bytes = blades.size() * sizeof(GrassBlade);
    if (bytes == 0) continue;
    // A buffer that is large enough is reused, and the blade count, not the buffer's size, tells
    // how much of it is current.
    if (!buffers_[level] || capacity_[level] < bytes) {
      gpu::Status status = gpu::Status::kOk;
      buffers_[level] = gpu::CreateBuffer(bytes, gpu::BufferUsage::kDefault, nullptr, &status);
      capacity_[level] = buffers_[level] ? bytes : 0;
      if (!buffers_[level]) {
        LogMessage("The grass map could not make its blade buffer (%zu bytes)", bytes);
        continue;
      }
    }
    gpu::UpdateBuffer(buffers_[level], 0, blades.data(), bytes);
  }
  // Set even if a buffer could not be made; that level has zero capacity, so BladeBuffer returns
  // null for it.
  uploaded_ = true;
}

void GrassMap::UpdateForPass(const RenderPass& pass) {
  Update(pass.eye);
  if (!uploaded_) Upload();
}

// Level 0 selects the near blades and any other value the far ones. The count is zeroed first, so
// a caller that gets null also reads 0 blades.
const gpu::Buffer* GrassMap::BladeBuffer(int level, uint32_t* count) const {
  const int index = level == 0 ? 0 : 1;
  if (count) *count = 0;
  if (!uploaded_ || !buffers_[index] || capacity_[index] == 0) return nullptr;
  if (count) *count = static_cast<uint32_t>(blades_[index].size());
  return &buffers_[index];
}

GrassMap* GetGrassMap() { return Instance().get(); }

// An existing map is reconfigured in place, so pointers from GetGrassMap stay valid across a
// quality change; only ReleaseGrassMap ends them.
GrassMap* CreateGrassMap(int quality) {
  if (Instance()) {
    Instance()->Create(quality);
  } else {
    Instance() = std::make_unique<GrassMap>(quality);
  }
  SetGrassBladeSource(Instance().get());
  return Instance().get();
}

void ReleaseGrassMap() { Instance().reset(); }

}  // namespace caldrix
