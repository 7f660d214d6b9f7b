#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"
#include "mesh/postbuilder.h"

namespace caldrix {

class Deck;
class DeckStairs;
class MeshBuilder;
class ModelPart;

// What the straight and the curved stairs builders share: the materials of one build, the
// part trees, the emission of a builder into a part, faces turned the way they should face,
// the side railings' settings from the deck's style and the pick rays of the automatic height.

// Texture repeats per inch of the boards, and of the header board's ends.
inline constexpr float kStairsTextureScale = 1.0f / 36.0f;
inline constexpr float kStairsHeaderTextureScale = 0.08f;
// How far a tread reaches past the riser below it.
inline constexpr float kStairsTreadNosing = 0.75f;
// A flight never has more steps than this, whatever height the ground below reports.
inline constexpr int kStairsMaxSteps = 2000;

// `v` flattened onto the ground and made one long; zero when it has no length there.
Point3 StairsGroundUnit(const Point3& v);

// The nine materials of one stairs build, each white over its texture and carrying the
// material kind by which the stairs dress the meshes afterwards.
struct DeckStairsMaterials {
  MaterialRef fascia;
  MaterialRef deckMain;
  MaterialRef tread;
  MaterialRef riser;
  MaterialRef stringer;
  MaterialRef posts;
  MaterialRef topRail;
  MaterialRef bottomRail;
  MaterialRef skirting;
};
DeckStairsMaterials MakeDeckStairsMaterials(DeckStairs& stairs, Deck& deck);

// Gives both models of the stairs new empty roots; the stairs model's root gets "Tread" and
// under it "Frame" (not picked by the tools).
struct DeckStairsParts {
  ModelPart* tread = nullptr;
  ModelPart* frame = nullptr;
};
DeckStairsParts ResetDeckStairsModels(DeckStairs& stairs);

// The start of every build: the railing length and skirting area cleared, new empty models
// (`parts`) and the build's materials.
void StartDeckStairsBuild(DeckStairs& stairs, Deck& deck, DeckStairsParts& parts,
                          DeckStairsMaterials& materials);

// Emits the builder's triangles (when it holds any) as one welded mesh of `material` into
// `part`, and empties the builder.
void EmitStairsMesh(MeshBuilder& builder, const MaterialRef& material, ModelPart& part);

// A planar quad whose face looks along `facing` (the corners are taken in reverse when their
// own normal points away), textured at `scale` repeats per inch.
void AddFacingQuad(MeshBuilder& builder, const Point3& p0, const Point3& p1, const Point3& p2,
                   const Point3& p3, const Point3& facing, float scale);

// A half-round nosing along the front edge `a`-`b` of a tread 1 inch thick whose underside
// lies at the height of `a` and `b`: a half circle of radius 0.5 whose centre stands 0.125
// ahead of the edge at mid thickness, swept straight from `a` to `b` along the horizontal
// `forward`, its two ends closed. It reaches 0.625 ahead of the edge.
void AddRoundNosing(MeshBuilder& builder, const Point3& a, const Point3& b, const Point3& forward,
                    float scale);

// The side railing settings of the deck's style: posts, rails and balusters, with their
// materials. `postSize` receives the post side.
PostRunParams MakeStairsRailingParams(Deck& deck, const DeckStairsMaterials& materials,
                                      float& postSize);

// The highest drop below `from` where the ray from `from` to `to` meets the ground or a
// surface of the design (the deck skipped, objects in a live change ignored); false when it
// meets nothing or there is no design.
bool ProbeStairsRay(Deck& deck, const Point3& from, const Point3& to, float& hitY);

}  // namespace caldrix
