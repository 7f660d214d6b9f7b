/*
 * Runs the cycle of arming, committing and disarming that object-placing tools share. Activate
 * makes its checks, shows the settings page and calls SaveSelection, which sets selectionSaved_;
 * presses, releases and edge scrolling depend on that flag until Commit or RestoreSelection clears
 * it. Commit passes the remembered selection to the command, so a later Deactivate has nothing to
 * give back. With Ctrl held, continueAfterCommit_ carries the request over to the next OnTick,
 * which arms the tool again.
 */
#include "view/tools/createtool.h"

#include <memory>
#include <string>

#include "foundation/text/stringtable.h"
#include "objects/layertable.h"
#include "objects/object.h"
#include "persist/appservices.h"
#include "platform/input.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "ui/uihost.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

bool CreateTool::KeyHeld(int virtualKey) {
  View* v = view();
  return v && v->viewport() && v->viewport()->IsKeyDown(virtualKey);
}

void CreateTool::SaveSelection() {
  savedSelection_.clear();
  if (Scene* s = scene()) {
    // The list must be read before ClearSelection, which would leave nothing to remember.
    s->GetSelectedObjects(savedSelection_, true);
    s->ClearSelection();
  }
  selectionSaved_ = true;
  continueAfterCommit_ = false;
}

void CreateTool::RestoreSelection() {
  EndCapture();
  if (selectionSaved_) {
    selectionSaved_ = false;
    if (Scene* s = scene()) s->SelectObjects(savedSelection_);
  }
  continueAfterCommit_ = false;
}

void CreateTool::Commit(Object* object, int32_t stringId) {
  EndCapture();
  Scene* s = scene();
  // Without a scene or an object the capture is already released, but the tool stays armed.
  if (!s || !object) return;
  auto command = std::make_unique<AddObjectCmd>(*s, savedSelection_, object, stringId);
  if (UiHost* host = GetUiHost()) {
    host->ExecuteCommand(std::move(command));
  } else {
    command->Do();
  }
  // The remembered selection now belongs to the command's undo.
  selectionSaved_ = false;
  continueAfterCommit_ = false;
  savedSelection_.clear();
  if (KeyHeld(platform::Vk::kControl)) {
    continueAfterCommit_ = true;
  } else if (manager_) {
    // selectionSaved_ is already clear, so a Deactivate run by this switch skips RestoreSelection
    // and does not bring the old selection back over the command's result.
    manager_->SetTool(ToolMgr::kDefaultTool, 0);
  }
}

void CreateTool::CreatePropDlg() {
  if (View* v = view()) v->host().ShowCreationProps(GetDefaultProps(), GetPageTypeId());
}

bool CreateTool::CheckHostObjects(const std::vector<int32_t>& hostKinds,
                                  const std::vector<uint32_t>& nameIds) {
  Scene* s = scene();
  if (!s) return false;
  std::string names;
  for (uint32_t id : nameIds) {
    if (!names.empty()) names += "/";
    names += GetResString(id);
  }
  // Stays true for an empty hostKinds, which therefore gives the hidden-hosts warning.
  bool allHidden = true;
  for (int32_t kind : hostKinds) {
    if (!(s->GetTypeFilterEntry(kind) & kKindHidden)) {
      allHidden = false;
      break;
    }
  }
  if (allHidden) {
    ShowMessageById(kHostsHiddenMessage, MessageKind::kWarning, names);
    return false;
  }
  {
    SceneObjectList& objects = s->Objects();
    // The enclosing block ends the batch before the warning below is shown.
    ObjectListBatch batch(objects);
    for (int32_t kind : hostKinds) {
      for (Object* object : objects.UpdateOrder()) {
        if (object->IsKindOf(kind) && !(object->flags & Object::kHidden)) return true;
      }
    }
  }
  ShowMessageById(kNoVisibleHostMessage, MessageKind::kWarning, names);
  return false;
}

bool CreateTool::Activate() {
  snap_.Reset();
  Scene* s = scene();
  if (s) {
    // The lock is reported before the hidden flag, for the kind and for the layer.
    const uint32_t entry = s->GetTypeFilterEntry(GetObjectTypeId());
    if (entry & kKindLocked) {
      ShowMessageById(kKindLockedMessage, MessageKind::kWarning);
      return false;
    }
    if (entry & kKindHidden) {
      ShowMessageById(kKindHiddenMessage, MessageKind::kWarning);
      return false;
    }
    const LayerTable& layers = s->layers;
    if (layers.IsValidIndex(layers.current)) {
      const Layer& layer = layers.layers[static_cast<size_t>(layers.current)];
      if (layer.locked) {
        ShowMessageById(kLayerLockedMessage, MessageKind::kWarning, layer.name);
        return false;
      }
      if (layer.hidden) {
        ShowMessageById(kLayerHiddenMessage, MessageKind::kWarning, layer.name);
        return false;
      }
    }
  }
  // All refusals come before this point, so a refused activation leaves the selection as it was.
  CreatePropDlg();
  SaveSelection();
  return Tool::Activate();
}

void CreateTool::Deactivate() {
  if (selectionSaved_) RestoreSelection();
  continueAfterCommit_ = false;
  snap_.Reset();
  EndCapture();
}

void CreateTool::SetCursor() { SetCursorEntry(kCreateCursor); }

void CreateTool::OnTick() {
  Tool::OnTick();
  // A tick may have cancelled the tool.
  if (manager_ && manager_->currentTool() != this) return;
  // SaveSelection also clears continueAfterCommit_, so one commit re-arms the tool once.
  if (continueAfterCommit_) SaveSelection();
  View* v = view();
  if (v && selectionSaved_ && captured_ && dragKind_ == kDragNone &&
      v->ScrollToward(point_, 1.0f)) {
    // The cursor has not moved but the view under it has, so the same window point is handled
    // again to update the object.
    OnMouseMove(point_);
  }
}

void CreateTool::Render() {
  Tool::Render();
  snap_.Render(point_.x, point_.y);
}

bool CreateTool::OnLButtonDown(WindowPoint point) {
  // A press between a Ctrl commit and the next tick finds the tool unarmed and is swallowed here.
  if (Tool::OnLButtonDown(point) || !selectionSaved_) return true;
  BeginCapture();
  return false;
}

bool CreateTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  EndCapture();
  return !selectionSaved_;
}

void CreateTool::Cancel() {
  Tool::Cancel();
  if (selectionSaved_) RestoreSelection();
  // The check leaves a tool that has already taken over in place.
  if (manager_ && manager_->currentTool() == this) manager_->SetTool(ToolMgr::kDefaultTool, 0);
}

}  // namespace caldrix
