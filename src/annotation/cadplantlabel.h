#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "annotation/framedlabel.h"
#include "annotation/labelframe.h"
#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "plan/richtext.h"

namespace caldrix {

class CadSymbol;
class ControlCreator;

// A plan label that names a plant and shows its picture: a leader drawn point by point with an
// arrow head at its first point, the plant's picture centred on the last point (drawn by an
// owned symbol that never enters the design), an optional outline (rectangle, rounded
// rectangle or circle) round the picture with an optional fill, and a rich text beside it in
// which "<COM>" and "<BOT>" show the plant's common and botanical names. Models and seeds show
// a picture rendered once and kept on disk; picture files are shown as they are. Drawn in plan
// passes only. UI thread only.
class CadPlantLabel : public FramedLabel {
 public:
  static constexpr int32_t TypeId = kCadPlantLabelTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6489;
  static constexpr uint32_t kKindText = 6702;
  static constexpr const char* kDefaultPath = "data\\plant_picture\\palm_fan.png";
  static constexpr const char* kFolders =
      "data\\plant\\,data\\plant2\\,data\\plant3\\,data\\tree\\,data\\tree2\\,data\\shrub\\,"
      "data\\shrub2\\";

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kPlantGroupProp = 12;
  static constexpr int32_t kPathProp = 13;
  static constexpr int32_t kSizeProp = 14;
  static constexpr int32_t kAngleProp = 15;
  static constexpr int32_t kMoreGroupProp = 16;
  static constexpr int32_t kOutlineProp = 17;
  static constexpr int32_t kPaddingProp = 18;
  static constexpr int32_t kArrowStyleProp = 19;
  static constexpr int32_t kArrowSizeProp = 20;
  static constexpr int32_t kLineStyleProp = 21;
  static constexpr int32_t kEditPointsProp = 22;
  static constexpr int32_t kPointTypeProp = 23;
  static constexpr int32_t kTextGroupProp = 24;
  static constexpr int32_t kTextProp = 25;
  static constexpr int32_t kFontProp = 26;
  static constexpr int32_t kAlignProp = 27;
  static constexpr int32_t kStyleProp = 28;
  static constexpr int32_t kTextHeightProp = 29;
  static constexpr int32_t kColorProp = 30;
  static constexpr int32_t kFillGroupProp = 31;
  static constexpr int32_t kFillColorProp = 32;
  static constexpr int32_t kFillTranspProp = 33;

  enum Side { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kAuto = 4 };

  explicit CadPlantLabel(const ObjectRef& handle);
  ~CadPlantLabel() override;

  static void BuildPropTemplate();

  // A label from the creation tool's points (arrow tip first, picture centre last), their
  // point types, the text (plain or in hex form; null or empty gives the two names) and the
  // tool's values (a missing row gives 0, an empty text or white).
  void SetupFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                     const std::string* plain, const std::vector<Prop>& values);
  // Chooses the plant: the picture (the cached one of a model or seed, made when missing) and
  // the names from the library (the file title when it does not describe the plant).
  void SetPath(const std::string& path);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadPlantLabel"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void Pick(PickRecord& pick) override;
  // Mirroring swaps a text left or right of the picture.
  void TransformShape(const Matrix& matrix) override;
  void ExportLines();

  CadSymbol* picture() const { return picture_; }
  // The side the text stands on after the automatic choice.
  int effectiveAlign() const { return effectiveAlign_; }

  // ---- Fields ---------------------------------------------------------------------------
  // The arrow, line, text, text height and side (textAlign) are the look's; the outline,
  // padding and fill the frame's.
  std::string path;
  float size = 60.0f;
  float angle = 0.0f;
  std::string commonName;
  std::string botanicalName;

  // Derived by the update.
  RichText displayText;
  Polyline textFrame;  // closed

 protected:
  float& TextTurn() override { return angle; }

 private:
  void BuildOutline(const Point3& c, float w, float& width, float& depth, Point3& centre);
  void PlaceText(const Point3& c, float w, float d, const Matrix& turn);
  void PutRows(std::vector<Prop>& props, bool objectRows);

  CadSymbol* picture_ = nullptr;
  ObjectRef pictureRef_{-1, 0};
  int effectiveAlign_ = kBottom;
};

ControlCreator& GetCreatorCadPlantLabel();

}  // namespace caldrix
