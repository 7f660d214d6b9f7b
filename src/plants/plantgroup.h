#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class Plant;
class WideLine;

// One of a group's eight plant kinds: whether it is used, and the template plant that every
// placed plant of the kind copies (model, age, season, symbol, names, key, size). The
// template is owned by the group and never in the scene.
struct PlantKind {
  bool Enabled = false;
  Plant* plant = nullptr;
  ObjectRef ref;
};

// A plant the group placed, and the kind's template it was copied from (not owned).
struct PlacedPlant {
  Plant* kind = nullptr;
  Plant* plant = nullptr;
  ObjectRef ref;
};

// What plant fills and plant rows share: an outline, up to eight plant kinds and the plants
// placed from them, all owned by the group and none of them in the scene, so the group draws,
// picks, lists and forwards edits for them. Every change that matters to placement marks the
// group dirty; its update re-places every plant from scratch (unless a live change is open,
// when the plants only regrow in place). The panel's kind section shows and edits the template
// of the current kind through the Plant's own rows, renumbered by the concrete kind's table.
// UI thread only: placement draws from the program-wide random generator and puts it back.
class PlantGroup : public Object {
 public:
  static constexpr int kKindCount = 8;
  // Plant counts outside this range would divide by zero or allocate without bound.
  static constexpr int32_t kMinPlantCount = 2;
  static constexpr int32_t kMaxPlantCount = 500;
  static constexpr uint32_t kAbsoluteHeightFlag = 0x800000;
  static constexpr uint32_t kNotifyChanged = 4;
  // The live-change bit that says the design's plant growth changed.
  static constexpr uint32_t kDirtyGrowth = 8;
  static constexpr uint32_t kDefaultLineColor = 0xFF285A28;

  // One row of the kind section: the group's panel id and the Plant row it shows.
  struct KindRow {
    int32_t id;
    int32_t plantId;
  };
  // The ids a concrete kind gives the rows the base handles.
  struct Rows {
    int32_t currentPlant;
    int32_t enabled;
    int32_t startAge;
    int32_t symbolTransparency;
    int32_t materialsButton;
    const KindRow* kindRows;
    size_t kindRowCount;
    // The outline rows both kinds have, and the kind's name.
    int32_t lineStyle = 0;
    int32_t elevation = 0;
    int32_t pointType = 0;
    int32_t nameText = 0;
  };

  // `defaultModel`: the plant file of the eight templates; `allowHoles`: the outline's holes.
  PlantGroup(const ObjectRef& handle, const char* defaultModel, bool allowHoles, const Rows& rows);
  ~PlantGroup() override;

  // Clamps a plant count read from a file, a panel or a template into 2..500.
  static int32_t ClampPlantCount(int64_t count);

  // ---- Placement ------------------------------------------------------------------------
  // Queues every placed plant for deferred deletion and empties the list.
  void ClearPlacedPlants();
  // Brings every enabled template up to date on the group's layer and lists their slots in
  // order; `minWidth` (optional) gets the smallest template width (9999999 without kinds).
  std::vector<int> BuildKindList(float* minWidth);
  // Places a copy of `kind` at `point` with a drawn flip and heading, on the group's
  // elevation and height mode; whatever the plant's own update draws does not change the
  // generator's sequence.
  void PlaceOnePlant(const Point3& point, Plant& kind);
  // The outline's box grown by every placed plant's valid box.
  void FinishBounds();
  // Re-places all plants from the outline, the kinds and the parameters.
  virtual void PlacePlants() = 0;
  // Whether the drawn outline line is closed.
  virtual bool IsLineClosed() const = 0;

  // "%d" with the kind's number for an enabled kind, else "%d (disabled)".
  std::vector<std::string> GetKindLabels() const;
  // The template of the current kind (never null).
  Plant& CurrentTemplate() const;

  // ---- Object -------------------------------------------------------------------------
  void OnNotify(uint32_t code) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  // Each placed plant lists itself.
  void AddToMaterialList(MaterialList& list) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override { return Bounds; }
  Matrix GetXform() override { return Outline.matrix; }
  void SetXform(const Matrix& xform) override;
  Point3 GetTransformState();
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  bool HasElevation() override { return true; }
  Shape* GetShape() override { return &Outline; }
  void SetLayer(int32_t index) override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;
  int32_t GetObjectCount() override { return static_cast<int32_t>(Placed.size()); }
  // For each enabled kind the template's plant file name followed by ":".
  std::string GetDisplayText() const;
  // The enabled kinds' plant file names, without folders, joined with ", ".
  std::string GetDisplayLabelText() const;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  // The kind's name and its enabled kinds' plant files.
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;

  Shape Outline{0};
  Box3 Bounds;
  LineStyle lineStyle{1, 0.1f, 1, 0, kDefaultLineColor};
  int32_t CurPlant = 0;
  std::array<PlantKind, kKindCount> Kinds;
  std::vector<PlacedPlant> Placed;
  float Spacing = 0.0f;
  float Elevation = 0.0f;
  std::unique_ptr<WideLine> OutlineLine;

 protected:
  // The kind section's rows, the template's values renumbered (title row skipped).
  void PutKindRows(std::vector<Prop>& props);
  // A kind-section or per-kind row: applies it and answers true; false for other ids.
  bool SetKindProp(int32_t id, const std::string& value, PropExtra* extra);
  bool GetKindProp(int32_t id, std::string& value, PropExtra* extra);
  // Writes and reads the eight kinds: "Enabled" and the template's keys, in slot order.
  void SaveKinds(PersistStream& stream);
  void LoadKinds(PersistStream& stream);
  // The shared "Version"-less keys of the line style.
  static void SaveLineStyle(PersistStream& stream, const LineStyle& style);
  static void LoadLineStyle(PersistStream& stream, LineStyle& style);
  // The outline's point type row and its curve type text.
  Prop PointTypeRow(int32_t id) const;
  // The line style, elevation or point type row: applies it (a full rebuild unless refused) and
  // answers true; false for other ids.
  bool SetOutlineProp(int32_t id, const std::string& value, PropExtra* extra);
  bool GetOutlineProp(int32_t id, std::string& value, PropExtra* extra);
  // Reads "Elevation", kept within +-3600 inches; 0 when it is missing or no number.
  void LoadElevation(PersistStream& stream);

  Rows rows_;
};

namespace detail {
// String-table text `id`.
std::string GroupText(int32_t id);
float GroupTemplateNumber(const std::vector<Prop>& props, int32_t id);
}  // namespace detail

// Releases a plant the group made, named by the handle it was made with: through the object
// table's deferred deletion (references stop resolving at once), or at once for a plant made
// without a table. A handle that no longer resolves (the table is being torn down) is left.
void DropGroupPlant(Plant* plant, const ObjectRef& ref);

}  // namespace caldrix
