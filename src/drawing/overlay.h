#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "objects/transformobj.h"
#include "terrain/region.h"

namespace caldrix {

class ControlCreator;
class EmbeddedTexture;
class SceneObjectList;

// A picture laid flat on the ground: a rectangle of Width x Length inches centred on Pos,
// turned by Angle (or by the design's north, "CompassAngle", with UseCompass), optionally
// flipped, painted with a picture of "data\overlay\" or with a ".cxt" drawing, whose page the
// plan shows sharp at every zoom. It is a Region without ground shaping, border or grass: the
// rectangle replaces the outline, and only its own keys are saved (never the outline). The
// road decal derives from it. UI thread only.
class Overlay : public Region {
 public:
  static constexpr int32_t TypeId = kOverlayTypeId;
  static constexpr int32_t kVersion = 403;
  static constexpr uint32_t kNameText = 6462;
  static constexpr const char* kDefaultPicture = "data\\overlay\\compass2.dds";
  static constexpr const char* kPictureFolder = "data\\overlay\\";
  // The larger side never exceeds this (36000 x 2 inches).
  static constexpr float kMaxSide = 72000.0f;
  static constexpr float kDefaultSide = 240.0f;  // 20 feet
  static constexpr float kMinSide = 1.0f;
  // The embedded drawing's draw order in the plan and its background factor (10 keeps the
  // page's white).
  static constexpr float kEmbedDepth = 9999999.0f;
  static constexpr float kEmbedBackground = 10.0f;

  // Rows: the picture rows take the places of the region's two texture rows.
  static constexpr int32_t kTitleProp = 82;
  static constexpr int32_t kPictureProp = 15;
  static constexpr int32_t kPlanPictureProp = 25;
  static constexpr int32_t kTranspProp = 83;
  static constexpr int32_t kWidthProp = 84;
  static constexpr int32_t kLengthProp = 85;
  static constexpr int32_t kAngleProp = 86;
  static constexpr int32_t kAspectProp = 87;
  static constexpr int32_t kFlipHorizProp = 88;
  static constexpr int32_t kFlipVertProp = 89;
  static constexpr int32_t kUseCompassProp = 90;
  static constexpr int32_t kTervaloProp = 91;
  static constexpr int32_t kResizeToggleProp = 92;
  static constexpr int32_t kUseDrawingSizeProp = 93;

  explicit Overlay(const ObjectRef& handle);
  ~Overlay() override;

  // ---- Properties -----------------------------------------------------------------------
  // The kind's settings list (the creation tool's defaults), built once; the road decal's
  // template starts from it.
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Creation -------------------------------------------------------------------------
  // A new overlay at `point` with the settings `values` (a missing row reads 0 or off), a
  // render priority above the regions of the design, and, when `size` is given, that size
  // (a near-zero side takes the picture's library size); with Aspect the length follows the
  // width by the picture's proportions. `objects` (the design's, when given) places it above
  // the design's ground areas.
  void SetFromTemplate(const Point3& point, const std::vector<Prop>& values,
                       const std::optional<Point2>& size, const SceneObjectList* objects = nullptr);

  // ---- Size and placement -----------------------------------------------------------------
  // The picture's width over its height: that of the look that paints the plan's rectangle (a
  // drawing's picture has its page's proportions); 1 when unknown.
  float PictureAspect() const;
  // Width and length as they are stored, the length following the width when Aspect is on;
  // each at least 1 inch. Marks the overlay dirty when either changed.
  void ApplySize(float width, float length);
  // The angle the rectangle is turned by, degrees: the design's north with UseCompass.
  float AngleInUse() const;
  const Matrix& placement() const { return placement_; }
  EmbeddedTexture* drawing() const { return drawing_.get(); }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Overlay"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Site changes (9) rebuild it; so does a new north (5) while it follows the compass.
  void OnNotify(uint32_t code) override;
  bool AffectsTerrain() override { return false; }
  void Update() override;
  void Draw() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  void TakeShape(const Shape&, int32_t, const std::vector<Prop>&) override {}

  // An overlay is placed as a whole: its rectangle has no points to edit.
  bool CanEditPoints() override { return false; }
  bool HasEditableOutline() override { return false; }
  bool MovesAsWhole() override { return true; }
  bool CanRoundCorners() override { return false; }
  bool CanBevelCorners() override { return false; }
  bool CanOffset() override { return false; }
  void AddSnapTargets(SnapEngine&, int32_t) override {}

  Matrix GetXform() override { return placement_; }
  void SetXform(const Matrix&) override {}
  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override { return Pos; }
  Point3 GetScalePivot() override { return Pos; }
  // (Width, 1, Length): a scale record keeps the start size in its base scale.
  Point3 GetScale() override { return {Width, 1.0f, Length}; }
  float GetAngle() override;
  ScaleObj* NewScaleObj() override;
  void ApplyScale(ScaleObj& record) override;
  void RevertScale(ScaleObj& record) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  // `baseScale` is the start size (GetScale); Width and Length grow by 1 + deltaScale, with
  // Aspect by one factor, never below 1 inch.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                  const Point3& baseScale, const Point3& deltaScale) override;
  // No turning while the overlay follows the compass (the move tool's rotate handle).
  bool AllowsHandle(int32_t handleKind) override;
  // Paste and the mirror of the whole design: the placement followed by `matrix`; a
  // reflection toggles Mirror.
  void TransformShape(const Matrix& matrix) override;

  // ---- Fields -----------------------------------------------------------------------------
  Point3 Pos;
  float Width = 0.0f;
  float Length = 0.0f;
  float Angle = 0.0f;  // degrees
  bool Aspect = true;
  bool Tervalo = false;  // shown in the walkthrough
  bool Mirror = false;   // the picture's v axis is not flipped: the picture shows mirrored
  float Transp = 0.0f;   // percent
  bool UseCompass = false;
  bool UseDrawingSize = true;
  std::string EncPoly;
  bool FlipHoriz = false;
  bool FlipVert = false;
  std::vector<std::string> drawingLayers;

 protected:
  float AreaOpacity(bool plan) const override;

 private:
  // Keeps the drawing in step with the picture of the active look.
  void LoadDrawing();
  void BuildPlacement();
  // The look that paints the rectangle: the plan look when it has its own.
  const ObjectMaterial& ActiveLook() const;
  // Width x Length within kMaxSide on the larger side, keeping their ratio.
  void ClampSize();
  void LengthFromWidth();

  Matrix placement_;
  std::unique_ptr<EmbeddedTexture> drawing_;
};

// The scale record of an overlay: it remembers the drawing-size switch, which a scale clears
// and its undo restores.
class ScaleOverlay : public ScaleObj {
 public:
  explicit ScaleOverlay(Overlay& overlay);
  bool useDrawingSize = true;
};

ControlCreator& GetCreatorOverlay();

}  // namespace caldrix
