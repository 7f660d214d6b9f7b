/*
 * Gathers meshes, textures, lights and a captured sky into an Embree scene and answers the path
 * tracer's ray queries against it. `Build` makes the device, captures the environment, lets each
 * registered source add its content and then commits; rays may be traced only after that commit.
 * Geometry has two levels: a `PtMesh` holds triangles in its own space and a `PtInstance` places
 * it in the world, so equal meshes are built once. A hit leads from the instance id to the mesh,
 * its surface and its material. During traversal Embree calls back into filters that read the same
 * mesh data, so meshes must stay put while rays run.
 */
#include "render/pathtracer/scene/ptscene.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/log.h"
#include "platform/clock.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/scene/ptscenesource.h"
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
  // The context lives on the stack for one query, so threads tracing at the same time share no
  // query state.
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  rtcIntersect1(scene, &context, &rayHit);
}

// Embree reports a blocker by setting `ray.tfar` to minus infinity and leaves it unchanged
// otherwise; `PtScene::Occluded` reads its answer from that.
void Occluded1(RTCScene scene, RTCRay& ray) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  rtcOccluded1(scene, &context, &ray);
}

// A shaded alpha must be above this for a cut-out texel to stop a ray: 0.098 lets it through,
// 0.102 stops it.
constexpr float kAlphaReject = 0.1f;
// Width and height of an environment face in pixels. At 16 bytes a float RGBA texel, a face of
// this size takes 16 MiB and the six take 96 MiB.
constexpr int kEnvironmentSize = 1024;

// The rules shared by the cut-out and the shadow filters, over one ray of the packet.
bool AlphaAccepts(const PtMesh& mesh, const Point3& direction, unsigned primitive, float u,
                  float v) {
  Point3 normal;
  float tu = 0.0f;
  float tv = 0.0f;
  // The filters see the ray in the mesh's own space: no normal matrix.
  mesh.GetSurface(nullptr, primitive, u, v, normal, tu, tv);
  // A culled mesh is hit only from the side its interpolated normal faces: direction (0, 0, -1)
  // against normal (0, 0, 1) gives -1 and passes, while 0 or more is rejected. It comes before the
  // texture lookup, which costs more.
  if (mesh.desc.cull && Dot(normal, direction) >= 0.0f) return false;
  const bool cutOut = mesh.desc.colourImage && mesh.desc.colourImage->cutOut;
  // Texels are sampled only where alpha can matter. The alpha tested is the shaded one, so a fade
  // by `cutValue` opens holes just as the texture does.
  if (cutOut || mesh.desc.cutFlag) return mesh.desc.SampleColour(tu, tv).w > kAlphaReject;
  return true;
}

// Runs one accept rule over the candidate hits of a packet. The user pointer is the `PtMesh` that
// `PtMesh::Build` registered, so each geometry using these filters must have it set.
template <typename Accept>
void FilterRays(const RTCFilterFunctionNArguments* args, Accept accept) {
  const auto* mesh = static_cast<const PtMesh*>(args->geometryUserPtr);
  for (unsigned i = 0; i < args->N; ++i) {
    // Embree marks active rays with -1; the other lanes hold no candidate hit and must not be read
    // as one.
    if (args->valid[i] != -1) continue;
    const Point3 direction{RTCRayN_dir_x(args->ray, args->N, i),
                           RTCRayN_dir_y(args->ray, args->N, i),
                           RTCRayN_dir_z(args->ray, args->N, i)};
    const unsigned primitive = RTCHitN_primID(args->hit, args->N, i);
    const float u = RTCHitN_u(args->hit, args->N, i);
    const float v = RTCHitN_v(args->hit, args->N, i);
    // Writing 0 rejects this hit only: Embree carries on along the ray and may offer a farther
    // triangle.
    if (!accept(*mesh, direction, primitive, u, v)) args->valid[i] = 0;
  }
}

// The cheaper filter for culled meshes without cut-outs: it interpolates just the normal and needs
// neither texture coordinates nor texels.
void PtBackfaceFilter(const RTCFilterFunctionNArguments* args) {
  FilterRays(args,
             [](const PtMesh& mesh, const Point3& direction, unsigned primitive, float u, float v) {
               const uint32_t* tri = &mesh.indices[static_cast<size_t>(primitive) * 3];
               const float* n = mesh.normals.data();
               Point3 normal;
               // Embree's u and v weigh the second and third corners, and the first gets the rest:
               // u = v = 0.25 leaves it 0.5.
               const float w = 1.0f - u - v;
               normal.x = n[tri[0] * 3] * w + n[tri[1] * 3] * u + n[tri[2] * 3] * v;
               normal.y = n[tri[0] * 3 + 1] * w + n[tri[1] * 3 + 1] * u + n[tri[2] * 3 + 1] * v;
               normal.z = n[tri[0] * 3 + 2] * w + n[tri[1] * 3 + 2] * u + n[tri[2] * 3 + 2] * v;
               normal.Normalize();
               return Dot(direction, normal) < 0.0f;
             });
}

void PtAlphaFilter(const RTCFilterFunctionNArguments* args) { FilterRays(args, AlphaAccepts); }

// For occlusion rays only. A mesh that casts no shadows rejects each candidate, so shadow rays
// pass through it while other rays still see it.
void PtShadowFilter(const RTCFilterFunctionNArguments* args) {
  FilterRays(args,
             [](const PtMesh& mesh, const Point3& direction, unsigned primitive, float u, float v) {
               return mesh.castsShadows && AlphaAccepts(mesh, direction, primitive, u, v);
             });
}

}  // namespace

// ---- Images.

void PtImage::CopyFrom(int w, int h, int pitch, int pixelFormat, const uint8_t* data) {
  // Size, pitch and format are set before the cut-out search, because `PtFindCutOut` reads the
  // image through the view `Pixels` builds from them. `data` must hold `h * pitch` bytes, row
  // padding included.
  width = w;
  height = h;
  rowPitch = pitch;
  format = pixelFormat;
  pixels.assign(data, data + static_cast<size_t>(h) * static_cast<size_t>(pitch));
  cutOut = PtFindCutOut(Pixels());
}

// Reads a GPU texture back to memory, optionally averages it down to half size, and stores it as
// bytes or floats. If the read-back yields nothing the image stays without pixels, which samples
// as black with alpha 0.
void PtImage::LoadFromTexture(const platform::gpu::View& view, bool halve, int pixelFormat,
                              bool opaque) {
  pixels.clear();
  width = height = rowPitch = 0;
  ScratchImage picture = ReadBackTexture(view, opaque, "Path tracer texture");
  if (picture.IsEmpty()) return;
  const int w = static_cast<int>(picture.width());
  const int h = static_cast<int>(picture.height());
  // Both sides must exceed 256 for halving: 1024 x 512 becomes 512 x 256, but 256 x 1024 keeps its
  // size. An odd side rounds down, so 513 gives 256 and the last row or column is dropped.
  const int step = halve && w > 256 && h > 256 ? 2 : 1;
  const int outW = w / step;
  const int outH = h / step;
  // Half-float pictures take 8 bytes a texel; `read` treats any other format as four 8-bit
  // channels.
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
        // The mean of the 1 or 4 source texels. Bytes 10, 11, 11 and 12 average to 11.
        const float value = sum[c] / static_cast<float>(step * step);
        if (floats) {
          std::memcpy(out + c * 4, &value, sizeof(float));
        } else {
          // Adding 0.5 rounds to the nearest byte instead of truncating, and the clamp keeps
          // half-float values above 1 from overflowing it. The float branch above keeps such
          // values whole.
          out[c] = static_cast<uint8_t>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
        }
      }
    }
  }
  CopyFrom(outW, outH, outW * texelBytes, pixelFormat, data.data());
}

PtPixels PtImage::Pixels() const {
  // A view, not a copy: it points into `pixels` and goes stale once the image is loaded again or
  // destroyed.
  return {pixels.empty() ? nullptr : pixels.data(), width, height, rowPitch, format};
}

Float4 PtImage::SampleRGBA(float u, float v) const { return PtSampleTexels(Pixels(), u, v); }

Point3 PtImage::SampleRGB(float u, float v) const {
  const Float4 t = SampleRGBA(u, v);
  return {t.x, t.y, t.z};
}

float PtImage::SampleR(float u, float v) const { return SampleRGBA(u, v).x; }

// ---- Materials.

Float4 PtMaterialDesc::SampleColour(float u, float v) const {
  // Opaque white is the neutral texel, so a material without an image shows its plain `colour`.
  Float4 texel{1.0f, 1.0f, 1.0f, 1.0f};
  if (colourImage) texel = colourImage->SampleRGBA(u, v);
  return PtShadeColour(texel, colour, kind, cutValue, v);
}

// The order of materials inside the mesh cache key: two materials that compare equal share one
// `PtMesh`. A new field that changes how a mesh is built or shaded must join the tuple, or
// different materials would share a mesh. `owner` is left out, so it does not keep meshes apart.
// Images compare by address.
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

// Turns an emitter into the kernel's light and bounds it for the light grid. A light with a
// profile casts no shadows, whatever the emitter asks for.
PtPsLight::PtPsLight(PtScene& scene, const PtEmitter& emitter)
    : colour_(emitter.colour), shadows_(emitter.shadows && !emitter.profile) {
  (void)scene;
  light_.kind = emitter.kind;
  light_.position = emitter.position;
  light_.direction = emitter.direction;
  light_.forward = emitter.forward;
  light_.coneScale = emitter.coneScale;
  light_.coneBias = emitter.coneBias;
  light_.profiled = emitter.profile != nullptr;
  // The light keeps a view of the profile's pixels, so that image must outlive the light and not
  // be reloaded.
  if (emitter.profile) light_.profile = emitter.profile->Pixels();
  // Positions and ranges are in inches, the falloff in metres: a range of 100 is 2.54 m, giving 1
  // / 6.4516, about 0.155. A range of 0 stores 0 rather than dividing by it.
  const float rangeMetres = emitter.range * 0.0254f;
  light_.inverseRangeSquared = rangeMetres > 0.0f ? 1.0f / (rangeMetres * rangeMetres) : 0.0f;
  // Without a positive range the box is left as it was constructed. `BuildLightGrid` passes over
  // lights whose box is empty.
  if (emitter.range > 0.0f) {
    box.minX = emitter.position.x - emitter.range;
    box.minY = emitter.position.y - emitter.range;
    box.minZ = emitter.position.z - emitter.range;
    box.maxX = emitter.position.x + emitter.range;
    box.maxY = emitter.position.y + emitter.range;
    box.maxZ = emitter.position.z + emitter.range;
  }
}

PtStripLight::PtStripLight(PtStripLightDesc desc) : desc_(std::move(desc)) { box = desc_.box; }

// ---- Meshes.

PtMesh::PtMesh() = default;

// Drops the references taken in `Build`; both are null if it never ran. The attribute and index
// arrays Embree shares are freed with the mesh, so no ray may be traced against it afterwards.
PtMesh::~PtMesh() {
  if (geometry) rtcReleaseGeometry(geometry);
  if (rtcScene) rtcReleaseScene(rtcScene);
}

void PtMesh::GetSurface(const Matrix* normalMatrix, unsigned triangle, float u, float v,
                        Point3& normal, float& tu, float& tv) const {
  PtSurfaceAt(normals.data(), texCoords.data(), indices.data(), normalMatrix, desc.uvRow0,
              desc.uvRow1, triangle, u, v, normal, tu, tv);
}

// ---- Scene.

PtScene::PtScene() = default;

// The device goes last, after the scenes created from it.
PtScene::~PtScene() {
  instances_.clear();  // their geometries hold the meshes' scenes
  meshes_.clear();
  if (scene_) rtcReleaseScene(scene_);
  if (device_) rtcReleaseDevice(device_);
}

// Safe to call repeatedly: a made device is reused, and a failure is remembered, so later calls
// return false at once without trying or logging again.
bool PtScene::CreateDevice() {
  if (device_) return true;
  if (deviceFailed_) return false;
  // An empty configuration lets Embree take the widest instruction set the processor has. The
  // name comes from the user's settings: anything but an instruction-set name (letters,
  // digits, dots) would add options of its own to the configuration, so it is ignored.
  const bool plainName = std::all_of(embreeIsa.begin(), embreeIsa.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
  });
  if (!plainName) LogWarning("Path tracer: instruction set \"%s\" ignored", embreeIsa.c_str());
  // "avx2" gives "isa=avx2". Capitals fail the check above as well, so "AVX2" falls back to the
  // empty configuration.
  const std::string config = embreeIsa.empty() || !plainName ? std::string() : "isa=" + embreeIsa;
  device_ = rtcNewDevice(config.c_str());
  if (!device_) {
    // With no device to ask, a null argument makes Embree return the error of the failed creation.
    deviceFailed_ = true;
    LogError("Path tracer: no Embree device (error %d, configuration \"%s\")",
             static_cast<int>(rtcGetDeviceError(nullptr)), config.c_str());
    return false;
  }
  scene_ = rtcNewScene(device_);
  return true;
}

// Maps a share of the work onto the bar between `from` and `to`, which must not be below `from`: 5
// of 10 between 20 and 60 gives 40. Returns false once the user has cancelled. Without a progress
// object it returns true, and a zero total leaves the bar alone but still pumps messages.
bool PtBuildProgress::Step(size_t done, size_t total) const {
  if (!progress) return true;
  if (total > 0) {
    const size_t steps = std::min(done, total);
    progress->SetPos(from + static_cast<int>(static_cast<size_t>(to - from) * steps / total));
  }
  progress->PumpMessages();
  return !progress->IsCancelled();
}

bool PtScene::Build(RenderProgress* progress) {
  const int64_t t0 = platform::TimeMicroseconds();
  // Needs no Embree device, so it can come first; in a scene without images yet, the white texture
  // gets index 0.
  AddTexture(GetDefaultTexture(kDefaultWhite), true, 0);
  if (!CreateDevice()) return false;
  CaptureEnvironment();
  // By index: a source's progress pump may run code that registers or unregisters one.
  const std::vector<PtSceneSource*>& sources = PtSceneSources();
  for (size_t i = 0; i < sources.size(); ++i)
    if (!sources[i]->AddToScene(*this, progress)) return false;
  // Catches a cancel that came while a source still returned true. Each early return leaves the
  // scene uncommitted, so a false result means it must not be traced.
  if (progress && progress->IsCancelled()) return false;
  Commit();
  LogMessage("PtScene build time: %2f ms",
             static_cast<double>(platform::TimeMicroseconds() - t0) / 1000.0);
  return true;
}

// Call again after adding meshes or lights: the grid and Embree's top-level tree show only what
// was there at the last commit.
void PtScene::Commit() {
  if (!CreateDevice()) return;
  BuildLightGrid();
  rtcCommitScene(scene_);
}

// Loads a texture once and returns the shared image. The map is keyed by the texture alone, so the
// first call's `halve` and `format` hold for later callers. Format 0 lets the texture's load flags
// choose between plain and sRGB bytes. A texture without a view still gets an image, one without
// pixels.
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

// The scene owns the image through a pointer of its own, so the returned address stays valid as
// `images_` grows.
const PtImage* PtScene::AddImage(std::unique_ptr<PtImage> image) {
  image->index = static_cast<int>(images_.size());
  images_.push_back(std::move(image));
  return images_.back().get();
}

// Builds the mesh's own Embree scene: positions go into a buffer Embree owns, while normals,
// texture coordinates and indices stay in this object's vectors and are shared by address. Those
// vectors must not be resized afterwards. `scene`, `desc`, `castsShadows` and `cutValue` must be
// set before the call, since they decide which triangles and filters are used.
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
  // The attribute slots must exist before buffers can be bound to slots 0 and 1.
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
      // Only the first corner's value decides. With `cutValue` 0.5 and a value of 0.2 at vertex 4,
      // triangle (4, 5, 6) becomes (4, 4, 4), which has no area and cannot be hit. Collapsing it
      // instead of erasing it keeps the numbers of the triangles after it.
      if (cutValues[tri[0]] < cutValue) tri[1] = tri[2] = tri[0];
    }
  }
  // The padding must come before the buffer is shared, because growing the vector can move its
  // data. The triangle count passed below leaves the padding out.
  indices.resize(indices.size() + 4, 0);
  rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, indices.data(),
                             0, 12, static_cast<size_t>(triangles));
  // Filters cost a callback per candidate hit, so each mesh gets the lightest set that fits, by
  // the first case that matches. A solid, unculled shadow caster gets none and runs at full speed.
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
  // The filters get their mesh back through this pointer, so a `PtMesh` must never move; `meshes_`
  // holds it by `unique_ptr` for that reason.
  rtcSetGeometryUserData(geometry, this);
  rtcCommitGeometry(geometry);
  rtcAttachGeometry(rtcScene, geometry);
  rtcCommitScene(rtcScene);
}

// Places a mesh in the world, building it first unless an equal one is cached. Empty or null
// geometry is ignored. The instance is traced only after the next `Commit`.
void PtScene::AddMesh(Object* owner, const MeshVertex* vertices, int nv, const uint32_t* indices,
                      int ni, const PtMaterialDesc& desc, const Matrix& world,
                      const Matrix& normalMatrix, uint32_t mask, const void* key, bool castsShadows,
                      float cutValue, const float* cutValues) {
  if (nv == 0 || ni == 0 || !vertices || !indices) return;
  if (!CreateDevice()) return;
  PtMesh* mesh = nullptr;
  const CacheKey cacheKey{key, castsShadows, cutValue, desc};
  // A null key means the geometry has no identity to share, so such a mesh is built anew each time
  // and never cached.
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
    // Taken before the `push_back` below, the size is the index the new mesh will have.
    if (key) meshCache_[cacheKey] = static_cast<int>(meshes_.size());
    mesh = made.get();
    meshes_.push_back(std::move(made));
  }
  auto instance = std::make_unique<PtInstance>();
  // The id is both the place in `instances_` and the Embree geometry id, so `Intersect` can index
  // the vector directly with the instance id of a hit. Removing or reordering instances would
  // break that link.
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
  // Embree tests this against the ray's mask; a ray that shares no bit with it passes the instance
  // by.
  rtcSetGeometryMask(instance->geometry, mask);
  rtcCommitGeometry(instance->geometry);
  rtcReleaseGeometry(instance->geometry);  // the scene keeps it
  instances_.push_back(std::move(instance));
}

// Takes ownership. The light reaches `LightsAt` only once `Commit` has rebuilt the grid.
void PtScene::AddLight(std::unique_ptr<PtLight> light) { lights_.push_back(std::move(light)); }

// Finds the nearest surface along the ray and fills `hit`. The caller sets `firstBounceDiffuse`
// and `bounceIndex` beforehand, as they choose the mask. On a hit `ray.farDistance` shrinks to the
// hit distance; on a miss it keeps its value and `hit.hit` is false.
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
  // From bounce 3 on, paths that began with a diffuse bounce skip plants, pictures and characters,
  // which saves work on light that is already well blurred.
  if (hit.firstBounceDiffuse && hit.bounceIndex >= 3)
    mask &= ~(kPtMaskPlants | kPtMaskPictures | kPtMaskCharacters);
  rayHit.ray.mask = mask;
  rayHit.ray.id = 0;
  rayHit.ray.flags = 0;
  rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  Intersect1(scene_, rayHit);
  // Top-level geometry is all instances, so the instance id names what was hit, while `primID`, u
  // and v refer to the mesh inside it.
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
  // The image scales the material's own values: a texel of 0.5 and a material value of 0.8 give
  // 0.4. Without an image the factor is 1.
  Point3 pbr{1.0f, 1.0f, 1.0f};
  if (mesh.desc.pbrImage) pbr = mesh.desc.pbrImage->SampleRGB(tu, tv);
  pbr = {pbr.x * mesh.desc.pbr.x, pbr.y * mesh.desc.pbr.y, pbr.z * mesh.desc.pbr.z};
  const Float4 colour = mesh.desc.SampleColour(tu, tv);
  PtFillHit(hit, ray.direction, position, normal, {colour.x, colour.y, colour.z}, pbr);
}

// Tells whether anything blocks the segment from `origin` over `distance`, in units of the
// direction's length. The near limit is 0, so the caller must move the origin off its own surface.
// Any accepted blocker ends the search, which makes this cheaper than `Intersect`.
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
  // A clear ray of length 120 keeps 120 and gives false; a blocked one holds minus infinity and
  // gives true.
  return ray.tfar < distance;
}

// Sorts the lights into cells on the ground plane, so a shading point looks only at lights whose
// boxes reach its cell. Height is ignored. The cells hold plain pointers into `lights_`, which
// keeps ownership.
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
  // A minimum above its maximum means no extent: the grid stays empty and `LightsAt` returns null
  // everywhere.
  if (gridBox[0] > gridBox[2] || gridBox[1] > gridBox[3]) return;
  // The margin keeps the outermost lights off the border, so the offsets below are positive and
  // the casts to int round down.
  gridBox[0] -= 12.0f;
  gridBox[1] -= 12.0f;
  gridBox[2] += 12.0f;
  gridBox[3] += 12.0f;
  // The extra cell covers what rounding loses: a width of 2.4 cells rounds to 2 and becomes 3
  // columns.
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

// Null means no grid or a point outside it; a cell inside may still hold an empty list. The
// pointer is valid until the grid is rebuilt.
const std::vector<PtLight*>* PtScene::LightsAt(const Point3& point) const {
  if (grid_.empty()) return nullptr;
  const int cell = PtLightCell(gridBox, gridColumns, gridRows, point);
  return cell < 0 ? nullptr : &grid_[static_cast<size_t>(cell)];
}

// ---- Environment.

Float4 SampleEnvironmentCube(const std::array<PtImage, 6>& faces, const Point3& direction) {
  // Only views are gathered for each call; no pixels are copied.
  std::array<PtPixels, 6> pixels;
  for (size_t k = 0; k < faces.size(); ++k) pixels[k] = faces[k].Pixels();
  return PtSampleEnvironment(pixels, direction);
}

// Renders the sky around the origin into six float faces. It needs a created device and a current
// pass, whose options and sky settings it borrows; without them it returns and leaves the faces as
// they are.
void PtScene::CaptureEnvironment() {
  RenderDevice* device = Device();
  RenderPass* current = CurrentPass();
  if (!device || !device->IsCreated() || !current) return;
  RenderTargetSet set(kEnvironmentSize, kEnvironmentSize, nullptr, false);
  // Rotation about X, then about Y, for each face, in the order +X, -X, +Y, -Y, +Z, -Z that
  // `PtSampleEnvironment` expects. Changing one order without the other would turn the sky.
  const float angles[6][2] = {{0.0f, -1.5707963f}, {0.0f, 1.5707963f}, {1.5707963f, 0.0f},
                              {-1.5707963f, 0.0f}, {0.0f, 0.0f},       {0.0f, 3.14159265f}};
  Matrix projection;
  // A quarter turn (1.5707963 radians) at aspect 1 makes the six views meet edge to edge and cover
  // every direction once.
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
      // The target is unbound before it is read below, since a texture should not be bound for
      // writing while it is read. One target set serves all six faces, so each must be copied out
      // before the next is drawn.
      platform::gpu::SetRenderTargets({}, nullptr);
    }
    environment[static_cast<size_t>(k)].LoadFromTexture(set.sceneColour.shaderResourceView, false,
                                                        kPtFloatRGBA);
  }
}

}  // namespace caldrix
