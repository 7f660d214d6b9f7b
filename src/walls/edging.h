#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "materials/viewmaterial.h"
#include "objects/typeids.h"
#include "walls/modelline.h"

namespace caldrix {

class ControlCreator;
class Model;
class WideLine;

// A low, thin wall along an open or closed line: bed and lawn edging, brick or stone kerbs.
// Every outline point carries its own height above the ground (data slot 0); the edging has
// one width and one material, and its whole bottom lies at the lowest ground under its points.
// The drawn line is one face; the wall stands towards (-dz, 0, dx) of the line's direction,
// or on the other side with switchSides. Lengths in inches. UI thread only.
class Edging : public ModelLine {
 public:
  static constexpr int32_t TypeId = kEdgingTypeId;
  static constexpr int32_t kVersion = 101;
  static constexpr int32_t kNameText = 6444;
  static constexpr const char* kLibraryFolders =
      "#material,data\\retwall\\,data\\washes\\,data\\hatch\\";
  static constexpr const char* kDefaultTexture = "data\\retwall\\brick22.jpg";
  static constexpr int32_t kMaterialCaptionText = 6321;
  static constexpr int32_t kChooserText = 5311;
  static constexpr int32_t kHeightSlot = 0;
  static constexpr float kMinPointHeight = 1.0f;
  static constexpr float kMaxPointHeight = 120.0f;
  static constexpr float kMinWidth = 0.05f;
  static constexpr float kMaxWidth = 60.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kWidthRow = 38;
  static constexpr int32_t kSwitchSidesRow = 39;
  static constexpr int32_t kClosedRow = 40;
  static constexpr int32_t kEditPointsRow = 41;
  static constexpr int32_t kShapeOptionsRow = 42;
  static constexpr int32_t kPointTypeRow = 43;
  static constexpr int32_t kPointHeightRow = 44;
  static constexpr int32_t kInfoGroupRow = 45;
  static constexpr int32_t kLengthRow = 46;

  explicit Edging(const ObjectRef& handle);
  ~Edging() override;

  // ---- Creation ---------------------------------------------------------------------------
  // An edging through `points` with the creation settings `values` (the type's template when
  // empty): every point takes the template's height.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values = {});
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Keeps the values within the rows' limits (loaded designs may hold anything).
  void ClampValues();

  // ---- Properties (edgingprops.cpp) -------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Refills the built meshes from the 3D look, without a rebuild.
  void ApplyMaterial();

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Edging"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void QueueGrassBlocker() override;
  void AddToMaterialList(MaterialList& list) override;
  bool HasPointHeights() override { return true; }
  // A mirrored open edging keeps its wall on the same side of the mirrored line.
  void TransformShape(const Matrix& matrix) override;
  virtual float GetTopHeight() { return topHeight; }

  // --- Settings (saved) ---
  ViewMaterial material;
  float width = 4.0f;
  bool switchSides = false;

  // --- Derived by the last build ---
  // The level of the bottom: the lowest ground under the points.
  float base = 0.0f;
  std::vector<std::vector<Point3>> footprint;
  float topHeight = 0.0f;
  std::unique_ptr<WideLine> outlineLine;

 private:
  void SetUpOutline();
  void DrawPlanView();
};

// The factory of Edging, for the family's registration.
ControlCreator& GetCreatorEdging();

}  // namespace caldrix
