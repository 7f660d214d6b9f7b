#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polyline.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "objects/resref.h"

namespace caldrix {

class ControlCreator;
class PlanShapeRenderGeom;
class Settings;
class Texture;

// The north arrow of the design: a square compass rose lying on the ground, shown in the plan
// and the 3D views, moved, turned and scaled like any object. Its angle is the design's north
// (the lot boundary's bearings and the render passes' north follow it). The scene keeps one;
// it is not saved among the objects: its position, angle and size are the design settings
// "CompassPos", "CompassAngle" and "CompassSize", which it only shows and edits. Every change
// goes to the settings and marks it dirty; the update pass places the picture 6 inches above
// the highest ground under its corners and tells the scene (code 5) when the north changed.
// UI thread only.
class Compass : public Object {
 public:
  static constexpr int32_t TypeId = kCompassTypeId;
  static constexpr uint32_t kNameText = 6436;
  static constexpr uint32_t kRenderPriority = 0x16000000u;
  static constexpr const char* kPicture = "data\\ui\\compass.dds";
  static constexpr uint32_t kPictureLoadFlags = 2;
  // The scene's notification after the design's north changed.
  static constexpr uint32_t kNorthChanged = 5;
  // How far the picture floats over the highest ground under it, inches.
  static constexpr float kLift = 6.0f;
  static constexpr float kMinSize = 24.0f;
  static constexpr float kMaxSize = 1200.0f;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kSizeProp = 13;
  static constexpr int32_t kAngleProp = 14;

  explicit Compass(const ObjectRef& handle);
  ~Compass() override;

  static void BuildPropTemplate();

  // Store a changed position or angle (by 1e-5 or more) in the design settings and mark the
  // compass dirty; a change of angle also tells the scene at the next update. An unchanged
  // value does nothing.
  void SetPosition(const Point3& position);
  void SetAngle(float degrees);
  // The picture's width over its height (1 without a picture).
  float Aspect() const;
  // The placement of the picture's unit square: scaled to its size, turned to north, moved to
  // its position.
  Matrix Placement() const;
  const Polyline& outline() const { return outline_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Compass"; }
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Lifts the picture onto the ground and rebuilds its placement and outline.
  void Update() override;
  void PostUpdate() override;
  void Draw() override;
  void QueuePlanShadows(PlanShadows& /*shadows*/) override {}
  int32_t GetSurfaceDepth() override { return 0; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Box3 GetBox3() override { return bounds_; }
  Matrix GetXform() override { return Placement(); }
  // Takes position, angle and size back out of a placement: moves and turns (and their undo)
  // work through it.
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  Point3 GetScale() override;
  float GetAngle() override;
  // The larger of the two ground factors scales the size (kept within 24..1200); the
  // position is scaled about `center`.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                  const Point3& baseScale, const Point3& deltaScale) override;
  // Only the selection's picks (mode 1): ground probes and surface picks pass through.
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

 private:
  Settings* settings() const;
  void BuildQuad();
  // The picture's quad placed by `placement`, with its material, appended to `out`.
  void BuildQuadInto(MeshList& out, const Matrix& placement) const;
  void DrawInPlan();

  ResRef<Texture> picture_;
  MeshList quad_;
  // The quad placed in the world, for the plan's shape shader (made at the first plan draw).
  MeshList placedQuad_;
  std::shared_ptr<const PlanShapeRenderGeom> planGeom_;
  Polyline outline_;
  Box3 bounds_;
  Matrix placement_;
  bool angleChanged_ = false;
};

ControlCreator& GetCreatorCompass();

}  // namespace caldrix
