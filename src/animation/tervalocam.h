#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "plan/richtext.h"
#include "platform/image.h"
#include "view/keyviewowner.h"

namespace caldrix {

class ControlCreator;
class Model;
class RenderProgress;
struct RenderPassOptions;
class TransitionTargets;

// The on-screen caption of one stop of a camera tour: a rich text with its size, its place
// in the picture (0 to 8, rows top to bottom), margin, transparency and shadow.
struct TourCaption {
  TourCaption();

  // Seven fields joined by character 7: the text in hex form, enabled, font size, position,
  // margin, transparency, shadow.
  std::string ToText() const;
  // Reads the seven-field form and the older ten-field one (plain text, font name, style,
  // colour as 0x00BBGGRR); any other form leaves the caption as it is.
  void FromText(std::string_view text);
  // Enabled and with text to show.
  bool Shows() const { return enabled && !text.runs.empty() && !text.empty(); }

  bool enabled = false;
  RichText text;
  int32_t fontSize = 20;
  int32_t position = 4;
  int32_t margin = 1;
  int32_t transparency = 0;
  bool shadow = true;
};

// One frame of a tour's frame list: the camera, the segment it lies on, the hour and the
// depth of field (blur 0: none).
struct TourFrame {
  Point3 eye;
  Point3 target{0.0f, 0.0f, 1.0f};
  int32_t segment = 0;
  float hour = 0.0f;
  float focusStart = 0.0f;
  float focusRange = 0.0f;
  float blur = 0.0f;
};

// The look-ahead view of a blended transition at the same instant, its type (2 to 12) and
// how far it has run (0 to 1).
struct TourTransitionFrame : TourFrame {
  int32_t type = 0;
  float progress = 0.0f;
};

// A camera tour: a path of stops drawn in the plan. Each point carries the view direction,
// its height above what lies below, hold time, speed leaving it, its transition to the next
// stop, smooth braking and starting, the time of day, depth of field and its own caption
// (data slot 11 indexes the caption list; entry 0 is a spare that no point uses). The tour is
// played from its frame list, built once per frame rate by BuildFrames. Lengths in inches,
// speeds in feet per second in the point data. UI thread only.
class TervaloCam : public Object, public KeyViewOwner {
 public:
  static constexpr int32_t TypeId = kTervaloCamTypeId;
  static constexpr int32_t kVersion = 304;
  static constexpr int32_t kNameText = 6471;
  static constexpr const char* kModelPath = "data\\ui\\camera.cxm";
  static constexpr float kDefaultHeight = 72.0f;
  static constexpr float kMaxHeight = 14400.0f;
  static constexpr float kMinHeight = -3600.0f;
  // Camera acceleration, inches per second squared.
  static constexpr float kAcceleration = 96.0f;

  // Point data slots.
  enum Slot {
    kHeadingSlot = 0,
    kPitchSlot = 1,
    kHeightSlot = 2,
    kHoldSlot = 5,
    kSpeedSlot = 6,
    kTransitionSlot = 7,
    kDecelerateSlot = 8,
    kAccelerateSlot = 9,
    kHourSlot = 10,
    kCaptionSlot = 11,
    kDepthSlot = 12,
    kFocusStartSlot = 13,
    kFocusRangeSlot = 14,
    kBlurSlot = 15,
  };
  static constexpr int kTransitionCount = 13;
  static constexpr uint32_t kNotifyEnvironment = 6;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kPathGroupRow = 12;
  static constexpr int32_t kNameRow = 13;
  static constexpr int32_t kClosedRow = 14;
  static constexpr int32_t kReverseRow = 15;
  static constexpr int32_t kEditPointsRow = 16;
  static constexpr int32_t kShapeOptionsRow = 17;
  static constexpr int32_t kPointTypeRow = 18;
  static constexpr int32_t kHeightRow = 19;
  static constexpr int32_t kHeadingRow = 20;
  static constexpr int32_t kPitchRow = 21;
  static constexpr int32_t kPreviewRow = 22;
  static constexpr int32_t kPreviewPositionRow = 23;
  static constexpr int32_t kViewToggleRow = 24;
  static constexpr int32_t kPreviousPointRow = 25;
  static constexpr int32_t kNextPointRow = 26;
  static constexpr int32_t kViewGroupRow = 27;
  static constexpr int32_t kHoldRow = 28;
  static constexpr int32_t kHourRow = 29;
  static constexpr int32_t kTransitionRow = 30;
  static constexpr int32_t kSpeedRow = 31;
  static constexpr int32_t kDecelerateRow = 32;
  static constexpr int32_t kAccelerateRow = 33;
  static constexpr int32_t kDepthRow = 34;
  static constexpr int32_t kFocusStartRow = 35;
  static constexpr int32_t kFocusRangeRow = 36;
  static constexpr int32_t kBlurRow = 37;
  static constexpr int32_t kCaptionGroupRow = 38;
  static constexpr int32_t kCaptionOnRow = 39;
  static constexpr int32_t kCaptionTextRow = 40;
  static constexpr int32_t kCaptionSizeRow = 43;
  static constexpr int32_t kCaptionTransparencyRow = 44;
  static constexpr int32_t kCaptionPositionRow = 45;
  static constexpr int32_t kCaptionMarginRow = 46;
  static constexpr int32_t kCaptionShadowRow = 48;

  explicit TervaloCam(const ObjectRef& handle);
  ~TervaloCam() override;

  // ---- Tour ------------------------------------------------------------------------------
  // The path through `points` (open or closed), every stop aimed at the middle of their box,
  // with the default stop data.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed);
  // The number of frames at `frameRate`; the lists are built on first use after an Update
  // or a change of the rate. A path of fewer than two points has no frames.
  int32_t BuildFrames();
  // -1 with no frames. With -1: the frame at the preview position; otherwise the first frame
  // on `segment`, or the last when none lies on it.
  int32_t FrameIndexAt(int32_t segment) const;
  // The one selected point while the tour is selected in point editing, else -1.
  int32_t GetSelectedPointIndex();
  // The view through stop `index`, or with -1 through the frame at the preview position, and
  // that frame's index; -1 (and no view) when the tour has no frames.
  int32_t PreviewView(int32_t index, Matrix& view);
  // Renders frame `index` (clamped to the list) into `targets`: the frame's camera, lighting by
  // hour, depth of field and caption, and while the tour plays or changes (or `progress` is
  // given) a running transition blended over it through its mask. With `faceCamera` the
  // frame's eye looks through the current pass's view rotation (one face of a cube capture)
  // and no caption is drawn. False when nothing was drawn (no frames, no targets) or the
  // progress asked to stop; a stop after the transition picture leaves the main view undrawn.
  bool RenderFrame(TransitionTargets& targets, int32_t index, bool faceCamera,
                   RenderProgress* progress);
  // Renders the still view from the current point into `targets`, with that point's depth of
  // field and caption and the current pass's lighting.
  bool RenderPointView(TransitionTargets& targets);
  // The camera-view picture of `width` x `height` (the preview strip): through `targets` (made
  // anew when missing or of another size) in a capture pass of the design's field of view and
  // its light at "HourOfDay", the still view from the current stop for `frame` below 1 or in
  // point editing, else frame `frame`; read back as a canvas image, empty when nothing could
  // be drawn. The pass current before stays current.
  platform::Image RenderPreview(std::unique_ptr<TransitionTargets>& targets, int width,
                                int height, int32_t frame, bool pointEditing);
  // Queues caption `index` on the current pass when it is enabled.
  void DrawCaption(int32_t index);
  // Places the camera model at point `index`, or at the preview position with -1.
  void SetCameraModelPose(int32_t index);
  // Gives every point its own caption, in point order (entry 0 stays the spare).
  void CompactCaptions();
  // The caption of point `index`, or null.
  TourCaption* CaptionOf(int32_t index);
  bool IsClosedPath() const { return !path.curves.empty() && path.curves[0]->closed; }
  // The points of the path in the world, with their data.
  const CurvePointList* Points() const;
  // Whether point `index` of the path is in the point selection.
  bool IsPointSelected(size_t index) const;
  // The captions of the selected points.
  std::vector<TourCaption*> SelectedCaptions();
  // The rows of the kind's template (the creation tool's defaults).
  static void FillPropTemplate(std::vector<Prop>& props);
  void SaveCaptions(PersistStream& stream) const;
  void LoadCaptions(PersistStream& stream);
  const std::vector<std::unique_ptr<TourFrame>>& frames() const { return frames_; }
  const std::vector<std::unique_ptr<TourTransitionFrame>>& transitionFrames() const {
    return transitionFrames_;
  }
  Model* model() const { return model_.get(); }

  // ---- Object ----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "TervaloCam"; }
  // The Object keys, "Version", "Name", "Reverse", the path, "NumText" and "Text%d".
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // A change of the environment or the time of day (code 6) builds the frames anew (their
  // hours start from the design's), except while the walkthrough runs.
  void OnNotify(uint32_t code) override;
  // Follows the point selection with the camera model.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &path; }
  bool HasPointHeights() override { return true; }
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  // A tour path is never offset.
  bool CanOffset() override { return false; }
  void OffsetOutline(const Shape& /*start*/, float /*distance*/) override {}
  Box3 GetBox3() override { return box_; }
  Box3 GetRenderBox() override { return renderBox_; }
  Matrix GetXform() override { return path.matrix; }
  void SetXform(const Matrix& xform) override;
  // The move tool's scale and stretch handles do not apply to a camera.
  bool AllowsHandle(int32_t handleKind) override { return handleKind != 4 && handleKind != 5; }
  // The path is transformed and every heading turns with it.
  void TransformShape(const Matrix& matrix) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- KeyViewOwner: each stop is a key view, stored whole in the path --------------------
  // The first stop in the point selection, -1 for none.
  int32_t EditedKeyView() override;
  Shape& KeyViewShape() override { return path; }
  CurvePoint GetKeyView(int32_t index) override;
  void WriteKeyView(int32_t index, const CurvePoint& key, uint32_t dirtyBits) override;
  std::string KeyViewTitle() override { return name; }

  // ---- Fields ----------------------------------------------------------------------------
  std::string name;
  Shape path{0};
  // Set by whatever plays this tour (the walkthrough, a movie).
  bool playing = false;
  int32_t currentPoint = 0;
  // Percent of the frame list.
  float previewPosition = 0.0f;
  bool reverse = false;
  float frameRate = 30.0f;
  float builtFrameRate = 0.0f;
  std::vector<std::unique_ptr<TourCaption>> captions;

 private:
  void ApplyPathSettings();
  void AimAtCentre(bool setDefaults);
  void TakeName();
  bool SetCaptionProp(int32_t id, const std::string& value, const PropExtra* extra);
  void SaveCaptionUndo(PropExtra& undo) const;
  void RestoreCaptionUndo(const PropExtra& undo);
  void DrawPlanOverlay();
  void DrawIcons();
  bool ShowsOverlay();

  Box3 box_;
  Box3 renderBox_;
  ResRef<Model> model_;
  std::vector<std::unique_ptr<TourFrame>> frames_;
  std::vector<std::unique_ptr<TourTransitionFrame>> transitionFrames_;
};

// Appends every tour of the design to `tours`, then sorts the whole list by name without
// regard to case.
void ListCameraTours(std::vector<ObjectRef>& tours);
// The index of the first entry whose tour is named `name` (case ignored); -1 when none.
// Entries that no longer name a tour never match.
int32_t FindCameraTour(const std::vector<ObjectRef>& tours, std::string_view name);

// Lights `options` for `frame`: its hour (the hour's preset and sun) and its depth of field,
// switched on when it blurs.
void ApplyFrameLighting(RenderPassOptions& options, const TourFrame& frame);

// The factory of TervaloCam, for the family's registration.
ControlCreator& GetCreatorTervaloCam();

}  // namespace caldrix
