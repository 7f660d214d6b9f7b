#pragma once

#include <memory>

#include "foundation/math/matrix.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

class Object;

// What an object set into a building wall gives the facade program: the matrix that maps
// the world onto its unit room (the room spans -1..1 on each axis; the opening surface lies
// inside it), and the room's cube picture.
struct FacadeLook {
  Matrix mapping;
  TextureRef picture;
};

// Supplies the facade look of a drawn object; the buildings library registers one. False for
// an object that is not set into a wall: its items show no room (black).
class FacadeSource {
 public:
  virtual ~FacadeSource();
  virtual bool Describe(Object& object, FacadeLook* look) const = 0;
};
void SetFacadeSource(const FacadeSource* source);

// The facade constant block (uniform block binding 2, std140, 128 bytes): the object's world
// matrix and its facade mapping, both transposed.
struct FacadeConstants {
  float world[16];
  float mapping[16];
};
static_assert(sizeof(FacadeConstants) == 128);

// One opening of a wall object: a mesh item that carries the object's facade block and room
// picture, and never merges with other items into one instanced draw (each has its own room).
class FacadeItem : public MeshItem {
 public:
  void Reset() override;
  void Setup(const MeshDrawRequest& request) override;
  bool CanInstanceWith(const MeshItem&) const override { return false; }

  FacadeConstants facade{};
  TextureRef picture;
};

// Draws the openings of doors and windows as the simulated room behind them: each pixel of the
// opening looks along the eye ray into the object's unit room and shows the cube picture where
// the ray meets the room's walls, tinted by the material colour; the material's shader
// parameter is the room's own light (lit at night).
class FacadeShader : public MeshShaderBase {
 public:
  explicit FacadeShader(const MeshShaderConfig& config);
  ShaderItem* NewItem() override { return new FacadeItem(); }
  void Draw() override;
  void DrawItem(MeshItem& item) override;
  void SetSamplers() override;

 private:
  const platform::gpu::View* lastPicture_ = nullptr;
  bool firstItem_ = true;
};

}  // namespace caldrix
