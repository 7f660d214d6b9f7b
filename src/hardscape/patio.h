#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "hardscape/slab.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "mesh/meshmaterial.h"
#include "objects/object.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class Model;
class PlanShadows;
class WideLine;

// A paved slab drawn as an outline (holes allowed): a flat top at a chosen height above the
// lowest ground under it, a slab body of a given thickness, an optional border (coping) along
// chosen edges, sides and a bottom when it floats, or a slab that follows the terrain. Its
// meshes live in a model the patio owns. UI thread only.
class Patio : public Slab {
 public:
  static constexpr int32_t TypeId = kPatioTypeId;
  static constexpr int32_t kVersion = 303;
  static constexpr int32_t kNameText = 6466;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kSurfaceGroupRow = 12;
  static constexpr int32_t kSurfaceMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kElevationRow = 38;
  static constexpr int32_t kHeightRow = 39;
  static constexpr int32_t kEditPointsRow = 40;
  static constexpr int32_t kShapeOptionsRow = 41;
  static constexpr int32_t kPointTypeRow = 42;
  static constexpr int32_t kCornerTypeRow = 43;
  static constexpr int32_t kConformRow = 44;
  static constexpr int32_t kBaseGroupRow = 45;
  static constexpr int32_t kDefaultBaseRow = 46;
  static constexpr int32_t kBaseMaterialRow = 47;
  static constexpr int32_t kBorderGroupRow = 57;
  static constexpr int32_t kBorderMaterialRow = 58;
  static constexpr int32_t kDividerRow = 82;
  static constexpr int32_t kCopingTypeRow = 83;
  static constexpr int32_t kCopingLengthRow = 84;
  static constexpr int32_t kCopingHeightRow = 85;
  static constexpr int32_t kCopingOverhangRow = 86;
  static constexpr int32_t kEditBorderRow = 87;
  static constexpr int32_t kInfoGroupRow = 88;
  static constexpr int32_t kAreaRow = 89;
  static constexpr int32_t kPerimeterRow = 90;
  // Outline data slots: the border flag of the edge starting at a point, a corner's kind.
  static constexpr int kBorderSlot = 0;
  static constexpr int kCornerSlot = 1;
  // Material kinds of the built meshes.
  static constexpr int32_t kTopKind = 33;
  static constexpr int32_t kBorderKind = 1;
  static constexpr int32_t kRoughBorderKind = 47;
  static constexpr int32_t kBodyKind = 34;
  // Page edit modes.
  static constexpr int32_t kEditBorder = kEditEdges;

  explicit Patio(const ObjectRef& handle);
  ~Patio() override;

  // ---- Properties -----------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Creation -------------------------------------------------------------------------
  // The new patio of the creation tool: a closed outline through `points` with the settings
  // `values`, a border on every edge, mitred corners.
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                       const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Patio"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  uint32_t GetUpdatePriority() override { return 0xC000000u; }
  uint32_t GetRenderPriority() override { return 0xB000000u; }
  void Draw() override;
  void Pick(PickRecord& pick) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  // Accents lie on the top's triangles (kind 33).
  bool GetAccentSurface(AccentSurfaceInfo& info) override;
  Box3 GetBox3() override;
  bool SupportsVerticalMove() { return !conformToTerrain; }
  // False while the slab follows the terrain.
  bool UsesAbsoluteHeight();

  // ---- Build (patiobuilder.cpp) ---------------------------------------------------------
  // The slab, border, sides and bottom into the model; see the class comment.
  void BuildSlab();
  // The material of the slab body: `baseMaterial`, or the top material unrotated.
  ObjectMaterial BodyMaterial() const;
  // Re-dresses the built meshes after a material change, by their kind.
  void RefreshMeshMaterials();
  // Whether the build drapes the slab on the ground.
  bool IsDraped() const;
  // The plan outline lines of the top and of the border: made for a material whose plan look
  // is its own and whose line style draws a line, over the built outlines, at the top + 1.
  void BuildPlanLines();

  // Area of the outline in the ground plane, and its length round.
  float OutlineArea() const;
  float OutlinePerimeter() const;

  std::vector<std::vector<Point3>> surfaceOutlines;
  ViewMaterial surfaceMaterial;
  ViewMaterial borderMaterial;
  std::vector<std::vector<Point3>> borderOutlines;
  std::unique_ptr<WideLine> surfaceLine;
  std::unique_ptr<WideLine> borderLine;
  bool conformToTerrain = false;

 private:
  void ApplyValues(const std::vector<Prop>& values, bool withOverhang);
  // The plan pass with a plan look of its own: the top and the border flat in their plan looks.
  void DrawPlanView();
};

ControlCreator& GetCreatorPatio();

}  // namespace caldrix
