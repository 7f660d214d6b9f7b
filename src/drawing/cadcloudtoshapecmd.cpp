/*
 * Builds one outline for each cloud already in the constructor, so that Do and Undo only move two
 * lists in and out of the scene. The flag done_ tells which list is outside it, and the destructor
 * hands over that one. Objects of the selection that are not clouds are kept only in selection_,
 * which lets Undo select them again with the clouds.
 */
#include "drawing/cadcloudtoshapecmd.h"

#include "drawing/cadcloud.h"
#include "drawing/cadshape.h"
#include "foundation/curves/curve.h"
#include "objects/objecttable.h"
#include "persist/waitcursor.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// A plain outline along the cloud's scallops, with its look; null without an object table.
CadShape* MakeShapeOf(CadCloud& cloud) {
  ObjectTable* table = GetObjectTable();
  auto* shape = table ? dynamic_cast<CadShape*>(table->CreateObject(CadShape::TypeId)) : nullptr;
  if (!shape) return nullptr;
  // A cloud not yet updated has no scallops to follow.
  if (cloud.cloudOutline.curves.empty()) cloud.Update();
  if (!cloud.cloudOutline.curves.empty()) {
    // Entry 0 is the outer outline. A cloud that still has no curves after the update gives a
    // shape with material, line style and layer but no outline set.
    const Curve& outer = *cloud.cloudOutline.curves[0];
    shape->InitFromCurve(outer.points, outer.closed, cloud.Transparency, {});
  }
  shape->material = cloud.material;
  shape->lineStyle = cloud.lineStyle;
  shape->SetLayer(cloud.layer);
  return shape;
}

}  // namespace

CadCloudToShapeCmd::CadCloudToShapeCmd(Scene& scene, const std::vector<Object*>& selection)
    : Cmd(kNameText, kMergeNone), scene_(scene), selection_(selection) {
  WaitCursor wait;
  for (Object* object : selection_) {
    auto* cloud = dynamic_cast<CadCloud*>(object);
    if (!cloud || !cloud->IsKindOf(CadCloud::TypeId)) continue;
    CadShape* shape = MakeShapeOf(*cloud);
    if (!shape) continue;
    // Both lists grow together, so entries with the same index belong to each other. A cloud whose
    // shape could not be created is in neither list and stays in the design.
    clouds_.push_back(cloud);
    shapes_.push_back(shape);
  }
}

CadCloudToShapeCmd::~CadCloudToShapeCmd() { HandOver(done_ ? clouds_ : shapes_); }

void CadCloudToShapeCmd::Do() {
  NoteDo();
  WaitCursor wait;
  for (Object* cloud : clouds_) scene_.RemoveObject(cloud);
  for (Object* shape : shapes_) scene_.AddObject(shape);
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(shapes_);
  done_ = true;
}

void CadCloudToShapeCmd::Undo() {
  NoteUndo();
  WaitCursor wait;
  for (Object* cloud : clouds_) scene_.AddObject(cloud);
  for (Object* shape : shapes_) scene_.RemoveObject(shape);
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(selection_);
  done_ = false;
}

}  // namespace caldrix
