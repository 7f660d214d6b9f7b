#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/oleitem.h"
#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "mesh/mesh.h"
#include "plan/cadobject.h"

namespace caldrix {

class ControlCreator;
class OleTexture;

// An embedded document shown on the plan as a flat rectangle on the ground: its stored picture
// (or a framed placeholder) through the embed shader, with a border in a LineStyle, turned,
// flipped and see-through as set. The document itself cannot be opened on this system; it is
// kept byte for byte and saved again. A record without any stored document is dropped when the
// design is read. Plan passes only. UI thread only.
class CadOle : public CadObject {
 public:
  static constexpr int32_t TypeId = kCadOleTypeId;
  static constexpr uint32_t kNameText = 6590;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kWidthProp = 13;
  static constexpr int32_t kHeightProp = 14;
  static constexpr int32_t kAngleProp = 15;
  static constexpr int32_t kTransparencyProp = 16;
  static constexpr int32_t kTranspBackProp = 17;
  static constexpr int32_t kFlipHorizProp = 18;
  static constexpr int32_t kFlipVertProp = 19;
  static constexpr int32_t kAspectProp = 20;
  static constexpr int32_t kLineStyleProp = 21;
  static constexpr int32_t kOpenProp = 22;

  static constexpr float kDefaultSize = 600.0f;
  static constexpr float kMaxSize = 36000.0f;
  static constexpr float kMaxTransparency = 80.0f;
  // See-through from this on: no plan shadow.
  static constexpr float kShadowlessTransparency = 30.0f;
  static constexpr LineStyle kDefaultLineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  explicit CadOle(const ObjectRef& handle);
  ~CadOle() override;

  static void BuildPropTemplate();

  // The creation tool's preview at `point`: the template's size, angle, transparency, flags
  // and border. Marks the object dirty.
  void ApplyToolSettings(const Point3& point);
  // Gives the object its document (the object owns it).
  void SetItem(std::unique_ptr<OleItem> item);
  OleItem* item() const { return item_.get(); }
  OleTexture& texture() { return *texture_; }
  float aspectRatio() const { return aspect_; }
  const Polyline& outline() const { return outline_; }
  const Mesh* shadowMesh() const { return shadow_.empty() ? nullptr : shadow_.front().get(); }
  bool CastsPlanShadow() const { return Transp < kShadowlessTransparency; }

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadOle"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Without a stored document there is nothing to show or keep.
  bool IsValidAfterLoad() override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void PostUpdate() override;
  void Draw() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  int32_t GetSurfaceDepth() override { return 0; }
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Matrix GetXform() override { return placement_; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override;
  Point3 GetScalePivot() override { return Pos; }
  Point3 GetScale() override { return {Size[0], 1.0f, Size[1]}; }
  float GetAngle() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;
  void TransformShape(const Matrix& matrix) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // ---- Fields -----------------------------------------------------------------------------
  Point3 Pos;
  std::array<float, 2> Size{kDefaultSize, kDefaultSize};  // width (x), height (z)
  float Angle = 0.0f;
  float Transp = 0.0f;
  bool Aspect = true;
  bool TranspBack = true;
  LineStyle lineStyle = kDefaultLineStyle;
  bool FlipHoriz = false;
  bool FlipVert = false;

 private:
  float aspect_ = 1.0f;
  Matrix placement_;
  Polyline outline_;
  MeshList shadow_;  // none or one
  OutlineLook border_;
  std::unique_ptr<OleItem> item_;
  std::unique_ptr<OleTexture> texture_;
};

ControlCreator& GetCreatorCadOle();

}  // namespace caldrix
