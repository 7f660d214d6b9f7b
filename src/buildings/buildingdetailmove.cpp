// A building detail under the transform tools: moved, lifted, turned and scaled on its house,
// and mirrored with it. Whatever the tool does, the detail ends on a wall, corner, gable or
// roof point of its house.
#include <algorithm>
#include <cmath>

#include "buildings/building.h"
#include "buildings/buildingdetail.h"
#include "models/modelpart.h"
#include "objects/transformobj.h"
#include "view/tools/toolhandles.h"

namespace caldrix {

namespace {

constexpr float kDetailLowest = -120.0f;
constexpr float kDetailHighest = 3600.0f;
// A lift this near the base snaps onto it.
constexpr float kDetailElevationSnap = 6.0f;
// The highest move mode that drags a roof detail about its roof.
constexpr int32_t kDetailLastRoofMode = 2;

}  // namespace

void BuildingDetailStart::Restore(BuildingDetail& detail) const {
  detail.Attach(attachment);
  detail.size = size;
  detail.MarkDirty(Object::kDirtyFull);
}

Matrix BuildingDetail::GetXform() {
  Model* m = shown();
  Matrix xform = m && m->Root() ? m->Root()->local : Matrix::Identity;
  xform.m[3][0] = pos.x;
  xform.m[3][1] = pos.y;
  xform.m[3][2] = pos.z;
  return xform;
}

void BuildingDetail::SetXform(const Matrix& m) {
  ReattachAt({m.m[3][0], pos.y + elevation, m.m[3][2]});
}

Point3 BuildingDetail::GetScale() {
  return {size.x / naturalSize.x, size.y / naturalSize.y, size.z / naturalSize.z};
}

bool BuildingDetail::AllowsHandle(int32_t handleKind) {
  if (handleKind == ToolHandles::kScale) return true;
  return handleKind >= 0 && handleKind <= kDetailLastRoofMode && IsRoofDetail();
}

// A lift changes the elevation only: the detail keeps its place along the wall, so that undo
// finds it where it was.
void BuildingDetail::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                   const Point3& delta, bool vertical, bool snap) {
  if (MovesWithHouse()) return;
  if (vertical) {
    if (attach == kAttachGable) return;
    elevation = std::clamp(startPosition.y + delta.y, kDetailLowest, kDetailHighest);
    if (snap && std::fabs(elevation) < kDetailElevationSnap) elevation = 0.0f;
    MarkDirty(kDirtyFull);
    return;
  }
  Matrix m = start;
  m.Translate(delta);
  SetXform(m);
}

void BuildingDetail::RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                                 float baseAngle, float deltaAngle) {
  if (MovesWithHouse()) return;
  Object::RotateAbout(start, center, pivot, baseAngle, deltaAngle);
}

// Corner boards scale in height only, gable ornaments not in depth; a detail kept in
// proportion takes the largest factor on every axis, within the sizes it may have.
void BuildingDetail::ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                                const Point3& baseScale, const Point3& deltaScale) {
  if (MovesWithHouse()) return;
  Point3 delta = deltaScale;
  if (attach == kAttachCorner) delta.x = delta.z = 0.0f;
  if (attach == kAttachGable) delta.z = 0.0f;
  Point3 factor{baseScale.x * (1.0f + delta.x), baseScale.y * (1.0f + delta.y),
                baseScale.z * (1.0f + delta.z)};
  const float natural[3] = {naturalSize.x, naturalSize.y, naturalSize.z};
  if (scaleEvenly && attach != kAttachCorner && attach != kAttachGable) {
    float one = std::max({factor.x, factor.y, factor.z});
    for (float n : natural) one = std::min(one, kMaxSize / n);
    for (float n : natural)
      if (n > 1.0f) one = std::max(one, kMinSize / n);
    factor = {one, one, one};
  }
  size = {std::clamp(factor.x * naturalSize.x, kMinSize, kMaxSize),
          std::clamp(factor.y * naturalSize.y, kMinSize, kMaxSize),
          std::clamp(factor.z * naturalSize.z, kMinSize, kMaxSize)};
  Object::ScaleAbout(start, center, pivot, baseScale, delta);
}

RotateObj* BuildingDetail::NewRotateObj() { return new RotateBuildingDetail(*this); }

ScaleObj* BuildingDetail::NewScaleObj() { return new ScaleBuildingDetail(*this); }

// A lift keeps the attachment; only the move along the house needs the attachment records.
void BuildingDetail::ApplyTranslate(TranslateObj& record) {
  if (record.flag) {
    Object::ApplyTranslate(record);
  } else {
    BuildingChild::ApplyTranslate(record);
  }
}

void BuildingDetail::RevertTranslate(TranslateObj& record) {
  if (record.flag) {
    Object::RevertTranslate(record);
  } else {
    BuildingChild::RevertTranslate(record);
  }
}

void BuildingDetail::RevertRotate(RotateObj& record) {
  Object::RevertRotate(record);
  if (auto* turn = dynamic_cast<RotateBuildingDetail*>(&record)) turn->start.Restore(*this);
}

void BuildingDetail::RevertScale(ScaleObj& record) {
  Object::RevertScale(record);
  if (auto* scale = dynamic_cast<ScaleBuildingDetail*>(&record)) scale->start.Restore(*this);
}

// A plain move or a mirror of the detail alone (its house not among the transformed): a
// mirror turns a wall detail over, once.
void BuildingDetail::TransformShape(const Matrix& matrix) {
  Object::TransformShape(matrix);
  if (attach == kAttachWall) {
    if (matrix.IsMirrored()) mirror ^= 1u;
    Matrix m = GetXform();
    m.Multiply(matrix);
    SetXform(m);
    return;
  }
  Point3 moved;
  matrix.TransformCoord(moved, pos);
  ReattachAt({moved.x, pos.y, moved.z});
}

void BuildingDetail::OnHostTransformed(const Matrix& matrix) {
  if (Building* building = attachment.GetBuilding(); building && IsRoofDetail()) {
    Point3 v = RoofOffsetInWorld(*building, attachment.offset);
    matrix.TransformNormal(v, false);
    attachment.offset = RoofOffsetOfWorld(*building, v);
  }
  if (matrix.IsMirrored()) {
    // The mirrored outline runs the other way round: the place along the wall is counted from
    // its other end.
    attachment.dist = 1.0f - attachment.dist;
    if (attach == kAttachWall) mirror ^= 1u;
  }
  MarkDirty(kDirtyFull);
}

Point3 BuildingDetail::SnapPoint(const Point3& point, SnapEngine* /*snap*/) {
  const Building* building = attachment.GetBuilding();
  if (!building || IsRoofDetail()) return point;
  BuildingAttachment where;
  Point3 at;
  if (!FindWallAttachment(*building, point, where, nullptr) ||
      !building->GetChildFrame(where.id, where.dist, &at, nullptr))
    return point;
  return {at.x, point.y, at.z};
}

}  // namespace caldrix
