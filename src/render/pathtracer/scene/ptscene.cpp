#include "render/pathtracer/scene/ptscene.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "platform/clock.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/shaders/lights/sunlight.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace {

// Embree 3 stands in for the newer interface the tracer was laid out for; its queries take an
// intersection context that the newer one keeps implicit.
void Intersect1(RTCScene scene, RTCRayHit& rayHit) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  rtcIntersect1(scene, &context, &rayHit);
}

void Occluded1(RTCScene scene, RTCRay& ray) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  rtcOccluded1(scene, &context, &ray);
}

PtSceneContent*& ContentHook() {
  static PtSceneContent* content = nullptr;
  return content;
}

constexpr uint8_t kCutOutAlphaByte = 242;
constexpr float kCutOutAlpha = 242.0f / 255.0f;
constexpr float kAlphaReject = 0.1f;
constexpr int kEnvironmentSize = 1024;
constexpr float kGamma = 2.2f;

float Wrap(float value) {
  float w = std::fmod(value, 1.0f);
  if (w < 0.0f) w += 1.0f;
  return w;
}

int ClampIndex(double value, int size) {
  return std::clamp(static_cast<int>(std::floor(value)), 0, size - 1);
}

// The rules shared by the cut-out and the shadow filters, over one ray of the packet.
bool AlphaAccepts(const PtMesh& mesh, const Point3& direction, unsigned primitive, float u,
                  float v) {
  Point3 normal;
  float tu = 0.0f;
  float tv = 0.0f;
  // The filters see the ray in the mesh's own space: no normal matrix.
  mesh.GetSurface(nullptr, primitive, u, v, normal, tu, tv);
  if (mesh.desc.cull && Dot(normal, direction) >= 0.0f) return false;
  const bool cutOut = mesh.desc.colourImage && mesh.desc.colourImage->cutOut;
  if (cutOut || mesh.desc.cutFlag) return mesh.desc.SampleColour(tu, tv).w > kAlphaReject;
  return true;
}

template <typename Accept>
void FilterRays(const RTCFilterFunctionNArguments* args, Accept accept) {
  const auto* mesh = static_cast<const PtMesh*>(args->geometryUserPtr);
  for (unsigned i = 0; i < args->N; ++i) {
    if (args->valid[i] != -1) continue;
    const Point3 direction{RTCRayN_dir_x(args->ray, args->N, i),
                           RTCRayN_dir_y(args->ray, args->N, i),
                           RTCRayN_dir_z(args->ray, args->N, i)};
    const unsigned primitive = RTCHitN_primID(args->hit, args->N, i);
    const float u = RTCHitN_u(args->hit, args->N, i);
    const float v = RTCHitN_v(args->hit, args->N, i);
    if (!accept(*mesh, direction, primitive, u, v)) args->valid[i] = 0;
  }
}

void PtBackfaceFilter(const RTCFilterFunctionNArguments* args) {
  FilterRays(args,
             [](const PtMesh& mesh, const Point3& direction, unsigned primitive, float u, float v) {
               const uint32_t* tri = &mesh.indices[static_cast<size_t>(primitive) * 3];
               const float* n = mesh.normals.data();
               Point3 normal;
               const float w = 1.0f - u - v;
               normal.x = n[tri[0] * 3] * w + n[tri[1] * 3] * u + n[tri[2] * 3] * v;
               normal.y = n[tri[0] * 3 + 1] * w + n[tri[1] * 3 + 1] * u + n[tri[2] * 3 + 1] * v;
               normal.z = n[tri[0] * 3 + 2] * w + n[tri[1] * 3 + 2] * u + n[tri[2] * 3 + 2] * v;
               normal.Normalize();
               return Dot(direction, normal) < 0.0f;
             });
}

void PtAlphaFilter(const RTCFilterFunctionNArguments* args) { FilterRays(args, AlphaAccepts); }

void PtShadowFilter(const RTCFilterFunctionNArguments* args) {
  FilterRays(args,
             [](const PtMesh& mesh, const Point3& direction, unsigned primitive, float u, float v) {
               return mesh.castsShadows && AlphaAccepts(mesh, direction, primitive, u, v);
             });
}

}  // namespace

// ---- Images.

void PtImage::CopyFrom(int w, int h, int pitch, int pixelFormat, const uint8_t* data) {
  width = w;
  height = h;
  rowPitch = pitch;
  format = pixelFormat;
  pixels.assign(data, data + static_cast<size_t>(h) * static_cast<size_t>(pitch));
  cutOut = false;
  for (int y = 0; y < h && !cutOut; ++y) {
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w && !cutOut; ++x) {
      if (format == kPtFloatRGBA) {
        float a = 0.0f;
        std::memcpy(&a, row + x * 16 + 12, sizeof(float));
        cutOut = a <= kCutOutAlpha;
      } else if (format == kPtRGBA8 || format == kPtRGBA8Srgb) {
        cutOut = row[x * 4 + 3] <= kCutOutAlphaByte;
      }
    }
  }
}

void PtImage::LoadFromTexture(const platform::gpu::View& view, bool halve, int pixelFormat) {
  pixels.clear();
  width = height = rowPitch = 0;
  ScratchImage picture = ReadBackTexture(view, false, "Path tracer texture");
  if (picture.IsEmpty()) return;
  const int w = static_cast<int>(picture.width());
  const int h = static_cast<int>(picture.height());
  const int step = halve && w > 256 && h > 256 ? 2 : 1;
  const int outW = w / step;
  const int outH = h / step;
  const bool half = picture.format() == pixelformat::kR16G16B16A16Float;
  const std::span<const uint8_t> source = picture.Level(0);
  const size_t pitch = picture.RowPitch(0);
  // Texel (x, y) of the read-back picture as four floats 0..1 (bytes) or as stored (halves).
  auto read = [&](int x, int y, float out[4]) {
    const uint8_t* p = source.data() + static_cast<size_t>(y) * pitch;
    for (int c = 0; c < 4; ++c) {
      if (half) {
        uint16_t bits = 0;
        std::memcpy(&bits, p + x * 8 + c * 2, 2);
        out[c] = HalfToFloat(bits);
      } else {
        out[c] = static_cast<float>(p[x * 4 + c]) / 255.0f;
      }
    }
  };
  const bool floats = pixelFormat == kPtFloatRGBA;
  const int texelBytes = floats ? 16 : 4;
  std::vector<uint8_t> data(static_cast<size_t>(outW) * outH * texelBytes);
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int dy = 0; dy < step; ++dy) {
        for (int dx = 0; dx < step; ++dx) {
          float texel[4];
          read(x * step + dx, y * step + dy, texel);
          for (int c = 0; c < 4; ++c) sum[c] += texel[c];
        }
      }
      uint8_t* out = data.data() + (static_cast<size_t>(y) * outW + x) * texelBytes;
      for (int c = 0; c < 4; ++c) {
        const float value = sum[c] / static_cast<float>(step * step);
        if (floats) {
          std::memcpy(out + c * 4, &value, sizeof(float));
        } else {
          out[c] = static_cast<uint8_t>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
        }
      }
    }
  }
  CopyFrom(outW, outH, outW * texelBytes, pixelFormat, data.data());
}

Float4 PtImage::Texel(int x, int y) const {
  const uint8_t* row = pixels.data() + static_cast<size_t>(y) * rowPitch;
  if (format == kPtFloatRGBA) {
    float f[4];
    std::memcpy(f, row + x * 16, sizeof(f));
    return {f[0], f[1], f[2], f[3]};
  }
  if (format == kPtFloatR) {
    float f = 0.0f;
    std::memcpy(&f, row + x * 4, sizeof(f));
    return {f, 0.0f, 0.0f, 0.0f};
  }
  const uint8_t* p = row + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Float4 PtImage::SampleRGBA(float u, float v) const {
  if (pixels.empty() || width < 1 || height < 1) return {};
  u = Wrap(u);
  v = Wrap(v);
  const double fu = static_cast<double>(width) * u;
  const double fv = static_cast<double>(height) * v;
  const int x0 = ClampIndex(fu, width);
  const int x1 = ClampIndex(static_cast<double>(width) * (u + 1.0f / width), width);
  const int y0 = ClampIndex(fv, height);
  const int y1 = ClampIndex(static_cast<double>(height) * (v + 1.0f / height), height);
  const float fx = static_cast<float>(fu - std::floor(fu));
  const float fy = static_cast<float>(fv - std::floor(fv));
  const Float4 a = Texel(x0, y0);
  const Float4 b = Texel(x0, y1);
  const Float4 c = Texel(x1, y0);
  const Float4 d = Texel(x1, y1);
  const float wa = (1 - fx) * (1 - fy), wb = (1 - fx) * fy, wc = fx * (1 - fy), wd = fx * fy;
  return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y,
          wa * a.z + wb * b.z + wc * c.z + wd * d.z, wa * a.w + wb * b.w + wc * c.w + wd * d.w};
}

Point3 PtImage::SampleRGB(float u, float v) const {
  const Float4 t = SampleRGBA(u, v);
  return {t.x, t.y, t.z};
}

float PtImage::SampleR(float u, float v) const { return SampleRGBA(u, v).x; }

// ---- Materials.

Float4 PtMaterialDesc::SampleColour(float u, float v) const {
  Float4 texel{1.0f, 1.0f, 1.0f, 1.0f};
  if (colourImage) texel = colourImage->SampleRGBA(u, v);
  Float4 out{std::pow(texel.x, kGamma) * colour.x, std::pow(texel.y, kGamma) * colour.y,
             std::pow(texel.z, kGamma) * colour.z, texel.w * colour.w};
  if (kind == 1) out.w *= std::clamp((cutValue - v) * 50.0f, 0.0f, 1.0f);
  return out;
}

bool PtMaterialDesc::operator<(const PtMaterialDesc& o) const {
  auto tie = [](const PtMaterialDesc& d) {
    return std::make_tuple(d.colourImage, d.pbrImage, d.colour.x, d.colour.y, d.colour.z,
                           d.colour.w, d.pbr.x, d.pbr.y, d.pbr.z, d.uvRow0.x, d.uvRow0.y,
                           d.uvRow0.z, d.uvRow0.w, d.uvRow1.x, d.uvRow1.y, d.uvRow1.z, d.uvRow1.w,
                           d.cull, d.kind, d.cutValue, d.cutFlag);
  };
  return tie(*this) < tie(o);
}

// ---- Lights.

PtLight::~PtLight() = default;

float PtWindowedFalloff(float distance, float inverseRangeSquared) {
  const float metres = distance * 0.0254f;
  const float dm2 = metres * metres;
  const float ratio = dm2 * inverseRangeSquared;
  const float window = std::max(0.0f, 1.0f - ratio * ratio);
  return std::clamp(window * window / std::max(dm2, 0.0001f), 0.0f, 1.0f);
}

PtPsLight::PtPsLight(PtScene& scene, const PtEmitter& emitter) : emitter_(emitter) {
  (void)scene;
  const float rangeMetres = emitter.range * 0.0254f;
  inverseRangeSquared_ = rangeMetres > 0.0f ? 1.0f / (rangeMetres * rangeMetres) : 0.0f;
  if (emitter.range > 0.0f) {
    box.minX = emitter.position.x - emitter.range;
    box.minY = emitter.position.y - emitter.range;
    box.minZ = emitter.position.z - emitter.range;
    box.maxX = emitter.position.x + emitter.range;
    box.maxY = emitter.position.y + emitter.range;
    box.maxZ = emitter.position.z + emitter.range;
  }
  if (emitter_.profile) emitter_.shadows = false;
}

// ---- Meshes.

PtMesh::PtMesh() = default;

PtMesh::~PtMesh() {
  if (geometry) rtcReleaseGeometry(geometry);
  if (rtcScene) rtcReleaseScene(rtcScene);
}

void PtMesh::GetSurface(const Matrix* normalMatrix, unsigned triangle, float u, float v,
                        Point3& normal, float& tu, float& tv) const {
  const uint32_t* tri = &indices[static_cast<size_t>(triangle) * 3];
  auto n = [&](int k) {
    const float* p = &normals[static_cast<size_t>(tri[k]) * 3];
    return Point3{p[0], p[1], p[2]};
  };
  const Point3 n0 = n(0);
  normal = n0 + (n(1) - n0) * u + (n(2) - n0) * v;
  if (normalMatrix) normalMatrix->TransformNormal(normal, false);
  normal.Normalize();
  auto t = [&](int k, int c) { return texCoords[static_cast<size_t>(tri[k]) * 2 + c]; };
  const float s = t(0, 0) + (t(1, 0) - t(0, 0)) * u + (t(2, 0) - t(0, 0)) * v;
  const float r = t(0, 1) + (t(1, 1) - t(0, 1)) * u + (t(2, 1) - t(0, 1)) * v;
  tu = s * desc.uvRow0.x + r * desc.uvRow0.y + desc.uvRow0.w;
  tv = s * desc.uvRow1.x + r * desc.uvRow1.y + desc.uvRow1.w;
}

// ---- Scene.

PtSceneContent::~PtSceneContent() = default;
void SetPtSceneContent(PtSceneContent* content) { ContentHook() = content; }
PtSceneContent* GetPtSceneContent() { return ContentHook(); }

PtScene::PtScene() = default;

PtScene::~PtScene() {
  instances_.clear();  // their geometries hold the meshes' scenes
  meshes_.clear();
  if (scene_) rtcReleaseScene(scene_);
  if (device_) rtcReleaseDevice(device_);
}

void PtScene::CreateDevice() {
  if (device_) return;
  device_ = rtcNewDevice("isa=sse4");
  scene_ = rtcNewScene(device_);
}

bool PtScene::Build(RenderProgress* progress) {
  const int64_t t0 = platform::TimeMicroseconds();
  AddTexture(GetDefaultTexture(kDefaultWhite), true, 0);
  CreateDevice();
  CaptureEnvironment();
  if (ContentHook() && !ContentHook()->AddContent(*this, progress)) return false;
  if (progress && progress->IsCancelled()) return false;
  Commit();
  LogMessage("PtScene build time: %2f ms",
             static_cast<double>(platform::TimeMicroseconds() - t0) / 1000.0);
  return true;
}

void PtScene::Commit() {
  CreateDevice();
  BuildLightGrid();
  rtcCommitScene(scene_);
}

const PtImage* PtScene::AddTexture(const Texture* texture, bool halve, int format) {
  if (!texture) return nullptr;
  if (auto found = textureMap_.find(texture); found != textureMap_.end())
    return images_[static_cast<size_t>(found->second)].get();
  auto image = std::make_unique<PtImage>();
  if (format == 0) format = (texture->loadFlags & 0x80) ? kPtRGBA8 : kPtRGBA8Srgb;
  if (texture->view) image->LoadFromTexture(*texture->view, halve, format);
  const PtImage* added = AddImage(std::move(image));
  textureMap_[texture] = added->index;
  return added;
}

const PtImage* PtScene::AddImage(std::unique_ptr<PtImage> image) {
  image->index = static_cast<int>(images_.size());
  images_.push_back(std::move(image));
  return images_.back().get();
}

void PtMesh::Build(const MeshVertex* vertices, int nv, const uint32_t* source, int ni,
                   const float* cutValues) {
  vertexCount = nv;
  indexCount = ni;
  RTCDevice device = scene->EmbreeDevice();
  rtcScene = rtcNewScene(device);
  geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* positions = static_cast<float*>(rtcSetNewGeometryBuffer(
      geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, static_cast<size_t>(nv)));
  // One spare vector at the end of each shared array: Embree may read 16 bytes at a time.
  normals.assign(static_cast<size_t>(nv) * 3 + 4, 0.0f);
  texCoords.assign(static_cast<size_t>(nv) * 2 + 4, 0.0f);
  for (int i = 0; i < nv; ++i) {
    const MeshVertex& vertex = vertices[i];
    positions[i * 3] = vertex.position.x;
    positions[i * 3 + 1] = vertex.position.y;
    positions[i * 3 + 2] = vertex.position.z;
    normals[static_cast<size_t>(i) * 3] = vertex.normal.x;
    normals[static_cast<size_t>(i) * 3 + 1] = vertex.normal.y;
    normals[static_cast<size_t>(i) * 3 + 2] = vertex.normal.z;
    texCoords[static_cast<size_t>(i) * 2] = vertex.u;
    texCoords[static_cast<size_t>(i) * 2 + 1] = vertex.v;
  }
  rtcSetGeometryVertexAttributeCount(geometry, 2);
  rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 0, RTC_FORMAT_FLOAT3,
                             normals.data(), 0, 12, static_cast<size_t>(nv));
  rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 1, RTC_FORMAT_FLOAT2,
                             texCoords.data(), 0, 8, static_cast<size_t>(nv));
  indices.assign(source, source + ni);
  const int triangles = ni / 3;
  if (cutValues && cutValue > 0.0f) {
    for (int t = 0; t < triangles; ++t) {
      uint32_t* tri = &indices[static_cast<size_t>(t) * 3];
      if (cutValues[tri[0]] < cutValue) tri[1] = tri[2] = tri[0];
    }
  }
  indices.resize(indices.size() + 4, 0);
  rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, indices.data(),
                             0, 12, static_cast<size_t>(triangles));
  const bool cutOut = (desc.colourImage && desc.colourImage->cutOut) || desc.cutFlag;
  if (cutOut) {
    rtcSetGeometryIntersectFilterFunction(geometry, PtAlphaFilter);
    rtcSetGeometryOccludedFilterFunction(geometry, PtShadowFilter);
  } else if (!castsShadows) {
    rtcSetGeometryOccludedFilterFunction(geometry, PtShadowFilter);
  } else if (desc.cull) {
    rtcSetGeometryIntersectFilterFunction(geometry, PtBackfaceFilter);
    rtcSetGeometryOccludedFilterFunction(geometry, PtBackfaceFilter);
  }
  rtcSetGeometryUserData(geometry, this);
  rtcCommitGeometry(geometry);
  rtcAttachGeometry(rtcScene, geometry);
  rtcCommitScene(rtcScene);
}

void PtScene::AddMesh(Object* owner, const MeshVertex* vertices, int nv, const uint32_t* indices,
                      int ni, const PtMaterialDesc& desc, const Matrix& world,
                      const Matrix& normalMatrix, uint32_t mask, const void* key, bool castsShadows,
                      float cutValue, const float* cutValues) {
  if (nv == 0 || ni == 0 || !vertices || !indices) return;
  CreateDevice();
  PtMesh* mesh = nullptr;
  const CacheKey cacheKey{key, castsShadows, cutValue, desc};
  if (key) {
    if (auto found = meshCache_.find(cacheKey); found != meshCache_.end())
      mesh = meshes_[static_cast<size_t>(found->second)].get();
  }
  if (!mesh) {
    auto made = std::make_unique<PtMesh>();
    made->key = key;
    made->desc = desc;
    made->desc.owner = owner;
    made->castsShadows = castsShadows;
    made->cutValue = cutValue;
    made->scene = this;
    made->Build(vertices, nv, indices, ni, cutValues);
    if (key) meshCache_[cacheKey] = static_cast<int>(meshes_.size());
    mesh = made.get();
    meshes_.push_back(std::move(made));
  }
  auto instance = std::make_unique<PtInstance>();
  instance->id = static_cast<int>(instances_.size());
  instance->mesh = mesh;
  instance->mask = mask;
  instance->world = world;
  instance->normalMatrix = normalMatrix;
  instance->geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_INSTANCE);
  rtcSetGeometryInstancedScene(instance->geometry, mesh->rtcScene);
  rtcAttachGeometryByID(scene_, instance->geometry, static_cast<unsigned>(instance->id));
  // Row vectors stored row by row are the column-major matrix of column vectors.
  rtcSetGeometryTransform(instance->geometry, 0, RTC_FORMAT_FLOAT4X4_COLUMN_MAJOR,
                          &instance->world.m[0][0]);
  rtcSetGeometryMask(instance->geometry, mask);
  rtcCommitGeometry(instance->geometry);
  rtcReleaseGeometry(instance->geometry);  // the scene keeps it
  instances_.push_back(std::move(instance));
}

void PtScene::AddLight(std::unique_ptr<PtLight> light) { lights_.push_back(std::move(light)); }

void PtScene::FillHit(PtHit& hit, const Point3& direction, const Point3& position,
                      const Point3& normal, const Point3& albedo, const Point3& pbr) {
  hit.hit = true;
  hit.position = position;
  hit.normal = Dot(-direction, normal) < 0.0f ? -normal : normal;
  hit.albedo = albedo;
  const float m = pbr.x;
  const float r = std::max(1.0f - pbr.y, 0.01f);
  hit.metalness = m;
  hit.roughness = r;
  hit.alpha = r * r;
  hit.alphaSquared = r * r * r * r;
  hit.emission = albedo * pbr.z;
  hit.diffuseColour = albedo * (1.0f - m);
  hit.diffuseLobe = false;
  hit.f0 = {0.04f + (albedo.x - 0.04f) * m, 0.04f + (albedo.y - 0.04f) * m,
            0.04f + (albedo.z - 0.04f) * m};
  hit.mirror = m > 0.9f && r <= 0.09f;
}

void PtScene::Intersect(PtRay& ray, PtHit& hit) const {
  hit.hit = false;
  if (!scene_) return;
  RTCRayHit rayHit{};
  rayHit.ray.org_x = ray.origin.x;
  rayHit.ray.org_y = ray.origin.y;
  rayHit.ray.org_z = ray.origin.z;
  rayHit.ray.tnear = ray.nearDistance;
  rayHit.ray.dir_x = ray.direction.x;
  rayHit.ray.dir_y = ray.direction.y;
  rayHit.ray.dir_z = ray.direction.z;
  rayHit.ray.time = 0.0f;
  rayHit.ray.tfar = ray.farDistance;
  uint32_t mask = 0xFFFFFFFFu;
  if (hit.firstBounceDiffuse && hit.bounceIndex >= 3)
    mask &= ~(kPtMaskPlants | kPtMaskPictures | kPtMaskCharacters);
  rayHit.ray.mask = mask;
  rayHit.ray.id = 0;
  rayHit.ray.flags = 0;
  rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  Intersect1(scene_, rayHit);
  const unsigned id = rayHit.hit.instID[0];
  if (id == RTC_INVALID_GEOMETRY_ID || id >= instances_.size()) return;
  ray.farDistance = rayHit.ray.tfar;
  const Point3 position = ray.origin + ray.direction * rayHit.ray.tfar;
  const PtInstance& instance = *instances_[id];
  const PtMesh& mesh = *instance.mesh;
  Point3 normal;
  float tu = 0.0f;
  float tv = 0.0f;
  mesh.GetSurface(&instance.normalMatrix, rayHit.hit.primID, rayHit.hit.u, rayHit.hit.v, normal, tu,
                  tv);
  Point3 pbr{1.0f, 1.0f, 1.0f};
  if (mesh.desc.pbrImage) pbr = mesh.desc.pbrImage->SampleRGB(tu, tv);
  pbr = {pbr.x * mesh.desc.pbr.x, pbr.y * mesh.desc.pbr.y, pbr.z * mesh.desc.pbr.z};
  const Float4 colour = mesh.desc.SampleColour(tu, tv);
  FillHit(hit, ray.direction, position, normal, {colour.x, colour.y, colour.z}, pbr);
}

bool PtScene::Occluded(const Point3& origin, const Point3& direction, float distance,
                       uint32_t mask) const {
  if (!scene_) return false;
  RTCRay ray{};
  ray.org_x = origin.x;
  ray.org_y = origin.y;
  ray.org_z = origin.z;
  ray.tnear = 0.0f;
  ray.dir_x = direction.x;
  ray.dir_y = direction.y;
  ray.dir_z = direction.z;
  ray.time = 0.0f;
  ray.tfar = distance;
  ray.mask = mask;
  ray.id = 0;
  ray.flags = 0;
  Occluded1(scene_, ray);
  return ray.tfar < distance;
}

void PtScene::BuildLightGrid() {
  grid_.clear();
  gridColumns = gridRows = 0;
  if (lights_.empty()) return;
  for (const auto& light : lights_) {
    if (light->box.IsEmpty()) continue;
    gridBox[0] = std::min(gridBox[0], light->box.minX);
    gridBox[1] = std::min(gridBox[1], light->box.minZ);
    gridBox[2] = std::max(gridBox[2], light->box.maxX);
    gridBox[3] = std::max(gridBox[3], light->box.maxZ);
  }
  if (gridBox[0] > gridBox[2] || gridBox[1] > gridBox[3]) return;
  gridBox[0] -= 12.0f;
  gridBox[1] -= 12.0f;
  gridBox[2] += 12.0f;
  gridBox[3] += 12.0f;
  gridColumns = 1 + static_cast<int>(std::lround((gridBox[2] - gridBox[0]) / kPtLightCell));
  gridRows = 1 + static_cast<int>(std::lround((gridBox[3] - gridBox[1]) / kPtLightCell));
  grid_.assign(static_cast<size_t>(gridColumns) * static_cast<size_t>(gridRows), {});
  for (const auto& light : lights_) {
    if (light->box.IsEmpty()) continue;
    const int c0 = static_cast<int>((light->box.minX - gridBox[0]) / kPtLightCell);
    const int r0 = static_cast<int>((light->box.minZ - gridBox[1]) / kPtLightCell);
    const int c1 = static_cast<int>((light->box.maxX - gridBox[0]) / kPtLightCell);
    const int r1 = static_cast<int>((light->box.maxZ - gridBox[1]) / kPtLightCell);
    auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < gridColumns && r < gridRows; };
    if (!inside(c0, r0) || !inside(c1, r1)) continue;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        grid_[static_cast<size_t>(r) * gridColumns + c].push_back(light.get());
  }
}

const std::vector<PtLight*>* PtScene::LightsAt(const Point3& point) const {
  if (grid_.empty()) return nullptr;
  const int c = static_cast<int>((point.x - gridBox[0]) / kPtLightCell);
  const int r = static_cast<int>((point.z - gridBox[1]) / kPtLightCell);
  if (c < 0 || r < 0 || c >= gridColumns || r >= gridRows) return nullptr;
  return &grid_[static_cast<size_t>(r) * gridColumns + c];
}

// ---- Environment.

Float4 SampleEnvironmentCube(const std::array<PtImage, 6>& faces, const Point3& d) {
  const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  int face = 0;
  float u = 0.5f;
  float v = 0.5f;
  if (ax >= ay && ax >= az) {
    face = d.x > 0.0f ? 0 : 1;
    u = face == 0 ? 0.5f - d.z / (2 * ax) : 0.5f + d.z / (2 * ax);
    v = 0.5f - d.y / (2 * ax);
  } else if (ay >= az) {
    face = d.y > 0.0f ? 2 : 3;
    // Only the upper face is ever asked for; the lower one mirrors its layout.
    u = 0.5f + d.x / (2 * ay);
    v = face == 2 ? 0.5f + d.z / (2 * ay) : 0.5f - d.z / (2 * ay);
  } else {
    face = d.z > 0.0f ? 4 : 5;
    u = face == 4 ? 0.5f + d.x / (2 * az) : 0.5f - d.x / (2 * az);
    v = 0.5f - d.y / (2 * az);
  }
  const PtImage& image = faces[static_cast<size_t>(face)];
  if (image.pixels.empty() || image.format != kPtFloatRGBA) return {};
  const int x = std::clamp(static_cast<int>(std::lround(image.width * u)), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(std::lround(image.height * v)), 0, image.height - 1);
  float texel[4];
  std::memcpy(texel, image.pixels.data() + static_cast<size_t>(y) * image.rowPitch + x * 16,
              sizeof(texel));
  return {texel[0], texel[1], texel[2], texel[3]};
}

void PtScene::CaptureEnvironment() {
  RenderDevice* device = Device();
  RenderPass* current = CurrentPass();
  if (!device || !device->IsCreated() || !current) return;
  RenderTargetSet set(kEnvironmentSize, kEnvironmentSize, nullptr, false);
  const float angles[6][2] = {{0.0f, -1.5707963f}, {0.0f, 1.5707963f}, {1.5707963f, 0.0f},
                              {-1.5707963f, 0.0f}, {0.0f, 0.0f},       {0.0f, 3.14159265f}};
  Matrix projection;
  projection.SetPerspective(1.5707963f, 1.0f, 1.0f, 48000.0f);
  for (int k = 0; k < 6; ++k) {
    Matrix view;
    view.RotateY(angles[k][1]);
    if (angles[k][0] != 0.0f) view.RotateX(angles[k][0]);
    Matrix world = view;
    world.Invert();
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderProbe;
    params.targetSet = &set;
    params.camera = {view, world};
    params.projection = projection;
    params.fieldOfView = 1.5707963f;
    params.nearPlane = 1.0f;
    params.farPlane = 48000.0f;
    params.options = &current->options;
    RenderPass pass(params);
    pass.skyStyle = current->skyStyle;
    pass.moonStyle = current->moonStyle;
    pass.northAngle = current->northAngle;
    {
      RenderPassScope previous;
      RenderPass::Apply(&pass);
      // Only what a frame draws without items: the sky, sun, moon and background.
      class EnvRenderItems : public RenderItems {
       public:
        void Queue() override {}
      } items;
      device->RenderFrame(&items, 0, nullptr);
      platform::gpu::SetRenderTargets({}, nullptr);
    }
    environment[static_cast<size_t>(k)].LoadFromTexture(set.sceneColour.shaderResourceView, false,
                                                        kPtFloatRGBA);
  }
}

}  // namespace caldrix
