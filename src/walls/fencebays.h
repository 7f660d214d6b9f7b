#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/mesh.h"

namespace caldrix {

// Fence geometry constants (inches).
inline constexpr float kFencePostWidth = 3.5f;
inline constexpr float kFencePostHalfWidth = 1.75f;
// Posts closer than this to the last one are left out: the fence cuts across the corner.
inline constexpr float kFenceSmallestPiece = 8.0f;
inline constexpr float kFenceSmallestGateSegment = 0.01f;
inline constexpr float kFenceSmallestPostSpacing = 12.0f;

// What one fence build knows besides the fence: the boards laid so far (front and back
// alternate by it), the fence's lowest outline height, whether its heights are absolute, and
// where the ground lies (the design's ground probe unless a test gives its own).
struct FenceBuildContext {
  int32_t boardCounter = 0;
  float baseHeight = 0.0f;
  bool absolute = false;
  std::function<float(float x, float z)> ground;

  // The ground height at (x, z), never below the base height; with absolute heights `y`.
  float HeightAt(float x, float y, float z) const;
};

// One stretch of fence between two posts; y of the ends is the ground (or the absolute
// height) there.
struct FenceBay {
  Point3 start;
  Point3 end;
  float stepHeight = 0.0f;  // the level of a stepped fence's bay
  bool gateOpening = false;
};

// An edge of a gate opening: on the segment that starts at outline point `segment`, at
// `fraction` (0 to 1) along it.
struct GateOpeningEdge {
  int32_t segment = 0;
  float fraction = 0.0f;
};

// A gate hung in the segment that starts at outline point `segment`: its centre at `dist`
// (0 to 1 along the segment) and its width.
struct FenceGateSpan {
  int32_t segment = 0;
  float dist = 0.0f;
  float width = 0.0f;
};

// By segment, then along it.
void SortGateOpenings(std::vector<GateOpeningEdge>& edges);

// Puts the edges of every gate's opening (its width and a post's, `postWidth`) into `points`
// and gives each point a flag: 1 when the stretch from it to the next point is an opening.
// Gates on a segment shorter than 0.01 or on a point that is not there are left out.
void InsertGateOpenings(const std::vector<FenceGateSpan>& gates, std::vector<Point3>& points,
                        std::vector<uint8_t>& flags, float postWidth = kFencePostWidth);

// How an outline is cut into bays: none longer than `spacing` (a gate opening is one bay
// whatever its length); a remainder of at most `smallestPiece` is left out (the fence cuts
// across the corner) unless an opening starts at its end and it is longer than
// `smallestEdgePiece`. A stepped bay stands at the highest ground under it; an unstepped one
// gets the ground at its end as its level when `levelAtEnd` is set, else 0.
struct BayRules {
  float spacing = 96.0f;
  float smallestPiece = kFenceSmallestPiece;
  float smallestEdgePiece = 0.0f;
  bool stepped = false;
  bool levelAtEnd = false;
};
void SplitBays(const FenceBuildContext& context, const std::vector<Point3>& points,
               std::vector<FenceBay>& bays, const BayRules& rules, bool closed,
               const std::vector<uint8_t>& flags);

// The bays of the outline `points`: none longer than `postSpacing` (a gate opening is one bay
// whatever its length), corners closer than 8 to the last post skipped.
void SplitFenceBays(const FenceBuildContext& context, const std::vector<Point3>& points,
                    std::vector<FenceBay>& bays, float postSpacing, bool stepped, bool closed,
                    const std::vector<uint8_t>& flags);

// The level a stepped bay stands at: the highest ground under it, sampled every inch, and
// its end.
float GetBayStepHeight(const FenceBuildContext& context, const Point3& start, const Point3& end);

// Posts of the bays: one at every bay start and one at the end, but a closed fence whose
// last bay is no opening ends on its first post.
int32_t CountFencePosts(const std::vector<FenceBay>& bays, bool closed);

// The plan length of the bays that are not gate openings (the materials list's).
float MeasureFenceLength(const std::vector<FenceBay>& bays);

// How the boards of a bay are spread: how many, the gap between them and the position
// parameters (0 to 1 along the bay) of the first board and of each next one.
struct FenceBoardLayout {
  int32_t count = 0;
  float gap = 0.0f;
  float first = 0.0f;
  float step = 0.0f;
};
FenceBoardLayout LayFenceBoards(float bayLength, float boardWidth, float boardSpacing);

}  // namespace caldrix

namespace caldrix {

class MeshBuilder;
class Model;
class ModelPart;

// The library parts a fence is laid from, as meshes in model space: a post 72 high on its
// origin, a rail 72 long along +x, a board 6 wide about x = 0 and 72 high, and a post cap
// (none when empty). Caps become parts of their own under `capRoot` (when given), sharing
// the cap's geometry, a "wood" material replaced by `material`.
struct FenceParts {
  std::vector<const Mesh*> post;
  std::vector<const Mesh*> rail;
  std::vector<const Mesh*> board;
  std::vector<const Mesh*> cap;
  ModelPart* capRoot = nullptr;
  MaterialRef material;
};

// What the bays are filled with.
struct FenceLayout {
  float postHeight = 72.0f;
  float boardWidth = 6.0f;
  float boardHeight = 72.0f;
  float boardSpacing = 1.0f;
  float boardOffset = 0.0f;
  float railOffset = 8.0f;
  bool emptyBays = false;  // posts and rails only
  int32_t numRails = 2;
  bool shadowBox = false;
  bool switchSides = false;
  bool stepped = false;
};

// One post standing on `base`, `height` high, turned to `heading`.
void AddFencePost(MeshBuilder& builder, const FenceParts& parts, const Point3& base, float height,
                  float heading);
// The rails of a bay from `start` along the unit 3D `direction` over `length`; `inset` keeps
// the lowest and highest rail off the bay's foot and the post top.
void AddFenceRails(MeshBuilder& builder, const std::vector<const Mesh*>& rail, const Point3& start,
                   float postHeight, int32_t count, const Point3& direction, float length,
                   float inset);
// The boards of a bay, in front of the rails (behind with switchSides; alternating with a
// shadow box, by the context's board counter).
void AddFenceBoards(FenceBuildContext& context, MeshBuilder& builder,
                    const std::vector<const Mesh*>& board, const Point3& start, const Point3& end,
                    float heading, const FenceLayout& layout);

// Posts, rails and boards of every bay into `builder`, one selection quad per bay that is not
// an opening (base and top at the start, top and base at the end) into `quads`; returns the
// fence length without the openings. A closed fence whose last bay is no opening gets no end
// post (its first post stands there).
float AddFenceBays(FenceBuildContext& context, MeshBuilder& builder, const FenceParts& parts,
                   const std::vector<FenceBay>& bays, const FenceLayout& layout, bool closed,
                   std::vector<std::array<Point3, 4>>& quads);

// An empty model of a fence kind's own (its name `prefix` and a number), holding one reference
// for its owner.
std::unique_ptr<Model> NewFenceModel(std::string_view prefix);

// Replaces the model's parts by the bays' quads in white: once facing up and drawn from both
// sides (the plan shows and picks the fence by them), once with the quads' own normals on no
// shader (picked, never drawn).
void BuildFenceSelectionModel(Model& model, const std::vector<std::array<Point3, 4>>& quads);

// The whole fence from its outline (the control points in world space, a closed outline ending
// on its first point): gates put in, bays cut, posts, rails and boards welded into one mesh
// of the parts' material in a new root part of `fence` (the old parts freed), one cap part a
// post, and the selection model. Returns the fence length without the openings. A fence of
// which nothing could be built is left empty here: its owner adds the placeholder.
float BuildFenceMesh(FenceBuildContext& context, Model& fence, const FenceParts& parts,
                     std::vector<Point3> outline, const FenceLayout& layout, float postSpacing,
                     const std::vector<FenceGateSpan>& gates, Model& selection);

}  // namespace caldrix
