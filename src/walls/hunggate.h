#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "walls/fenceline.h"
#include "walls/gatehosting.h"

namespace caldrix {

class Model;
class PersistStream;
class SnapEngine;

// What a gate kind names: its type, the fence kind it hangs in, its name, its library and
// the button of its model's materials on the page (0: none).
struct HungGateLook {
  int32_t typeId = 0;
  int32_t fenceTypeId = 0;
  const char* typeName = "";
  int32_t nameText = 0;
  int32_t libraryText = 0;
  std::string_view folder;
  std::string_view defaultModel;
  int32_t materialsButton = 0;
};

// What the gates hung in a fence share: the library model's path, the attachment to the
// fence, the size (0: the model's own), the opening angle, the hinge side and whether the
// fence's height is taken; their rows on the page, their keys in the design, drawing, picking
// and bounds of the gate model, and the place the fence gave them. The kinds load, place and
// swing their models. UI thread only.
class HungGate : public Object {
 public:
  static constexpr uint32_t kUpdatePriority = 0x15000000u;
  // The fence re-placed the gate (set by the fence's update).
  static constexpr uint32_t kDirtyFromFence = 0x2;
  static constexpr float kMinSize = 12.0f;
  static constexpr float kMaxSize = 360.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kWidthRow = 14;
  static constexpr int32_t kHeightRow = 15;
  static constexpr int32_t kOpenAngleRow = 16;
  static constexpr int32_t kUseFenceHeightRow = 17;
  static constexpr int32_t kSwitchHingeRow = 18;

  explicit HungGate(const ObjectRef& handle) : Object(handle) {}

  // ---- Rows ----------------------------------------------------------------------------------
  // The model row showing `path` of kind `typeId` over `folder` with the browser title
  // `libraryText`; `button` the id of its materials button (0: none).
  static Prop ModelRow(const std::string& path, std::string_view folder, int32_t libraryText,
                       int32_t typeId, int32_t button);
  // The template's open angle, fence height and hinge rows.
  static void AppendTemplateRows(std::vector<Prop>& props);
  // The template of the gate kind `look`: title, object rows, options, model, those rows.
  static void BuildGateTemplate(const HungGateLook& look);
  // Width, height, open angle, fence height and hinge side.
  void PutSizeRows(std::vector<Prop>& props) const;
  // Sets one of those rows (marking the gate dirty); false for another row.
  bool SetSizeRow(int32_t id, const std::string& value);
  bool GetSizeRow(int32_t id, std::string& value) const;
  // A model row's undo record keeps the size in float slots `slot` and `slot` + 1; without
  // one (or with unusable values) the size becomes the new model's own.
  void TakeSizeFromUndo(const PropExtra* extra, size_t slot);
  void KeepSizeForUndo(PropExtra& extra, size_t slot) const;

  // ---- Keys ----------------------------------------------------------------------------------
  // "Path", "Xform" (`xform`), the size, angle and switches, and the attachment.
  void SaveGateKeys(PersistStream& stream, const Matrix& xform) const;
  // The same keys back (values out of range kept within it); `path` empty when absent.
  void LoadGateKeys(PersistStream& stream, std::string& path, Matrix& xform);

  // ---- The fence ------------------------------------------------------------------------------
  // Hangs the gate where `where` says, when its fence is there and can place it.
  virtual void Attach(const GateAttachment& where) = 0;
  void Detach();
  // Hangs the gate on the fence (of `candidates`, or every visible one of the kind's fence
  // kind) nearest to `point`, within `maxDistance`.
  void AttachToNearestLine(const Point3& point, SnapEngine* snap, float maxDistance,
                           const std::vector<FenceLine*>* candidates);
  // The same for a list of the kind's own fences.
  template <typename Host>
  void AttachToNearestOf(const Point3& point, SnapEngine* snap, float maxDistance,
                         const std::vector<Host*>* candidates) {
    std::vector<FenceLine*> given;
    if (candidates) given.assign(candidates->begin(), candidates->end());
    AttachToNearestLine(point, snap, maxDistance, candidates ? &given : nullptr);
  }

  // ---- Object --------------------------------------------------------------------------------
  // The title (when `props` is empty), options group, model row and the size rows.
  void GetProps(std::vector<Prop>& props) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The fence the loaded attachment names, or else the nearest one.
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void Draw() override;
  void DrawSorted() override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return xform_; }
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  Object* GetHost() override;
  // The gate leaves its fence's list; put back (an undone deletion), it hangs itself in its
  // fence again.
  void OnRemovedFromScene() override;

  // --- Settings (saved) ---
  std::string modelPath;
  GateAttachment attachment;
  float width = 0.0f;
  float height = 0.0f;
  float openAngle = 0.0f;  // degrees
  bool switchHingeSide = false;
  bool useFenceHeight = true;

 protected:
  // The gate's model (none before it was loaded).
  virtual Model* GateModel() = 0;
  // The fence the gate hangs in, when it is live and of the gate's fence kind.
  virtual FenceLine* HostFenceLine() const = 0;
  virtual const HungGateLook& Look() const = 0;
  // The start of an update: a gate put back, or queued, hangs itself in its fence again.
  void ReattachIfAsked();
  // The end of an update that placed the gate: its fence rebuilds for the new opening, unless
  // the fence placed it or the gate is in a change.
  void RebuildFenceUnlessPlacedByIt(FenceLine& fence);

  Matrix xform_;
  bool reattach_ = false;
};

}  // namespace caldrix
