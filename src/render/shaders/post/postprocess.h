#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/shader.h"

namespace caldrix {

// Screen-space shaders that copy and accumulate whole images. Each is called directly and
// draws one full-screen triangle whose corners the vertex program derives from the vertex
// number (no vertex buffer); none queues items.
class PostProcessShader : public Shader {
 public:
  PostProcessShader(int index, std::string sourceFile);
  void Draw() override {}
  int GetKind() const override { return index_; }

 protected:
  // Binds the pipeline, the sampler (the high-quality bank while the device's high-quality
  // mode is on) and `source` to pixel slot 0, draws into `target` and unbinds the source.
  void DrawTriangle(const platform::gpu::View& target, const platform::gpu::View& source,
                    SamplerKind sampler);
  // The same with `sources[i]` in pixel slot i (a null entry leaves its slot empty), each slot
  // read through `sampler` (none binds no sampler), for programs that read a second texture or
  // take their sampler from a fixed bank. Every slot it filled is unbound afterwards.
  void DrawTriangle(const platform::gpu::View& target,
                    std::initializer_list<const platform::gpu::View*> sources,
                    const platform::gpu::Sampler* sampler);
  // The same with the device's full-screen quad (a four-vertex strip) instead of the triangle.
  void DrawQuad(const platform::gpu::View& target, const platform::gpu::View& source,
                SamplerKind sampler);
  // Runs `draw` in a temporary pass of `width` x `height` when the current pass has another
  // size; the previous pass (and its viewport) is current again afterwards.
  void InPassOfSize(int width, int height, const std::function<void()>& draw);

 private:
  int index_;
};

// Copies a texture into a target of the given size, opaque, point sampled, with the device's
// full-screen quad placed by its block (64 bytes, binding 1: the quad matrix of the pass's
// whole viewport). A size other than the current pass's is drawn in a temporary pass of that
// size; the previous pass (and its viewport) is current again afterwards.
class CopyShader : public PostProcessShader {
 public:
  CopyShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Copy(const platform::gpu::View& target, const platform::gpu::View& source, int width,
            int height);
  // The matrix that takes the unit quad onto the whole of `viewport`.
  static Matrix QuadMatrix(const PassViewport& viewport);
};

// Adds a sample texture to an accumulation target, in the current pass.
class AddSampleShader : public PostProcessShader {
 public:
  AddSampleShader();
  void Add(const platform::gpu::View& accumulation, const platform::gpu::View& sample);
};

// Writes a texture times a four-channel scale into a target, in the current pass.
class ResolveShader : public PostProcessShader {
 public:
  ResolveShader();
  void Resolve(const platform::gpu::View& target, const platform::gpu::View& source,
               const float scale[4]);
};

// Copies a texture into a target of the given size, opaque, with anisotropic filtering (a
// resample when the sizes differ). Pass handling as `CopyShader`.
class CopySampleShader : public PostProcessShader {
 public:
  CopySampleShader();
  void Copy(const platform::gpu::View& target, const platform::gpu::View& source, int width,
            int height);
};

// Blends a texture over a target of the given size by its alpha. Pass handling as `CopyShader`.
class CopyAAShader : public PostProcessShader {
 public:
  CopyAAShader();
  void Copy(const platform::gpu::View& target, const platform::gpu::View& source, int width,
            int height);
};

// The constant block of `CopyRectShader` (binding 1, 128 bytes): where the quad goes and which
// part of the source it shows, both transposed.
struct CopyRectParms {
  float quad[16];
  float texture[16];
};
static_assert(sizeof(CopyRectParms) == 128);

// Copies a rectangle of a texture into a rectangle of a target, in the current pass.
class CopyRectShader : public PostProcessShader {
 public:
  CopyRectShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // `destination` is in pixels of the current pass's viewport; `sourceRect` in pixels of the
  // source (`sourceWidth` x `sourceHeight`), none for the whole source.
  void Copy(const platform::gpu::View& target, const platform::gpu::View& source, int sourceWidth,
            int sourceHeight, const PassRect& destination, const PassRect* sourceRect);
  // The block `Copy` uploads.
  static CopyRectParms MakeParms(const PassViewport& viewport, int sourceWidth, int sourceHeight,
                                 const PassRect& destination, const PassRect* sourceRect);
};

// A separable blur of 5, 9 or 15 taps (the table entries 146, 147 and 148 of one class).
class BlurShader : public PostProcessShader {
 public:
  explicit BlurShader(int index);
  // `passCount` times: a vertical step from the source (the first time) or the destination into
  // the temporary target, then a horizontal step from the temporary into the destination. All
  // textures are `width` x `height`; pass handling as `CopyShader`.
  void Blur(const platform::gpu::View& destinationView, const platform::gpu::View& destination,
            const platform::gpu::View& source, const platform::gpu::View& temporaryView,
            const platform::gpu::View& temporary, int width, int height, int passCount);
  // One vertical step alone, from `source` into `target`, both `width` x `height`: for a caller
  // that takes the last horizontal step itself, in its own program.
  void BlurDown(const platform::gpu::View& target, const platform::gpu::View& source, int width,
                int height);
};

// The tone-mapping constant block (binding 1, 48 bytes).
struct TonemapParms {
  float exposure;      // exposure / 10
  float contrast;      // (contrast + 100) / 200
  float saturation;    // (saturation + 100) / 200
  float strength;      // (tone-map strength + 100) / 200
  float balance[3];    // (red, green, blue balance + 100) / 200
  float whiteBalance;  // (kelvin - 2000) / 9000
  float toneMapValue;  // the options' ninth float
  float adaptDown;     // "AutoExpDec" / 10 with auto exposure in interactive and final passes
  float adaptUp;       // "AutoExpInc" / 10 under the same condition
  float reserved;
};
static_assert(sizeof(TonemapParms) == 48);

// What the tone mapping reads of the program settings.
struct AutoExposure {
  bool on = false;    // "AutoExp"
  int decrease = 10;  // "AutoExpDec"
  int increase = 10;  // "AutoExpInc"
};
TonemapParms MakeTonemapParms(const RenderPassOptions& options, uint32_t renderModeMask,
                              const AutoExposure& autoExposure);

// The shader whose luminance texture the tone mapping adapts to.
class LuminanceSource {
 public:
  virtual ~LuminanceSource();
  // The current luminance texture, or none.
  virtual const platform::gpu::View* CurrentLuminance() const = 0;
  // Whether the adapted luminance has come within a hundredth of the picture's own (read
  // back from the GPU); true when there is nothing to compare.
  virtual bool Adapted() const = 0;
};

// Tone-maps the scene colour (through the reflection target, then copied back) in passes of a
// 3D view kind; drawn by the frame in its post-processing range.
class TonemapShader : public PostProcessShader {
 public:
  TonemapShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Draw() override;
};

// The table's entries of these shaders (none before the table is built).
CopyShader* GetCopyShader();
AddSampleShader* GetAddSampleShader();
ResolveShader* GetResolveShader();
CopySampleShader* GetCopySampleShader();
CopyRectShader* GetCopyRectShader();
CopyAAShader* GetCopyAAShader();
// `taps` 5, 9 or 15; none for other counts.
BlurShader* GetBlurShader(int taps);
TonemapShader* GetTonemapShader();

}  // namespace caldrix
