/*
 * Builds the ring of pictures that stands around the design as distant scenery, and hands its
 * geometry and textures to the renderer. IsDirty compares the settings with those the ring was
 * built for; Rebuild takes them over and makes the three layers at once. Pictures wait until
 * GetSkylineTexture is asked for them and use the path Rebuild stored, so Rebuild has to come
 * first. The ring arithmetic and path rules are free functions that leave the class's state alone.
 */
#include "environment/skyline.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/text/textutils.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/settings.h"
#include "platform/numbers.h"

namespace caldrix {

namespace {

constexpr float kRingPi = static_cast<float>(kPi);
constexpr float kRingRadius = 0.925f * 48000.0f;
constexpr std::string_view kSkylineFolder = "data\\skyline\\";
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kClearWhite = 0x00FFFFFF;
// Picture repeats: ten segments each, the first segment of a repeat fading in over the
// last one of the one before.
constexpr int kRepeat = 10;

}  // namespace

void AppendSkylineQuad(std::vector<SkylineVertex>& vertices, std::vector<uint32_t>& indices,
                       const std::array<SkylineVertex, 4>& quad) {
  // Taken before the insert, so the indices point at this quad: a second quad gets base 4 and the
  // indices 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), quad.begin(), quad.end());
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

int SkylineSegmentCount(float size) {
  const float s = std::clamp(size, 1.0f, 10.0f);
  int n = static_cast<int>(std::floor(400.0f / s + 0.5f));
  const float repeats = static_cast<float>(n - 1) / 9.0f;
  const float fraction = repeats - std::floor(repeats);
  // The fraction is a multiple of 1/9, so this catches n - 1 divisible by nine, where a repeat
  // ends exactly with the ring. Size 4 gives n = 100 and 99 / 9 = 11, so n becomes 102; size 10
  // gives 40 and 39 / 9 = 4.33, which stays.
  if (fraction < 0.1f || fraction > 0.9f) n += 2;
  return n;
}

SkylineLists BuildSkylineLists(float size, float angleDegrees) {
  SkylineLists out;
  const int n = SkylineSegmentCount(size);
  out.segments = n;
  // Segment width also goes with 1 / n, so a ten-segment repeat keeps its proportions, about 4.2
  // wide to 1 high, at every size. With n = 102 the height is about 6529 inches.
  out.height = kRingRadius * 15.0f / static_cast<float>(n);
  Matrix m;
  m.ScaleXYZ(kRingRadius, out.height, kRingRadius);
  m.RotateY(-angleDegrees * kRingPi / 180.0f);
  auto vertex = [&](const Point3& p, float y, uint32_t colour, float u, float v) {
    Point3 world;
    m.TransformCoord(world, {p.x, y, p.z});
    return SkylineVertex{world.x, world.y, world.z, colour, u, v};
  };
  auto point = [n](int i) {
    // The ring starts an eighth of a turn before +Z, and point(n) meets point(0) again after the
    // full turn.
    const float t = 2.0f * kRingPi * static_cast<float>(i) / static_cast<float>(n) - kRingPi / 4.0f;
    return Point3{std::sin(t), 0.0f, std::cos(t)};
  };
  auto add = [&](int list, const std::array<SkylineVertex, 4>& quad) {
    const auto index = static_cast<size_t>(list);
    AppendSkylineQuad(out.vertices[index], out.indices[index], quad);
  };
  int k = 1;  // counter after the first point
  for (int i = 1; i <= n; ++i) {
    const Point3 a = point(i - 1), b = point(i);
    const float u0 = static_cast<float>(k - 1) / kRepeat, u1 = static_cast<float>(k) / kRepeat;
    add(i <= kRepeat ? 0 : 1,
        {vertex(a, 0, kOpaqueWhite, u0, 1), vertex(a, 1, kOpaqueWhite, u0, 0),
         vertex(b, 1, kOpaqueWhite, u1, 0), vertex(b, 0, kOpaqueWhite, u1, 1)});
    // The tenth segment of a repeat also carries the start of the next one, fading in over the
    // same place. It goes into list 2, apart from the opaque quads it overlaps.
    if (k == kRepeat) {
      const float seam = 1.0f / kRepeat;
      add(2, {vertex(a, 0, kClearWhite, 0, 1), vertex(a, 1, kClearWhite, 0, 0),
              vertex(b, 1, kOpaqueWhite, seam, 0), vertex(b, 0, kOpaqueWhite, seam, 1)});
      // The seam has already shown the picture's first tenth, so with the increment below the next
      // segment starts at k = 2, u 0.1 to 0.2. Later seams therefore follow every nine segments:
      // 10, 19, 28.
      k = 1;
    }
    ++k;
  }
  // Closes the ring: the picture runs on for one more segment over the first one and fades out
  // there. With n = 40 the loop leaves k = 5, so this quad spans u 0.4 to 0.5.
  const Point3 a = point(0), b = point(1);
  const float u0 = static_cast<float>(k - 1) / kRepeat, u1 = static_cast<float>(k) / kRepeat;
  add(2, {vertex(a, 0, kOpaqueWhite, u0, 1), vertex(a, 1, kOpaqueWhite, u0, 0),
          vertex(b, 1, kClearWhite, u1, 0), vertex(b, 0, kClearWhite, u1, 1)});
  return out;
}

// Variants 1 to 3 take only the title and extension from `path`; its folder is replaced by the
// skyline folder. Numbers outside 1..3 return the path unchanged.
std::string SkylineVariantPath(std::string_view path, int variant) {
  if (path.empty()) return {};
  if (variant <= 0 || variant > 3) return std::string(path);
  const std::string title = GetFileTitle(path);
  const std::string extension = GetResourcePathExtension(path);
  std::string out(kSkylineFolder);
  if (variant == 1) return out + "panels\\" + title + "_b" + extension;
  if (variant == 2) return out + "winter\\Winter " + title + extension;
  return out + "winter\\panels\\Winter " + title + "_b" + extension;
}

bool SkylineHasNight(std::string_view path) {
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table || path.empty()) return false;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* info = FindResourceInfo(*table, path, kFileKindPicture, &folder);
  if (!info || !folder) return false;
  for (std::string_view column : {"Night", "_Night"}) {
    const std::string* value = FindResourceInfoValue(*table, *folder, *info, column);
    if (!value) continue;
    const std::optional<double> number = platform::ParseDouble(TrimWhiteSpace(*value));
    // The first column present decides, even if its text is no number: a "Night" of 0 gives false
    // without a look at "_Night".
    return number && *number > 0.0;
  }
  return false;
}

SkylineRenderGeom::SkylineRenderGeom(const std::vector<SkylineVertex>& vertices,
                                     const std::vector<uint32_t>& indices) {
  vertexCount = static_cast<int>(vertices.size());
  indexCount = static_cast<int>(indices.size());
  vertexStride = sizeof(SkylineVertex);
  vertexBuffer = MakeImmutable(vertices.data(), vertices.size() * sizeof(SkylineVertex), __LINE__);
  indexBuffer = MakeImmutable(indices.data(), indices.size() * sizeof(uint32_t), __LINE__);
}

Skyline::Skyline() = default;
Skyline::~Skyline() { Reset(); }

// Leaves the stored settings and the stale mark alone, so IsDirty does not notice it. Pictures
// load again on request, but layers return only with Rebuild.
void Skyline::Reset() {
  for (auto& layer : layers_) layer.reset();
  for (auto& texture : textures_) texture.Reset();
}

bool Skyline::IsDirty() {
  if (stale_) return true;
  const Settings* settings = Settings::Global();
  // Exact float comparison works here because Rebuild stores unaltered copies of these settings.
  return settings && (settings->Skyline != path_ || settings->SkylineSize != size_ ||
                      settings->SkylineAngle != angle_);
}

void Skyline::Rebuild() {
  Reset();
  stale_ = false;
  Settings* settings = Settings::Global();
  if (!settings) return;
  path_ = settings->Skyline;
  size_ = settings->SkylineSize;
  angle_ = settings->SkylineAngle;
  hasNight_ = SkylineHasNight(path_);
  const SkylineLists lists = BuildSkylineLists(settings->SkylineSize, settings->SkylineAngle);
  height_ = lists.height;
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (!lists.vertices[i].empty())
      layers_[i] = std::make_unique<SkylineRenderGeom>(lists.vertices[i], lists.indices[i]);
  }
}

Texture* Skyline::GetSkylineTexture(int variant) {
  if (variant < 0 || variant > 3) return nullptr;
  ResRef<Texture>& slot = textures_[static_cast<size_t>(variant)];
  // A slot left empty by a load is tried again on the next call.
  if (!slot.get()) {
    const std::string path = SkylineVariantPath(path_, variant);
    if (path.empty()) return nullptr;
    slot.Set(caldrix::GetTexture(path, kTexUncompressed));
  }
  return slot.get();
}

const platform::gpu::View* Skyline::GetTexture(int index) {
  Texture* texture = GetSkylineTexture(index);
  return texture ? texture->view.get() : nullptr;
}

const RenderGeom* Skyline::GetLayer(int index) {
  if (index < 0 || index >= static_cast<int>(layers_.size())) return nullptr;
  return layers_[static_cast<size_t>(index)].get();
}

}  // namespace caldrix
