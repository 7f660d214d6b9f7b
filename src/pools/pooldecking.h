#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "hardscape/slab.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "mesh/plangeometry.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "persist/objectref.h"

namespace caldrix {

class Bsp2D;
class ControlCreator;
class Model;
class WideLine;

// The library folders and starting textures of the decking's material slots.
inline constexpr const char* kDeckingSurfaceFolders =
    "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\region\\,data\\retwall\\,"
    "data\\deck_fence\\board\\,data\\washes\\,data\\hatch\\";
inline constexpr const char* kDeckingCopingFolders =
    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\,"
    "data\\washes\\,data\\hatch\\";
inline constexpr const char* kDeckingTileFolders = "#material,data\\pool\\tile\\";
inline constexpr const char* kDeckingSurfaceTexture = "data\\region\\paver697.jpg";
inline constexpr const char* kDeckingCopingTexture = "data\\pool\\coping\\Rust.jpg";
inline constexpr const char* kDeckingTileTexture = "data\\pool\\tile\\Tile208.jpg";

// A pool cut out of a decking: who it was and its update frame when it was cut.
struct DeckingPoolRef {
  ObjectRef ref;
  uint32_t stamp = 0;
};

// The paved slab laid around pools, drawn as an outline whose further curves are holes: a top
// at the lowest ground under it raised by its elevation and height, sides and a bottom in the
// base material, coping along the edges chosen per edge (data slot 0 of the point that starts
// the edge), a tile band under the coping and a corner kind per corner (data slot 1). With
// AutoTrim every pool that meets the slab is cut out of it: the decking updates before the
// pools, and after each update pass looks the pools up again and rebuilds when one of them was
// rebuilt. Lengths are inches. UI thread only.
class PoolDecking : public Slab {
 public:
  static constexpr int32_t TypeId = kPoolDeckingTypeId;
  static constexpr int32_t kVersion = 103;
  static constexpr int32_t kNameText = 6503;
  static constexpr uint32_t kUpdatePriority = 0x09000000u;
  static constexpr uint32_t kRenderPriority = 0x08000000u;
  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kSurfaceGroupRow = 12;
  static constexpr int32_t kSurfaceBase = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kElevationRow = 38;
  static constexpr int32_t kHeightRow = 39;
  static constexpr int32_t kAutoTrimRow = 40;
  static constexpr int32_t kEditPointsRow = 41;
  static constexpr int32_t kShapeOptionsRow = 42;
  static constexpr int32_t kPointTypeRow = 43;
  static constexpr int32_t kCornerTypeRow = 44;
  static constexpr int32_t kBaseGroupRow = 45;
  static constexpr int32_t kDefaultBaseRow = 46;
  static constexpr int32_t kBaseMaterialRow = 47;
  static constexpr int32_t kCopingGroupRow = 57;
  static constexpr int32_t kCopingBase = 58;
  static constexpr int32_t kCopingDividerRow = 82;
  static constexpr int32_t kCopingTypeRow = 83;
  static constexpr int32_t kCopingLengthRow = 84;
  static constexpr int32_t kCopingHeightRow = 85;
  static constexpr int32_t kCopingOverhangRow = 86;
  static constexpr int32_t kEditCopingRow = 87;
  static constexpr int32_t kTileGroupRow = 88;
  static constexpr int32_t kAddTileRow = 89;
  static constexpr int32_t kTileBase = 90;
  static constexpr int32_t kTileDividerRow = 100;
  static constexpr int32_t kSingleTileRow = 101;
  static constexpr int32_t kTileSizeRow = 102;
  static constexpr int32_t kInfoGroupRow = 103;
  static constexpr int32_t kAreaRow = 104;
  static constexpr int32_t kInnerPerimeterRow = 105;
  static constexpr int32_t kOuterPerimeterRow = 106;
  static constexpr int32_t kCalculateRow = 107;
  // Outline data slots.
  static constexpr int32_t kCopingSlot = 0;
  static constexpr int32_t kCornerSlot = 1;
  // Material types of the built meshes.
  static constexpr int32_t kCopingTag = 1;
  static constexpr int32_t kTileTag = 3;
  static constexpr int32_t kSurfaceTag = 12;
  static constexpr int32_t kBaseTag = 13;
  // Page edit modes.
  static constexpr int32_t kEditCoping = kEditEdges;
  // A pool whose top lies this far or more below the decking's top is not cut out.
  static constexpr float kTrimDepth = 0.5f;

  explicit PoolDecking(const ObjectRef& handle);
  ~PoolDecking() override;

  // ---- Properties (pooldeckingprops.cpp) ----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // The looks, materials and settings from a creation settings list; missing rows give 0.
  void ApplyPropValues(const std::vector<Prop>& values);

  // ---- Creation -----------------------------------------------------------------------------
  // The new decking of the creation tool: one closed curve through `points`, the tool's
  // settings, coping on every edge, mitred corners.
  void InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PoolDecking"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  // After every update pass: the pools are looked up again (see the class comment).
  void LateUpdate() override { FindTrimPools(); }
  bool UsesFrameHooks() override { return true; }
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  void Draw() override;
  void QueueGrassBlocker() override;
  void SetSelected(bool selected) override;
  void Pick(PickRecord& pick) override;
  // Accents lie on the decking top (kind 12).
  bool GetAccentSurface(AccentSurfaceInfo& info) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  Box3 GetBox3() override { return box; }
  bool RefreshTexture(std::string_view textureName);

  // ---- Build (pooldeckingbuild.cpp) -----------------------------------------------------------
  // With AutoTrim: the pools of the design whose boxes meet the decking's and whose tops lie
  // less than kTrimDepth below its top. A changed list (or a pool rebuilt since) clears the
  // model; an empty model is built again.
  void FindTrimPools();
  // The slab into the model, cut by the pools of `trimPools`; with `measure` also the top area,
  // the perimeters and their highlight.
  void BuildMeshes(bool measure);
  // Re-dresses the built meshes after a material change, by their material types.
  void ApplyMaterials();
  // The material of the sides and the bottom: `baseMaterial`, or the top unrotated.
  ObjectMaterial BaseMaterial() const;
  void ClearMeasurement();
  // The highlight of measured perimeters, the decking's and the pools'.
  static LineStyle MeasureLineStyle();

  // --- Settings (saved) ---
  ViewMaterial surfaceLook;
  ViewMaterial copingLook;
  bool autoTrim = true;
  ObjectMaterial tileMaterial;
  bool addTile = true;
  float tileSize = 6.0f;
  bool singleTile = true;

  // --- Derived by the last update and build ---
  Box3 box;
  std::vector<std::vector<Point3>> footprintOutlines;
  std::vector<std::vector<Point3>> copingOutlines;
  bool footprintClosed = false;
  bool copingClosed = false;
  std::vector<DeckingPoolRef> trimPools;
  float area = 0.0f;
  float innerPerimeter = 0.0f;
  float outerPerimeter = 0.0f;
  MeshList measureMeshes;
  std::unique_ptr<WideLine> measureLine;
  std::unique_ptr<WideLine> footprintLine;
  std::unique_ptr<WideLine> copingLine;

 private:
  void DrawPlanView();
  void DrawMeasurement();
  void BuildPlanLines();
};

ControlCreator& GetCreatorPoolDecking();

}  // namespace caldrix
