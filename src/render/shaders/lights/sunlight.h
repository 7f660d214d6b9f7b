#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/shaders/shader.h"

namespace caldrix {

class RenderTargetSet;

inline constexpr int kShaderSunLight = 32;
inline constexpr int kShaderTDSunLight = 33;
inline constexpr int kShaderSunShadow = 140;
inline constexpr int kShaderCopySunShadow = 143;
inline constexpr int kShaderSunShadowBlur = 161;
inline constexpr int kShaderPtSunLight = 181;

// The light-space matrices of the sun's four shadow cascades, nearest first. Each takes a world
// point (row vector) to its map's clip space: x and y in -1..1 with +y at the top row of the
// map, depth 0..1 as the map stores it.
struct SunShadowCascades {
  std::array<Matrix, 4> matrices;
};

// The sun-shadow constant block (272 bytes) at pixel block 3 of every program that samples
// the sun's maps. S is the map size in texels.
struct SunShadowParms {
  float cascades[4][16];  // each matrix transposed
  float margin;           // 4 / S: the border a cascade lookup keeps clear of
  float edge;             // (S - 5) / S: the far side of that border
  float size;             // S
  float texel;            // 1 / S

  static void Fill(SunShadowParms& parms, const SunShadowCascades& cascades, int size);
  // Marks the block unset so that the next fill uploads.
  void Reset() { size = 9999999.0f; }
};
static_assert(sizeof(SunShadowParms) == 272);

// The sun-light constants (32 bytes, pixel block 1).
struct SunLightParms {
  float jitter[2];       // the accumulation's sub-pixel offset
  float indirect;        // global-illumination strength, 0 without it
  float filterScale;     // 512: the shadow filter's reference map size
  float exposureFactor;  // (exposure % + 100) / 100
  float unused[3];
};
static_assert(sizeof(SunLightParms) == 32);

// (exposure in per cent + 100) / 100.
float ExposureFactor(int32_t exposurePercent);

// What the lighting passes read beyond the pass and its targets: the global illumination, the
// application's irradiance cube, the path tracer and the "ShadowQual" program setting. The
// application and the environment fill these; until they exist, tests and exports do.
struct LightingInputs {
  bool giObject = false;                                   // a global-illumination object exists
  const platform::gpu::View* giLighting = nullptr;         // its lighting texture
  float giStrength = 0.0f;                                 // its strength
  const platform::gpu::View* irradiance = nullptr;         // cube
  // The cube's light on a surface facing up (linear; black without the cube): with the pass's
  // sky colour, the sky light the lighting gives open ground.
  float irradianceUp[3] = {0.0f, 0.0f, 0.0f};
  bool pathTracer = false;                                 // the device has a path tracer
  std::array<const platform::gpu::View*, 2> pathTraced{};  // its two result views
  float pathTracerState[2] = {0.0f, 0.0f};
  int shadowQuality = 1;  // "ShadowQual": 0 wide blur, 1 narrow blur, other values none
};
LightingInputs& GetLightingInputs();

// The sun-light passes' full-screen triangle: no vertex buffer, three vertices.
class FullScreenShader : public Shader {
 public:
  FullScreenShader(int index, std::string sourceFile);
  int GetKind() const override { return index_; }
  void Draw() override {}

 protected:
  // Reload check, pipeline with `stencilReference`.
  void Begin(uint32_t stencilReference);
  void DrawTriangle();

 private:
  int index_;
};

// Turns the sun's shadow maps into the screen-space shadow mask (red of the sun-shadow
// target). Not drawn by the frame loop: the sun-light passes call `DrawMask`.
class SunShadowShader : public FullScreenShader {
 public:
  SunShadowShader();
  void EndFrame() override;
  // Draws the mask when the maps are ready and the pass has sun shadows on; then blurs it in
  // views of masks 1 and 2.
  void DrawMask();

  // The frame hands over the sun's cascades once it has rendered them at the start of an
  // outermost 3D frame: their light-space matrices, depth maps (cascade 0 nearest) and edge.
  // The shader reads the device's maps from then on; `shadowReady` stays set.
  void TakeCascades(const std::array<Matrix, 4>& matrices, const std::array<ShadowTarget, 4>& maps,
                    int size);
  bool shadowReady = false;
  SunShadowCascades cascades;
  std::array<const platform::gpu::View*, 4> shadowMaps{};
  int shadowMapSize = 2048;

  SunShadowParms parms{};
  bool drewMask = false;  // the last DrawMask drew (for tests)

  // Uploads the block for the current maps and binds it to pixel block 3 (other programs
  // that sample the maps share it).
  void UploadParms();
  // Binds the four maps to pixel slots first..first+3 (empty slots for missing maps).
  void BindShadowMaps(uint32_t first) const;

 private:
  SunShadowParms uploaded_{};
};

// Sun, sky and indirect lighting of the G-buffer into the final colour, in 3D passes (kind 2).
class SunLightShader : public FullScreenShader {
 public:
  SunLightShader();
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  bool IsEnabled() const override;
  void Draw() override;
  SunLightParms parms{};
  // Writes the albedo unlit into the pixels the lighting leaves (stencil 0).
  platform::gpu::Program albedoProgram;
};

// The simple sun lighting of the top-down pass (kind 1).
class TDSunLightShader : public FullScreenShader {
 public:
  TDSunLightShader();
  bool IsEnabled() const override;
  void Draw() override;
};

// The separable blur of the shadow mask, back into the sun-shadow target.
class SunShadowBlurShader : public FullScreenShader {
 public:
  SunShadowBlurShader();
  void Draw() override;
  void EndFrame() override;
  // The tap count a "ShadowQual" value blurs with; 0 for values that copy unblurred.
  static int TapCount(int shadowQuality);
  int passesDrawn = 0;  // blur passes of the last draw (for tests)

 private:
  struct Parms {
    float direction[2];
    int32_t taps;
    int32_t unused;
  };
  static_assert(sizeof(Parms) == 16);
};

// Copies the red channel of a source into the sun-shadow target.
class CopySunShadowShader : public FullScreenShader {
 public:
  CopySunShadowShader();
  void Copy(const platform::gpu::View& source);
};

// The sun light while the path tracer shows its progressive image.
class PtSunLightShader : public FullScreenShader {
 public:
  PtSunLightShader();
  bool IsEnabled() const override;
  void Draw() override;

 private:
  struct Parms {
    float state[2];
    float exposureFactor;
    float unused;
  };
  static_assert(sizeof(Parms) == 16);
};

// Table entries (none before the table is built).
SunShadowShader* GetSunShadowShader();

// Targets of a set that the lighting and sky passes borrow. The sun-shadow target is the set's
// mask target; glow targets A and B are the set's full-size glow images.
const RenderTarget& SunShadowTarget(const RenderTargetSet& set);

// Binds a device sampler (the output bank while the device renders for output).
void BindDeviceSampler(uint32_t slot, SamplerKind kind);

// Helpers of the screen-space passes. GL samples through the sampler bound to each texture
// unit, so a sampler goes with each unit that is sampled (texelFetch needs none); after a draw
// both are unbound again.
void BindDeviceSamplers(uint32_t first, uint32_t count, SamplerKind kind);
void UnbindTextureUnits(uint32_t first, uint32_t count);
// Binds colour targets and a depth view (none: no depth); a failure is a device error.
void SetPassTargets(std::initializer_list<const platform::gpu::View*> colours,
                    const platform::gpu::View* depth);
// A packed colour (low byte red) as linear red, green and blue (each to the power 2.2).
void StoreLinearColour(float out[3], uint32_t packed);
// The rasterizer state of screen-space passes (both faces drawn).
inline constexpr int kRasterScreenPass = 1;
// The rasterizer state of the wireframe display (lines, both faces).
inline constexpr int kRasterWireframe = 6;

// The view of a default texture (by its index in the default table), or none.
const platform::gpu::View* DefaultTextureView(int index);
inline constexpr int kDefaultBlack = 2;
inline constexpr int kDefaultWhite = 3;
inline constexpr int kDefaultBrdf = 7;
inline constexpr int kDefaultWaterWaves = 8;
inline constexpr int kDefaultBayer = 13;
inline constexpr int kDefaultPreviewBack = 14;

}  // namespace caldrix
