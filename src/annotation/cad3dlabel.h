#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "annotation/cadannotation.h"
#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "objects/resref.h"
#include "plan/richtext.h"
#include "render/textures/scratchimage.h"
#include "view/keyviewowner.h"

namespace caldrix {

class ControlCreator;
class Model;
class PlanShadows;
class Texture;

// A plan callout that shows the design seen through a camera of its own: a leader from the
// called-out point with an arrow head, a frame (rectangle, rounded rectangle or ellipse) with
// a caption, and a rich text beside the frame. Its outline's first curve runs from the arrow
// tip over the leader bends to the frame centre (second-last point) and the camera's ground
// position (last point). The camera stands `elevation` above that point, turned by `heading`
// and tilted down by `pitch` (degrees). Drawn in plan passes only. UI thread only.
class Cad3DLabel : public CadAnnotation, public KeyViewOwner {
 public:
  static constexpr int32_t TypeId = kCad3DLabelTypeId;
  static constexpr int32_t kFileVersion = 100;
  static constexpr uint32_t kNameText = 6726;
  static constexpr uint32_t kPlaceholderText = 7166;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kShapeProp = 13;
  static constexpr int32_t kArrowStyleProp = 14;
  static constexpr int32_t kArrowSizeProp = 15;
  static constexpr int32_t kWidthProp = 16;
  static constexpr int32_t kDepthProp = 17;
  static constexpr int32_t kElevationProp = 18;
  static constexpr int32_t kHeadingProp = 19;
  static constexpr int32_t kPitchProp = 20;
  static constexpr int32_t kPrintStyleProp = 21;
  static constexpr int32_t kDofProp = 22;
  static constexpr int32_t kDofStartProp = 23;
  static constexpr int32_t kDofRangeProp = 24;
  static constexpr int32_t kDofBlurProp = 25;
  static constexpr int32_t kLineStyleProp = 26;
  static constexpr int32_t kEditPointsProp = 27;
  static constexpr int32_t kViewProp = 28;
  static constexpr int32_t kPointTypeProp = 29;
  static constexpr int32_t kTextGroupProp = 30;
  static constexpr int32_t kTextProp = 31;
  static constexpr int32_t kFontProp = 32;
  static constexpr int32_t kAlignProp = 33;
  static constexpr int32_t kStyleProp = 34;
  static constexpr int32_t kTextHeightProp = 35;
  static constexpr int32_t kPaddingProp = 36;
  static constexpr int32_t kColorProp = 37;

  enum FrameShape { kRectangle = 0, kRoundRect = 1, kEllipse = 2 };
  enum TextSide { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kAuto = 4 };

  explicit Cad3DLabel(const ObjectRef& handle);
  ~Cad3DLabel() override;

  // The kind's creation template (once; left alone when it already has rows).
  static void BuildPropTemplate();

  // The picture's pixel size for a frame of `width` by `depth`: 512, 1024 or 2048 on the
  // limiting side (2048, 2048 or 4096 for output) by frame size below 600, below 1200 and
  // from 1200, the other side in the frame's proportion.
  static std::pair<int, int> PictureSize(float width, float depth, bool output);

  // A label from the points (arrow tip, leader bends, frame centre, camera point: at least
  // three) and a creation template's values (a missing row gives 0 or an empty text).
  void SetupFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                     const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Cad3DLabel"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // An output render starting or ending switches the frame between placeholder and picture.
  void OnNotify(uint32_t code) override;
  void SetSelected(bool selected) override;
  // Rebuilds the camera, frame, caption, leader, arrow and text block.
  void Update() override;
  void Draw() override;
  // The picture's fill casts a plan shadow as an opaque sheet would.
  void QueuePlanShadows(PlanShadows& shadows) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Pick(PickRecord& pick) override;
  float GetAngle() override { return angle; }
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  // Mirroring swaps a left or right text side and the text's alignment and turns the heading.
  void TransformShape(const Matrix& matrix) override;
  // Only the leader's points are picked and deleted one by one; the frame centre and the
  // camera point are not.
  void PickSubObjectPoints(PickRecord& pick, const ScreenView& view) override;
  void PickSubObjectSegments(PickRecord& pick, const ScreenView& view) override;
  bool CanDeletePoints(const std::vector<SubObjectEntry>& entries) override;
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override;
  void ExportLines();

  // ---- KeyViewOwner: the camera is the last point of the first curve ---------------------
  int32_t EditedKeyView() override;
  Shape& KeyViewShape() override { return outline; }
  CurvePoint GetKeyView(int32_t index) override;
  void WriteKeyView(int32_t index, const CurvePoint& key, uint32_t dirtyBits) override;

  // Whether the frame shows the rendered view (else the placeholder and its caption).
  bool ShowsPicture() const { return rendered_; }
  const Texture* picture() const { return picture_.get(); }
  // The design seen through the camera at `width` x `height` pixels, as the picture is
  // rendered; empty without a device or current pass, or when the render fails.
  ScratchImage RenderCameraView(int width, int height) const;

  // Whether point `id` of the outline is a leader point (neither frame centre nor camera).
  bool IsLeaderPoint(int32_t id) const;
  // The side that carries the text after the last update (never kAuto).
  int TextSideUsed() const { return side_; }

  // ---- Fields ---------------------------------------------------------------------------
  int shapeType = kRoundRect;
  int arrowIndex = 1;
  float arrowSize = 24.0f;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};
  float width;
  float depth;
  float angle = 0.0f;
  RichText text;
  RichText caption;
  float textHeight = 36.0f;
  int textAlign = kAuto;
  float textPadding = 20.0f;
  float elevation;
  float heading = 0.0f;
  float pitch = 0.0f;
  int printStyle = 0;
  bool enableDof = false;
  float dofStart = 0.0f;
  float dofRange = 0.0f;
  float dofBlur = 0.0f;

  // Derived by the update.
  Point3 textAnchor;
  Point3 cameraPosition;
  Point3 frameCentre;
  Matrix arrowXform;
  Point3 captionAnchor;
  float captionSize = 0.0f;
  float frameWidth = 0.0f;
  float frameDepth = 0.0f;
  std::vector<Point3> textFrame;    // closed
  std::vector<Point3> leaderLine;   // open, arrow tip to the frame's edge
  std::vector<Point3> outlineLine;  // closed frame
  Matrix cameraXform;               // the camera model's placement

 private:
  std::vector<Point3> RawLeader();
  void BuildFrame(float& cx, float& cz);
  void PlaceText(const Matrix& frameTurn);
  void PutRows(std::vector<Prop>& props, bool objectRows);
  // The frame's picture: rendered while the label is selected or the design is rendered for
  // output (again unless only the view-editing tool moved the camera), else the placeholder;
  // then the fill that lays it over the frame.
  void UpdatePicture(const Matrix& frameTurn, const Point3& centre);
  // The design seen through the camera at the frame's picture size; false (the placeholder
  // stays) without a device or when the render fails.
  bool RenderPicture();

  int side_ = kTop;
  ResRef<Texture> picture_;
  bool rendered_ = false;
  ObjectMaterial pictureMaterial_;
  OutlineLook look_;
  Polyline framePolyline_;
  ResRef<Model> cameraModel_;
};

ControlCreator& GetCreatorCad3DLabel();

}  // namespace caldrix
