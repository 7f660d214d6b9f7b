#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderRenderStyle = 167;
inline constexpr int kShaderMedian = 168;

// The artistic picture filters of saved pictures; the type is the style index.
inline constexpr int kPictureFilterNone = 0;
inline constexpr int kPictureFilterPencil = 1;
inline constexpr int kPictureFilterPainting = 2;
inline constexpr int kPictureFilterWatercolour = 3;
inline constexpr int kRenderStyleCount = 4;

// The median block (binding 1, 16 bytes): `value` is the window's radius in pixels (1: 3 x 3,
// 2: 5 x 5; 0 or less copies).
struct MedianShaderParms {
  float value;
  float reserved[3];
};
static_assert(sizeof(MedianShaderParms) == 16);

// The stylisation block (binding 1, 16 bytes): `strength` mixes the stylised picture over the
// source (0 none, 1 fully stylised); `style` is the style index, which picks how the program
// uses the style texture (greyscale strokes, canvas relief or washes on paper).
struct RenderStyleParms {
  float strength;
  float style;
  float reserved[2];
};
static_assert(sizeof(RenderStyleParms) == 16);

// A median filter over the picture: every pixel takes the colour of the window sample whose
// brightness is the median, so specks vanish while straight edges stay sharp. The first step of
// the picture filters.
class MedianShader : public PostProcessShader {
 public:
  MedianShader();
  // Draws the filtered `source` into `target` in the current pass (no depth). A NaN value
  // copies.
  void Apply(const platform::gpu::View& target, const platform::gpu::View& source, float value);
};

// Turns a picture into a pencil drawing, a painting on canvas or a watercolour, by the style
// texture of its index. The textures are loaded through the texture cache on first use.
class RenderStyleShader : public PostProcessShader {
 public:
  RenderStyleShader();
  // Draws the stylised `source` into `target` in the current pass (no depth). An index outside
  // 0 .. kRenderStyleCount - 1 draws nothing (logged); a NaN or negative strength counts as 0.
  void Apply(int styleIndex, const platform::gpu::View& target, const platform::gpu::View& source,
             float strength);

  // The data path of a style's texture: painting for 2, watercolour for 3, pencil otherwise.
  static std::string StyleTexturePath(int styleIndex);
  // The style texture loaded into slot `styleIndex`, or none yet.
  const platform::gpu::View* StyleTexture(int styleIndex) const;

 private:
  // Fills the slot on first use; false while the texture cache cannot give one.
  bool LoadStyle(int styleIndex);

  std::array<std::shared_ptr<const platform::gpu::View>, kRenderStyleCount> styles_;
};

// Runs the picture filter `filterType` over `source` into `target`: the median into the
// intermediate target, then the stylisation from it. Types 1 and 2 use radius 1 and strength
// 0.7, type 3 radius 2 and strength 0.5; type 0, and a type outside the styles (logged), run
// nothing. All views are of the current pass's size; `source` may be the target's own
// texture. False when nothing was drawn.
bool ApplyImageFilterPass(int filterType, const platform::gpu::View& target,
                          const platform::gpu::View& intermediateTarget,
                          const platform::gpu::View& intermediate,
                          const platform::gpu::View& source);

// ApplyImageFilterPass over a picture in place: `target` and `picture` are the two views of
// one texture of `width` x `height` in `format`; the median step gets a texture of its own.
// False when nothing was drawn (type 0, an unknown type, no shaders, no texture).
bool FilterPictureInPlace(int filterType, const platform::gpu::View& target,
                          const platform::gpu::View& picture, uint32_t width, uint32_t height,
                          platform::gpu::Format format);

MedianShader* GetMedianShader();
RenderStyleShader* GetRenderStyleShader();

}  // namespace caldrix
