#pragma once

#include <string>

#include "platform/gpu.h"
#include "platform/gpupipeline.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

// Instanced meshes without colour: depth only for the depth and shadow-map passes, or, for the
// selection-glow members, stencil only with a per-object reference so that the glow can find
// the outlines of selected objects. One class serves every member; they differ in program file
// and name. Every member reports kind 75 (the family's identity for routing).
class MeshDepthShader : public MeshShaderBase {
 public:
  // `sourceFile` is the program's data path, `entry` the table index the shader sits at, `name`
  // its name text (also the value of the program define "kShader").
  // `loadLater`: a member with its own layout or variants loads itself.
  MeshDepthShader(std::string sourceFile, int entry, std::string name, bool loadLater = false);

  int GetKind() const override { return kKind; }
  int Entry() const { return entry_; }
  // Depth only: depth test less with writes, no stencil, no colour channel written.
  void Draw() override;
  // Stencil only: each run of items with the same glow id is drawn with `depth` and `stencil`
  // and the id's absolute value as reference. Whether the pass draws a glow is the caller's
  // test.
  void DrawSelGlow(const platform::gpu::DepthState& depth,
                   const platform::gpu::StencilState& stencil) override;
  void DrawItem(MeshItem& item) override;

  static constexpr int kKind = 75;

  // Per-object constant uploads since construction, for statistics and tests.
  uint64_t objectUploads = 0;

 protected:
  // The pass constants with the item's captured camera, uploaded when that camera differs from
  // the one last uploaded.
  void BindObjectConstants(const MeshItem& item);
  // Forgets the camera last uploaded (a new draw starts).
  void ForgetObjectConstants() { objectValid_ = false; }

 private:
  int entry_;
  bool objectValid_ = false;
  Matrix objectView_;
  Matrix objectProjection_;
};

// Binds the current pass's constants with another camera (the one an item was queued with) to
// uniform block 0: depth maps drawn later than they were queued keep their own camera.
void BindPassCameraConstants(const Matrix& view, const Matrix& projection);

// The entries of the family that draw through `Shader::Draw` (75, 76, 78, 81) or the selection
// glow (85, 86, 88); true for those indices.
bool IsMeshDepthEntry(int index);

}  // namespace caldrix
