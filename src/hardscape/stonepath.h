#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hardscape/stoneobject.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;

// Where one stone of a stepping-stone path went: its placement point on the curve at its
// final height and its turns in radians (pitch about x, heading about y, roll about z).
struct PlacedStone {
  Point3 position;
  float pitch = 0.0f;
  float heading = 0.0f;
  float roll = 0.0f;
};

// Stepping stones along a drawn curve: one library stone repeated at one pitch (the stone's
// length plus the spacing), each turned by a fixed angle, at random or along the curve, and
// tilted to the ground under it. The stones can be broken out into separate accessories
// (ExplodeStonePathCmd). UI thread only.
class StonePath : public StoneObject {
 public:
  static constexpr int32_t TypeId = kStonePathTypeId;
  static constexpr const char* kDefaultModelPath = "data\\stonepath\\Stepping Stone72.cxm";
  static constexpr const char* kLibraryFolder = "data\\stonepath\\";
  static constexpr int32_t kNameText = 10672;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kModelGroupRow = 12;
  // 13 is StoneObject's kModelRow.
  static constexpr int32_t kOptionsGroupRow = 14;
  // 15 to 17 are StoneObject's kWidthRow, kLengthRow and kHeightRow.
  static constexpr int32_t kElevationRow = 18;
  static constexpr int32_t kSpacingRow = 19;
  static constexpr int32_t kOrientRow = 20;
  static constexpr int32_t kAngleRow = 21;
  static constexpr int32_t kScaleEvenlyRow = 22;
  static constexpr int32_t kExplodeRow = 23;
  static constexpr int32_t kEditPointsRow = 24;
  static constexpr int32_t kShapeOptionsRow = 25;
  static constexpr int32_t kPointTypeRow = 26;
  static constexpr int32_t kInfoGroupRow = 27;
  static constexpr int32_t kCountRow = 28;
  static constexpr int32_t kLengthInfoRow = 29;
  // The model chooser's options button: the custom-material editor.
  static constexpr int32_t kMaterialsCommand = 30;
  // Orientations.
  static constexpr int32_t kFixed = 0;
  static constexpr int32_t kRandom = 1;
  static constexpr int32_t kAlongCurve = 2;
  // Limits of the rows; the width and length lie within StoneObject's kMinSize..kMaxSize.
  static constexpr float kMinHeight = 0.1f;
  static constexpr float kMaxHeight = 24.0f;
  static constexpr float kMaxSpacing = 600.0f;

  explicit StonePath(const ObjectRef& handle);
  ~StonePath() override;

  // ---- Properties -------------------------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object -----------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;

  // ---- Model, sizes and layout ------------------------------------------------------------
  // Takes the stone at `path`, centred on the origin and standing on y = 0.
  void SetModel(std::string_view path) override;
  void ClampValues() override;
  // Lays the stones along the curve into the composite model and records them.
  void Build() override;
  // The stone's matrix at `p` with `heading` (radians), tilted to the ground under its
  // footprint unless at an absolute height; `pitch` and `roll` receive the tilt.
  Matrix ComputeStoneXform(const Point3& p, const Point3& scale, float heading, float& pitch,
                           float& roll);

  int32_t orient = kAlongCurve;
  float angle = 0.0f;
  float spacing = 12.0f;
  std::vector<PlacedStone> placedStones;

 protected:
  bool SetKindProp(int32_t id, const std::string& value, float number) override;
  void GetKindProp(int32_t id, std::string& value) override;
  // The spacing, orientation, angle and model; the model comes in at its own size.
  void TakeTemplateValues(const std::vector<Prop>& values) override;

 private:
  void PlaceStone(const Point3& p, const Point3& scale, float heading);
};

ControlCreator& GetCreatorStonePath();

}  // namespace caldrix
