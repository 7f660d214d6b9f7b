/*
 * Holds the state and behaviour that paved slabs have in common: drawing from one owned model,
 * moving, the edit marks, and saving and loading of the border, base and outline. The outline
 * carries the slab's matrix, so a move rewrites that matrix and marks the object dirty for a full
 * rebuild. Saving and loading are split into pieces that a kind calls from its own Save and Load.
 */
#include "hardscape/slab.h"

#include <algorithm>
#include <cmath>

#include "models/model.h"
#include "models/modelpart.h"
#include "objects/pivotmoves.h"
#include "panels/panelhost.h"
#include "persist/persiststream.h"
#include "view/outlinedrawing.h"

namespace caldrix {

Slab::Slab(const ObjectRef& handle, const char* modelName)
    : SurfaceAccentHost(handle), model_(std::make_unique<Model>(modelName)) {
  model_->AddRef();
  model_->ResetRoot();
  outline.allowHoles = true;
  outline.segmentData = true;
}

Slab::~Slab() = default;

void Slab::DrawSorted() { model_->DrawSorted(this); }

void Slab::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

void Slab::QueueSnowBlocker() { model_->DrawSorted(this); }

void Slab::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void Slab::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 Slab::GetPivot() { return BoxPivot(model_->GetBounds(), outline.matrix, elevation); }

void Slab::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                         bool vertical, bool snap) {
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap,
                           {kMaxElevation, kElevationSnap}, elevation));
}

void Slab::TakeOutline(const Shape& source, bool fromOtherKind, int edgeSlot, int cornerSlot) {
  outline.CopyFrom(source, 0);
  // Set again after the copy, so both flags hold whatever the source's were.
  outline.allowHoles = true;
  outline.segmentData = true;
  // Curve 0 is the outer edge and the further ones are holes; an open source curve, such as a
  // path's, has to be closed to bound a slab.
  if (!outline.curves.empty()) outline.curves[0]->SetClosed(true, false);
  if (fromOtherKind) {
    outline.SetPointData(edgeSlot, 1.0f, true);
    outline.SetPointData(cornerSlot, 1.0f, true);
  }
}

void Slab::DrawEditOutline(bool choosingEdges) {
  if (!ShowsEditMarkers()) return;
  if (IsSelected() && choosingEdges) {
    DrawGrayOutline(outline, 0xFF7F7F7Fu);
    return;
  }
  DrawOutline(*this, outline, true);
}

float Slab::ReadFloatOr(PersistStream& stream, std::string_view key, float fallback) {
  float value = fallback;
  // A read can succeed and still yield NaN or infinity, so both cases fall back: a CopingLength of
  // NaN loads as 9.
  if (!stream.ReadFloat(key, value) || !std::isfinite(value)) value = fallback;
  return value;
}

void Slab::SaveCoping(PersistStream& stream) {
  stream.WriteUInt("CopingType", static_cast<uint32_t>(copingType));
  stream.WriteFloat("CopingLength", copingLength);
  stream.WriteFloat("CopingHeight", copingHeight);
  stream.WriteFloat("CopingOverhang", copingOverhang);
}

void Slab::LoadCoping(PersistStream& stream, float heightFallback) {
  uint32_t type = 0;
  stream.ReadUInt("CopingType", type);
  // The limit is applied while the value is still unsigned. A stored -1 reads as 4294967295 and
  // becomes 4, where a signed comparison would let the negative type through.
  copingType = static_cast<int32_t>(std::min<uint32_t>(type, kCopingRoughCut));
  copingLength = ReadFloatOr(stream, "CopingLength", 9.0f);
  copingHeight = ReadFloatOr(stream, "CopingHeight", heightFallback);
  copingOverhang = ReadFloatOr(stream, "CopingOverhang", 0.0f);
}

void Slab::SaveBaseAndOutline(PersistStream& stream) {
  stream.WriteInt("DefaultBase", defaultBase ? 1 : 0);
  baseMaterial.Save(stream);
  outline.SaveCurves(stream);
}

void Slab::LoadBaseAndOutline(PersistStream& stream, bool withBase, const ObjectMaterial& top,
                              int32_t baseRow) {
  if (withBase) {
    // Starts at 1, so a design without the key gets the default base.
    int32_t value = 1;
    stream.ReadInt("DefaultBase", value);
    defaultBase = value > 0;
    baseMaterial.Load(stream);
  } else {
    // The whole top material is copied first and then given its own row, so the base looks like
    // the top but is listed separately.
    baseMaterial = top;
    baseMaterial.basePropId = baseRow;
    defaultBase = false;
  }
  // Emptied before the read, so the loaded curves do not join those the slab already had.
  outline.curves.Clear();
  outline.LoadCurves(stream);
  MarkDirty(kDirtyFull);
}

int32_t SlabPageEditMode(const std::vector<Object*>& selection, const PanelHost* host,
                         int32_t typeId, int32_t edgeTool) {
  if (host && host->IsPointEditing()) return Slab::kEditPoints;
  for (Object* object : selection) {
    if (object->GetTypeId() != typeId) continue;
    const auto* slab = dynamic_cast<const Slab*>(object);
    if (slab && slab->editMode == Slab::kEditEdges && host && host->CurrentToolIndex() == edgeTool)
      return Slab::kEditEdges;
    // The first slab of the kind decides: when it is not choosing edges, later ones in the
    // selection are not asked.
    return 0;
  }
  return 0;
}

}  // namespace caldrix
