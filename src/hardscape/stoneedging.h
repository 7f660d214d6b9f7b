#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hardscape/stoneobject.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class ModelPart;

// An edging of library stones laid end to end along a drawn curve, in one or more stacked
// rows: each stone set on the ground in one of four ways (level with the lowest point, at the
// ground's mean height, pitched, or pitched and rolled), the curve split into runs at its
// corners, and the stones cut where a run ends. The stone runs along +z from its start point
// and lies on the -x side of the curve. UI thread only.
class StoneEdging : public StoneObject {
 public:
  static constexpr int32_t TypeId = kStoneEdgingTypeId;
  static constexpr const char* kDefaultModelPath = "data\\stoneedging\\Scalloped2.cxm";
  static constexpr const char* kLibraryFolder = "data\\stoneedging\\";
  static constexpr int32_t kNameText = 10090;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kModelGroupRow = 12;
  // 13 is StoneObject's kModelRow.
  static constexpr int32_t kOptionsGroupRow = 14;
  // 15 to 17 are StoneObject's kWidthRow, kLengthRow and kHeightRow.
  static constexpr int32_t kOverlapRow = 18;
  static constexpr int32_t kElevationRow = 19;
  static constexpr int32_t kNumRowsRow = 20;
  static constexpr int32_t kOffsetRowsRow = 21;
  static constexpr int32_t kSwitchSidesRow = 22;
  static constexpr int32_t kPlacementRow = 23;
  static constexpr int32_t kScaleEvenlyRow = 24;
  static constexpr int32_t kTrimRow = 25;
  static constexpr int32_t kClosedRow = 26;
  static constexpr int32_t kEditPointsRow = 27;
  static constexpr int32_t kShapeOptionsRow = 28;
  static constexpr int32_t kPointTypeRow = 29;
  static constexpr int32_t kInfoGroupRow = 30;
  static constexpr int32_t kCountRow = 31;
  static constexpr int32_t kLengthInfoRow = 32;
  // The model chooser's options button: the custom-material editor.
  static constexpr int32_t kMaterialsCommand = 33;
  // Placements.
  static constexpr int32_t kLevel = 0;
  static constexpr int32_t kAverage = 1;
  static constexpr int32_t kPitch = 2;
  static constexpr int32_t kFollow = 3;
  // The limit of the rows; every size lies within StoneObject's kMinSize..kMaxSize.
  static constexpr int32_t kMaxRows = 20;

  explicit StoneEdging(const ObjectRef& handle);
  ~StoneEdging() override;

  // ---- Properties -------------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object -----------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // A mirror or paste: an open edging keeps its stones on the same side of the curve.
  void TransformShape(const Matrix& matrix) override;

  // ---- Model and sizes --------------------------------------------------------------------
  // Takes the stone at `path`, turned to run along +z on the -x side and standing on y = 0,
  // finds its cut and overlap parts, its own size, and the size when none is set.
  void SetModel(std::string_view path) override;
  void ClampValues() override;

  // ---- Layout (stoneedgingbuilder.cpp) ----------------------------------------------------
  // Lays the stones of every run and every row into the composite model.
  void Build() override;
  // The curve's polyline cut into open runs at its corners (turns above 35 degrees).
  void SplitIntoRuns(std::vector<std::vector<Point3>>& runs);
  void PlaceRows(const std::vector<Point3>& run, float step);
  void PlaceStonesAlongRun(const std::vector<Point3>& run, float step, float heightOffset,
                           float startOffset);
  // Pitches (placement 2) or pitches and rolls (3) `m` to the ground under the stone at `p`
  // heading along `direction`; false when the ground is too steep for it.
  bool TiltToTerrain(Matrix& m, const Point3& p, const Point3& direction);
  // The stone's meshes into `part`, cut by `startCut` and `endCut` when trimming; false when
  // nothing is left to place.
  bool FillStonePart(ModelPart& part, float startCut, float endCut);

  int32_t placement = kFollow;
  bool trim = true;
  float defaultOverlap = 0.0f;
  float overlap = 0.0f;
  bool switchSides = false;
  int32_t numRows = 1;
  bool offsetRows = true;
  // Set by the layout: the sized stone's extent and box in its own frame.
  Point3 sizedExtent{1, 1, 1};
  Box3 stoneBox;
  bool protrudes = false;
  // The stone model's "fx_cut" shape; without it the cutter is a box.
  MeshList cutMeshes;

 protected:
  bool SetKindProp(int32_t id, const std::string& value, float number) override;
  void GetKindProp(int32_t id, std::string& value) override;
  void KeepModelRowExtras(PropExtra& side) override;
  void TakeModelRowExtras(const PropExtra& extra) override;
  // The placement and the model.
  void TakeTemplateValues(const std::vector<Prop>& values) override;

 private:
  // The stone meshes cut to z in [zStart, zEnd] into `part`.
  bool CutStone(ModelPart& part, float zStart, float zEnd);
  // The stone model's meshes as oriented by SetModel, at its own size.
  MeshList orientedMeshes_;
};

ControlCreator& GetCreatorStoneEdging();

}  // namespace caldrix
