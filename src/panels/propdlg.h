#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/prop.h"
#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

namespace platform {
class ScrollBar;
}

class Object;
class SetPropCmd;

// The property panel: a scrolling child window that shows the properties of the selected
// objects, or of a creation tool's template, as a column of property controls, one for each
// `Prop` (control i serves property i). Titles and groups sit in the panel; every other
// control goes into the group before it. Its UIControl side is the root owner of every
// control and owns them. An edit reported by a control becomes a SetPropCmd on the selected
// objects (applied live while the value moves, one undo step when it ends), or is stored in
// the template. Kind-specific pages derive from it. UI thread only.
class PropDlg : public WndControl {
 public:
  // Help topic index of the base panel ("editing-objects1").
  static constexpr int32_t kDefaultHelpTopic = 162;

  PropDlg();
  ~PropDlg() override;

  // Over the selected objects (top-level objects of one kind): the type id of the first.
  void ConstructForObjects(const std::vector<Object*>& selection);
  // Over a creation tool's template (not owned; it must outlive the panel), which the panel
  // edits in place; null gives an empty panel.
  void ConstructForProps(std::vector<Prop>* props, int32_t typeId);

  // Makes the panel's window over `rect` of `parent` (a failure ends the program), merges the
  // properties, builds the controls, fills and lays them out, and shows the panel.
  virtual bool Create(platform::Wnd* parent, const platform::Rect& rect);
  // The panel's index in the help topic table.
  virtual int32_t GetHelpTopic() { return kDefaultHelpTopic; }
  // True for the panel of a selection of several kinds.
  virtual bool IsMulti() const { return false; }
  // The design changed (the frame's interface refresh): re-reads and shows the values.
  virtual void OnSceneChanged();
  // The view kind changed (0 plan, 2 perspective): pages whose rows depend on it follow;
  // nothing here.
  virtual void OnViewChanged(int32_t /*viewKind*/) {}

  // Re-reads the properties: from the objects (values that differ merge to empty), or from
  // the template.
  virtual void MergeProps();
  // Deletes the controls and makes one for each property by its kind; afterwards opens the
  // first collapsible group when none is open. Reports during building are ignored.
  virtual void BuildControls();
  // Puts every property's value into its control (final, without a report).
  virtual void RefreshControls();
  // Places the title and the visible groups from the top, lays out each group's controls,
  // updates the scroll bar and clears the layout request.
  virtual void Layout();
  // A control's report (the panel's ReportValue): see the class comment. Ignored while
  // building and when the text is the value already and no edit is pending.
  virtual void OnControl(int32_t id, const std::string& text, bool final);

  // Shows or hides the controls of property ids first..last (an always-hidden control stays
  // hidden); true when any control of the range exists. A change asks for a new layout.
  bool ShowControls(bool show, int32_t firstId, int32_t lastId);
  // Enables or disables the controls of property ids first..last.
  void EnableControls(bool enable, int32_t firstId, int32_t lastId);
  // Shows `text` in the control of `id` without a report; the property keeps its value.
  void SetControlText(int32_t id, const std::string& text);
  // The control of property `id`, or null.
  UIControl* FindControl(int32_t id);
  // Whether the check box of property `id` is ticked; false without the control and for a
  // mixed one.
  bool IsTicked(int32_t id);
  // The entry the list of property `id` shows; -1 without the list or a choice.
  int ListIndex(int32_t id);
  // Activates the first button or toggle whose caption equals `caption` (case ignored) as a
  // click would; false when the panel has no such control or it is disabled.
  bool PressButton(std::string_view caption);

  int AddTabStopControl(UIControl* control);
  void FocusNextControl(UIControl* from);

  const std::vector<Object*>& selection() const { return selection_; }
  const std::vector<Prop>& props() const { return props_; }
  const std::vector<UIControl*>& controls() const { return controls_; }
  int32_t typeId() const { return typeId_; }
  int scrollPos() const { return scrollPos_; }

  // Built over a template (a creation tool's defaults): the help topic depends on it.
  bool isTemplate = false;
  // Set while the controls are built.
  bool building = false;
  // A control was shown or hidden: the next refresh lays the panel out again.
  bool layoutRequested = false;

  // ---- UIControl -------------------------------------------------------------------------
  PropDlg* GetPropDlg() override { return this; }
  void ReportValue(int32_t id, const std::string& text, bool final) override;
  platform::Wnd* GetParentWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  void FocusNext(UIControl* from, bool forward) override;
  int AddTabStop(UIControl* control) override { return AddTabStopControl(control); }
  UILayout CalcSize(int width) override;

 protected:
  // The control for `prop` (index `index`), owned by `owner` (the current group, or the panel
  // for titles and groups); null for a kind without one.
  virtual UIControl* CreateControl(const Prop& prop, UIControl* owner);
  void DeleteControls();

  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnKeyDown(const platform::KeyEvent& event) override;

  std::vector<Object*> selection_;
  std::vector<Prop>* template_ = nullptr;
  std::vector<Prop> props_;
  std::vector<UIControl*> controls_;
  std::vector<UIControl*> tabStops_;
  int32_t typeId_ = 0;

 private:
  void ScrollTo(int position);
  // Runs the pending edit through the undo list.
  void CommitPending();

  std::unique_ptr<platform::ScrollBar> scrollBar_;
  std::unique_ptr<SetPropCmd> pending_;
  int32_t pendingId_ = 0;
  int scrollPos_ = 0;
  int contentHeight_ = 0;
};

// The width the frame gives the panel: the "PropDlgWidth" setting, at least the
// installation's "PropDlgMinWidth".
int PropDlgWidth(int settingWidth);

// The makers of property controls that libraries above the panels own (the library's
// model choosers): rows of `type` that the panel has no control for are made by `maker`; an
// empty maker removes it. UI thread.
using PropControlMaker = std::function<UIControl*(const Prop& prop, UIControl* owner)>;
void SetPropControlMaker(int32_t type, PropControlMaker maker);

}  // namespace caldrix
