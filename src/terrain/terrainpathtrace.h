#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class PtObjectSource;
class PtScene;
class RenderTargetSet;
class Terrain;
struct PtImage;

// Inches from the eye beyond which a terrain tile is traced one detail level coarser; the
// last entry ends level 5, farther tiles take level 6.
inline constexpr float kPtTileLevelStep = 1200.0f;
inline constexpr int32_t kPtTileTextureLevels = 7;
// The side in pixels of a tile's baked texture at level 0; each level halves it.
inline constexpr int kPtTileTextureSize = 1024;
// Inches of depth the bake's view reaches below and above a tile's ground.
inline constexpr float kPtTileBakeMargin = 12.0f;
// Half-width of the flat ring laid around the lot so that the horizon is ground, not sky.
inline constexpr float kPtGroundRingWidth = 120000.0f;

// The texture detail level (0 finest .. 6) of a tile whose nearest distance to the eye is
// `distance` inches: one level per 1200 inches, a tile exactly on a step keeps the finer one.
int32_t PtTileTextureLevel(float distance);

// The distance that picks a tile's level: horizontal distance from the eye to the tile's
// centre, combined with the height above the tile only when the eye is above its highest
// point.
float PtTileEyeDistance(const Point3& eye, float centreX, float centreZ, float maxY);

// Adds the ground to a path-traced scene: every tile's top and walls at the detail its
// distance from `eye` asks for, and the flat ring around the lot, all under the terrain mask.
// With a render device each tile's top wears a picture of the tile as the rasteriser draws it
// from above (ground areas, paths, accents and overlays included) at a size that falls with
// the distance; without one, the ground's own texture. The bakes move the scene's build
// progress through its share and stop at a cancel. The tiles' draw levels are restored
// afterwards. UI thread only.
void AddTerrain(Terrain& terrain, PtScene& scene, const Point3& eye);
// Renders the tile inside `tile` (world box) straight down into `set` and reads its albedo
// into `colour` (sRGB, opaque) and its material (metalness, gloss, emission) into `pbr` at
// half size. The pass current before stays current. Nothing without a render device.
void BakeTileTexture(Terrain& terrain, PtScene& scene, RenderTargetSet& set, const Box3& tile,
                     PtImage& colour, PtImage& pbr);
// The ring of the ground's material between the lot's edge and 120000 inches beyond it.
void AddGroundRing(Terrain& terrain, PtScene& scene);

// What the design's terrain adds to a path-traced scene (the eye of the current pass).
std::unique_ptr<PtObjectSource> MakeTerrainPtSource();

}  // namespace caldrix
