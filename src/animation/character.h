#pragma once

#include <array>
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

namespace caldrix {

class AnimCtrl;
class ControlCreator;
class Model;
class ModelPart;
struct AnimClipInfo;
struct AnimSet;

// A person (or another figure) of the character library placed in the design: its own
// instance of a model from "data\character\" or "data\character\posed\", an animation chosen
// by name among the clips the clip library offers for that model, and an editable path. A
// character whose clip walks (its root bone travels) follows the path, round and round when
// it is closed; any other stands at the first point facing along the first segment. In the
// walkthrough characters start after their start delay; outside it a character plays only
// while it is selected with its preview on. Playing characters switch between their clip's
// variants by themselves and drive four character values (a pulse, two side swings and a slow
// wave). Lengths in inches, times in seconds of the animation clock. UI thread only.
class Character : public Object {
 public:
  static constexpr int32_t TypeId = kCharacterTypeId;
  static constexpr const char* kDefaultModelPath = "data\\character\\Woman12.cxm";
  static constexpr const char* kStandingAnim = "Standing";
  // The folders the model chooser offers.
  static constexpr const char* kLibraryFolders = "data\\character\\,data\\character\\posed\\";
  static constexpr int32_t kNameText = 9647;
  // The walkthrough start time of a character that has finished its walk for this
  // walkthrough.
  static constexpr float kFinished = 9999999.0f;
  static constexpr uint32_t kViewMask = 539;
  // The move tool's scale handle.
  static constexpr int32_t kScaleHandle = 4;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kModelGroupRow = 12;
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kFlipRow = 14;
  static constexpr int32_t kAnimGroupRow = 15;
  static constexpr int32_t kAnimRow = 16;
  static constexpr int32_t kDelayRow = 17;
  static constexpr int32_t kPreviewRow = 18;
  static constexpr int32_t kPathGroupRow = 19;
  static constexpr int32_t kLoopRow = 20;
  static constexpr int32_t kClosedRow = 21;
  static constexpr int32_t kSnapRow = 22;
  static constexpr int32_t kEditPointsRow = 23;
  static constexpr int32_t kShapeOptionsRow = 24;
  static constexpr int32_t kPointTypeRow = 25;
  static constexpr int32_t kHeightRow = 26;

  // The character values in the order the model takes them.
  enum CharacterValue { kPulse = 0, kNegativeSide = 1, kPositiveSide = 2, kWave = 3 };

  explicit Character(const ObjectRef& handle);
  ~Character() override;

  // ---- Model, clip and placement --------------------------------------------------------
  // Takes a new instance of the model at `path`, its scale from the model's resource
  // information, its animation names and a new controller, then the current animation.
  void SetModel(std::string_view path);
  // Chooses the clips of animation `name` ("Standing" when the model has none of that name;
  // the model's own pose without a "Standing" clip either) and poses their first frame.
  void SetAnim(std::string_view name);
  // Stops playing and poses the clip's first frame.
  void ResetWalk();
  // Starts the looping animation with its variant, pulse and side timers.
  void Play();
  // One pose step: clip variants, placement, character values, boxes.
  void UpdatePose();
  // The placement of a walking character on its path at the root bone's travel.
  void WalkAlongPath(Point3& position, Matrix& placement);
  // The root bone's position in model space, from the bound part chain.
  Point3 GetRootOffset() const;
  // Chooses the next side value and when it changes again.
  void PickSide();
  // Resets a new character to the creation defaults standing at `point`, facing -z.
  void PlaceAt(const Point3& point);
  // Whether the character walks its path with a clip and keeps to the ground.
  bool WalksOnGround() const { return walks && clip_ && snapToGround; }
  bool HasClip() const { return clip_ != nullptr; }
  bool IsClosedPath() const;
  std::string GetModelPath() const;
  Model* model() const { return model_.get(); }
  AnimCtrl* controller() const { return controller_.get(); }
  const AnimSet* clipSet() const { return set_; }
  const AnimClipInfo* clip() const { return clip_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Character"; }
  // The Object keys, the path, then "Model", "StartDelay", "Loop", "Preview", "Anim",
  // "SnapToGround" and "FlipHoriz".
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the path and returns the character to its first-frame pose.
  void Update() override;
  // The per-frame step: starts and stops playing, poses the figure.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  bool IsVisibleInPass(uint32_t renderMode) override;
  void Draw() override;
  void DrawSorted() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void OnWalkthroughStart() override;
  void OnWalkthroughStop() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  std::string GetSourcePath() override { return GetModelPath(); }
  void CollectModels(std::vector<Model*>& models) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &path; }
  // A standing character shows no path to edit.
  bool CanEditPoints() override { return walks && clip_ != nullptr; }
  bool HasPointHeights() override { return !WalksOnGround(); }
  Box3 GetBox3() override { return fullBox; }
  Box3 GetRenderBox() override { return poseBox; }
  Matrix GetXform() override { return path.matrix; }
  void SetXform(const Matrix& xform) override;
  // A figure keeps its model's size: the move tool offers no scale handle for it.
  bool AllowsHandle(int32_t handleKind) override { return handleKind != kScaleHandle; }
  // Mirroring a character without a clip flips it; the path is transformed in every case.
  void TransformShape(const Matrix& matrix) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Fields ---------------------------------------------------------------------------
  Shape path{0};
  std::vector<Point3> pathPoints;
  float pathLength = 0.0f;
  std::string animName = kStandingAnim;
  // The list row's text: a caption and the model's animation names.
  std::string nameList;
  int32_t variantIndex = 0;
  std::vector<ModelPart*> boundParts;
  bool walks = false;
  float scale = 1.0f;
  float startDelay = 0.0f;
  bool preview = false;
  bool loop = false;
  bool snapToGround = true;
  bool flipHoriz = false;
  float walkedBase = 0.0f;
  float prevRootOffset = 0.0f;
  float heading = 0.0f;
  bool arrived = false;
  float walkStart = 0.0f;
  float nextVariant = 0.0f;
  float nextPulse = 0.0f;
  float sideStart = 0.0f;
  float nextSide = 0.0f;
  float sideFrom = 0.0f;
  float sideTo = 0.0f;
  std::array<float, 4> characterValues{};
  Box3 poseBox;
  Box3 fullBox;

 private:
  void ApplyPathSettings();
  void PlaceStanding(Point3& position, Matrix& placement);
  void StepCharacterValues(float clock);
  void StepVariants(float clock);
  void UpdateBoxes(const Point3& position);
  // Whether the walkthrough hides the character now (finished, or its delay still running).
  bool HiddenInWalkthrough() const;
  bool ShowsPlanDecorations();

  ResRef<Model> model_;
  std::unique_ptr<AnimCtrl> controller_;
  const AnimSet* set_ = nullptr;
  const AnimClipInfo* clip_ = nullptr;
  int pathCursor_ = 0;
  float pathCursorDistance_ = 0.0f;
};

// The factory of Character, for the family's registration.
ControlCreator& GetCreatorCharacter();

}  // namespace caldrix
