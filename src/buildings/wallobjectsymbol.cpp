// The plan symbol of a door, window or lamp: where the house's plan shows its own look (its
// walls as a drawn line) the object is drawn, bounded and picked by a plan symbol fitted to its
// opening on that line instead of by its model.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/wallobject.h"
#include "drawing/cadshape.h"
#include "drawing/cadsymbol.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "view/view.h"

namespace caldrix {

namespace {

// A shape's box in the symbol: a drawn outline's own points (without the line's width).
Box3 SymbolShapeBox(Object& shape) {
  if (auto* outline = dynamic_cast<CadShape*>(&shape)) {
    Box3 box;
    ExtendBoxByPoints(box, outline->outline.outline.points);
    return box;
  }
  return shape.GetBox3();
}

void GrowBy(Box3& box, const Box3& other) {
  if (other.IsEmpty()) return;
  box.AddPoint(other.Min());
  box.AddPoint(other.Max());
}

bool InsideXZ(const Box3& inner, const Box3& outer) {
  return !inner.IsEmpty() && inner.minX >= outer.minX && inner.maxX <= outer.maxX &&
         inner.minZ >= outer.minZ && inner.maxZ <= outer.maxZ;
}

// The rectangle that stands in the wall: four points on a closed outline, filled opaque, two
// of its corners on the wall line (the symbol's smallest z).
bool IsFrameRectangle(Object& shape, float minZ) {
  auto* outline = dynamic_cast<CadShape*>(&shape);
  if (!outline || outline->outline.curves.empty() || !outline->outline.curves[0]->closed)
    return false;
  const std::vector<Point3>& points = outline->outline.outline.points;
  if (points.size() != 4 || !(outline->Transparency < 1e-5f)) return false;
  const auto onLine = std::count_if(points.begin(), points.end(), [minZ](const Point3& p) {
    return std::fabs(p.z - minZ) <= 1.0f;
  });
  return onLine == 2;
}

void RestoreShape(Object& shape, const Matrix& xform) {
  shape.SetXform(xform);
  shape.Update();
  shape.ClearDirtyBits(~0u);
}

}  // namespace

bool WallObject::UsesPlanSymbol(const RenderPass* pass) const {
  const Building* building = attachment.GetBuilding();
  if (!symbol_ || !building || !building->ShowsPlanLook()) return false;
  if (pass) return pass->kind == kPassPlan;
  const View* view = View::Global();
  return view && view->ViewKind() == View::kPlan;
}

void WallObject::SetSymbol(const std::string& path) {
  if (!symbol_) {
    symbol_ = NewObjectOf<CadSymbol>();
    if (!symbol_) return;
    symbolRef_ = symbol_->handle;
  }
  SuperFileMgr* files = GetSuperFileMgr();
  const std::string wanted = MakeRelativeDataPath(path);
  const bool found = !wanted.empty() && files && files->Exists(wanted);
  const std::string shown = found ? wanted : MakeRelativeDataPath(FallbackSymbol());
  if (!symbol_->Setup(shown, {}, 0.0f, 0.0f, 0.0f, 0.0f, true, false)) return;
  symbol_->Update();
  symbol_->ClearDirtyBits(~0u);
  symbolShapeXforms_ = symbol_->BaseTransforms();
  symbolFrameShapes_.clear();
  symbolOtherShapes_.clear();
  const std::vector<Object*>& parts = symbol_->Parts();
  for (size_t i = 0; i < parts.size(); ++i) RestoreShape(*parts[i], symbolShapeXforms_[i]);
  Box3 all;
  for (Object* part : parts) GrowBy(all, SymbolShapeBox(*part));
  size_t frame = parts.size();
  for (size_t i = 0; i < parts.size() && !all.IsEmpty(); ++i) {
    if (IsFrameRectangle(*parts[i], all.minZ)) {
      frame = i;
      break;
    }
  }
  if (frame == parts.size()) {
    for (size_t i = 0; i < parts.size(); ++i) symbolOtherShapes_.push_back(i);
    return;
  }
  symbolFrameShapes_.push_back(frame);
  Box3 around = SymbolShapeBox(*parts[frame]);
  around.minX -= 1.0f, around.minZ -= 1.0f, around.maxX += 1.0f, around.maxZ += 1.0f;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == frame || !dynamic_cast<CadShape*>(parts[i])) continue;
    (InsideXZ(SymbolShapeBox(*parts[i]), around) ? symbolFrameShapes_ : symbolOtherShapes_)
        .push_back(i);
  }
}

void WallObject::FitPlanSymbol(const Matrix& frame) {
  const Building* building = attachment.GetBuilding();
  if (!symbol_ || !building || symbol_->Parts().empty()) return;
  const std::vector<Object*>& parts = symbol_->Parts();
  if (symbolShapeXforms_.size() != parts.size()) return;
  Box3 others, frames;
  for (size_t i : symbolOtherShapes_) {
    RestoreShape(*parts[i], symbolShapeXforms_[i]);
    GrowBy(others, SymbolShapeBox(*parts[i]));
  }
  for (size_t i : symbolFrameShapes_) {
    RestoreShape(*parts[i], symbolShapeXforms_[i]);
    GrowBy(frames, SymbolShapeBox(*parts[i]));
  }
  // The drawn wall's thickness and the opening's width.
  const float d = std::max(building->roofMaterial.planLineStyle.width, 0.1f);
  const float w = std::max(width, 1.0f);
  Box3 both = others;
  GrowBy(both, frames);
  if (!symbolOtherShapes_.empty() && !both.IsEmpty()) {
    // Stood on the wall line's inner edge (the outer with FlipVert), reaching away from it.
    const float m = both.minX, o = both.maxX;
    const float s = w / std::max(o - m, 1.0f);
    Matrix fit = Matrix::Identity;
    fit.TranslateXYZ(-(m + o) / 2.0f, 0.0f, others.IsEmpty() ? 0.0f : -others.minZ);
    const float sx = flipHoriz ? -s : s, sz = flipVert ? s : -s;
    if (sx != 1.0f || sz != 1.0f) fit.ScaleXYZ(sx, 1.0f, sz);
    fit.TranslateXYZ(0.0f, 0.0f, flipVert ? d / 2.0f : -d / 2.0f);
    for (size_t i : symbolOtherShapes_) {
      Matrix m2 = symbolShapeXforms_[i];
      m2.Multiply(fit);
      symbol_->SetBaseTransform(i, m2);
    }
  }
  if (!symbolFrameShapes_.empty() && !frames.IsEmpty()) {
    // Across the drawn wall with a margin of at most 0.25 on each side, as wide as the opening.
    float t = -(d + std::min(1.05f * d, 0.25f)) / std::max(frames.maxZ - frames.minZ, 1.0f);
    if (flipVert) t = -t;
    float l = w / std::max(frames.maxX - frames.minX, 1.0f);
    if (flipHoriz) l = -l;
    Matrix fit = Matrix::Identity;
    const float cx = (frames.minX + frames.maxX) / 2.0f, cz = (frames.minZ + frames.maxZ) / 2.0f;
    if (cx != 0.0f || cz != 0.0f) fit.TranslateXYZ(-cx, 0.0f, -cz);
    if (l != 1.0f || t != 1.0f) fit.ScaleXYZ(l, 1.0f, t);
    for (size_t i : symbolFrameShapes_) {
      Matrix m2 = symbolShapeXforms_[i];
      m2.Multiply(fit);
      symbol_->SetBaseTransform(i, m2);
    }
  }
  symbol_->SetOwnerTransform(frame);
  symbol_->Update();
  symbol_->ClearDirtyBits(~0u);
}

void WallObject::UpdatePlanSymbol(const Building* building) {
  SetSymbol(symbolPath);
  if (!building) return;
  // A wall line drawn to one side of the outline (inside the house with offset 1, outside
  // with 2) takes the symbol along, so that it stays on the drawn wall.
  const LineStyle& line = building->roofMaterial.planLineStyle;
  Matrix frame = Matrix::Identity;
  if (line.offset == 1 || line.offset == 2)
    frame.TranslateXYZ(0.0f, 0.0f, (line.offset == 1 ? -0.5f : 0.5f) * line.width);
  frame.Multiply(xform);
  FitPlanSymbol(frame);
  planHeight = building->GetWallTopHeight() + 1.0f;
  if (!symbol_) return;
  // The box reaches over the symbol in plan (at the model's heights).
  const Box3 box = symbol_->GetBox3();
  if (box.IsEmpty() || bounds.IsEmpty()) return;
  bounds.AddPoint({box.minX, bounds.minY, box.minZ});
  bounds.AddPoint({box.maxX, bounds.maxY, box.maxZ});
}

void WallObject::DrawPlanSymbol() {
  symbol_->flags = (symbol_->flags & ~(kSelected | kHighlighted)) |
                   (IsSelected() ? kSelected : 0u) | (flags & kHighlighted);
  symbol_->DisplayElevation = planHeight;
  symbol_->DisplayOpacity = 1.0f;
  symbol_->Draw();
}

void WallObject::PickPlanSymbol(PickRecord& pick) {
  const float dy = pick.end.y - pick.start.y;
  const Box3 box = symbol_->GetBox3();
  if (dy == 0.0f || box.IsEmpty()) return;
  const float t = -pick.start.y / dy;
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  Polyline outline;
  outline.closed = true;
  outline.points = {{box.minX, 0.0f, box.minZ},
                    {box.minX, 0.0f, box.maxZ},
                    {box.maxX, 0.0f, box.maxZ},
                    {box.maxX, 0.0f, box.minZ}};
  if (!IsPointInPolygonXZ(outline, {at.x, at.z})) return;
  const Point3 hit{at.x, planHeight, at.z};
  const Point3 d = hit - pick.start;
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

}  // namespace caldrix
