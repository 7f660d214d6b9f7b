/*
 * Turns a deck's outline and options into geometry: walking surface, fascia, skirting, joists,
 * beams, posts, footings and railings. Build settles the heights and materials first, because the
 * later steps read topY_, fasciaDepth_, materials_ and framePart_ as shared state.
 * BuildSurfaceAndFrame then lays the surface and clips a regular grid of joist and beam lines
 * against the flattened outline, and BuildRailings runs once per outline curve. Decking, lumber,
 * pads and skirting battens gather in member meshes that Build emits at the end, while fascia and
 * skirting go straight to the frame part. In the 2D helpers a Point2 carries world x in x and
 * world z in y.
 */
#include "decks/deckbuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "decks/postlists.h"
#include "decks/railprofiles.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "mesh/postbuilder.h"
#include "models/model.h"
#include "models/modellistmgr.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"
#include "scene/groundheight.h"

namespace caldrix {

namespace {

// Sizes are in inches and stack downwards from the deck top: 1.5 of board puts joist tops at topY_
// - 1.5, 7.5 of joist puts beam tops at topY_ - 9, and 7.5 of beam puts post tops at topY_ - 16.5.
// AddBeamWithPosts has the 9 and 16.5 written out, so changing a depth here means changing them
// there too.
constexpr float kBoardThickness = 1.5f;
constexpr float kJoistWidth = 1.5f;
constexpr float kJoistDepth = 7.5f;
constexpr float kBeamWidth = 3.5f;
constexpr float kBeamDepth = 7.5f;
constexpr float kPostSide = 5.5f;
constexpr float kFasciaThickness = 3.5f;
constexpr float kJoistSpacing = 16.0f;
constexpr float kBeamSpacing = 72.0f;
// A joist or beam piece is dropped when either of its two long sides is shorter than this.
constexpr float kMinPiece = 18.0f;
// Texture units per inch of lumber, so one repeat covers 12.5 inches. The same number steps the
// texture offset from one joist or beam to the next, which keeps neighbours from showing the same
// grain.
constexpr float kLumberUV = 0.08f;
constexpr float kDeckingRepeat = 1.0f / 36.0f;
constexpr float kPadSide = 12.0f;
constexpr float kPadDepth = 6.0f;
// The most joists or beams one build lays: a malformed outline (huge or not finite) can ask
// for any number, and the grid then stops here instead of running without end.
constexpr int kMaxPieces = 4096;

// Halves round away from zero, so 2.5 spacings count as 3.
float Nearest(float x) { return std::round(x); }

Point2 Add(const Point2& a, const Point2& b) { return {a.x + b.x, a.y + b.y}; }
Point2 Sub(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
Point2 Mul(const Point2& a, float s) { return {a.x * s, a.y * s}; }
float Len(const Point2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The first two columns of the placement matrix become the two vectors that yield u and v; the
// other columns are not needed for a flat texture lookup.
MaterialRef MakeMaterial(Texture* texture, int32_t kind, const Matrix& uv) {
  Material material = Material::FromColor({1, 1, 1, 1}, texture, kind, -1, true);
  material.uvMat0 = {uv.m[0][0], uv.m[1][0], uv.m[2][0], uv.m[3][0]};
  material.uvMat1 = {uv.m[0][1], uv.m[1][1], uv.m[2][1], uv.m[3][1]};
  return std::make_shared<Material>(material);
}

// An empty builder adds nothing, so a deck without footings or battens gets no empty mesh for
// them.
void Emit(MeshBuilder& builder, const MaterialRef& material, ModelPart& part) {
  if (builder.indices.empty()) return;
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  part.AppendMeshes(std::move(meshes));
}

}  // namespace

DeckBuilder::DeckBuilder() = default;
DeckBuilder::~DeckBuilder() = default;

// The deck is kept by pointer for the helpers to read, so it must stay alive for the whole call.
// Totals on the deck are zeroed here because the steps below add to them curve by curve.
void DeckBuilder::Build(Deck& deck) {
  deck_ = &deck;
  counts_ = {};
  deck.railingLength = 0.0f;
  deck.skirtingArea = 0.0f;
  Model& model = deck.model();
  deck.railingHighlightModel().ResetRoot();
  model.ResetRoot();
  ModelPart& top = model.Root()->AddChild(std::make_unique<ModelPart>("top", &model));
  ModelPart& frame = model.Root()->AddChild(std::make_unique<ModelPart>("Frame", &model));
  frame.flags |= kPartNoToolPick;
  // A borrowed pointer: the model's root owns the part. AddFascia, AddSkirting and BuildRailRun
  // append to it directly, so it has to be set before they run.
  framePart_ = &frame;
  model.MarkDirty();

  const std::vector<Point3>& points = deck.outline.outline.points;
  // The start values lie outside any sensible height so that the first point replaces both; an
  // outline without points would leave them in place, hence the reset to zero after the loop.
  float highest = -9999999.0f;
  lowY_ = 9999999.0f;
  for (const Point3& p : points) {
    highest = std::max(highest, p.y);
    lowY_ = std::min(lowY_, p.y);
  }
  if (points.empty()) highest = lowY_ = 0.0f;
  // Elevation lifts the highest outline point, and the whole deck is flat at that height. With
  // outline heights from 0 to 10 and an elevation of 38, topY_ is 48 while lowY_ stays 0.
  topY_ = highest + deck.Elevation;
  deck.TopHeight = topY_;
  deck.outlineTop = topY_ - deck.Elevation;
  deck.surfaceHeight = topY_ + 1.0f;
  fasciaDepth_ = deck.GetFasciaDepth();
  // Automatic skirting reaches from under the fascia down to the lowest outline point: with topY_
  // 48, lowY_ 0 and a fascia of 9 it is 39 high. The result can be zero or negative on a low deck,
  // which AddSkirting turns away.
  skirtingHeight_ = deck.AutoSkirtingHeight ? topY_ - lowY_ - fasciaDepth_ : deck.SkirtingHeight;

  // The decking texture and its placement dress every part that uses the decking look.
  const ObjectMaterial& decking = deck.DeckingLook.perspective;
  Texture* deckingTexture = decking.colorTex.get();
  Texture* frameTexture = deck.DefaultFrame ? deckingTexture : GetTexture(deck.FrameTexture, 0);
  const Matrix& uv = decking.uvMatrix;
  // The helpers pick materials by slot number, so a slot must keep its role: 0 decking, 1 frame, 2
  // balusters, 3 rail posts, 4 top rail, 5 bottom rail, 6 fascia, 7 skirting, 8 pads. Parts left
  // at their default take the decking texture.
  materials_[0] = MakeMaterial(deckingTexture, kKindDecking, uv);
  materials_[1] =
      MakeMaterial(frameTexture, deck.DefaultFrame ? kKindDefaultFrame : kKindFrame, uv);
  materials_[6] = MakeMaterial(
      deck.DefaultFascia ? deckingTexture : deck.FasciaMaterial.colorTex.get(), kKindFascia, uv);
  materials_[7] = MakeMaterial(deck.SkirtingMaterial.colorTex.get(), kKindSkirting, uv);
  materials_[8] = MakeMaterial(GetTexture("data\\default\\default_white.dds", 0), kKindPad, uv);
  materials_[2] = MakeMaterial(deckingTexture, kKindBalusters, uv);
  materials_[3] =
      MakeMaterial(deck.DefaultRailPosts ? deckingTexture : deck.RailPostMaterial.colorTex.get(),
                   kKindRailPosts, uv);
  materials_[4] = MakeMaterial(
      deck.DefaultTopRail ? deckingTexture : deck.TopRailMaterial.colorTex.get(), kKindTopRail, uv);
  materials_[5] =
      MakeMaterial(deck.DefaultBottomRail ? deckingTexture : deck.BottomRailMaterial.colorTex.get(),
                   kKindBottomRail, uv);
  const uint32_t trim = deck.SkirtingTrimColor;
  const Float4 trimColor = ColourFloats(trim);
  trimMaterial_ = std::make_shared<Material>(
      Material::FromColor(trimColor, nullptr, kKindSkirtingTrim, -1, true));

  BuildSurfaceAndFrame();

  // The edge outline follows the new top height.
  deck.ClearEdgeOutline();
  // Curve 0 is the outer edge and the rest are holes; the deck's railing length sums them all.
  for (size_t curve = 0; curve < deck.outline.curves.size(); ++curve)
    deck.railingLength += BuildRailings(curve);

  // The shared meshes are emitted after the railings because BuildRailings also fills trimMesh_
  // with the skirting battens; emitting earlier would lose them.
  Emit(deckingMesh_, materials_[0], top);
  Emit(frameMesh_, materials_[1], frame);
  Emit(padMesh_, materials_[8], frame);
  Emit(trimMesh_, trimMaterial_, frame);

  // Merging comes last, when fascia, skirting and railings have joined the shared meshes in the
  // frame part.
  for (const std::unique_ptr<ModelPart>& child : model.Root()->Children()) {
    child->MergeChildMeshes();
    child->OptimizeMeshes();
  }
  model.MarkDirty();
}

// Works on a flattened copy of the outline and leaves the deck's own points alone. An outline of
// fewer than three points ends the work before any surface, edge or frame is made.
void DeckBuilder::BuildSurfaceAndFrame() {
  Deck& deck = *deck_;
  const Polyline& polyline = deck.outline.outline;
  outline_ = polyline.points;
  for (Point3& p : outline_) p.y = topY_;
  // One flag per outline edge, belonging to the edge that starts at the point of the same index. A
  // source id of -1 marks an edge that comes from no control point; the clipping below ignores
  // such edges, so lumber runs across them uncut. Points without vertex info stay unflagged.
  seams_.assign(outline_.size(), 0);
  for (size_t i = 0; i < outline_.size() && i < polyline.vertexInfo.size(); ++i)
    seams_[i] = polyline.vertexInfo[i].sourceId == -1 ? 1 : 0;
  if (outline_.size() < 3) return;

  Plane plane;
  ComputePolygonPlane(plane, outline_.data(), static_cast<int>(outline_.size()));
  // The rest of the build relies on the outline's normal pointing up: the ledger normal and the
  // side that fascia and skirting face both follow from the point order.
  if (plane.b < 0.0f) {
    std::reverse(outline_.begin(), outline_.end());
    std::reverse(seams_.begin(), seams_.end());
    // Flags belong to edges, so reversing alone leaves them one place off. For points A B C D with
    // flags AB BC CD DA, the reversed points D C B A need CD BC AB DA, but the reversed flags read
    // DA CD BC AB; moving the first to the end puts them right.
    std::rotate(seams_.begin(), seams_.begin() + 1, seams_.end());
  }
  bounds_ = Box3{};
  for (const Point3& p : outline_) bounds_.AddPoint(p);

  // One texture repeat per 36 inches, turned by the board direction about the deck's middle.
  Matrix uvMap;
  const float cx = (bounds_.minX + bounds_.maxX) * 0.5f;
  const float cz = (bounds_.minZ + bounds_.maxZ) * 0.5f;
  // The move to the middle has to come before the turn and the scale, or both would pivot about
  // the world origin and the boards would slide when their direction changes.
  if (cx != 0.0f || cz != 0.0f) uvMap.TranslateXYZ(-cx, 0.0f, -cz);
  // A quarter turn lays the horizontal deck plane into the texture's own plane, so the later turn
  // about Z rotates the boards within the surface.
  uvMap.RotateX(-1.5707963f);
  uvMap.ScaleXYZ(kDeckingRepeat, kDeckingRepeat, 1.0f);
  if (deck.BoardDir != 0.0f) uvMap.RotateZ(deck.BoardDir * 3.14159265f / 180.0f);

  deckingMesh_.AddTessellatedPolygon(&outline_, 1, {0, 1, 0}, uvMap);
  // The underside sits one board thickness lower, and reversing its points makes the winding agree
  // with its downward normal.
  if (!deck.HideDecking) {
    std::vector<Point3> under = outline_;
    for (Point3& p : under) p.y -= kBoardThickness;
    std::reverse(under.begin(), under.end());
    deckingMesh_.AddTessellatedPolygon(&under, 1, {0, -1, 0}, uvMap);
  }

  // Edges: the outer curve and every hole, each facing away from the deck.
  const size_t curveCount = deck.outline.curves.size();
  // With a single curve the prepared outline already is the deck edge. With holes it is not, since
  // fascia and skirting must follow each boundary by itself, so every curve is tessellated again
  // from a transformed copy.
  if (curveCount == 1) {
    AddFascia(outline_);
    if (deck.AddSkirting) deck.skirtingArea += AddSkirting(outline_);
  } else {
    for (size_t i = 0; i < curveCount; ++i) {
      Curve copy(*deck.outline.curves[i]);
      copy.Transform(deck.outline.matrix);
      // The handles are flattened along with the points, as a handle left at another height would
      // bend the tessellated edge out of the deck plane.
      for (size_t k = 0; k < copy.points.size(); ++k) {
        CurvePoint& p = copy.points[k];
        p.position.y = topY_;
        p.handleIn.y = topY_;
        p.handleOut.y = topY_;
      }
      std::vector<Point3> edge;
      copy.Tessellate(edge);
      if (edge.size() < 3) continue;
      for (Point3& p : edge) p.y = topY_;
      Plane curvePlane;
      ComputePolygonPlane(curvePlane, edge.data(), static_cast<int>(edge.size()));
      // The outer curve must face up and the holes down. Opposite point orders put the outside of
      // the strips away from the deck in both cases: outwards on the rim and into the opening on a
      // hole.
      const bool wantUp = i == 0;
      if ((wantUp && curvePlane.b < 0.0f) || (!wantUp && curvePlane.b > 0.0f))
        std::reverse(edge.begin(), edge.end());
      AddFascia(edge);
      if (deck.AddSkirting) deck.skirtingArea += AddSkirting(edge);
    }
  }

  if (!deck.AddPostsBeams && !deck.AddJoists) return;
  std::vector<Point2> clip;
  clip.reserve(outline_.size());
  for (const Point3& p : outline_) clip.push_back({p.x, p.z});
  Point2 d;
  Point2 p0;
  Point2 p1;
  // The frame is square to the ledger edge: beams run along its unit direction d, joists along the
  // normal n, which points from the ledger into the deck.
  FindLedgerEdge(clip, d, p0, p1);
  const Point2 n{d.y, -d.x};
  // Twice the larger side of the bounds, so that a grid laid from behind the ledger still covers
  // the deck whichever way the ledger is turned.
  const float span = 2.0f * std::max(bounds_.maxX - bounds_.minX, bounds_.maxZ - bounds_.minZ);
  if (!std::isfinite(span)) return;
  const float a16 = Nearest(span / kJoistSpacing) * kJoistSpacing;
  const float a72 = Nearest(span / kBeamSpacing) * kBeamSpacing;
  const Point2 q0 = Sub(Sub(p0, Mul(d, a16)), Mul(n, a72 - 36.0f));
  const Point2 q1 = Sub(Add(p1, Mul(d, a16)), Mul(n, a72 - 36.0f));

  if (deck.AddJoists) {
    const int count = std::min(static_cast<int>(Nearest(2.0f * span / kJoistSpacing)), kMaxPieces);
    std::vector<Point2> sideA;
    std::vector<Point2> sideB;
    for (int k = 0; k < count; ++k) {
      const Point2 start = Add(q0, Mul(d, kJoistSpacing * static_cast<float>(k)));
      const Point2 end = Add(start, Mul(n, 2.0f * span));
      ClipJoistLine(clip, start, end, n, kJoistWidth, sideA, sideB, seams_);
      // The hits are sorted along the joist, so they pair up as entry and exit. A line over a
      // notch or hole has four hits and gives two joists, with nothing laid across the gap.
      for (size_t j = 0; j + 1 < sideA.size(); j += 2) {
        if (Len(Sub(sideA[j + 1], sideA[j])) < kMinPiece ||
            Len(Sub(sideB[j + 1], sideB[j])) < kMinPiece)
          continue;
        // Both ends are pulled back by the fascia thickness so that the joist stops at the
        // fascia's inner face. The length test above leaves at least 18 - 7 = 11 inches on each
        // side. The corner order, start A, start B, end B, end A, is the one AddLumber expects.
        const Point2 corners[4] = {Add(sideA[j], Mul(n, kFasciaThickness)),
                                   Add(sideB[j], Mul(n, kFasciaThickness)),
                                   Sub(sideB[j + 1], Mul(n, kFasciaThickness)),
                                   Sub(sideA[j + 1], Mul(n, kFasciaThickness))};
        AddLumber(corners, static_cast<float>(k) * kLumberUV, kJoistWidth, kJoistDepth,
                  topY_ - kBoardThickness, deck.HideDecking, fasciaDepth_ < kJoistDepth);
        ++counts_.joists;
      }
    }
  }

  if (deck.AddPostsBeams) {
    // q0 to q1 is the ledger extended by a16 at both ends, which makes the line long enough for
    // clipping as well as giving the number of rows. In the 144 by 120 example it measures 720 and
    // gives 10 rows, of which two meet the deck.
    const int count =
        std::min(static_cast<int>(Nearest(Len(Sub(q1, q0)) / kBeamSpacing)), kMaxPieces);
    std::vector<Point2> left;
    std::vector<Point2> right;
    for (int k = 0; k < count; ++k) {
      const Point2 shift = Mul(n, kBeamSpacing * static_cast<float>(k));
      const Point2 a = Add(q0, shift);
      const Point2 b = Add(q1, shift);
      bool accepted = false;
      // The beam is tried on its line first, then moved one beam width further from the ledger,
      // then one width nearer. This saves a beam that straddles an edge parallel to it, where only
      // one of its sides would be cut by the outline.
      for (float s : {0.0f, -kBeamWidth, kBeamWidth}) {
        const Point2 offA = Mul(n, -(s + kBeamWidth / 2.0f));
        const Point2 offB = Mul(n, -(s - kBeamWidth / 2.0f));
        ClipSegmentByPolygon(clip, seams_, Add(a, offA), Add(b, offA), left);
        ClipSegmentByPolygon(clip, seams_, Add(a, offB), Add(b, offB), right);
        if (left.size() != right.size() || left.size() < 2 || left.size() % 2 != 0) continue;
        bool close = true;
        // The two sides of a beam should end on the same outline edges. Ends more than 56 apart,
        // 16 beam widths, mean that they met different edges or a very slanted one, and the piece
        // would be badly skewed.
        for (size_t j = 0; j < left.size(); ++j)
          if (Len(Sub(left[j], right[j])) > 56.0f) close = false;
        if (close) {
          accepted = true;
          break;
        }
      }
      if (!accepted) continue;
      for (size_t j = 0; j + 1 < left.size(); j += 2) {
        if (Len(Sub(left[j + 1], left[j])) < kMinPiece ||
            Len(Sub(right[j + 1], right[j])) < kMinPiece)
          continue;
        // Here d is a unit vector, so each end is drawn back by one inch.
        const Point2 corners[4] = {Add(left[j], d), Add(right[j], d), Sub(right[j + 1], d),
                                   Sub(left[j + 1], d)};
        AddBeamWithPosts(corners, static_cast<float>(k) * kLumberUV);
        ++counts_.beams;
      }
    }
  }
}

// Needs at least one point. Squared lengths are enough for the comparison, and the modulo brings
// in the closing edge. If all points coincide the direction stays zero instead of being divided by
// zero.
void DeckBuilder::FindLedgerEdge(const std::vector<Point2>& outline, Point2& direction,
                                 Point2& start, Point2& end) const {
  // Without buildings in the design the ledger is the longest edge (the first of equals).
  const size_t count = outline.size();
  size_t best = 0;
  float bestLength = -1.0f;
  for (size_t j = 0; j < count; ++j) {
    const Point2 e = Sub(outline[(j + 1) % count], outline[j]);
    const float length = e.x * e.x + e.y * e.y;
    if (length > bestLength) {
      bestLength = length;
      best = j;
    }
  }
  start = outline[best];
  end = outline[(best + 1) % count];
  direction = Sub(end, start);
  const float length = Len(direction);
  if (length > 0.0f) direction = Mul(direction, 1.0f / length);
}

// Lays one beam under the joists and spreads posts below it. The corners come as for AddLumber, so
// the middles of the first and last pairs give the centre line along which the posts stand.
void DeckBuilder::AddBeamWithPosts(const Point2 c[4], float uvOffset) {
  AddLumber(c, uvOffset, kBeamWidth, kBeamDepth, topY_ - 9.0f, true, fasciaDepth_ < 16.5f);
  const Point2 from = Mul(Add(c[0], c[1]), 0.5f);
  const Point2 to = Mul(Add(c[2], c[3]), 0.5f);
  const float length = Len(Sub(to, from));
  const Point2 u = length > 0.0f ? Mul(Sub(to, from), 1.0f / length) : Point2{};
  // About one post per 72 inches, but two as soon as the beam is longer than 54. A beam of 50 gets
  // one post, one of 60 rounds to one and is raised to two, and one of 216 gets three.
  int count = std::max(1, static_cast<int>(Nearest(length / kBeamSpacing)));
  if (length > 0.75f * kBeamSpacing) count = std::max(count, 2);
  count = std::min(count, kMaxPieces);
  const float postTop = topY_ - 16.5f;
  // A lone post stands in the middle; this case must leave early because the spacing below divides
  // by count - 1.
  if (count == 1) {
    const Point2 mid = Mul(Add(from, to), 0.5f);
    AddPost(mid.x, postTop, mid.y);
    return;
  }
  for (int i = 0; i < count; ++i) {
    // The end posts stand 11 inches in from the beam ends while those between keep their even
    // places: a beam of 216 has posts at 11, 108 and 205.
    float along = length * static_cast<float>(i) / static_cast<float>(count - 1);
    if (i == 0) along += 2.0f * kPostSide;
    if (i == count - 1) along -= 2.0f * kPostSide;
    const Point2 p = Add(from, Mul(u, along));
    AddPost(p.x, postTop, p.y);
  }
}

// Adds one straight piece of lumber to the frame mesh. c[0] and c[1] are the two corners at the
// start, c[2] and c[3] those at the end with c[3] opposite c[0]; y is the top face and h reaches
// down from it. The top and end faces are optional because other parts often cover them.
void DeckBuilder::AddLumber(const Point2 c[4], float a, float w, float h, float y, bool drawTop,
                            bool drawEnds) {
  const Point2 axis = Sub(c[3], c[0]);
  const float length = Len(axis);
  const Point2 u = length > 0.0f ? Mul(axis, 1.0f / length) : axis;
  const float bottom = y - h;
  auto at = [](const Point2& p, float height) { return Point3{p.x, height, p.y}; };
  // v runs along the piece and u across it. With an offset a of 0.08 and a length of 100, v goes
  // from 0.08 to 8.08, and u down a side 7.5 deep goes from 0.16 to 0.76.
  const float v0 = a;
  const float v1 = a + kLumberUV * length;
  const float su0 = 2.0f * a;
  const float suH = 2.0f * a + kLumberUV * h;
  const float suW = 2.0f * a + kLumberUV * w;
  // Sides.
  const Point3 n1{-u.y, 0.0f, u.x};
  frameMesh_.AddQuad(MeshVertex{at(c[1], y), n1, su0, v0}, MeshVertex{at(c[2], y), n1, su0, v1},
                     MeshVertex{at(c[2], bottom), n1, suH, v1},
                     MeshVertex{at(c[1], bottom), n1, suH, v0});
  const Point3 n2{u.y, 0.0f, -u.x};
  frameMesh_.AddQuad(MeshVertex{at(c[3], y), n2, su0, v1}, MeshVertex{at(c[0], y), n2, su0, v0},
                     MeshVertex{at(c[0], bottom), n2, suH, v0},
                     MeshVertex{at(c[3], bottom), n2, suH, v1});
  if (drawTop) {
    const Point3 up{0, 1, 0};
    frameMesh_.AddQuad(MeshVertex{at(c[0], y), up, su0, v0}, MeshVertex{at(c[3], y), up, su0, v1},
                       MeshVertex{at(c[2], y), up, suW, v1}, MeshVertex{at(c[1], y), up, suW, v0});
  }
  const Point3 down{0, -1, 0};
  frameMesh_.AddQuad(
      MeshVertex{at(c[0], bottom), down, su0, v0}, MeshVertex{at(c[1], bottom), down, suW, v0},
      MeshVertex{at(c[2], bottom), down, suW, v1}, MeshVertex{at(c[3], bottom), down, su0, v1});
  if (drawEnds) {
    const Point3 back{-u.x, 0.0f, -u.y};
    const float vh = a + kLumberUV * h;
    frameMesh_.AddQuad(
        MeshVertex{at(c[1], y), back, su0, a}, MeshVertex{at(c[1], bottom), back, su0, vh},
        MeshVertex{at(c[0], bottom), back, suW, vh}, MeshVertex{at(c[0], y), back, suW, a});
    const Point3 front{u.x, 0.0f, u.y};
    frameMesh_.AddQuad(
        MeshVertex{at(c[3], y), front, su0, a}, MeshVertex{at(c[3], bottom), front, su0, vh},
        MeshVertex{at(c[2], bottom), front, suW, vh}, MeshVertex{at(c[2], y), front, suW, a});
  }
}

// Builds a hollow band around a closed edge: outer face, inner face and bottom, with a top face
// when no decking covers it. The edge must already be oriented, as the inward offset and the
// facing of the strips depend on it.
void DeckBuilder::AddFascia(const std::vector<Point3>& edge) {
  if (edge.size() < 3) return;
  std::vector<Point3> outerTop = edge;
  std::vector<Point3> outerBottom = edge;
  for (Point3& p : outerBottom) p.y -= fasciaDepth_;
  PolylineOffset offset(32.0);
  offset.Compute(edge, -kFasciaThickness, true);
  std::vector<Point3> innerTop;
  offset.GetOffsetPoints(innerTop);
  // The strips join the inner and outer lines point by point, so an offset that gained or lost
  // points cannot be used and this edge gets no fascia.
  if (innerTop.size() != edge.size()) return;
  for (Point3& p : innerTop) p.y = topY_;
  std::vector<Point3> innerBottom = innerTop;
  for (Point3& p : innerBottom) p.y -= fasciaDepth_;

  MeshBuilder band(true);
  BuildStripBetweenPolylines(band, outerBottom, outerTop, kLumberUV, true, true, false,
                             topY_ - fasciaDepth_, false, 0.9f);
  // Passing the top line before the bottom one, the reverse of the outer face, turns this strip
  // the other way.
  BuildStripBetweenPolylines(band, innerTop, innerBottom, kLumberUV, true, true, false,
                             topY_ - fasciaDepth_, false, 0.9f);
  BuildStripBetweenPolylines(band, innerBottom, outerBottom, kLumberUV, true, false, false, 0.0f,
                             false, 0.9f);
  if (deck_->HideDecking)
    BuildStripBetweenPolylines(band, outerTop, innerTop, kLumberUV, true, false, false, 0.0f, false,
                               0.9f);
  Emit(band, materials_[6], *framePart_);
}

// Hangs a sheet from the fascia's lower edge and returns the area of one side, perimeter times
// height. A rim of 144 by 120 with skirting 39 high gives 528 * 39 = 20592 square inches.
float DeckBuilder::AddSkirting(const std::vector<Point3>& edge) {
  // Written as a negated test so that a height that is not a number is turned away along with
  // heights up to 1.
  if (!(skirtingHeight_ > 1.0f) || edge.size() < 3) return 0.0f;
  std::vector<Point3> top = edge;
  for (Point3& p : top) p.y -= fasciaDepth_;
  std::vector<Point3> bottom = top;
  for (Point3& p : bottom) p.y -= skirtingHeight_;
  MeshBuilder sheet(true);
  BuildStripBetweenPolylines(sheet, bottom, top, kDeckingRepeat, true, true, false,
                             bottom.front().y, false, 0.9f);
  // The same sheet again with its lines swapped, so that the skirting has a face on both sides.
  BuildStripBetweenPolylines(sheet, top, bottom, kDeckingRepeat, true, true, false,
                             bottom.front().y, false, 0.9f);
  Emit(sheet, materials_[7], *framePart_);
  float length = 0.0f;
  for (size_t i = 0; i < top.size(); ++i) {
    const Point3 e = top[(i + 1) % top.size()] - top[i];
    length += std::sqrt(Dot(e, e));
  }
  return length * skirtingHeight_;
}

// The post reaches from the probed ground up to the underside of the beam. Where the ground comes
// within an inch of that height, or above it, there is no room for a post, and neither post nor
// footing is made or counted.
void DeckBuilder::AddPost(float x, float top, float z) {
  const float ground = ProbeGroundHeight({x, top, z});
  if (ground >= top - 1.0f) return;
  Box3 box;
  box.AddPoint({x - kPostSide / 2.0f, ground, z - kPostSide / 2.0f});
  box.AddPoint({x + kPostSide / 2.0f, top, z + kPostSide / 2.0f});
  frameMesh_.AddBox(box, Matrix::Identity, kLumberUV, false, 0.0f, false);
  ++counts_.posts;
  if (!deck_->AddFootings) return;
  Box3 pad;
  // The pad is 6 deep and shows 1 inch above the ground, so its base lies 5 below.
  pad.AddPoint({x - kPadSide / 2.0f, ground - kPadDepth + 1.0f, z - kPadSide / 2.0f});
  pad.AddPoint({x + kPadSide / 2.0f, ground + 1.0f, z + kPadSide / 2.0f});
  padMesh_.AddBox(pad, Matrix::Identity, kLumberUV, false, 0.0f, false);
}

// Copies the points from first to last, both included, wrapping past the end: with 6 points, 4 to
// 1 yields 4, 5, 0, 1. Equal indices yield a single point. The list must not be empty; the size
// test ends the walk if last is never met.
std::vector<Point3> EdgeRun(const std::vector<Point3>& points, size_t first, size_t last) {
  std::vector<Point3> run;
  const size_t count = points.size();
  for (size_t k = first;; k = (k + 1) % count) {
    run.push_back(points[k]);
    if (k == last || run.size() > count) break;
  }
  return run;
}

namespace {

// The corner point after `from`, walking forward; 0 when the walk wraps.
size_t NextCorner(const std::vector<uint8_t>& corners, size_t from) {
  const size_t count = corners.size();
  for (size_t k = from + 1; k < count; ++k)
    if (corners[k]) return k;
  return 0;
}

}  // namespace

// How far a rail goes past the centre of the post at an open end. A rail 5.5 wide over a 3.5 post
// hides it and runs 2.85 on, just past half its own width. When the post is as wide or wider, a
// capped one stops the rail at its near face (-2.75 for a 5.5 post), and an uncapped one is
// covered to 0.1 past its far face (2.85).
float RailOpenEndOffset(float width, float postSize, bool capped) {
  if (postSize <= width - 0.1f) return width / 2.0f + 0.1f;
  return capped ? -postSize / 2.0f : postSize / 2.0f + 0.1f;
}

namespace {

// A railing edge at the deck top: its points, one railing flag per edge (the edge from the
// point on) and the corner flags the posts stand at.
struct RailEdge {
  // The three lists run in parallel, so whatever inserts or removes a point must do the same to
  // both flag lists.
  std::vector<Point3> points;
  std::vector<uint8_t> rail;
  std::vector<uint8_t> corner;
};

// The edge of outline curve `curve` at height `top`, counter-clockwise seen from above
// (holes the other way); false when fewer than three points remain.
bool ReadRailEdge(Deck& deck, size_t curve, float top, RailEdge& edge) {
  const Shape& shape = deck.outline;
  std::vector<Point3>& points = edge.points;
  std::vector<PolylineVertexInfo> infos;
  if (curve == 0) {
    // The outer edge comes from the deck's own edge outline, which Build clears beforehand so that
    // it cannot carry the previous height.
    const Polyline& outline = deck.GetEdgeOutline();
    points = outline.points;
    infos = outline.vertexInfo;
  } else {
    Curve copy(*shape.curves[curve]);
    copy.Transform(shape.matrix);
    for (CurvePoint& p : copy.points) {
      p.position.y = top;
      p.handleIn.y = top;
      p.handleOut.y = top;
    }
    copy.Tessellate(points, false, &infos);
  }
  if (infos.size() != points.size()) infos.assign(points.size(), PolylineVertexInfo{});
  const std::vector<CurvePoint>& controls = shape.curves[curve]->points;
  std::vector<uint8_t>& rail = edge.rail;
  std::vector<uint8_t>& corner = edge.corner;
  rail.assign(points.size(), 0);
  corner.assign(points.size(), 0);
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].y = top;
    // A tessellated point names the control point its edge came from, and that control's first
    // data value switches the railing on. An id outside the controls leaves the edge open. A t of
    // zero marks the point as sitting on a control point, which makes it a corner.
    const int32_t source = infos[i].sourceId;
    if (source >= 0 && static_cast<size_t>(source) < controls.size())
      rail[i] = controls[static_cast<size_t>(source)].data[0] > 0.0f ? 1 : 0;
    corner[i] = infos[i].t == 0.0f ? 1 : 0;
  }

  // Near-duplicate points go with their flags.
  std::vector<int32_t> removed;
  RemoveNearDuplicatePoints(points, true, &removed, corner.data(), 1.0f);
  // The flags are erased one at a time in the reported order, so each index refers to lists
  // already shortened by the earlier ones.
  for (int32_t index : removed) {
    rail.erase(rail.begin() + index);
    corner.erase(corner.begin() + index);
  }
  if (points.size() < 3) return false;

  // A railing flag belongs to an edge, so after reversing it moves with its edge.
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  const float up = curve > 0 ? -plane.b : plane.b;
  if (up < 0.0f) {
    std::reverse(points.begin(), points.end());
    std::reverse(rail.begin(), rail.end());
    // Corner flags belong to points, not edges, so the plain reversal is all they need.
    std::reverse(corner.begin(), corner.end());
    std::rotate(rail.begin(), rail.begin() + 1, rail.end());
  }
  return true;
}

// No railing across a stair opening.
void OpenForStairs(Deck& deck, RailEdge& edge) {
  std::vector<int32_t> starts;
  std::vector<int32_t> ends;
  bool whole = false;
  for (Object* object : deck.LiveStairs()) {
    auto* stairs = dynamic_cast<DeckStairs*>(object);
    if (stairs && stairs->SplitDeckOutline(edge.points, edge.rail, edge.corner, starts, ends))
      whole = true;
  }
  if (whole) {
    edge.rail.assign(edge.points.size(), 0);
    edge.corner.assign(edge.points.size(), 0);
  }
  const size_t count = edge.points.size();
  for (size_t k = 0; k < starts.size() && k < ends.size(); ++k) {
    size_t at = static_cast<size_t>(std::max(starts[k], 0)) % count;
    const size_t end = static_cast<size_t>(std::max(ends[k], 0)) % count;
    // Clears the edges from the start up to but not including the end, wrapping if needed: with 8
    // points, an opening from 6 to 1 clears 6, 7 and 0. Equal indices clear nothing.
    for (size_t step = 0; step < count && at != end; ++step, at = (at + 1) % count)
      edge.rail[at] = 0;
  }
}

// The closed edge moved out (positive) or in by `distance`, at height `top`; the edge itself
// when the offset loses or gains points.
std::vector<Point3> OffsetRailEdge(const std::vector<Point3>& points, float distance, float top) {
  PolylineOffset offset(32.0);
  offset.Compute(points, distance, true);
  std::vector<Point3> moved;
  offset.GetOffsetPoints(moved);
  // The rail and corner flags are matched to the points by index, so a result with another count
  // would shift them onto the wrong edges.
  if (moved.size() != points.size()) return points;
  for (Point3& p : moved) p.y = top;
  return moved;
}

// No post interval longer than the spacing: halves the runs until they fit. An edge that
// would need more posts than any real deck has (a malformed or absurdly large outline) is
// refused (false) rather than endless work.
bool SplitLongRuns(RailEdge& edge, float spacing) {
  std::vector<Point3>& points = edge.points;
  for (size_t i = 0; i < points.size();) {
    if (points.size() >= static_cast<size_t>(DeckBuilder::kMaxRailPoints)) return false;
    if (!edge.rail[i]) {
      ++i;
      continue;
    }
    const size_t end = NextCorner(edge.corner, i);
    const std::vector<Point3> run = EdgeRun(points, i, end);
    const float length = GetPolylineLengthXZ(run.data(), static_cast<int>(run.size()), false);
    if (!(length > spacing)) {
      // A zero end means that the run closes the loop, so there is nothing left to visit.
      if (end == 0) break;
      i = end;
      continue;
    }
    // The point halfway along the run.
    float walked = 0.0f;
    // The last point and segment stand in if rounding keeps the walked length just short of half.
    // A run longer than the spacing has at least two points, so the subtraction cannot wrap.
    Point3 half = run.back();
    size_t segment = run.size() - 2;
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      const Point3 d = run[k + 1] - run[k];
      const float piece = std::sqrt(d.x * d.x + d.z * d.z);
      if (walked + piece >= length / 2.0f) {
        const float t = piece > 0.0f ? (length / 2.0f - walked) / piece : 0.0f;
        half = run[k] + d * t;
        segment = k;
        break;
      }
      walked += piece;
    }
    // No modulo is needed: a run passes the end of the list only on its last segment, back to
    // point 0, and a split there lands at the very end. The new point is both corner and railed,
    // so a post stands on it and the railing carries on.
    const size_t at = i + segment + 1;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), half);
    edge.rail.insert(edge.rail.begin() + static_cast<std::ptrdiff_t>(at), 1);
    edge.corner.insert(edge.corner.begin() + static_cast<std::ptrdiff_t>(at), 1);
  }
  return true;
}

// The run of posts from corner n to corner e, with its normals. A neighbour point at each end
// where the railing goes on only shapes the end normals.
void RailRunWithNormals(const RailEdge& edge, size_t n, size_t e, bool prevRail, bool nextRail,
                        std::vector<Point3>& run, std::vector<Point3>& normals) {
  const std::vector<Point3>& points = edge.points;
  const size_t count = points.size();
  std::vector<int> extra;
  if (prevRail) {
    run.push_back(points[(n + count - 1) % count]);
    extra.push_back(-1);
  }
  for (const Point3& p : EdgeRun(points, n, e)) {
    run.push_back(p);
    extra.push_back(0);
  }
  if (nextRail) {
    run.push_back(points[(e + 1) % count]);
    extra.push_back(1);
  }
  // Points closer than 0.1 give no usable direction. The later of such a pair goes, except at the
  // end of the run, where the earlier one goes so that the last point stays. At least two points
  // remain.
  for (size_t k = 1; k < run.size() && run.size() > 2;) {
    const Point3 d = run[k] - run[k - 1];
    if (Dot(d, d) < 0.01f) {
      const size_t drop = k + 1 == run.size() ? k - 1 : k;
      run.erase(run.begin() + static_cast<std::ptrdiff_t>(drop));
      extra.erase(extra.begin() + static_cast<std::ptrdiff_t>(drop));
      continue;
    }
    ++k;
  }
  ComputePolylineNormalsXZ(run, nullptr, normals, nullptr, false);
  // Leaves the sizes unequal on purpose to be noticed: BuildRailings checks them and skips such a
  // run.
  if (normals.size() != run.size()) return;
  if (!extra.empty() && extra.back() == 1) {
    run.pop_back();
    normals.pop_back();
    extra.pop_back();
  }
  if (!extra.empty() && extra.front() == -1) {
    run.erase(run.begin());
    normals.erase(normals.begin());
    extra.erase(extra.begin());
  }
}

// The post trim model of a deck whose posts stand inside its edge; none when not chosen.
const Model* PostTrimModel(const Deck& deck, bool inside) {
  if (!inside || deck.PostTrimStyle == 0) return nullptr;
  ModelListMgr& trims = GetPostTrimList();
  trims.Load();
  if (trims.models().empty()) return nullptr;
  // A style outside the loaded list falls back to the first model, so a deck saved with a longer
  // list still gets a trim.
  const size_t index =
      deck.PostTrimStyle > 0 && static_cast<size_t>(deck.PostTrimStyle) < trims.models().size()
          ? static_cast<size_t>(deck.PostTrimStyle)
          : 0;
  return trims.models()[index];
}

}  // namespace

// What every run of one deck's railings shares.
struct DeckBuilder::RailStyle {
  RailProfileList* tops = nullptr;
  RailProfileList* bottoms = nullptr;
  int topIndex = -1;
  int bottomIndex = -1;
  float topWidth = 0.0f;
  float bottomWidth = 0.0f;
  float postSize = 0.0f;
  bool capped = false;
  float base = 0.0f;
  const Model* balusterModel = nullptr;
  const Model* capModel = nullptr;
  const Model* trimModel = nullptr;
};

// Returns the railing length built on one outline curve. The order matters: stairs open the edge
// first, then it moves to where the posts stand, and then long runs are split, so that the spacing
// is measured between real post positions.
float DeckBuilder::BuildRailings(size_t curve) {
  Deck& deck = *deck_;
  if (curve >= deck.outline.curves.size()) return 0.0f;
  RailEdge edge;
  if (!ReadRailEdge(deck, curve, topY_, edge)) return 0.0f;
  if (curve == 0) OpenForStairs(deck, edge);

  const bool inside = !deck.DefaultRailPosts && deck.RailPostInside;
  const float postSize = deck.DefaultRailPosts ? 3.5f : deck.RailPostSize;
  // The loader keeps the spacing within its row; a value set by other means still may not
  // stop the halving below.
  const float spacing =
      std::max(deck.DefaultRailPosts ? 96.0f : deck.RailPostSpacing, Deck::kMinPostSpacing);
  // Posts inside the edge.
  if (inside) edge.points = OffsetRailEdge(edge.points, -(postSize / 2.0f + 1.5f), topY_);
  const bool split = SplitLongRuns(edge, spacing);

  // The skirting's battens follow the deck edge, whatever the posts do.
  if (deck.AddSkirting && deck.AddSkirtingTrim) {
    // Posts inside the edge were moved in above, so the battens take the same distance back out.
    // They use the corner list after splitting, so a batten also stands at posts added within a
    // long run. This comes before the check below, so a refused railing still leaves the battens
    // in place.
    const std::vector<Point3> trimEdge =
        inside ? OffsetRailEdge(edge.points, postSize / 2.0f + 1.5f, topY_) : edge.points;
    AddSkirtingTrim(trimEdge, edge.corner);
  }
  if (!split) {
    LogMessage("Deck railing left out: more than %d posts", kMaxRailPoints);
    return 0.0f;
  }

  RailStyle style;
  style.tops = &RailProfileList::GetTop();
  style.bottoms = &RailProfileList::GetBottom();
  style.tops->Load();
  style.bottoms->Load();
  style.topIndex = !deck.AddTopRail ? -1 : (deck.DefaultTopRail ? 0 : deck.TopRailIndex);
  style.bottomIndex =
      !deck.AddBottomRail ? -1 : (deck.DefaultBottomRail ? 0 : deck.BottomRailIndex);
  const RailProfile* topProfile = style.tops->Get(style.topIndex);
  const RailProfile* bottomProfile = style.bottoms->Get(style.bottomIndex);
  style.topWidth = topProfile ? topProfile->width : 0.0f;
  style.bottomWidth = bottomProfile ? bottomProfile->width : 0.0f;
  style.postSize = postSize;
  style.capped = deck.DefaultRailPosts || deck.CapStyle != 0;
  // Posts inside the edge stand on the deck; those on the edge reach down to the bottom of the
  // fascia.
  style.base = inside ? topY_ : topY_ - fasciaDepth_;
  style.balusterModel = deck.GetBalusterModel();
  style.capModel = deck.GetPostCapModel();
  style.trimModel = PostTrimModel(deck, inside);

  float total = 0.0f;
  const size_t count = edge.points.size();
  for (size_t n = 0; n < count;) {
    if (!edge.rail[n]) {
      ++n;
      continue;
    }
    const size_t e = NextCorner(edge.corner, n);
    // Adjoining runs share a post, so each run needs to know whether the railing goes on at either
    // end. On a square with three railed edges, the first two runs place one post each and the
    // last places two, four in all.
    const bool prevRail = edge.rail[(n + count - 1) % count] != 0;
    const bool nextRail = edge.rail[e] != 0;
    std::vector<Point3> run;
    std::vector<Point3> normals;
    RailRunWithNormals(edge, n, e, prevRail, nextRail, run, normals);
    if (run.size() >= 2 && normals.size() == run.size())
      total += BuildRailRun(style, run, normals, prevRail, nextRail);
    if (e == 0) break;
    n = e;
  }
  return total;
}

float DeckBuilder::BuildRailRun(const RailStyle& style, const std::vector<Point3>& run,
                                const std::vector<Point3>& normals, bool prevRail, bool nextRail) {
  const Deck& deck = *deck_;
  const float wT = style.topWidth;
  const float wB = style.bottomWidth;
  const float postSize = style.postSize;
  const float groundLength = GetPolylineLengthXZ(run.data(), static_cast<int>(run.size()), false);
  // A run shorter than twice its widest part has no room for rails and balusters and gets posts
  // alone. With a 5.5 top rail and 3.5 posts that is any run under 11.
  const bool postsOnly = groundLength < 2.0f * std::max({wT, wB, postSize});
  PostRunParams params;
  params.postMaterial = materials_[3];
  params.topRailMaterial = materials_[4];
  params.bottomRailMaterial = materials_[5];
  params.boxBalusterMaterial = materials_[2];
  params.balusterModel = postsOnly ? nullptr : style.balusterModel;
  params.capModel = style.capModel;
  params.trimModel = style.trimModel;
  params.topRails = style.tops;
  params.bottomRails = style.bottoms;
  params.topRailIndex = postsOnly ? -1 : style.topIndex;
  params.bottomRailIndex = postsOnly ? -1 : style.bottomIndex;
  params.topRailHeight = deck.DefaultTopRail ? 36.0f : deck.TopRailHeight;
  // Keeps the bottom rail from being set above the top rail's height.
  params.bottomRailOffset = std::min(deck.TopRailHeight, deck.BottomRailOffset);
  params.postSize = postSize;
  params.balusterSpacing = postsOnly ? 0.0f : (deck.DefaultBalusters ? 4.0f : deck.BalusterSpacing);
  params.balusterSize[0] = postsOnly ? 0.0f : (deck.DefaultBalusters ? 1.5f : deck.BalusterWidth);
  params.balusterSize[1] = deck.GetBalusterDepth();
  params.addSupportBlocks = deck.AddSupportBlocks && deck.AddBottomRail && !postsOnly;
  params.startPost = true;
  // The following run places the shared post as its own start post, so this one adds an end post
  // only where the railing stops.
  params.endPost = !nextRail;
  params.topRailExtendStart = prevRail ? 0.0f : RailOpenEndOffset(wT, postSize, style.capped);
  params.topRailExtendEnd = nextRail ? 0.0f : RailOpenEndOffset(wT, postSize, style.capped);
  params.bottomRailExtendStart = prevRail ? 0.0f : RailOpenEndOffset(wB, postSize, true);
  params.bottomRailExtendEnd = nextRail ? 0.0f : RailOpenEndOffset(wB, postSize, true);
  params.postsUnderTopRail = !deck.DefaultRailPosts && deck.CapStyle == 0;
  params.startPostBottom = style.base;
  params.endPostBottom = style.base;
  PostBuilder builder;
  const float length =
      builder.Build(run, normals, *framePart_, params, deck_->railingHighlightModel().Root());
  ++counts_.railRuns;
  counts_.railPosts += params.endPost ? 2 : 1;
  // An estimate by pitch, not a count of placed balusters: with the default 4 gap and 1.5 width, a
  // run of 96 adds 17. Runs with posts alone may have a pitch of 0, which must not be divided by.
  const float pitch = params.balusterSpacing + params.balusterSize[0];
  if (pitch > 0.0f) counts_.balusters += static_cast<int>(groundLength / pitch);
  return length;
}

// Stands an L-shaped batten on the skirting at each corner point, from the bottom of the fascia to
// the bottom of the skirting. The corner flags must match the points one to one, otherwise nothing
// is added.
void DeckBuilder::AddSkirtingTrim(const std::vector<Point3>& edge,
                                  const std::vector<uint8_t>& corners) {
  const size_t count = edge.size();
  if (count < 3 || corners.size() != count) return;
  const float top = topY_ - fasciaDepth_;
  const float bottom = top - skirtingHeight_;
  std::vector<Point3> normals;
  std::vector<float> mitres;
  ComputePolylineNormalsXZ(edge, nullptr, normals, &mitres, true);
  if (normals.size() != count || mitres.size() != count) return;
  Matrix uvMap;
  uvMap.SetTextureMapping({0.0f, 0.0f, 0.0f}, 36.0f, 36.0f, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    if (!corners[i]) continue;
    const Point3& p = edge[i];
    Point3 a = edge[(i + count - 1) % count] - p;
    Point3 b = edge[(i + 1) % count] - p;
    a.y = 0.0f;
    b.y = 0.0f;
    const float la = std::sqrt(Dot(a, a));
    const float lb = std::sqrt(Dot(b, b));
    // Without two real neighbouring edges there is no direction for the legs, so the corner is
    // passed over.
    if (!(la > 1e-5f) || !(lb > 1e-5f)) continue;
    a = a * (1.0f / la);
    b = b * (1.0f / lb);
    // Two 1-inch legs along the edges, standing 0.2 proud of the skirting.
    const Point3 flat{p.x, 0.0f, p.z};
    // a points back along the edge and b forward, so their outward perpendiculars need opposite
    // signs. The middle point lies on the corner's normal, lengthened by its mitre factor so that
    // both faces stay 0.2 off the skirting.
    const std::vector<Point3> profile = {flat + a, flat + a + Point3{a.z, -a.y, -a.x} * 0.2f,
                                         flat + normals[i] * (0.2f * mitres[i]),
                                         flat + b + Point3{-b.z, b.y, b.x} * 0.2f, flat + b};
    std::vector<Point3> low = profile;
    std::vector<Point3> high = profile;
    for (Point3& q : low) q.y = bottom;
    for (Point3& q : high) q.y = top;
    BuildStripBetweenPolylines(trimMesh_, low, high, kDeckingRepeat, false, true, false, bottom,
                               false, 0.9f);
    // The corner point closes the outline for the end caps. It is added after the strip so that
    // the strip gets no faces against the skirting. The lower cap is reversed to face down.
    low.push_back({p.x, bottom, p.z});
    high.push_back({p.x, top, p.z});
    std::vector<Point3> lowReversed(low.rbegin(), low.rend());
    trimMesh_.AddTessellatedPolygon(&lowReversed, 1, {0, -1, 0}, uvMap);
    trimMesh_.AddTessellatedPolygon(&high, 1, {0, 1, 0}, uvMap);
  }
}

// Finds where the segment from a to b crosses the polygon and returns the points in order from a.
// On a square from 0 to 10, the segment from (-5, 4) to (15, 4) has hits at t 0.25 and 0.75,
// giving (0, 4) and (10, 4). Callers pair the points as entry and exit, which needs both ends of
// the segment to be outside.
void ClipSegmentByPolygon(const std::vector<Point2>& polygon, const std::vector<uint8_t>& seams,
                          const Point2& a, const Point2& b, std::vector<Point2>& out) {
  out.clear();
  const size_t count = polygon.size();
  if (count < 3) return;
  std::vector<float> hits;
  const Point2 r = Sub(b, a);
  for (size_t i = 0; i < count; ++i) {
    if (i < seams.size() && seams[i]) continue;
    const Point2& p = polygon[i];
    const Point2& q = polygon[(i + 1) % count];
    const Point2 s = Sub(q, p);
    const float denom = r.x * s.y - r.y * s.x;
    // Parallel edges have no single crossing, so the neighbouring edges decide where the segment
    // is cut.
    if (std::fabs(denom) < 1e-12f) continue;
    const Point2 ap = Sub(p, a);
    const float t = (ap.x * s.y - ap.y * s.x) / denom;
    const float u = (ap.x * r.y - ap.y * r.x) / denom;
    // A crossing exactly through a vertex counts once: the edge's start, not its end.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u >= 1.0f) continue;
    hits.push_back(t);
  }
  std::sort(hits.begin(), hits.end());
  for (float t : hits) out.push_back(Add(a, Mul(r, t)));
}

// Clips both long sides of a joist, trying it on its line first and then moved one width to either
// side. A joist whose line lies on the deck's edge has one side outside at first and fits once
// moved in by 1.5. Sides whose ends lie more than 16 widths apart, 24 for a joist, are refused.
// Both lists are empty when no position works.
void ClipJoistLine(const std::vector<Point2>& polygon, const Point2& start, const Point2& end,
                   const Point2& n, float width, std::vector<Point2>& sideA,
                   std::vector<Point2>& sideB, const std::vector<uint8_t>& seams) {
  const Point2 d{-n.y, n.x};
  for (float s : {0.0f, -width, width}) {
    const Point2 offA = Mul(d, s + width / 2.0f);
    const Point2 offB = Mul(d, s - width / 2.0f);
    ClipSegmentByPolygon(polygon, seams, Add(start, offA), Add(end, offA), sideA);
    ClipSegmentByPolygon(polygon, seams, Add(start, offB), Add(end, offB), sideB);
    if (sideA.size() != sideB.size() || sideA.size() < 2 || sideA.size() % 2 != 0) continue;
    bool close = true;
    for (size_t i = 0; i < sideA.size(); ++i)
      if (Len(Sub(sideA[i], sideB[i])) > 16.0f * width) close = false;
    if (close) return;
  }
  sideA.clear();
  sideB.clear();
}

// Measures how much of segment a is covered by segment b when both ends of b lie closer than the
// tolerance to a's line. With a from 0 to 10 and b from 14 to 6 on the same line, the projections
// 1.4 and 0.6 are swapped, cut to 0.6 and 1, and give 4. Segments that only touch at a point, or
// an a of almost no length, give 0.
float SegmentOverlapLength(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1,
                           float tolerance) {
  const Point2 e = Sub(a1, a0);
  const float e2 = e.x * e.x + e.y * e.y;
  if (e2 < 1e-5f) return 0.0f;
  auto project = [&](const Point2& p, float& t) {
    const Point2 w = Sub(p, a0);
    t = (w.x * e.x + w.y * e.y) / e2;
    const Point2 foot = Add(a0, Mul(e, t));
    const Point2 off = Sub(p, foot);
    return off.x * off.x + off.y * off.y < tolerance * tolerance;
  };
  float t0 = 0.0f;
  float t1 = 0.0f;
  if (!project(b0, t0) || !project(b1, t1)) return 0.0f;
  if (t0 > t1) std::swap(t0, t1);
  t0 = std::max(t0, 0.0f);
  t1 = std::min(t1, 1.0f);
  if (!(t1 > t0)) return 0.0f;
  return (t1 - t0) * std::sqrt(e2);
}


}  // namespace caldrix
