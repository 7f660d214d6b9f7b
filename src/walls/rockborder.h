#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "materials/objectmaterial.h"
#include "objects/typeids.h"
#include "walls/libraryslot.h"
#include "walls/modelline.h"

namespace caldrix {

class ControlCreator;
class Model;
class ModelProvider;

// A row of stones laid along an open or closed line drawn on the ground: the rocky edge of a
// bed. The stones come from one of two library rows (made for 12-inch stones, scaled to the
// stone size), at an elevation above the ground, in one rock material. A rebuild lays the
// same stones. Lengths in inches. UI thread only.
class RockBorder : public ModelLine {
 public:
  static constexpr int32_t TypeId = kRockBorderTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr int32_t kNameText = 6475;
  static constexpr const char* kDefaultTexture = "data\\rock\\rock174.jpg";
  static constexpr const char* kTextureFolders = "#material,data\\rock\\";
  static constexpr int32_t kListNameText = 5333;
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kMinSize = 3.0f;
  static constexpr float kMaxSize = 60.0f;
  // A vertical move that ends nearer the ground than this snaps onto it.
  static constexpr float kElevationSnap = 6.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 23;
  static constexpr int32_t kElevationRow = 24;
  static constexpr int32_t kSizeRow = 25;
  static constexpr int32_t kSmoothRow = 26;
  static constexpr int32_t kClosedRow = 27;
  static constexpr int32_t kEditPointsRow = 28;
  static constexpr int32_t kShapeOptionsRow = 29;
  static constexpr int32_t kPointTypeRow = 30;
  static constexpr int32_t kInfoGroupRow = 31;
  static constexpr int32_t kLengthRow = 32;

  explicit RockBorder(const ObjectRef& handle);
  ~RockBorder() override;

  // ---- Creation ---------------------------------------------------------------------------
  // A border through `points` with the creation settings `values` (the type's template when
  // empty).
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values = {});
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // The elevation after a vertical move by `delta` from `start`: within the rows' limits, onto
  // the ground with `snap` when it ends within 6 of it, and never below it unless the border
  // keeps an absolute height.
  static float MovedElevation(float start, float delta, bool snap, bool absolute);

  // ---- Properties (rockborderprops.cpp) ---------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Refills the built stones from the material, without a rebuild.
  void ApplyMaterial();
  // A library texture of this name changed on disk: the material takes it again at its
  // real-world size. False, and nothing changes, when the border does not show it.
  bool RefreshTexture(std::string_view textureName);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "RockBorder"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void AddToMaterialList(MaterialList& list) override;
  bool HasElevation() override { return IsAbsoluteHeight(); }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;

  // --- Settings (saved) ---
  float size = 21.0f;
  bool smooth = false;
  ObjectMaterial material;
  float elevation = 0.0f;

  // --- Derived by the last build ---
  float rockVolume = 0.0f;
  // The library rows the build reads; the program's model cache when null.
  ModelProvider* models = nullptr;
};

// The starting look of a border's material slot.
inline constexpr LibrarySlotDefaults kRockBorderSlot{
    RockBorder::kMaterialRow, RockBorder::kTextureFolders, 6321, RockBorder::kListNameText,
    RockBorder::kDefaultTexture};

// The factory of RockBorder, for the family's registration.
ControlCreator& GetCreatorRockBorder();

}  // namespace caldrix
