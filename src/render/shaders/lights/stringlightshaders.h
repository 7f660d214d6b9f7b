#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class RenderPass;
class StringLightGeom;

inline constexpr int kShaderStringBulb = 13;
inline constexpr int kShaderStringLight = 42;
inline constexpr int kShaderStringGlow = 43;

// One corner of a bulb's quad (40 bytes; StringLightGeom holds four per bulb): the quad's centre
// with the corner number (0 to 3, round the quad) in w, the bulb's direction (its length scales the
// body's length; w 1 for a light inside a stick), the bulb's colour index and effect time offset
// (seconds).
struct StringLightVertex {
  float centre[4] = {};
  float direction[4] = {};
  float effect[2] = {};
};
static_assert(sizeof(StringLightVertex) == 40);

inline constexpr int kStringLightMaxKeys = 150;
inline constexpr int kStringLightColours = 5;

// The block of a string-light item (2528 bytes, uniform binding 2): the effect's keyframes
// (x of each slot), the five bulb colours (linear), the tint of the bulb sockets and stick
// bodies, the quad size (width, length; inches), the emissive strengths (of each bulb by its
// effect value, of every body), the colour groups, the keyframe count, whether keyframes
// blend, and the effect speed (percent).
struct StringLightConstants {
  float keys[kStringLightMaxKeys][4];
  float colours[kStringLightColours][4];
  float tint[4];
  float size[2];
  float strength[2];
  int32_t groups;
  int32_t keyCount;
  float interpolate;
  float speed;
};
static_assert(sizeof(StringLightConstants) == 2528);

class StringLightItem : public ShaderItem {
 public:
  void Reset() override { geom = nullptr; }
  StringLightConstants constants{};
  // Held by the string light until its next rebuild, which happens between frames.
  const StringLightGeom* geom = nullptr;
};

// The three programs of string lights, one family (entries 13, 42, 43). The bulb shader draws
// the bulbs' bodies into the G-buffer (their glass emits by the effect), marking their pixels
// in the stencil; the light shader adds each bulb's light to the lit picture around it, on
// covered pixels only; the glow shader adds a soft glow sprite around each lit bulb. Each
// string light queues one item on each. The bulbs' shapes and glows are drawn by the programs
// themselves. UI thread only.
class StringLightShaderBase : public Shader {
 public:
  StringLightShaderBase(int index, std::string sourceFile);
  int GetKind() const override { return index_; }
  ShaderItem* NewItem() override { return new StringLightItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Draw() override;

  // Queues the bulbs of `geom` (which must live until the frame is drawn) with `constants`.
  void AddItem(const StringLightGeom& geom, const StringLightConstants& constants);

  // Items drawn by the last Draw (for tests and statistics).
  int itemsDrawn = 0;

 protected:
  // Binds the targets and textures of the pass; false when the pass cannot be drawn.
  virtual bool BindTargets(RenderPass& pass) = 0;
  virtual void UnbindTargets() {}
  virtual uint32_t StencilReference() const { return 1; }

 private:
  int index_;
};

class StringBulbShader : public StringLightShaderBase {
 public:
  StringBulbShader();

 protected:
  bool BindTargets(RenderPass& pass) override;
};

class StringLightShader : public StringLightShaderBase {
 public:
  StringLightShader();

 protected:
  bool BindTargets(RenderPass& pass) override;
  void UnbindTargets() override;
};

class StringGlowShader : public StringLightShaderBase {
 public:
  StringGlowShader();

 protected:
  bool BindTargets(RenderPass& pass) override;
  void UnbindTargets() override;
  uint32_t StencilReference() const override { return 0; }
};

// Makes the entry at `index` when it is one of these shaders (13, 42, 43).
std::unique_ptr<Shader> MakeStringLightShader(int index);

}  // namespace caldrix
