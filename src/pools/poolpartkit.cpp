/*
 * Prepares the material slots of pool parts, moves their shared values to and from a stream, and
 * measures mesh triangles. SetUpPoolPartView fills both looks of a view through SetUpPoolPartSlot,
 * and LoadCopingTile reads its flag and size through ReadPoolFlag and ReadPoolFloat. The functions
 * keep no state of their own: results go into the slots, streams and references passed in, or come
 * back as return values. SaveCopingTile and LoadCopingTile go through the same materials and keys
 * in the same order, so a change to one needs its match in the other.
 */
#include "pools/poolpartkit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text/numbertext.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"

namespace caldrix {

void SetUpPoolPartSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t baseId,
                       std::string_view library, std::string_view caption,
                       std::string_view chooserTitle, int32_t chooserKind, int32_t rowFlags,
                       std::string_view texture) {
  slot.basePropId = baseId;
  slot.ownerTypeId = ownerTypeId;
  slot.libraryFolders = std::string(library);
  slot.caption = std::string(caption);
  slot.chooserText = std::string(chooserTitle);
  slot.chooserKind = chooserKind;
  slot.optionBits = rowFlags;
  slot.SetTexture(GetTexture(texture, 0), true);
  // Runs after SetTexture, so that the transform is computed with the new texture in place.
  slot.UpdateUVTransform();
}

void SetUpPoolPartView(ViewMaterial& view, int32_t ownerTypeId, int32_t baseId,
                       std::string_view library, std::string_view caption,
                       std::string_view chooserTitle, std::string_view texture) {
  view.basePropId = baseId;
  view.offersPlanTransparency = true;
  view.offersPlanLineStyle = true;
  SetUpPoolPartSlot(view.perspective, ownerTypeId, baseId + ViewMaterial::kPerspectiveBase, library,
                    caption, chooserTitle, 2, 3, texture);
  SetUpPoolPartSlot(view.plan, ownerTypeId, baseId + ViewMaterial::kPlanBase, library, caption,
                    chooserTitle, 3, 1, texture);
}

bool ReadPoolFlag(PersistStream& stream, std::string_view key, bool fallback, uint32_t level) {
  int32_t value = 0;
  // A stored 0 or negative number is a real answer and gives false; the fallback counts only when
  // the read fails.
  return stream.ReadInt(key, value, level) ? value > 0 : fallback;
}

float ReadPoolFloat(PersistStream& stream, std::string_view key, float fallback, uint32_t level) {
  float value = fallback;
  // The fallback is assigned again after a failed read, so the result does not depend on what the
  // read left in the variable.
  if (!stream.ReadFloat(key, value, level)) value = fallback;
  return value;
}

int32_t ReadPoolInt(PersistStream& stream, std::string_view key, int32_t fallback) {
  int32_t value = fallback;
  if (!stream.ReadInt(key, value)) value = fallback;
  return value;
}

int32_t PoolMeshTag(const Mesh& mesh) {
  const MaterialRef& material = mesh.GetMaterial();
  return material ? material->type : -1;
}

void SaveCopingTile(PersistStream& stream, const PoolCopingTile& fields) {
  fields.coping.Save(stream);
  fields.tile.Save(stream);
  stream.WriteUInt("CopingType", static_cast<uint32_t>(fields.copingType));
  stream.WriteInt("AddTile", fields.addTile ? 1 : 0);
  stream.WriteFloat("TileSize", fields.tileSize);
}

// `fields` is const, but its members are references, so loading writes straight into the owner's
// values.
void LoadCopingTile(PersistStream& stream, const PoolCopingTile& fields) {
  fields.coping.Load(stream);
  fields.tile.Load(stream);
  uint32_t copingType = 0;
  fields.copingType =
      stream.ReadUInt("CopingType", copingType) ? static_cast<int32_t>(copingType) : 0;
  fields.addTile = ReadPoolFlag(stream, "AddTile", fields.addTile);
  fields.tileSize = ReadPoolFloat(stream, "TileSize", 0.0f);
}

int32_t TemplatePointType(const std::vector<Prop>& props, int32_t rowId) {
  const int index = FindPropIndex(props, rowId);
  // The negative index is caught before the cast to size_t, which would turn it into a huge one.
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

float MeshTriangleArea(const Mesh& mesh, bool upFacingPlan) {
  const MeshGeometry& geometry = mesh.Geometry();
  const auto& v = geometry.vertices;
  const auto& idx = geometry.indices;
  double area = 0.0;
  // Testing i + 2 keeps an empty list from wrapping below zero, and leaves out one or two spare
  // indices at the end.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
    const Point3& a = v[idx[i]].position;
    const Point3& b = v[idx[i + 1]].position;
    const Point3& c = v[idx[i + 2]].position;
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    double nx = uy * wz - uz * wy;
    double ny = uz * wx - ux * wz;
    double nz = ux * wy - uy * wx;
    // The face's side is the one its vertex normals show, whatever the winding convention.
    const Point3& shown = v[idx[i]].normal;
    // Only the sign against the first corner's normal matters; a zero normal leaves the computed
    // direction as it is.
    if (nx * shown.x + ny * shown.y + nz * shown.z < 0.0) {
      nx = -nx;
      ny = -ny;
      nz = -nz;
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A triangle without area has no direction, and its zero length would be the divisor below.
    if (length <= 0.0) continue;
    if (!upFacingPlan) {
      area += 0.5 * length;
    } else if (ny / length >= 0.5) {
      // ny is twice the triangle's area seen from above. With a cross product of (0, 6, 8) the
      // length is 10 and ny / length 0.6, so the triangle counts, with 3 in plan where its full
      // surface is 5.
      area += 0.5 * ny;
    }
  }
  return static_cast<float>(area);
}

}  // namespace caldrix
