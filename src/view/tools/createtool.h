#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/snap/snapengine.h"
#include "view/tools/tool.h"

namespace caldrix {

class Object;

// The base of every tool that places a new design object. It refuses activation while the
// tool's kind or the current layer is locked or hidden (the lock is reported first), takes
// the selection away while it places an object ("armed") and gives it back when the tool is
// left without creating anything, commits each finished object as one AddObjectCmd whose
// undo restores that selection, and returns to the move tool afterwards unless Ctrl is held
// at the commit, in which case it re-arms at the next tick for a further object. While it
// holds the capture near the viewport's edge the view scrolls and the object under
// construction follows. UI thread only.
class CreateTool : public Tool {
 public:
  // The warnings of a refused activation and of a missing host object.
  static constexpr uint32_t kLayerHiddenMessage = 7068;
  static constexpr uint32_t kLayerLockedMessage = 7069;
  static constexpr uint32_t kKindHiddenMessage = 7070;
  static constexpr uint32_t kKindLockedMessage = 7071;
  static constexpr uint32_t kNoVisibleHostMessage = 8453;
  static constexpr uint32_t kHostsHiddenMessage = 8454;
  // The per-kind show/hide entry's flags.
  static constexpr uint32_t kKindHidden = 0x10000;
  static constexpr uint32_t kKindLocked = 0x20000;
  // The creation cursor's entry in the cursor table.
  static constexpr int kCreateCursor = 19;

  explicit CreateTool(int toolIndex) : Tool(toolIndex) {}

  // ---- Creation -----------------------------------------------------------------------
  // Remembers the selected objects, deselects everything and arms the tool.
  void SaveSelection();
  // Releases the capture; when armed, selects the remembered objects again. Clears both
  // flags.
  virtual void RestoreSelection();
  // Files `object` (made by the object factory, filled from the tool's settings, not yet in
  // the scene; the command takes it over) as one AddObjectCmd named by `stringId`, then goes
  // to the move tool, or with Ctrl held stays and re-arms at the next tick.
  void Commit(Object* object, int32_t stringId);
  // Shows the settings the next object will get in the main frame's property panel (the
  // view host's ShowCreationProps over GetDefaultProps).
  virtual void CreatePropDlg();
  // The registered type id of the objects the tool makes.
  virtual int32_t GetObjectTypeId() = 0;
  // The kind whose creation page shows the tool's settings: the made objects' own type, unless
  // the tool draws one kind of a more general object (a circle is a plan outline).
  virtual int32_t GetPageTypeId() { return GetObjectTypeId(); }
  // The settings the next object gets; the property panel edits them in place.
  virtual std::vector<Prop>& GetDefaultProps() = 0;
  // For tools whose objects attach to an existing object: true when a visible object of
  // one of `hostKinds` exists. Otherwise warns (8454 when every host kind is hidden, else
  // 8453, both naming the kinds of `nameIds` joined with "/") and answers false.
  bool CheckHostObjects(const std::vector<int32_t>& hostKinds,
                        const std::vector<uint32_t>& nameIds);

  bool armed() const { return selectionSaved_; }
  bool continuing() const { return continueAfterCommit_; }
  const std::vector<Object*>& savedSelection() const { return savedSelection_; }
  SnapEngine& snap() { return snap_; }

  // ---- Tool ---------------------------------------------------------------------------
  bool Activate() override;
  void Deactivate() override;
  void SetCursor() override;
  void OnTick() override;
  void Render() override;
  // True when the base used the press or the tool is not armed; otherwise captures and
  // answers false so that the subclass goes on.
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  void Cancel() override;

 protected:
  // Ctrl is held in the view.
  static bool KeyHeld(int virtualKey);

  bool selectionSaved_ = false;
  bool continueAfterCommit_ = false;
  std::vector<Object*> savedSelection_;
  SnapEngine snap_;
};

}  // namespace caldrix
