/*
 * Prepares what a stairs build works with and turns its faces into meshes. StartDeckStairsBuild
 * comes first: it empties the models and fills in the parts and materials that later calls take.
 * Faces gather in a MeshBuilder, where AddRoundNosing uses AddFacingQuad for its strips, and
 * EmitStairsMesh then moves them into a part. The railing settings draw on the same materials,
 * while the ray probe leaves the models alone.
 */
#include "decks/deckstairsparts.h"

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/point2.h"

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "decks/postlists.h"
#include "decks/railprofiles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/triangles.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "render/textures/texture.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int32_t kStairsAutoHeightPickMask = 0x90000;

MaterialRef StairsMakeMaterial(Texture* texture, int32_t kind) {
  return std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, texture, kind, -1, true));
}

// Only what the ground is made of counts, and nothing that is being edited.
bool StairsAutoHeightPickFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return object && !object->IsInChange() &&
         (object->flags & (Object::kGround | Object::kSurface)) != 0;
}

}  // namespace

// While their Default flag is set, the fascia, posts and rails borrow the deck's decking texture
// instead of their own; for the tread, riser and stringer the stairs' getters decide.
DeckStairsMaterials MakeDeckStairsMaterials(DeckStairs& stairs, Deck& deck) {
  Texture* decking = deck.DeckingLook.perspective.colorTex.get();
  DeckStairsMaterials m;
  m.fascia = StairsMakeMaterial(deck.DefaultFascia ? decking : deck.FasciaMaterial.colorTex.get(),
                                DeckStairs::kKindFascia);
  m.deckMain = StairsMakeMaterial(decking, DeckStairs::kKindDeckMain);
  m.tread = StairsMakeMaterial(stairs.GetTreadTexture(), DeckStairs::kKindTread);
  m.riser = StairsMakeMaterial(stairs.GetRiserTexture(), DeckStairs::kKindRiser);
  m.stringer = StairsMakeMaterial(stairs.GetStringerTexture(), DeckStairs::kKindStringer);
  m.posts =
      StairsMakeMaterial(deck.DefaultRailPosts ? decking : deck.RailPostMaterial.colorTex.get(),
                         DeckStairs::kKindRailing);
  m.topRail =
      StairsMakeMaterial(deck.DefaultTopRail ? decking : deck.TopRailMaterial.colorTex.get(),
                         DeckStairs::kKindRailing);
  m.bottomRail =
      StairsMakeMaterial(deck.DefaultBottomRail ? decking : deck.BottomRailMaterial.colorTex.get(),
                         DeckStairs::kKindRailing);
  m.skirting = StairsMakeMaterial(deck.SkirtingMaterial.colorTex.get(), DeckStairs::kKindSkirting);
  return m;
}

DeckStairsParts ResetDeckStairsModels(DeckStairs& stairs) {
  Model& model = stairs.model();
  model.ResetRoot();
  Model& railing = stairs.railingModel();
  railing.ResetRoot();
  DeckStairsParts parts;
  // The tree takes over each new part, so the pointers in `parts` own nothing and must not be used
  // after the next ResetRoot.
  parts.tread = &model.Root()->AddChild(std::make_unique<ModelPart>("Tread", &model));
  parts.frame = &parts.tread->AddChild(std::make_unique<ModelPart>("Frame", &model));
  parts.frame->flags |= kPartNoToolPick;
  model.MarkDirty();
  railing.MarkDirty();
  return parts;
}

void StartDeckStairsBuild(DeckStairs& stairs, Deck& deck, DeckStairsParts& parts,
                          DeckStairsMaterials& materials) {
  stairs.RailingLength = 0.0f;
  stairs.SkirtingArea = 0.0f;
  parts = ResetDeckStairsModels(stairs);
  materials = MakeDeckStairsMaterials(stairs, deck);
}

Point3 StairsGroundUnit(const Point3& v) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  // For example (3, 7, 4) has a ground length of 5 and gives (0.6, 0, 0.8); a vertical vector
  // gives zero instead of a division by zero.
  return length > 1e-9f ? Point3{v.x / length, 0.0f, v.z / length} : Point3{0.0f, 0.0f, 0.0f};
}

void EmitStairsMesh(MeshBuilder& builder, const MaterialRef& material, ModelPart& part) {
  if (builder.indices.empty()) return;
  MeshList meshes;
  if (builder.Welds()) {
    builder.EmitMesh(meshes, material, true);
  } else {
    // This builder does not weld, so its triangles are copied into one that does. EmitMesh then
    // works on the copy, which is why the caller's builder is cleared by hand.
    MeshBuilder welding(true);
    welding.Append(builder);
    builder.Clear();
    welding.EmitMesh(meshes, material, true);
  }
  part.AppendMeshes(std::move(meshes));
}

void AddFacingQuad(MeshBuilder& builder, const Point3& p0, const Point3& p1, const Point3& p2,
                   const Point3& p3, const Point3& facing, float scale) {
  Point3 n;
  ComputeTriangleNormal(n, p0, p1, p2);
  // When p0, p1 and p2 lie on a line or coincide, their normal is close to zero and shows no
  // direction, so the other half of the quad decides. If that is zero as well, the test below
  // passes and the corners keep their order.
  if (Dot(n, n) < 1e-10f) ComputeTriangleNormal(n, p0, p2, p3);
  if (Dot(n, facing) >= 0.0f) {
    builder.AddQuadUV(p0, p1, p2, p3, scale, 0.0f, nullptr);
  } else {
    builder.AddQuadUV(p0, p3, p2, p1, scale, 0.0f, nullptr);
  }
}

void AddRoundNosing(MeshBuilder& builder, const Point3& a, const Point3& b, const Point3& forward,
                    float scale) {
  constexpr float kPi = 3.14159265f;
  // The profile across the edge: (ahead, up) pairs, from the underside round to the top.
  std::vector<Point2> profile{{0.0f, 0.0f}};
  // Seven points 30 degrees apart: k = 0 gives (0.125, 0), k = 3 the foremost point (0.625, 0.5)
  // and k = 6 (0.125, 1).
  for (int k = 0; k < 7; ++k) {
    const float phi = -kPi / 2.0f + kPi * static_cast<float>(k) / 6.0f;
    profile.push_back({0.125f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  profile.push_back({0.0f, 1.0f});
  auto at = [&forward](const Point3& base, const Point2& q) {
    return base + forward * q.x + Point3{0.0f, q.y, 0.0f};
  };
  // A point inside the profile, so the way from it to the middle of a strip leads outward. The
  // first strip has its middle at (0.0625, 0), which gives (-0.1375, -0.5), mostly down.
  const Point2 centre{0.2f, 0.5f};
  // Nine points make eight strips; the last point is not joined to the first, so the side along
  // the tread's edge stays open.
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Point2 mid{(profile[k].x + profile[k + 1].x) / 2.0f - centre.x,
                     (profile[k].y + profile[k + 1].y) / 2.0f - centre.y};
    const Point3 facing = forward * mid.x + Point3{0.0f, mid.y, 0.0f};
    AddFacingQuad(builder, at(a, profile[k]), at(a, profile[k + 1]), at(b, profile[k + 1]),
                  at(b, profile[k]), facing, scale);
  }
  // The ends, each as seen from both sides: the profile is convex.
  Point3 side = b - a;
  const float length = std::sqrt(Dot(side, side));
  // An edge without length has no direction for the ends to face, and dividing by it would spoil
  // the normals.
  if (length < 1e-6f) return;
  side = side * (1.0f / length);
  for (int end = 0; end < 2; ++end) {
    const Point3& base = end == 0 ? a : b;
    const Point3 normal = end == 0 ? side * -1.0f : side;
    std::vector<MeshVertex> cap;
    for (const Point2& q : profile) {
      MeshVertex v;
      v.position = at(base, q);
      v.normal = normal;
      v.u = q.x * scale;
      v.v = q.y * scale;
      cap.push_back(v);
    }
    std::vector<MeshVertex> reversed(cap.rbegin(), cap.rend());
    Point3 n;
    // Points 0, 3 and 6 lie well apart and not on one line, so their normal tells which of the two
    // orders faces outward.
    ComputeTriangleNormal(n, cap[0].position, cap[3].position, cap[6].position);
    builder.AddConvexPolygon(Dot(n, normal) >= 0.0f ? cap : reversed);
  }
}

PostRunParams MakeStairsRailingParams(Deck& deck, const DeckStairsMaterials& materials,
                                      float& postSize) {
  postSize = deck.DefaultRailPosts ? 3.5f : deck.RailPostSize;
  RailProfileList& tops = RailProfileList::GetTop();
  RailProfileList& bottoms = RailProfileList::GetBottom();
  tops.Load();
  bottoms.Load();
  PostRunParams p;
  p.postMaterial = materials.posts;
  p.topRailMaterial = materials.topRail;
  p.bottomRailMaterial = materials.bottomRail;
  p.boxBalusterMaterial = materials.deckMain;
  p.topRails = &tops;
  p.bottomRails = &bottoms;
  // An index of -1 means no rail; the default style takes profile 0, otherwise the deck's own
  // index counts.
  p.topRailIndex = !deck.AddTopRail ? -1 : (deck.DefaultTopRail ? 0 : deck.TopRailIndex);
  p.bottomRailIndex =
      !deck.AddBottomRail ? -1 : (deck.DefaultBottomRail ? 0 : deck.BottomRailIndex);
  p.topRailHeight = deck.DefaultTopRail ? 36.0f : deck.TopRailHeight;
  p.bottomRailOffset = std::min(deck.TopRailHeight, deck.BottomRailOffset);
  p.postSize = postSize;
  p.balusterSpacing = deck.DefaultBalusters ? 4.0f : deck.BalusterSpacing;
  p.balusterSize[0] = deck.DefaultBalusters ? 1.5f : deck.BalusterWidth;
  p.balusterSize[1] = 1.5f;
  return p;
}

bool ProbeStairsRay(Deck& deck, const Point3& from, const Point3& to, float& hitY) {
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return false;
  PickRecord pick(from, to, kStairsAutoHeightPickMask);
  pick.skipObject = &deck;
  pick.filterCallback = &StairsAutoHeightPickFilter;
  scene->RayTest(pick);
  // `hitY` is written only on a hit, so a caller must not rely on it after false.
  if (!pick.hit) return false;
  hitY = pick.hitPoint.y;
  return true;
}

}  // namespace caldrix
