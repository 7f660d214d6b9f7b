#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "annotation/measuredim.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "outline/shapesubobjectinfo.h"
#include "plan/richtext.h"

namespace caldrix {

class ControlCreator;

// The edit record of one point of a radial dimension: for the circle point also the centre
// (as it was when the record was made, or as the edit left it).
class RadialDimPointInfo : public ShapeSubObjectInfo {
 public:
  bool keepsCentre = false;
  CurvePoint centre;
};

// The radius dimension of the plan: a leader from a point P1 on a circle to its free end P2
// with an arrow head at the circle, a formatted text at the leader's end whose "<>" shows the
// plan distance from the centre C to P1, and optionally a cross at the centre and the radius
// line C-P1. Its outline holds exactly C, P1 and P2; it keeps no link to the circle it
// measures. Drawn in plan passes only. UI thread only.
class CadRadialDim : public MeasureDim {
 public:
  static constexpr int32_t TypeId = kCadRadialDimTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6728;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kArrowStyleProp = 13;
  static constexpr int32_t kArrowSizeProp = 14;
  static constexpr int32_t kCenterMarkProp = 15;
  static constexpr int32_t kRadiusLineProp = 16;
  static constexpr int32_t kLineStyleProp = 17;
  static constexpr int32_t kEditPointsProp = 18;
  static constexpr int32_t kTextGroupProp = 19;
  static constexpr int32_t kTextProp = 20;
  static constexpr int32_t kUnitsProp = 21;
  static constexpr int32_t kFontProp = 22;
  static constexpr int32_t kStyleProp = 23;
  static constexpr int32_t kAlignProp = 24;
  static constexpr int32_t kTextHeightProp = 25;
  static constexpr int32_t kColorProp = 26;

  enum Align { kInline = 0, kHorizontal = 1 };
  static constexpr float kLeastLength = 0.01f;

  explicit CadRadialDim(const ObjectRef& handle);
  ~CadRadialDim() override;

  // The kind's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();

  // A new dimension with centre `c`, circle point `p1` and leader end `p2`, with the values of
  // a creation template (a missing row gives 0, off or an empty text). Marks it dirty.
  void SetupFromDefaults(const Point3& c, const Point3& p1, const Point3& p2,
                         const std::vector<Prop>& values);
  // The outline's points in the world: C, P1, P2.
  std::array<Point3, 3> GetWorldPoints() const;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadRadialDim"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the text and its box, the arrow's placement and the leader, mark and radius
  // pieces.
  void Update() override;
  void Draw() override;
  // The display text's lines at the text's size and turn; there is no plan exporter to take
  // them.
  void ExportLines();

  // ---- Point editing (cadradialdimedit.cpp) ------------------------------------------------
  // The circle point's record also keeps the centre, so that a drag that took an arc's
  // centre and its undo both know where the centre belongs.
  ShapeSubObjectInfo* NewSubObjectInfo(int32_t id) override;
  // Dragged alone over an arc or circle that the snap settings let it take (the arc snap),
  // the circle point takes the arc's centre as the dimension's centre for this drag step.
  void OnSubObjectMoved(const SubObjectEntry& entry, SnapEngine* snap) override;
  // The centre (world) the circle point's next drag step takes, as a snap onto an arc gives.
  void TakeArcCentre(const Point3& centre);
  // A moved circle point puts the centre where this drag step wants it: on the arc's centre
  // taken, else back where it was when the drag began.
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  // Undo and redo of a point edit, the centre the record kept included.
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;

  // The measured radius and whether the arrow turned outward, as of the last update.
  float MeasuredRadius() const { return radius_; }
  bool ArrowReversed() const { return reversed_; }

  // ---- Fields ---------------------------------------------------------------------------
  Matrix arrowMatrix;
  bool showCenterMark = true;
  bool showRadiusLine = true;

 private:
  void EnsureThreePoints();
  void PlaceText(const Point3& p2, const Point3& d, float heading);
  void BuildLeader(const Point3& p1, const Point3& p2, const Point3& d);
  void PutRows(std::vector<Prop>& props, const std::string& textValue, bool objectRows) override;

  // The centre the circle point's current drag step snapped onto (outline coordinates).
  std::optional<Point3> dragArcCentre_;
  float radius_ = 0.0f;
  bool reversed_ = false;
  float textBoxWidth_ = 0.0f;
};

ControlCreator& GetCreatorCadRadialDim();

}  // namespace caldrix
