#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/pivotmoves.h"

namespace caldrix {

class Mesh;
class ObjectMaterial;
class PersistStream;
class ViewMaterial;
struct Prop;

// Small pieces the pool kinds (pools, decking, walls, water areas, seats, stairs) share: setting up
// their material slots and reading keys with the defaults older files need. UI thread (textures).

// Binds `slot` to the owner kind and its rows from `baseId`, with the library folders, the
// row caption, the chooser's title, the chooser kind, the row flags and the default texture
// (its UV transform computed).
void SetUpPoolPartSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t baseId,
                       std::string_view library, std::string_view caption,
                       std::string_view chooserTitle, int32_t chooserKind, int32_t rowFlags,
                       std::string_view texture);

// Both looks of `view` from `baseId`: the 3D look with chooser kind 2 and row flags 3, the plan
// look with chooser kind 3 and row flags 1, both on `texture`.
void SetUpPoolPartView(ViewMaterial& view, int32_t ownerTypeId, int32_t baseId,
                       std::string_view library, std::string_view caption,
                       std::string_view chooserTitle, std::string_view texture);

// A "%d" flag (true above 0); `fallback` when the key is missing.
bool ReadPoolFlag(PersistStream& stream, std::string_view key, bool fallback, uint32_t level = 0);
float ReadPoolFloat(PersistStream& stream, std::string_view key, float fallback,
                    uint32_t level = 0);
int32_t ReadPoolInt(PersistStream& stream, std::string_view key, int32_t fallback);

// The part tag a pool kind's mesh carries in its material's type; -1 without a material.
int32_t PoolMeshTag(const Mesh& mesh);

// The coping and tile group pools and pool walls keep after their first material, in the
// files' order: the coping look, the tile material, "CopingType", "AddTile" and "TileSize".
struct PoolCopingTile {
  ViewMaterial& coping;
  ObjectMaterial& tile;
  int32_t& copingType;
  bool& addTile;
  float& tileSize;
};
void SaveCopingTile(PersistStream& stream, const PoolCopingTile& fields);
// A missing coping type or tile size reads as 0, as older files were written; a missing
// "AddTile" keeps the value.
void LoadCopingTile(PersistStream& stream, const PoolCopingTile& fields);

// The point type a creation tool's settings give new points (row `rowId`; 0 without it).
int32_t TemplatePointType(const std::vector<Prop>& props, int32_t rowId);

// How far the pool kinds' elevation drags (MoveByElevation): within -3600..3600, and 0 within 6
// of it when snapping.
constexpr ElevationDrag kPoolElevationDrag{3600.0f, 6.0f};

// The surface of a mesh's triangles; with `upFacingPlan` only of those facing up (normal y at
// least 0.5), measured in plan.
float MeshTriangleArea(const Mesh& mesh, bool upFacingPlan);

}  // namespace caldrix
