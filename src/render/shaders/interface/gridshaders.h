#pragma once

#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class Settings;

inline constexpr int kShaderGrid = 4;
inline constexpr int kShaderGridMask = 177;
inline constexpr int kShaderGridPlane = 178;
inline constexpr int kShaderPlanGrid = 94;

// The snap grid's block, shared by its four programs (uniform block binding 1, 208 bytes).
struct GridParms {
  float majorColour[4];   // linear
  float minorColour[4];   // linear
  float majorSpacing[4];  // 1/M, 30 M, 1/(60 M), M
  float minorSpacing[4];  // the same for the minor spacing m
  float extents[4];       // the terrain's width and depth; two unused
  float plane[16];        // transposed: maps the screen quad onto the grid's plane
  float rotation[16];     // transposed: turns the world into the grid's directions
};
static_assert(sizeof(GridParms) == 208);

// What the grid reads of the application beside the settings; the application frame fills it
// (the terrain with every change of its size, the flags as they change).
struct GridInputs {
  float terrainWidth = 2.0f;  // inches
  float terrainDepth = 2.0f;
  bool walkthrough = false;
  bool outputRender = false;  // the device renders printed or saved output
  bool imageExport = false;   // a plan or top view is being saved as a picture
};
GridInputs& GetGridInputs();

// The plane the screen quad is stretched onto: the terrain's extent (skipped for a terrain of
// width and depth 2) nine times over, lying in the ground plane.
Matrix GridPlaneMatrix(float terrainWidth, float terrainDepth);
// The world turned by -`angleDegrees` about the vertical, so the grid runs at its angle.
Matrix GridRotationMatrix(float angleDegrees);
// The block from "GridMajorColor", "GridColor", "GridSize" (m) and "GridMajorLines" (major
// spacing M = m x max(1, lines)) with the terrain's extent and the two matrices.
void FillGridParms(GridParms& out, const Settings& settings, float terrainWidth, float terrainDepth,
                   const Matrix& plane, const Matrix& rotation);

// The snap grid of 3D and top views (entry 4): in perspective passes the grid mask marks the
// ground from depth and normals and the grid lines are composited over the scene colour there;
// in other non-plan passes, or with "PlanarGrid", the grid plane draws them on a large plane.
class GridShader : public Shader {
 public:
  GridShader();
  void Draw() override;
  int GetKind() const override { return kShaderGrid; }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override { return {}; }
  // The grid's own test in place of the mask: "ShowGrid" and, for output, "PrintGrid" and (in
  // perspective) "PrintPerspDetail"; never while walking through in perspective.
  bool IsEnabled() const override;

  GridParms parms{};
};

// The ground mask of the perspective grid (entry 177): 1 where the surface faces up, into the
// first glow target.
class GridMaskShader : public Shader {
 public:
  GridMaskShader();
  void Draw() override;
  int GetKind() const override { return kShaderGridMask; }
};

// The grid drawn on its plane (entry 178), depth-tested against the scene in perspective.
class GridPlaneShader : public Shader {
 public:
  GridPlaneShader();
  void Draw() override;
  int GetKind() const override { return kShaderGrid; }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
};

class PlanGridItem final : public ShaderItem {
 public:
  void Reset() override {}
  // The grid reads the pass, the settings and the grid inputs.
  bool AddToFrameKey(Hash64& key) const override;
  // The grid lies on the ground: it slides with the picture.
  bool AddToPanKey(Hash64& key, const RenderPass&, PassPoint&) const override {
    return AddToFrameKey(key);
  }
};

// The grid of plan views (entry 94), drawn by the plan parent before everything else.
class PlanGridShader : public PlanChildShader {
 public:
  PlanGridShader();
  ShaderItem* NewItem() override { return new PlanGridItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  void DrawItem(ShaderItem& item) override;

  // Queues the grid on the plan parent. The scene's plan pass calls it when the grid shows.
  void AddGrid();
};

PlanGridShader* GetPlanGridShader();

}  // namespace caldrix
