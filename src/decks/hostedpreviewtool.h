#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "view/tools/previewtool.h"

namespace caldrix {

// The base of the tools that hang a new object on an existing host (stairs on a deck edge, a
// ramp in a sidewalk, a gate in a fence): as the cursor moves, a preview made from the tool's
// settings hangs on the host under or nearest the cursor; the cursor shows whether it hangs,
// and only a hung preview (one that has a host) is updated, drawn with the tool and added by a
// click. The kind says how its preview takes the settings and where it hangs (PlaceAtCursor).
// UI thread only.
class AddHostedPreviewTool : public AddPreviewTool {
 public:
  static constexpr int kAttachedCursor = 19;
  static constexpr int kDetachedCursor = 93;

  // The kinds the preview hangs on, and the string ids of their names.
  struct HostKinds {
    std::vector<int32_t> types;
    std::vector<uint32_t> names;
  };

  AddHostedPreviewTool(int toolIndex, int32_t commandText, HostKinds hosts)
      : AddPreviewTool(toolIndex), commandText_(commandText), hosts_(std::move(hosts)) {}

  // Makes the preview when there is none, gives it the tool's settings and hangs it at the
  // cursor.
  void UpdatePreview();
  // Hangs the preview on the host under the cursor, or else on the host nearest the point
  // under it; without a hit it stays where it is.
  virtual void PlaceAtCursor() = 0;

  // ---- Tool -------------------------------------------------------------------------------
  int GetCommandId() override { return commandText_; }
  // Starts only while a host of one of the host kinds is visible; otherwise the user is
  // told which kinds are missing.
  bool Activate() override;
  void SetCursor() override;
  // The hung preview follows the cursor: updated every tick, drawn with the tool.
  void OnTick() override;
  void Render() override;

 protected:
  // What the cursor's ray hit: a host of the kind asked for, or else the ground.
  struct CursorHit {
    Object* host = nullptr;  // null: `point` lies on the ground
    Point3 point;
  };

  // The preview takes the tool's settings.
  virtual void ApplySettings(Object& preview) = 0;
  // The cursor's ray against the hosts of kind `hostKind` (on the surfaces of `hostMask`),
  // and where it misses them against the surfaces of `groundMask`; the preview is never hit.
  // False when nothing is hit, or without a view or design.
  bool PickHostOrGround(int32_t hostKind, int32_t hostMask, int32_t groundMask, CursorHit& hit);

  void FollowCursor() override { UpdatePreview(); }
  // Whether a host of one of the host kinds is visible; if not, the user is told which kinds
  // are missing.
  bool HostsVisible() { return CheckHostObjects(hosts_.types, hosts_.names); }
  // Only a preview hung on a host is added.
  bool ReadyToPlace() override { return preview_ && preview_->GetHost(); }

 private:
  int32_t commandText_;
  HostKinds hosts_;
};

// A hosted tool's preview as its kind, the kind's type and its template (built first where the
// kind builds its own), and the preview taking the tool's settings (the kind's
// ApplyTemplateValues), over `Base`: AddHostedPreviewTool or a base standing on it. `Kind` must
// be complete where the tool is constructed.
template <typename Kind, typename Base = AddHostedPreviewTool>
class HostedKindTool : public Base {
 public:
  using Base::Base;

  Kind* preview() const { return static_cast<Kind*>(this->preview_); }

  // ---- CreateTool -------------------------------------------------------------------------
  int32_t GetObjectTypeId() override { return Kind::TypeId; }
  std::vector<Prop>& GetDefaultProps() override { return KindTemplate<Kind>(); }

 protected:
  void ApplySettings(Object& preview) override {
    static_cast<Kind&>(preview).ApplyTemplateValues();
  }
};

}  // namespace caldrix
