#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "materials/viewmaterial.h"
#include "objects/typeids.h"
#include "roads/curbrampmgr.h"
#include "roads/rampedoutline.h"
#include "terrain/region.h"

namespace caldrix {

class ControlCreator;
class CurbRamp;
class Road;
class Sidewalk;

// The ramp manager of a road: ramps open the sidewalk band (and its curb) along the outline.
class RoadRampMgr : public CurbRampMgrBase {
 public:
  void SetHost(Object* owner) override;
  float GetWidth() override;
  float GetHeight() override;
  void PickHostSurface(PickRecord& pick) override;
  // The road's edge outline, built again while the road is dirty or holds too few points.
  bool GetOutline(Shape*& shape, std::vector<Point3>& points,
                  std::vector<PolylineVertexInfo>& sources) override;

 private:
  Road* road_ = nullptr;
};

// Drops tessellated vertices that lie closer than 1 to the vertex before them (the one not on
// a control point goes; two on control points both stay), then a last vertex as close to the
// first, while more than two remain. `sources` is thinned alike when it runs beside `points`;
// a vertex lies on a control point where its source's parameter is exactly 0.
void MergeCloseVertices(std::vector<Point3>& points, std::vector<PolylineVertexInfo>& sources);

// One run of flagged edges of a closed curve: the indices of its points in walking order.
using SidewalkRunPoints = std::vector<int32_t>;

// The runs of consecutive flagged edges of a closed curve whose edge i (from point i to i + 1)
// is flagged when flags[i] is on. Empty when no edge is flagged; a single run of every point
// when all are (the caller makes one closed sidewalk of it).
std::vector<SidewalkRunPoints> FindSidewalkRuns(const std::vector<bool>& flags);

// A paved ground area whose outline edges can each carry a sidewalk with a curb. The area is
// the Region's; the road adds the sidewalk and curb settings, the sidewalk flag of every edge
// (data slot 0 of the point that starts it), the sidewalks it builds along the runs of flagged
// edges (owned, never in the design's lists, never saved) and the curb ramps on its edges.
// Lengths in inches. UI thread only.
class Road : public RampedOutline<Region> {
 public:
  static constexpr int32_t TypeId = kRoadTypeId;
  static constexpr int32_t kNameText = 8300;
  // Captions of the three looks and their choosers.
  static constexpr int32_t kMaterialText = 6321;
  static constexpr int32_t kSurfaceChooserText = 8100;
  static constexpr int32_t kSlabChooserText = 8104;
  static constexpr int32_t kCurbChooserText = 8103;
  static constexpr int kSidewalkSlot = 0;
  static constexpr float kFlagOn = 0.00001f;
  // Edge edit mode of sidewalk editing (with the sidewalk tool).
  static constexpr int32_t kEditSidewalk = 3;
  // Rows of the road's own property list.
  static constexpr int32_t kTitleRow = 82;
  static constexpr int32_t kNewWidthRow = 83;
  static constexpr int32_t kSlabGroupRow = 84;
  static constexpr int32_t kSlabMaterialRow = 85;
  static constexpr int32_t kOutlineStyleRow = 108;
  static constexpr int32_t kJointStyleRow = 109;
  static constexpr int32_t kCurbGroupRow = 110;
  static constexpr int32_t kCurbMaterialRow = 111;
  static constexpr int32_t kOptionsGroupRow = 135;
  static constexpr int32_t kAddSidewalkRow = 136;
  static constexpr int32_t kWidthRow = 137;
  static constexpr int32_t kHeightRow = 138;
  static constexpr int32_t kSlabLengthRow = 139;
  static constexpr int32_t kJointTypeRow = 140;
  static constexpr int32_t kCurbTypeRow = 141;
  static constexpr int32_t kCurbWidthRow = 142;
  static constexpr int32_t kEditSidewalkRow = 143;
  static constexpr int32_t kInfoGroupRow = 79;
  static constexpr int32_t kAreaRow = 80;
  static constexpr int32_t kPerimeterRow = 81;
  static constexpr const char* kSurfaceTexture = "data\\road\\surface\\Asphalt6.jpg";
  static constexpr const char* kSurfaceFolders =
      "#material,data\\road\\surface\\,data\\washes\\,data\\hatch\\";

  explicit Road(const ObjectRef& handle);
  ~Road() override;

  // ---- Creation ---------------------------------------------------------------------------
  // The new road of the creation tool: the closed outline (one side of the centre line there
  // and the other back) and the tool's settings; every edge but the two end caps has a sidewalk.
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                       const std::vector<Prop>& values);
  // Another road's outline keeps its sidewalk flags; any other kind's gets them all on.
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  bool EdgeHasSidewalk(const CurvePoint& point) const {
    return point.data[kSidewalkSlot] >= kFlagOn;
  }

  // ---- Properties (roadprops.cpp) -----------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Sidewalks --------------------------------------------------------------------------
  // Builds one sidewalk per run of flagged edges of every closed curve (one closed sidewalk
  // for a curve flagged all round) and copies the ramps onto them.
  void BuildSidewalks();
  void ClearSidewalks();
  const std::vector<Sidewalk*>& Sidewalks() const { return sidewalks_; }
  // The outline box grown by the band while sidewalks are on (after the area's own box).
  void UpdateBounds();
  // The terrain pass recomputes the area's box: the band is added again.
  void ComputeCellRect() override;
  Box3 GetWholeBox() const { return wholeBox_; }
  // Offers the pick to every sidewalk without its hit callback.
  void PickSidewalks(PickRecord& pick);
  // The outline ramps anchor to: the first curve tessellated with the ids of this shape's
  // points, close vertices merged (MergeCloseVertices). Emptied at every update.
  void BuildEdgePolyline();
  const Polyline& EdgePolyline() const { return edgeOutline_; }
  // A reloaded texture: true (and the road rebuilds) when one of its looks shows it.
  bool RefreshTexture(std::string_view textureName);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Road"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void QueueGrassBlocker() override;
  void Pick(PickRecord& pick) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void ListAttached(std::vector<Object*>& out, int32_t id) override;
  // The sidewalks' models (path-traced pictures show them).
  void CollectModels(std::vector<Model*>& models) override;
  // "Road Surface": the ground area of the outline.
  void AddToMaterialList(MaterialList& list) override;

  // ---- CurbRampHost -----------------------------------------------------------------------
  CurbRampMgrBase& RampManager() override { return rampMgr; }
  int32_t RampHostRank() const override { return 1; }

  // --- Settings (saved) ---
  bool addSidewalk = true;
  ViewMaterial slabMaterial;
  float sidewalkWidth = 60.0f;
  float sidewalkHeight = 6.0f;
  float slabLength = 120.0f;
  int32_t jointType = 2;
  LineStyle jointLineStyle{1, 0.1f, 1, 0, 0xFF000000u};
  ViewMaterial curbMaterial;
  int32_t curbType = 3;
  float curbWidth = 12.0f;
  RoadRampMgr rampMgr;

 private:
  void TakeValues(const std::vector<Prop>& values);
  // A sidewalk along `curve`'s points `run` (all of it, closed, when `closed`).
  void AddSidewalk(const Curve& curve, const SidewalkRunPoints& run, bool closed);

  std::vector<Sidewalk*> sidewalks_;
  std::vector<CurbRamp*> rampCopies_;
  Box3 wholeBox_;
  Polyline edgeOutline_;
};

ControlCreator& GetCreatorRoad();

}  // namespace caldrix
