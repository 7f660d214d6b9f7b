#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/mesh/skinitem.h"
#include "render/shaders/plan/planshader.h"

namespace caldrix {

// Children of the plan parent that draw triangle meshes into the plan: textured meshes of
// design objects and their gradient, accent, decal and alpha forms, the layers of photo
// designs, and skinned meshes with two-pass hair. Items are mesh items queued by the mesh
// drawing code (plan meshes on 104 or 112) with their instance records.

// Fixed modes a member overwrites the item's with; -1 keeps the item's own.
struct PlanMeshModes {
  int depth = -1;
  int blend = -1;
};

class PlanMeshShaderBase : public PlanChildShader {
 public:
  PlanMeshShaderBase(int index, std::string name, std::string sourceFile, PlanMeshModes modes);

  ShaderItem* NewItem() override { return new MeshItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  std::vector<uint32_t> GetInstanceSlots() const override { return {1}; }
  // Sets the fixed modes, then queues on the plan parent.
  void Append(ShaderItem* item) override;
  void Begin() override;
  // Draws with the camera the item was queued with, then puts the pass block back.
  void DrawItem(ShaderItem& item) override;

  MeshParms parms;
  uint64_t draws = 0;

 protected:
  // Draws the item's geometry instanced (steps shared by every member).
  void DrawMeshItem(MeshItem& item);
  PlanMeshModes modes_;
};

// Plan meshes (104), their accents (110, kAccent), decals (111), gradient meshes (112, 113),
// alpha meshes for the interface (109: alpha blended, the item's depth).
using PlanMeshShader = PlanMeshShaderBase;

// Alpha meshes (108): a material of scale below 1 draws with alpha 0 in its colour.
class PlanAlphaMeshShader : public PlanMeshShaderBase {
 public:
  PlanAlphaMeshShader();
  void Append(ShaderItem* item) override;
};

// The photo background (98): after each item the colour target is copied into the overlay
// target, so later items (water) can sample the photo drawn so far.
class PlanPhotoBackShader : public PlanMeshShaderBase {
 public:
  PlanPhotoBackShader();
  void DrawItem(ShaderItem& item) override;
};

// Photo lights (100): each item draws four times: three brightening draws and one additive
// draw at a tenth of its colour.
class PlanPhotoLightShader : public PlanMeshShaderBase {
 public:
  PlanPhotoLightShader();
  void Append(ShaderItem* item) override;
};

// Photo water (102): also samples the photo copy and the wave texture. Its waves move with
// the animation clock: a frame that draws water is an animated picture.
class PlanPhotoWaterShader : public PlanMeshShaderBase {
 public:
  PlanPhotoWaterShader();
  void Begin() override;
  void DrawItem(ShaderItem& item) override;
};

// Skinned meshes (105) and the two hair passes (106 with the item's modes, 107 alpha blended
// over depth without writes). No per-item camera: skinned items draw with the pass's.
class PlanSkinShaderBase : public PlanChildShader {
 public:
  PlanSkinShaderBase(int index, std::string name, std::string sourceFile);

  ShaderItem* NewItem() override { return new SkinItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  void DrawItem(ShaderItem& item) override;

  MeshParms parms;
  uint64_t draws = 0;
};

class PlanHair0Shader : public PlanSkinShaderBase {
 public:
  PlanHair0Shader();
  // Queues the item, then a copy of it for the second hair pass.
  void Append(ShaderItem* item) override;
};

class PlanHair1Shader : public PlanSkinShaderBase {
 public:
  PlanHair1Shader();
  void Append(ShaderItem* item) override;
};

// Makes the entry at `index` when it is one of these shaders (98-113); none otherwise.
std::unique_ptr<Shader> MakePlanMeshShader(int index);

}  // namespace caldrix
