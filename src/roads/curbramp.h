#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/polylines/polyline.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "roads/curbrampmgr.h"

namespace caldrix {

class ControlCreator;

// A short opening in the raised band (curb and walk) along the outline of a host: a sidewalk,
// a curb or a road. The ramp owns no 3D geometry: it keeps its footprint and the stretch of
// the host's edge it covers as plan outlines, draws them as selection and placing feedback and
// can be picked; the host cuts the opening where its ramp manager says. Lengths in inches. UI
// thread only.
class CurbRamp : public Object {
 public:
  static constexpr int32_t TypeId = kCurbRampTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr int32_t kNameText = 8305;
  static constexpr uint32_t kUpdatePriority = 0x13000000u;
  // Set by a ramp rebuilt because its host was rebuilt: such a rebuild leaves the host alone.
  static constexpr uint32_t kDirtyFromHost = 0x2;
  static constexpr float kDefaultWidth = 120.0f;
  static constexpr float kMinWidth = 24.0f;
  static constexpr float kMaxWidth = 720.0f;
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kWidthRow = 13;

  explicit CurbRamp(const ObjectRef& handle);
  ~CurbRamp() override;

  // ---- Attachment -------------------------------------------------------------------------
  // The live host, or null.
  Object* GetHost() override;
  CurbRampMgrBase* HostManager();
  // Moves the ramp onto the host of `attachment` (a live ramp host; nothing otherwise).
  void Attach(const EdgeAttachment& attachment);
  // Onto the nearest of `hosts` (all visible hosts, sidewalks and curbs first, when null)
  // within `limit`; otherwise the ramp stays detached.
  void AttachNearest(const Point3& position, SnapEngine* snap, float limit,
                     const std::vector<Object*>* hosts);
  void Detach();
  // Onto the nearest point of the current host.
  void SlideToPosition();

  // ---- Properties -------------------------------------------------------------------------
  static void BuildPropTemplate();
  // The tool's settings: the width of the kind's template.
  void ApplyTemplateValues();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CurbRamp"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void Update() override;
  void OnRemovedFromScene() override;
  void Draw() override;
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return placement; }
  void SetXform(const Matrix& xform) override;
  Point3 GetCenter() override { return anchor.pos; }
  Point3 SnapPoint(const Point3& point, SnapEngine* snap) override;
  void TransformShape(const Matrix& matrix) override;
  void OnHostTransformed(const Matrix& matrix) override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }

  EdgeAttachment anchor;
  Matrix placement;
  float width = 0.0f;
  Polyline outline;
  Polyline edgeLine;
  Box3 bounds;

 private:
  void PlaceAtAnchor();
  // Put back into the design (an undone deletion): the ramp lists itself with its host again.
  bool reattach_ = false;
};

ControlCreator& GetCreatorCurbRamp();

}  // namespace caldrix
