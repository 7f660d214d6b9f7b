/*
 * Makes a designer object follow the cursor over the picked surfaces. TrackPoint finds the point,
 * then either moves the preview that exists or lets CreatePreview ask for a seed file and build
 * one, so the question comes up only while there is no preview. What differs between designers is
 * read from kind_.
 */
#include "plants/treedesignertool.h"

#include <string>

#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/filedialogs.h"
#include "plants/plant.h"
#include "scene/scene.h"
#include "trees/designerobject.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

AddTreeDesignerTool::~AddTreeDesignerTool() = default;

// Plants' lock and hide state governs the designers too.
int32_t AddTreeDesignerTool::GetObjectTypeId() { return Plant::TypeId; }

std::vector<Prop>& AddTreeDesignerTool::GetDefaultProps() { return GetPlantTemplate(); }

void AddTreeDesignerTool::CreatePropDlg() {
  View* v = view();
  if (!v) return;
  std::vector<Prop>& props = GetPropTemplate(kind_.typeId);
  // The template is built only while it is empty, so values already in it are kept.
  if (props.empty()) kind_.creator().BuildPropTemplate();
  v->host().ShowCreationProps(props, kind_.typeId);
}

void AddTreeDesignerTool::TrackPoint() {
  Point3 q;
  if (!PickCursorPoint(q, kPickMask, kPickMode)) return;
  if (preview_) {
    static_cast<DesignerObject&>(*preview_).Pos = q;
    preview_->MarkDirty(Object::kDirtyFull);
  } else {
    CreatePreview(q);
  }
}

void AddTreeDesignerTool::CreatePreview(const Point3& point) {
  if (preview_ || !scene() || !GetObjectTable()) return;
  std::string path;
  if (!ShowOpenDensivoDialog(path, kind_.seedFolder)) return;
  Object* editor = NewPreviewObject(preview_, kind_.typeId);
  if (!editor) return;
  // The seed is taken before the dirty mark and ShowPreview, so the designer is first shown with
  // it.
  if (!path.empty()) kind_.takeSeed(*editor, path);
  static_cast<DesignerObject&>(*editor).Pos = point;
  editor->MarkDirty(Object::kDirtyFull);
  ShowPreview(*editor);
}

}  // namespace caldrix
