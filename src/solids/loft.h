#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/outlinesolid.h"

namespace caldrix {

class ControlCreator;

// A cross-section drawn in plan, stood up across a path and swept along it (handrails,
// mouldings, kerbs, pipes). Each path point carries its own height (data slot 0) and its own
// scale of the section in percent (data slot 3), so a loft can rise, fall and swell along the
// path. The outline is the section; its matrix carries the loft's plan placement, and the
// path follows it. UI thread only.
class Loft : public OutlineSolid {
 public:
  static constexpr int32_t TypeId = kLoftTypeId;
  static constexpr int32_t kLabelText = 9550;
  // The loft numbers its material rows apart from the other solids'.
  static constexpr int32_t kMaterialGroupRow = 29;
  static constexpr int32_t kMaterialRow = 30;
  static constexpr int32_t kCapsRow = 42;
  static constexpr int32_t kClosedRow = 43;
  static constexpr int32_t kEditPointsRow = 44;
  static constexpr int32_t kShapeOptionsRow = 45;
  static constexpr int32_t kPointTypeRow = 46;
  static constexpr int32_t kPathGroupRow = 47;
  static constexpr int32_t kPathClosedRow = 48;
  static constexpr int32_t kPathEditPointsRow = 49;
  static constexpr int32_t kPathPointTypeRow = 50;
  static constexpr int32_t kPathHeightRow = 51;
  static constexpr int32_t kPathScaleRow = 52;
  static constexpr int32_t kInfoGroupRow = 53;
  // The loft has no smoothing row: no property carries this id.
  static constexpr int32_t kNoSmoothRow = -1;
  static constexpr int32_t kTrianglesRow = 54;
  // The path's point data: the height above the loft's base and the section's scale in percent.
  static constexpr int kHeightSlot = 0;
  static constexpr int kScaleSlot = 3;
  static constexpr Rows kRows{kCapsRow,         kNoSmoothRow,  kClosedRow,    kEditPointsRow,
                              kShapeOptionsRow, kPointTypeRow, kInfoGroupRow, kTrianglesRow};

  explicit Loft(const ObjectRef& handle);

  // A new loft's section through `points` of `kinds`, its settings from the tool's template
  // and the default path in front of the section.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                      bool closed);
  // The path as one open straight line from the section's middle, three times the section's
  // larger plan extent long, every point at scale 100.
  void MakeDefaultPath();
  bool IsPathClosed() const;

  // Which outline point editing acts on (not saved).
  enum EditTarget : int32_t { kEditNone = 0, kEditProfile = 1, kEditPath = 2 };

  // ---- GeomObj --------------------------------------------------------------------------
  // As the first operand of a clip, or when the section is closed and the ends are closed by
  // the path or by caps.
  bool IsClosedSolid(int32_t operation, bool first) override;
  // The model is built where it stands; only Elevation lifts it.
  void UpdateTransform() override;

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // Takes another object's outline as the section, in the old section's place; the path stays.
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Transforms both outlines.
  void TransformShape(const Matrix& matrix) override;

  // ---- Point editing: the path while it is edited, else the section ---------------------
  // Sub-object ids carry their outline in the shape slot (the path's is not 0), so edits and
  // their undo reach the outline they were made on whatever is being edited now.
  Shape* GetShape() override;
  Shape* GetShapeOf(int32_t id) override;
  bool CanEditPoints() override { return true; }
  void ClearSubSelection() override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  void Draw() override;

  Shape path{1};
  int32_t editTarget = kEditNone;
};

ControlCreator& GetCreatorLoft();

}  // namespace caldrix
