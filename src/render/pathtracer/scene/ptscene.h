#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/kernel/ptsampling.h"

// The ray-tracing scene of one path-traced render: an Embree scene of instanced triangle
// meshes, the CPU copies of the textures the tracer samples, the material of every mesh, the
// lights binned in a ground grid, and six environment faces for escaping paths. Built on the
// UI thread, then only read by the tracer's worker threads. This is the host side: what it
// computes per ray it hands to the kernel (kernel/) as pixel views and flat arrays.

struct RTCDeviceTy;
struct RTCSceneTy;
struct RTCGeometryTy;

namespace caldrix {

class Object;
class PtScene;
class PtTracer;
class RenderProgress;
class Texture;

namespace platform::gpu {
class View;
}

// A CPU copy of a texture: its pixels as read back, and whether any texel is cut out.
struct PtImage {
  int index = -1;
  int width = 0;
  int height = 0;
  int rowPitch = 0;
  std::vector<uint8_t> pixels;
  bool cutOut = false;
  int format = kPtRGBA8;

  // Takes the pixels (rows `rowPitch` bytes apart) and finds the cut-out texels: alpha at
  // most 242/255.
  void CopyFrom(int width, int height, int rowPitch, int format, const uint8_t* data);
  // Reads a GPU texture back in `format` (8-bit, sRGB 8-bit, or float RGBA), halved when
  // `halve` and both sides exceed 256; an 8-bit texture read `opaque` has every alpha set to
  // full. An image without pixels when it cannot be read.
  void LoadFromTexture(const platform::gpu::View& view, bool halve, int format,
                       bool opaque = false);

  // The pixels as the kernel reads them (valid while the image is unchanged).
  PtPixels Pixels() const;
  // Bilinear taps at a wrapped texture coordinate; neighbours clamp at the last texel. An
  // image without pixels samples black with alpha 0.
  Float4 SampleRGBA(float u, float v) const;
  Point3 SampleRGB(float u, float v) const;
  float SampleR(float u, float v) const;
};

// How a mesh's surface looks to the tracer.
struct PtMaterialDesc {
  Object* owner = nullptr;
  const PtImage* colourImage = nullptr;
  const PtImage* pbrImage = nullptr;      // red metalness, green gloss, blue emission
  Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // linear RGB, alpha
  Point3 pbr{0.0f, 0.0f, 0.0f};           // factors: metalness, gloss, emission
  Float4 uvRow0{1.0f, 0.0f, 0.0f, 0.0f};  // u' = u * x + v * y + w
  Float4 uvRow1{0.0f, 1.0f, 0.0f, 0.0f};  // v' = u * x + v * y + w
  bool cull = false;
  int kind = 0;  // 0 plain, 1 fades above the cut value, 2 and 3 as 0
  float cutValue = 0.0f;
  bool cutFlag = false;

  // The colour at a texture coordinate: texel (RGB raised to 2.2) times the colour; kind 1
  // fades its alpha out above the cut value.
  Float4 SampleColour(float u, float v) const;
  // Order of the mesh cache (the owner takes no part).
  bool operator<(const PtMaterialDesc& other) const;
};

// A light the tracer samples at every vertex of its cells.
class PtLight {
 public:
  virtual ~PtLight();
  // The light reaching the vertex `hit` (the ray's origin is the offset shading point),
  // towards -ray.direction.
  virtual Point3 Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const = 0;
  // The box the light reaches; an empty box lights nothing.
  Box3 box;
};

// What a point or spot light is made from (the lit object's emitter).
struct PtEmitter {
  int kind = 0;  // 1 spot, else point
  Point3 position;
  Point3 direction{0.0f, -1.0f, 0.0f};  // spot axis, unit
  Point3 forward{0.0f, -1.0f, 0.0f};    // axis of a light profile, unit
  Point3 colour;
  float range = 0.0f;  // inches
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  bool shadows = false;
  const PtImage* profile = nullptr;  // angular profile: R by angle / pi; no shadows with one
};

class PtPsLight : public PtLight {
 public:
  PtPsLight(PtScene& scene, const PtEmitter& emitter);
  Point3 Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const override;

 private:
  PtLocalLight light_;
  Point3 colour_;
  bool shadows_ = false;
};

// A strip light (a string or strip light's run of lit segments): `colour` linear, candela per
// foot of strip, every segment a line of light as the renderer's strip-light program draws it.
struct PtStripLightDesc {
  Box3 box;  // what the light reaches
  Point3 colour;
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  float startMetres = 0.0f;
  float feetPerMetre = 1.0f / 0.3048f;
  float inverseReachSquared = 0.0f;
  std::vector<PtStripSegment> segments;
};

class PtStripLight : public PtLight {
 public:
  // Light kind 2 of the light list.
  static constexpr int kKind = 2;
  explicit PtStripLight(PtStripLightDesc desc);
  Point3 Evaluate(const PtTracer& tracer, const PtRay& ray, const PtHit& hit) const override;
  const PtStripLightDesc& desc() const { return desc_; }

 private:
  PtStripLightDesc desc_;
};

// Triangles of one geometry with one material, in an Embree scene of their own.
struct PtMesh {
  PtMesh();
  ~PtMesh();
  PtMesh(const PtMesh&) = delete;
  PtMesh& operator=(const PtMesh&) = delete;

  // Builds the Embree geometry; `cutValues` (per vertex, may be null) collapse the triangles
  // whose first vertex lies below the cut value.
  void Build(const MeshVertex* vertices, int nv, const uint32_t* indices, int ni,
             const float* cutValues);
  // Normal (through `normalMatrix` when given, then normalised) and mapped texture coordinate
  // at barycentrics (u, v) of triangle `triangle`.
  void GetSurface(const Matrix* normalMatrix, unsigned triangle, float u, float v, Point3& normal,
                  float& tu, float& tv) const;

  const void* key = nullptr;
  PtMaterialDesc desc;
  bool castsShadows = true;
  float cutValue = 0.0f;
  PtScene* scene = nullptr;
  RTCSceneTy* rtcScene = nullptr;
  RTCGeometryTy* geometry = nullptr;
  std::vector<float> normals;    // 3 per vertex
  std::vector<float> texCoords;  // 2 per vertex
  std::vector<uint32_t> indices;
  int vertexCount = 0;
  int indexCount = 0;
};

struct PtInstance {
  int id = 0;
  PtMesh* mesh = nullptr;
  RTCGeometryTy* geometry = nullptr;
  uint32_t mask = 0;
  Matrix world;
  Matrix normalMatrix;
};

// The six environment faces (+X, -X, +Y, -Y, +Z, -Z): the colour seen in a unit direction,
// nearest texel (the kernel's `PtSampleEnvironment` over the faces' pixels).
Float4 SampleEnvironmentCube(const std::array<PtImage, 6>& faces, const Point3& direction);

// The share of the build's progress bar that one design object fills while it adds itself:
// a source that takes long over one object (the ground's tile bake) reports its steps in it.
struct PtBuildProgress {
  RenderProgress* progress = nullptr;  // none: nothing to report, never cancelled
  int from = 0;                        // percent before the object
  int to = 0;                          // percent once it is in
  // Moves the bar to `done` of `total` steps of the share and lets waiting messages through;
  // false once the user asked to stop.
  bool Step(size_t done, size_t total) const;
};

class PtScene {
 public:
  PtScene();
  ~PtScene();
  PtScene(const PtScene&) = delete;
  PtScene& operator=(const PtScene&) = delete;

  // Fills the scene from the design: the white image 0, the Embree device and scene, the
  // environment faces, what each registered `PtSceneSource` adds, the light grid and the
  // commit. False when cancelled or when Embree gives no device (`DeviceFailed`); the scene
  // then stays uncommitted.
  bool Build(RenderProgress* progress);
  // The Embree device and top-level scene alone (tests that add meshes by hand; Build does
  // it itself). False, with an error logged once, when Embree gives no device: the scene
  // then stays empty and Build fails.
  bool CreateDevice();
  bool DeviceFailed() const { return deviceFailed_; }
  // The instruction set Embree is asked for ("sse4.2", "avx2" ...); empty: the best the
  // processor has. Read when the device is made.
  std::string embreeIsa;
  // Binds the lights and commits the top-level scene.
  void Commit();

  // The image of a texture, read back on its first use; format 0 picks sRGB unless the
  // texture is loaded as plain 8-bit data (load flag 0x80).
  const PtImage* AddTexture(const Texture* texture, bool halve, int format);
  // Appends an image made elsewhere (baked tiles); the scene owns it.
  const PtImage* AddImage(std::unique_ptr<PtImage> image);
  // Adds one placed mesh; shares the built mesh of an equal geometry key, shadow flag, cut
  // value and description. Nothing for no vertices or no indices.
  void AddMesh(Object* owner, const MeshVertex* vertices, int nv, const uint32_t* indices, int ni,
               const PtMaterialDesc& desc, const Matrix& world, const Matrix& normalMatrix,
               uint32_t mask, const void* key, bool castsShadows = true, float cutValue = 0.0f,
               const float* cutValues = nullptr);
  void AddLight(std::unique_ptr<PtLight> light);

  // The closest hit along the ray (its far distance becomes the hit's), filled into `hit`.
  void Intersect(PtRay& ray, PtHit& hit) const;
  // True when something of `mask` lies between origin and distance.
  bool Occluded(const Point3& origin, const Point3& direction, float distance, uint32_t mask) const;

  // Bins the lights into 360-inch ground cells.
  void BuildLightGrid();
  // The lights of the cell under a point (none outside the grid).
  const std::vector<PtLight*>* LightsAt(const Point3& point) const;

  // Renders the sky into the six faces with the rasteriser (the current pass's sky).
  void CaptureEnvironment();

  RTCDeviceTy* EmbreeDevice() const { return device_; }
  RTCSceneTy* EmbreeScene() const { return scene_; }
  const std::vector<std::unique_ptr<PtImage>>& Images() const { return images_; }
  const std::vector<std::unique_ptr<PtMesh>>& Meshes() const { return meshes_; }
  const std::vector<std::unique_ptr<PtInstance>>& Instances() const { return instances_; }
  const std::vector<std::unique_ptr<PtLight>>& Lights() const { return lights_; }
  std::array<PtImage, 6> environment;
  // The design's objects in list order while the design adds itself, else null: the ground's
  // bake draws the areas lying on it from them.
  const std::vector<Object*>* designObjects = nullptr;
  // The bar's share of the object adding itself meanwhile.
  PtBuildProgress buildProgress;
  // Light grid: box {min x, min z, max x, max z}, cells row by row.
  std::array<float, 4> gridBox{9999999.0f, 9999999.0f, -9999999.0f, -9999999.0f};
  int gridColumns = 0;
  int gridRows = 0;

 private:
  using CacheKey = std::tuple<const void*, bool, float, PtMaterialDesc>;
  RTCDeviceTy* device_ = nullptr;
  RTCSceneTy* scene_ = nullptr;
  bool deviceFailed_ = false;
  std::vector<std::unique_ptr<PtLight>> lights_;
  std::vector<std::unique_ptr<PtImage>> images_;
  std::map<const Texture*, int> textureMap_;
  std::vector<std::vector<PtLight*>> grid_;
  std::vector<std::unique_ptr<PtMesh>> meshes_;
  std::vector<std::unique_ptr<PtInstance>> instances_;
  std::map<CacheKey, int> meshCache_;
};

}  // namespace caldrix
