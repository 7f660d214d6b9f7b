#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Model;
class Scene;

// An object that moves others: an influence box standing on the ground and an optional path
// with hold times, speeds and smooth starts and stops per point. While it plays, every
// animatable object whose box overlaps the influence box is carried along the path (turned
// with it as far as the follow mode asks) and spun about the box centre; when it stops,
// every carried object is put back exactly where it was. It plays in the walkthrough after
// its start delay and in the editor while it is the only selected object with its preview
// on. The translucent box with its arrow shows only in the editor. The path is sampled once
// after each change, 30 samples a second, so a frame only blends two samples. Lengths in
// inches, times in seconds of the animation clock. UI thread only.
class AnimObj : public Object {
 public:
  static constexpr int32_t TypeId = kAnimObjTypeId;
  static constexpr int32_t kNameText = 10464;
  static constexpr float kNotScheduled = 9999999.0f;
  static constexpr float kSampleRate = 30.0f;
  // The path's point data slots.
  static constexpr int kElevationSlot = 0;
  static constexpr int kHoldSlot = 3;
  static constexpr int kSpeedSlot = 4;
  static constexpr int kDecelerateSlot = 5;
  static constexpr int kAccelerateSlot = 6;
  // Follow modes.
  static constexpr int32_t kFollowPosition = 0;
  static constexpr int32_t kFollowDirection = 1;
  static constexpr int32_t kFollowOrientation = 2;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kBaseGroupRow = 12;
  static constexpr int32_t kWidthRow = 13;
  static constexpr int32_t kLengthRow = 14;
  static constexpr int32_t kHeightRow = 15;
  static constexpr int32_t kMoreGroupRow = 16;
  static constexpr int32_t kDelayRow = 17;
  static constexpr int32_t kPreviewRow = 18;
  static constexpr int32_t kUsePathRow = 19;
  static constexpr int32_t kClosedRow = 20;
  static constexpr int32_t kSnapRow = 21;
  static constexpr int32_t kLoopRow = 22;
  static constexpr int32_t kFollowRow = 23;
  static constexpr int32_t kEditPointsRow = 24;
  static constexpr int32_t kShapeOptionsRow = 25;
  static constexpr int32_t kPointTypeRow = 26;
  static constexpr int32_t kElevationRow = 27;
  static constexpr int32_t kHoldRow = 28;
  static constexpr int32_t kSpeedRow = 29;
  static constexpr int32_t kDecelerateRow = 30;
  static constexpr int32_t kAccelerateRow = 31;
  static constexpr int32_t kSpinGroupRow = 32;
  static constexpr int32_t kSpinXRow = 33;
  static constexpr int32_t kSpinYRow = 34;
  static constexpr int32_t kSpinZRow = 35;

  explicit AnimObj(const ObjectRef& handle);
  ~AnimObj() override;

  // ---- Its own operations ---------------------------------------------------------------
  // A new box of `size` centred on `centre` (a height below 0.00001 becomes
  // min(max(width, length) / 2, 12)) with a path 360 inches straight ahead (+z).
  void InitFromRect(const Point3& centre, const Point3& size);
  // Attaches the animatable objects of `scene` that overlap the box; false when one of them
  // belongs to a group (nothing attached then).
  bool Start(Scene& scene);
  // Puts every attached object back where it was and lets it go.
  void Stop();
  // Starts and stops playing by the editor's preview rule or the walkthrough's schedule.
  void CheckPlay();
  // Samples the path (timed samples and point frames).
  void BuildPath();
  void ResetOrientation();
  // The placement of this frame: spin, path or selected point, proxy and attached objects.
  void UpdateTransform();
  void ApplyPathAtTime(Matrix& m);
  void ApplyPlacement(Matrix& m, const Point3& position, const Point3& direction,
                      const Point3& up, float blend);
  // The path point whose placement the editor shows in point editing; -1 for none.
  int32_t GetSelectedPathPoint();
  bool IsClosedPath() const { return !path.curves.empty() && path.curves[0]->closed; }
  bool IsPlaying() const { return playing; }
  const std::vector<ObjectRef>& Attached() const { return attached; }
  // The animated object that carries `object` now; null when none does.
  static AnimObj* CarrierOf(const Object& object);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "AnimObj"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  void DrawSorted() override;
  bool ShowsEditMarkers() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void OnRemovedFromScene() override;
  void OnWalkthroughStart() override;
  void OnWalkthroughStop() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Shape* GetShape() override { return &path; }
  bool CanSplitAt(int32_t /*id*/) override { return false; }
  bool CanJoinWith(int32_t /*id*/, const SubObjectEntry& /*other*/) override { return false; }
  bool HasEditableOutline() override { return usePath; }
  bool CanEditPoints() override { return usePath; }
  bool HasPointHeights() override { return !(usePath && snapToGround); }
  Box3 GetBox3() override { return objectBox; }
  Box3 GetRenderBox() override { return renderBox; }
  Matrix GetXform() override { return path.matrix; }
  void SetXform(const Matrix& xform) override;
  // The move tool offers neither its scale nor its rotate handle.
  bool AllowsHandle(int32_t handleKind) override;
  bool IsAbsoluteHeight() override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Fields ---------------------------------------------------------------------------
  // Width (x), height (y), length (z).
  Point3 size{1.0f, 1.0f, 1.0f};
  Shape path{0};
  Box3 objectBox;
  Box3 renderBox;
  bool usePath = false;
  Point3 origin;
  float objectSpeed = 6.0f;
  // Degrees per second about x, y and z.
  Point3 rotateSpeed;
  float startDelay = 0.0f;
  float startTime = kNotScheduled;
  bool preview = false;
  bool loop = true;
  bool snapToGround = true;
  bool playing = false;
  bool finished = false;
  int32_t follow = kFollowDirection;
  std::vector<ObjectRef> attached;
  std::vector<Matrix> savedStates;
  float playTime = 0.0f;
  Point3 spin;
  Point3 currentDirection{0.0f, 0.0f, 1.0f};
  Point3 currentUp{0.0f, 1.0f, 0.0f};
  Matrix motion;
  int32_t selectedPoint = -1;
  std::vector<Point3> samplePositions;
  std::vector<Point3> sampleDirections;
  std::vector<Point3> sampleUps;
  int32_t sampleCount = 0;
  std::vector<Point3> framePositions;
  std::vector<Point3> frameDirections;
  std::vector<Point3> frameUps;

  Model* model() const { return model_.get(); }

 private:
  void ApplyPathSettings();
  void ForcePathData();
  void BuildProxy();
  bool ShowsOverlay();
  void ReleaseAttached();

  std::unique_ptr<Model> model_;
};

// The factory of AnimObj, for the family's registration.
ControlCreator& GetCreatorAnimObj();

}  // namespace caldrix
