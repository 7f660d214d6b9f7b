#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polyline.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class Model;
class RenderPass;
class Texture;

// A cut-out picture standing in the scene (a person, a dog, a car, a sign): a double-sided
// textured rectangle of a width and height on the ground below its foot point, raised by an
// elevation or tilted back until it lies flat, turned to a heading or, facing the viewer,
// always to the camera. In plan an upright picture is a thin black bar of its width; a tilted
// one shows its model. Its size comes from the picture library's description ("Height") or
// keeps 60 inches on the longer side, and follows the picture's aspect with keep aspect.
// Lengths in inches, the heading in radians, the tilt in degrees. UI thread only.
class Picture : public Object {
 public:
  static constexpr int32_t TypeId = kPictureTypeId;
  static constexpr int32_t kNameText = 6468;
  static constexpr const char* kDefaultPicture = "data\\picture\\dog6.tga";
  static constexpr const char* kLibraryFolder = "data\\picture\\";
  static constexpr float kMinSide = 6.0f;
  static constexpr float kMaxSide = 6000.0f;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kGroupRow = 12;
  static constexpr int32_t kTextureRow = 13;
  static constexpr int32_t kWidthRow = 14;
  static constexpr int32_t kHeightRow = 15;
  static constexpr int32_t kElevationRow = 16;
  static constexpr int32_t kTiltRow = 17;
  static constexpr int32_t kAspectRow = 18;
  static constexpr int32_t kFlipHorizRow = 19;
  static constexpr int32_t kFlipVertRow = 20;
  static constexpr int32_t kFacingRow = 21;

  explicit Picture(const ObjectRef& handle);
  ~Picture() override;

  // A new picture at `point` with the creation defaults (picture, elevation, tilt, flips,
  // facing), sized from its picture.
  void Place(const Point3& point);
  // Shows the picture at data path `path`; with `resize` the size comes anew from the
  // picture's description or its aspect.
  void SetTexture(std::string_view path, bool resize);
  // Turns a face-viewer picture to the camera of `pass` (only when the camera moved).
  void UpdateFacing(const RenderPass& pass);
  void BuildMesh();
  std::string TexturePath() const;
  Texture* texture() const { return texture_.get(); }
  Model* model() const { return model_.get(); }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Picture"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  std::string GetSourcePath() override { return TexturePath(); }
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  void CollectModels(std::vector<Model*>& models) override;
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override;
  void GetModelMatrix(Matrix& out) override;
  void SetModelMatrix(const Matrix& start, const Matrix& move) override;
  Point3 GetCenter() override { return {position.x, position.y + elevation, position.z}; }
  Point3 GetPivot() override { return {position.x, elevation, position.z}; }
  Point3 GetScale() override { return {width, 1.0f, height}; }
  float GetAngle() override { return angle; }
  bool HasElevation() override { return true; }
  void SetElevation(float value) override;
  // A face-viewer picture offers no rotate handle.
  bool AllowsHandle(int32_t handleKind) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& baseScale, const Point3& deltaScale) override;
  void TransformShape(const Matrix& matrix) override;
  void OnPictureImported(const std::string& path) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Fields ---------------------------------------------------------------------------
  Polyline planOutline;
  // x, z: the foot point; y: the ground found at the last update.
  Point3 position;
  float width = 60.0f;
  float height = 60.0f;
  float angle = 0.0f;
  float tilt = 0.0f;
  float elevation = 0.0f;
  bool faceViewer = false;
  bool keepAspect = true;
  float textureAspect = 1.0f;
  bool flipHoriz = false;
  bool flipVert = false;
  Box3 box;
  Point3 lastEye;
  Point3 lastDirection;

 private:
  // The plan bar and the box for a placement of heading `heading` at (x, z) of `at`.
  void BuildOutlineAndBox(float heading, const Point3& at);
  bool IsTilted() const { return tilt > 1.0f; }
  bool ShowsModelIn(const RenderPass& pass) const;

  ResRef<Texture> texture_;
  std::unique_ptr<Model> model_;
};

// The factory of Picture, for the family's registration.
ControlCreator& GetCreatorPicture();

}  // namespace caldrix
