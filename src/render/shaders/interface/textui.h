#pragma once

#include <string>
#include <vector>

#include "render/shaders/interface/textpicture.h"
#include "render/shaders/shader.h"

namespace caldrix {

inline constexpr int kShaderTextUI = 73;

// A label of the 3D or plan view's interface.
class TextUIItem : public ShaderItem {
 public:
  void Reset() override;
  TextRun run;
  PassRect pixelRect;  // where the text lands, in pixels of the pass
};

// The interface text of the views (entry 73): after the frame, every queued label is drawn by
// the window toolkit's canvas into one picture of the union of their rectangles (grown by 4
// pixels, clamped to the view) and composited over the scene colour, alpha blended and
// scissored to that rectangle. A union entirely off the view draws nothing. UI thread.
class TextUIShader : public Shader {
 public:
  TextUIShader();

  void Draw() override;
  int GetKind() const override { return kShaderTextUI; }
  std::string GetName() const override { return "TextUI"; }
  ShaderItem* NewItem() override { return new TextUIItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Queues a label; `pixelRect` bounds it in pass pixels. A label with an empty rectangle is
  // not queued.
  void AddItem(TextRun run, const PassRect& pixelRect);

  // The rectangle the last draw cleared and composited (empty when it drew nothing).
  PassRect lastRect;

 private:
  TextPicture picture_;
};

// The interface text shader of the table, or none before the table is built.
TextUIShader* GetTextUIShader();

}  // namespace caldrix
