#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/plane.h"
#include "mesh/meshattributes.h"
#include "platform/gpu.h"
#include "render/device/geom.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shader.h"
#include "render/subpasses.h"

namespace caldrix {

inline constexpr int kShaderCausticsMesh = 54;
inline constexpr int kShaderCopyMask = 151;
inline constexpr int kShaderMirrorMask = 153;

class Mesh;
class MeshRenderGeom;

// What a reflecting object hands to the mirror shader: its plane's normal (unit), its bounds, how
// strongly it reflects (0..1) and the geometry of its mask (none draws no mask). The mask
// geometry must outlive the frame's mirror pass, in which the queued mirrors are drawn and
// flushed.
struct MirrorDescription {
  Point3 normal{0.0f, 1.0f, 0.0f};
  Box3 box;
  float fade = 1.0f;
  const MaskRenderGeom* mask = nullptr;
};

// One queued mirror.
class MirrorMaskItem : public ShaderItem {
 public:
  MirrorMaskItem();
  void Reset() override;
  float fade = 0.0f;
  const MaskRenderGeom* geometry = nullptr;
  int32_t value = 0;
  int32_t indexCount = 0;
  Plane plane{0.0f, 1.0f, 0.0f, 0.0f};
  Box3 box;
};

// Mirrors that share one reflection: planes within 0.1 in every normal component and 2 in
// offset of the first one of the group. The plane is the members' mean (normal renormalised),
// the box the union of the members' valid boxes; `members` index the input.
struct MirrorGroup {
  Plane plane{0.0f, 1.0f, 0.0f, 0.0f};
  Box3 box;
  std::vector<size_t> members;
};
std::vector<MirrorGroup> GroupMirrorPlanes(const std::vector<Plane>& planes,
                                           const std::vector<Box3>& boxes);

// Copies a source image into a destination through the mirror mask held in the alpha of the
// sun-shadow target: only where the mask is set, the mask's strength going into the alpha.
class CopyMaskShader : public PostProcessShader {
 public:
  CopyMaskShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // `colour` rgb is what shows instead of the source by 1 - colour alpha; `scale` shrinks the
  // destination rectangle (1 covers the pass's viewport).
  void Copy(const platform::gpu::View& destination, const platform::gpu::View& source,
            const float colour[4], float scale);
};

// The planar mirrors of the frame. Reflecting objects queue their planes through QueueMirror;
// once a frame, before the scene passes, the mirrors are grouped by plane, the reflection of
// each group is rendered and copied through the group's mask into the reflection target that
// the water and the see-through programs sample.
class MirrorMaskShader : public Shader, public MirrorRenderer {
 public:
  MirrorMaskShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override;
  void Draw() override {}
  int GetKind() const override { return kShaderMirrorMask; }

  // Queues the mirror unless the current pass's eye is behind its plane; true when queued.
  bool QueueMirror(const MirrorDescription& mirror);
  void RenderMirrors() override;
  // Writes each item's fade into the alpha of the sun-shadow target where its mask covers.
  void DrawMasks(const std::vector<const MirrorMaskItem*>& items);

  Matrix viewRows;         // the pass's view while mirrors render
  int groupsRendered = 0;  // groups whose reflection was copied by the last RenderMirrors
};

// Adds the caustics of the colour copy's alpha onto the meshes of pool shells seen through the
// water; only in passes with caustics on.
class CausticsMeshItem : public ShaderItem {
 public:
  CausticsMeshItem();
  void Reset() override;
  const MeshRenderGeom* geometry = nullptr;
};

class CausticsMeshShader : public Shader {
 public:
  CausticsMeshShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override;
  bool IsEnabled() const override;
  void Draw() override;
  int GetKind() const override { return kShaderCausticsMesh; }
  int drawn = 0;  // meshes drawn by the last draw (for tests)
};

// A mirroring mesh of an object (render group 126) as the mirror shader takes it: the mask
// record in world space and the GPU geometry of its mask, made when it is first queued.
struct FadedMirrorMask {
  std::unique_ptr<MeshMaskRecord> record;
  std::unique_ptr<MaskRenderGeom> geometry;
};

// How strongly an object's mirrors reflect seen from `distance` to the object's position: 1 up
// to near + `radius`, none from far + `radius`, linear between. Near and far are 192 and 288
// inches; full-quality outputs keep mirrors out to 720 and 960.
float MirrorMaskFade(float distance, float radius, bool finalRender);

// Queues the mirrors of an object at `position` with bounds `box` (radius: half its diagonal)
// with the fade seen from the current pass's eye; nothing when fully faded. Each record's
// weight takes the fade. Answers how many mirrors the shader took (a mirror seen from behind
// is refused).
int QueueFadedMirrorMasks(std::vector<FadedMirrorMask>& masks, const Point3& position,
                          const Box3& box);

MirrorMaskShader* GetMirrorMaskShader();
CausticsMeshShader* GetCausticsMeshShader();
// Queues the pool shell mesh for the caustics; nothing for a mesh without GPU geometry.
void QueueCausticsMesh(const Mesh& mesh);
// The mirror family's entries (54, 151, 153), or none for another index.
std::unique_ptr<Shader> MakeMirrorShader(int index);

}  // namespace caldrix
