#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "mesh/meshgpu.h"
#include "platform/gpu.h"
#include "platform/gpupipeline.h"
#include "render/shaders/lights/sunlight.h"

namespace caldrix {

class RenderGeom;
class RenderPass;
class Settings;

inline constexpr int kShaderSkydome = 19;
inline constexpr int kShaderMoon = 20;
inline constexpr int kShaderSkyline = 21;
inline constexpr int kShaderHorizon = 22;
inline constexpr int kShaderSunQuery = 44;
inline constexpr int kShaderSunray = 59;
inline constexpr int kShaderBackground = 62;
inline constexpr int kShaderClearMask = 150;
inline constexpr int kShaderClearStencil = 164;
inline constexpr int kShaderPlanBackground = 166;
inline constexpr int kShaderSunrayOcclusion = 179;
inline constexpr int kShaderSunrayAdd = 180;

// The sky's state for one style and hour: four textures (the first two always given), two
// packed colours (low byte red), two texture transforms and the blend between the two states.
struct SkyDomeState {
  std::array<const platform::gpu::View*, 4> textures{};
  std::array<uint32_t, 2> colours{};
  std::array<Matrix, 2> states;
  float blend = 0.0f;
};

// A sphere of `radius` about the origin for a sky dome: (rings + 1) x (segments + 1) vertices
// from the bottom pole up, normals pointing out, u along the segments and v along the rings;
// two triangles per cell.
void BuildDomeSphere(float radius, int rings, int segments, std::vector<GpuMeshVertex>& vertices,
                     std::vector<uint32_t>& indices);

// The scene's sky as the renderer reads it; the environment implements it.
class SkySource {
 public:
  virtual ~SkySource();
  // Fills `state` for the style and the hour (mapped to the sun times by the sky) and returns
  // the blend fraction. An empty style gives white textures, zero colours, identity states, 0.
  virtual float GetDomeState(const std::string& style, float hour, SkyDomeState* state) = 0;
  // The moon picture of a moon style; none for style 0 and styles above 6.
  virtual const platform::gpu::View* GetMoonTexture(int moonStyle) = 0;
  // The dome mesh: 36-byte vertices ("POSITIONU", "NORMALV", "TANGENT"), 32-bit indices.
  virtual const RenderGeom* GetDomeGeometry() = 0;
  virtual float GetDomeScale() = 0;
  // The sky's lens flare, in 3D passes: queues its sun query (`SunQueryShader::AddQuery`) and
  // reads the answer of an earlier frame itself.
  virtual void DrawLensFlare() {}
};

// The scene's skyline panorama; the environment implements it.
class SkylineSource {
 public:
  virtual ~SkylineSource();
  virtual bool IsDirty() = 0;
  // Rebuilds the layers and clears the dirty mark.
  virtual void Rebuild() = 0;
  // Textures 0 and 1 plain, 2 and 3 snow-covered (any may be missing).
  virtual const platform::gpu::View* GetTexture(int index) = 0;
  // Layers 0-2: 24-byte vertices ("POSITION", "COLOR", "UV"), 32-bit indices.
  virtual const RenderGeom* GetLayer(int index) = 0;
  virtual bool GetFlag() = 0;
  virtual float GetValue() = 0;
};

// A picture standing behind the scene like the sky (a photo design's photograph): unlit,
// behind every object, covering what the sky would show there. `placement` takes the unit
// square (x right, y up, both 0..1) into the world; the texture's picture spans u0..u1 and
// v0 (top) .. v1 (bottom); `colour` (packed, red low) tints it.
struct SkyPicture {
  std::shared_ptr<const platform::gpu::View> texture;
  Matrix placement;
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
};

// What the sky and backdrop passes read of the scene, the design settings and the program;
// the application fills these (tests and exports until it exists).
struct SkyInputs {
  SkySource* sky = nullptr;                            // none: the scene has no sky
  SkylineSource* skyline = nullptr;                    // none: no skyline object
  bool addSkyline = true;                              // "AddSkyline"
  bool addSnow = false;                                // "AddSnow"
  int snowLevel = 0;                                   // "SnowLevel", per cent
  const platform::gpu::View* groundTexture = nullptr;  // the terrain's ground picture
  bool headsetActive = false;                          // a VR headset shows the view
  float farDistance = 48000.0f;                        // `FarDistance`, inches
  const SkyPicture* picture = nullptr;                 // none: no picture behind the scene
};
SkyInputs& GetSkyInputs();

// Snow on the skyline and the horizon: "SnowLevel" / 100 while "AddSnow" is on.
float SnowAmount(const SkyInputs& inputs);

// The local hour of a pass: its time of day through the design's sun-time mapping (set by the
// application; the plain hour until then).
float LocalHour(const RenderPass& pass);
using HourMapping = std::function<float(float hour)>;
void SetHourMapping(HourMapping mapping);

// Takes the program and design settings the sun, sky and backdrop passes read ("AddSkyline",
// "AddSnow", "SnowLevel", "ShadowQual") and the design's sun-time mapping of hours. The
// application calls it whenever the settings change; `settings` must outlive the renderer's
// use of the mapping (until the next call or `SetHourMapping(nullptr)`).
void ReadSunSkySettings(Settings& settings);

// The pass's direction towards the sun (or the moon); a damaged one (not a number) points
// straight up, as the programs take it.
Point3 SkyLightDirection(const RenderPass& pass);

// The shared test of the sky, moon, query and ray shaders: a 3D pass (kind 2) and the mask.
bool IsEnabledIn3DPass(const Shader& shader);

// The sky dome of the design's sky style, on pixels no geometry marked.
class SkydomeShader : public Shader {
 public:
  SkydomeShader();
  int GetKind() const override { return kShaderSkydome; }
  bool IsEnabled() const override;
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // The dome's transform for a pass: turned by the sky rotation, scaled, following the eye.
  static Matrix DomeMatrix(float rotation, float scale, const Point3& eye);
 private:
  // The sky above the horizon, then the ground below it where the terrain has a material.
  void DrawDomeParts(uint32_t indexCount);
};

// The moon as a camera-facing picture at night.
class MoonShader : public Shader {
 public:
  MoonShader();
  int GetKind() const override { return kShaderMoon; }
  bool IsEnabled() const override { return IsEnabledIn3DPass(*this); }
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // Night hours: at most 5 or at least 19.
  static bool IsNight(float localHour) { return !(localHour > 5.0f && localHour < 19.0f); }
  bool drewMoon = false;  // the last Draw drew (for tests)
};

// One queued sun visibility query: the owner's occlusion query, the distance of the sun quad
// from the eye and its size.
class SunQueryItem : public ShaderItem {
 public:
  void Reset() override { query = nullptr; }
  platform::gpu::OcclusionQuery* query = nullptr;
  float distance = 0.0f;
  float size = 0.0f;
};

// Draws a small quad at the sun inside an occlusion query, for the lens flare.
class SunQueryShader : public Shader {
 public:
  SunQueryShader();
  int GetKind() const override { return kShaderSunQuery; }
  bool IsEnabled() const override { return IsEnabledIn3DPass(*this); }
  ShaderItem* NewItem() override { return new SunQueryItem(); }
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // Queues a query for this frame; the owner reads the query's result itself. Only the first
  // queued query of a frame is measured.
  void AddQuery(platform::gpu::OcclusionQuery* query, float distance, float size);
};

// Light shafts around the sun by day, at half size, blurred and added to the final colour.
class SunrayShader : public Shader {
 public:
  SunrayShader();
  int GetKind() const override { return kShaderSunray; }
  bool IsEnabled() const override { return IsEnabledIn3DPass(*this); }
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // Hours from 7 to 17 inclusive.
  static bool IsRayHour(float hour) { return hour >= 7.0f && hour <= 17.0f; }
  // The occlusion and ray passes into half-size target A.
  void RenderRays();
  bool drewRays = false;  // the last Draw drew (for tests)
};

// The sun-ray occlusion image: 1 where the sky shows.
class SunrayOcclusionShader : public FullScreenShader {
 public:
  SunrayOcclusionShader();
};

// The final colour from its copy plus the blurred rays.
class SunrayAddShader : public FullScreenShader {
 public:
  SunrayAddShader();
  void Draw() override;
};

}  // namespace caldrix
