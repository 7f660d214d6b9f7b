#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/object.h"

namespace caldrix {

class Model;
class Range;
struct Prop;

// The rows of the botanical name, the zones and the statistics switch, by the kind's ids.
struct DesignerNameRowIds {
  int32_t botName, zones, showStats;
};

// The base of the tree designers (the plant and the seed designer): an object that stands at
// one ground position with one heading, moved, turned and scaled about a pivot as a whole;
// scaling moves the position away from the pivot and leaves the designer's own size. The kind
// rebuilds what it shows when its placement changed (PlacementChanged) and on a refresh; the
// models it shows are drawn, bounded and picked alike. UI thread only.
class DesignerObject : public Object {
 public:
  // A designer offers the shadow options, but neither the materials list nor a plan shadow.
  // `nameRows`: the kind's ids of the botanical name, zones and statistics rows.
  DesignerObject(const ObjectRef& handle, const DesignerNameRowIds& nameRows);

  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override { return Pos; }
  Point3 GetScalePivot() override { return Pos; }
  float GetAngle() override { return Angle; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                  const Point3& baseScale, const Point3& deltaScale) override;
  int32_t GetSurfaceDepth() override { return 3; }
  void Refresh(int32_t /*what*/) override { MarkDirty(kDirtyFull); }
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  // The union of the shown models' plan bounds.
  Box2 GetPlanBounds(RenderPass& pass) override;
  // Seen from above, a tree is picked anywhere over its crown, not only on its twigs.
  void Pick(PickRecord& pick) override;

  Point3 Pos{0, 0, 0};
  float Angle = 0;
  // The plant's botanical name and hardiness zones, and whether the page shows its
  // statistics: each kind keeps them under its own keys.
  std::string BotName;
  std::string Zones;
  bool ShowStats = true;
  // The botanical name, zones or statistics row `id` into `value`, or set from `value` (the
  // texts cut as OneLineEntry, the switch on for a whole number above 0); false for another
  // row.
  bool GetNameRow(int32_t id, std::string& value) const;
  bool SetNameRow(int32_t id, const std::string& value);

 protected:
  // The height of the ground or surface below (x, z) in the design; 0 without a design or
  // where nothing is hit.
  float GroundHeightBelow(float x, float z) const;

  virtual void PlacementChanged() = 0;
  // The models the designer shows, each made (none before the first build for some kinds).
  virtual std::span<const std::unique_ptr<Model>> ShownModels() const = 0;

 private:
  DesignerNameRowIds nameRows_;
};

// What the designers' property rows share.
// A one-line text field of the plant designers as the design file keeps it: cut at its first
// line break and to 32668 bytes, never inside a UTF-8 character.
std::string OneLineEntry(std::string text);
// Up to `count` numbers separated by "," from the start of `text`, as the designers' records
// keep points and ranges: a number that does not read ends the list; one that is not finite or
// not below 1e9 in size reads as 0, as do the numbers missing at the end.
std::vector<float> ScanDesignerFloats(std::string_view text, size_t count);
// `value` within [minimum, maximum], as a row's whole number.
int32_t ClampDesignerInt(int64_t value, int32_t minimum, int32_t maximum);
// A typed or pasted range keeps the row's limits: a text cannot widen them, and its values are
// brought inside. A text that is no range leaves `target` as it was.
void SetDesignerRangeText(Range& target, const std::string& text);
// The bark's look on a designer's page: the texture and its size, angle and offsets, on the
// rows from the group row to five after it (group, texture, size, angle, x and y offset).
struct DesignerBark {
  std::string& path;
  float& size;
  float& angle;
  float (&offset)[2];
};
// The bark's group and rows; `typeId` and `typeName` are the designer kind's.
void PutDesignerBarkRows(std::vector<Prop>& props, int32_t groupRow, const DesignerBark& bark,
                         int32_t typeId, const char* typeName);
// The size, angle and offset rows (`id` counted from the group row) into `value`, and set from
// the number `typed` within their limits; false for another row (the texture's too).
bool GetDesignerBarkRow(int32_t id, int32_t groupRow, const DesignerBark& bark, std::string& value);
bool SetDesignerBarkRow(int32_t id, int32_t groupRow, const DesignerBark& bark, double typed);
// Builds the class template of designer kind `typeId` once: the title row `titleRow` with
// string `titleText`, then the base object's rows.
void BuildDesignerTemplate(int32_t typeId, int32_t titleRow, uint32_t titleText);

}  // namespace caldrix
