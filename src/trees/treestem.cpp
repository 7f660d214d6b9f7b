/*
 * Grows one stem of a tree and, through it, everything that sits on it. A stem first builds its
 * centre line and hands a tube to the bark bucket, then walks along that line and either grows
 * child stems, which repeat the process, or records leaf instances. Turning leaves to the sun and
 * merging near-identical ones are separate steps over the recorded instances. Random numbers come
 * from one shared state that is reseeded at fixed points, so adding, dropping or reordering a draw
 * changes the trees that a given seed produces.
 */
#include "trees/treestem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "trees/hdtreestyle.h"
#include "trees/leafformlibrary.h"
#include "trees/treegenerator.h"
#include "trees/treemeshbucket.h"

namespace caldrix {

namespace {

constexpr double kStemPi = std::numbers::pi;
// Centre lines are thinned to this tolerance (inches) of their points and of their surface.
constexpr float kThinTolerance = 0.35f;
// Twigs thinner than this get the thinnest tube or none.
constexpr float kThinTwig = 0.11f;
// Leaves nearer than this (inches, per axis) and turned less than kMergeAngle are one leaf.
constexpr float kMergeDistance = 0.2f;
// 20 degrees.
constexpr float kMergeAngle = 0.34906584f;
// Seeds of consecutive nodes along a stem.
constexpr int32_t kNodeSeedStep = 68781427;
// Gravity turns a stem at most this much per point (times its strength) and stops this near
// the vertical.
constexpr double kGravityTurn = 8.0 * kStemPi / 180.0;
// Directions closer than this to their gravity target are left alone; nearer still, the cross
// product that gives the turning axis shrinks towards zero.
constexpr double kOneDegree = kStemPi / 180.0;

float Radians(float degrees) { return static_cast<float>(degrees * kStemPi / 180.0); }

Matrix RotX(float a) {
  Matrix m;
  m.RotateX(a);
  return m;
}
Matrix RotY(float a) {
  Matrix m;
  m.RotateY(a);
  return m;
}
Matrix RotZ(float a) {
  Matrix m;
  m.RotateZ(a);
  return m;
}
// The rotation about `axis` (any length but 0).
Matrix RotAxis(Point3 axis, float a) {
  axis.Normalize();
  Matrix m;
  m.RotateAxis(axis, a);
  return m;
}
Matrix Frame(const Point3& origin, const Point3& target, const Point3& up) {
  Matrix m;
  m.SetFrame(origin, target, up);
  return m;
}
Point3 StemTranslation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
Point3 Direction(const Point3& v, const Matrix& m) {
  Point3 out = v;
  m.TransformNormal(out, false);
  return out;
}
Point3 Normalized(Point3 v) {
  v.Normalize();
  return v;
}
float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }
// Values within 1e-5 of zero count as zero, so a tiny rounding error does not pick a side.
float Sign(float v) { return v < -1e-5f ? -1.0f : (v > 1e-5f ? 1.0f : 0.0f); }
int RoundHalfAway(float v) { return static_cast<int>(std::round(v)); }

}  // namespace

// The centre line has to come first: it sets the points, the level of detail limit and the side
// count that the children read. A negative `diamScale` marks an end child whose scale is already
// worked out; it loses its sign and skips the comparison with the parent.
void TreeStem::Grow(List& list, const Place& place, int32_t seed, bool mainFlag, float diamScale) {
  const HDTreeStyle& style = generator_.style();
  const HDTreeLevel& shape = style.levels[static_cast<size_t>(level_)];
  RandomState = static_cast<uint32_t>(seed);
  if (diamScale < 0.0f) {
    diamScale = -diamScale;
  } else if (level_ > 0 && shape.autoScaleDiam) {
    // A stem is never thicker than its parent where it sits (boughs compare with the trunk at
    // a fifth of its height, so the base flare does not count).
    const HDTreeLevel& parent = style.levels[static_cast<size_t>(level_ - 1)];
    const float d = level_ == kBoughLevel ? 0.2f : 0.0f;
    const float e = parent.diam.Evaluate(d, false, true);
    const float f = parent.diam.Evaluate(std::max(place.pos, d), false, true);
    // With a parent 10 inches thick at the reference place and 4 inches at the attachment, a scale
    // of 1 becomes 0.4. The floor of 0.1 inch keeps the scale from reaching zero at a parent's
    // pointed tip.
    diamScale = std::min(diamScale * std::max(f, 0.1f) / e, 1.0f);
  }
  BuildCenterLine(place, shape, diamScale);
  const Matrix world =
      MatrixProduct(place.matrix, generator_.rootFrames()[static_cast<size_t>(place.root)]);
  for (const Point3& point : points_) {
    Point3 p;
    world.TransformCoord(p, point);
    bounds_.AddPoint(p);
  }
  // Measured after thinning, because the children are spaced along the thinned points. The up line
  // runs beside the centre line and gets its own length, since the two differ wherever the stem
  // bends.
  centreLength_ = GetPolylineLength(points_, false);
  upLength_ = GetPolylineLength(upPoints_, false);
  if (level_ < kTwigLevel) {
    if (shape.children.add)
      SpawnChildren(list, place, shape.children, nullptr, seed, mainFlag, diamScale);
    return;
  }
  for (const HDTreeFoliage& slot : style.foliage) {
    // Every slot starts again from the same stem seed, so switching one slot on or off does not
    // move the leaves of the others.
    if (slot.enabled) SpawnChildren(list, place, slot.placement, &slot, seed, mainFlag, diamScale);
  }
}

// Marches from the origin along +Z in the stem's own space, turning a little at each point by
// crookedness, curl and gravity. The points, ups, directions and diameters are parallel arrays and
// must stay aligned through the thinning.
void TreeStem::BuildCenterLine(const Place& place, const HDTreeLevel& shape, float diamScale) {
  const HDTreeStyle& style = generator_.style();
  const Matrix world =
      MatrixProduct(place.matrix, generator_.rootFrames()[static_cast<size_t>(place.root)]);
  const Matrix worldInverse = MatrixInverse(world);
  // The length depends on where the stem sits on its parent, and the percentage on where that
  // parent sits on its own parent. A length of 40 at 50 percent gives 20 inches.
  const float scale = shape.lenScale.Evaluate(place.parentPos, true, true) / 100.0f;
  const float length = shape.len.Evaluate(place.pos, true, true) * scale;
  const bool bends = shape.curl.GetMaxValue() > 1e-5f || shape.crookedness.GetMaxValue() > 0.01f ||
                     shape.gravity.GetMaxValue() > 0.01f;
  const float segment = bends ? 3.0f : 6.0f;
  const int minimum = bends ? 4 : 2;
  // A bending stem of 20 inches gets round(20 / 3) + 1 = 8 points, 2.86 inches apart; a straight
  // one gets round(20 / 6) + 1 = 4. The minimum also keeps n - 1 from being zero in the divisions
  // below.
  const int n = std::max(minimum, RoundHalfAway(length / segment) + 1);
  const float step = length / static_cast<float>(n - 1);

  std::vector<Point3> ups;
  std::vector<Point3> directions;
  std::vector<float> diams;
  Point3 position;
  Point3 direction{0.0f, 0.0f, 1.0f};
  Point3 up{0.0f, 1.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    points_.push_back(position);
    ups.push_back(up);
    directions.push_back(direction);
    diams.push_back(std::max(shape.diam.Evaluate(t, true, true) * diamScale, 0.1f));
    const float crook = shape.crookedness.Evaluate(t, true, true) / 100.0f;
    const float curl = Radians(shape.curl.Evaluate(shape.localCurl ? t : place.pos, true, true));
    const Matrix frame = Frame({}, direction, up);
    float angles[3];
    // Makes three draws per point even when the crookedness is 0, so that setting does not shift
    // later draws. The turn grows from none at the base: crookedness 40 at the middle allows up to
    // 30 * 0.4 * 0.5 = 6 degrees either way.
    for (float& angle : angles) angle = Radians(60.0f * RandomUnit() - 30.0f) * crook * t;
    // Spread over the segments: a steady curl of 70 degrees on 8 points adds 10 degrees per point,
    // and the last segment has turned by all 70.
    angles[0] += curl / static_cast<float>(n - 1);
    const Matrix turn =
        MatrixProduct(MatrixProduct(RotX(angles[0]), RotY(angles[1])), RotZ(angles[2]));
    const Matrix turned = MatrixProduct(turn, frame);
    direction = Normalized(Direction({0.0f, 0.0f, 1.0f}, turned));
    up = Normalized(Direction({0.0f, 1.0f, 0.0f}, turned));
    // Gravity: positive pulls towards straight down, negative towards straight up.
    const float g = shape.gravity.Evaluate(shape.localGravity ? t : place.pos, true, true);
    const float b = -g / 100.0f;
    // Strength grows faster than the setting: gravity 10 gives 0.1 in size and gravity 100 gives
    // 3.16. Settings below about 2.2 fall under the 0.01 threshold and do nothing.
    const float o = Sign(b) * std::pow(10.0f * std::fabs(b), 1.5f) / 10.0f;
    if (std::fabs(o) >= 0.01f) {
      const float s = Sign(o);
      // Vertical has a meaning only in tree space, so the turn is made there and the result is
      // brought back with the inverse.
      const Point3 dW = Normalized(Direction(direction, world));
      const Point3 uW = Normalized(Direction(up, world));
      const double angle = std::acos(std::clamp(static_cast<double>(s * dW.y), -1.0, 1.0));
      if (angle >= kOneDegree) {
        const double limit = kGravityTurn * std::fabs(o);
        // The turn is the smaller of the remaining angle and the limit, so it cannot swing past
        // the vertical. A level stem at gravity 100 has 90 degrees to go and turns 8 * 3.16 = 25.3
        // at this point.
        const float bend = static_cast<float>(std::clamp(angle, -limit, limit));
        // The cross product of the direction and the target. It vanishes when the stem points
        // exactly away from the target; the stem then spins about itself and keeps its course.
        Point3 axis{-s * dW.z, 0.0f, s * dW.x};
        if (Length(axis) < 1e-5f) axis = dW;
        const Matrix gravity = MatrixProduct(RotAxis(axis, bend), worldInverse);
        direction = Normalized(Direction(dW, gravity));
        up = Normalized(Direction(uW, gravity));
      }
    }
    position = position + direction * step;
  }

  // Thinning keeps the centre line and the surface within tolerance of their chords.
  std::vector<Point3> surface(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) surface[i] = points_[i] + ups[i] * diams[i];
  std::vector<int32_t> removed;
  ReducePolyline(points_, surface, false, &removed, kThinTolerance, 9999999.0f, nullptr);
  // Each erase shifts the entries behind it, so this relies on the indices coming in an order that
  // allows for the earlier removals.
  for (int32_t index : removed) {
    ups.erase(ups.begin() + index);
    directions.erase(directions.begin() + index);
    diams.erase(diams.begin() + index);
  }
  upPoints_.resize(points_.size());
  // One inch off the centre line, whatever the diameter; subtracting the centre point later gives
  // the up direction back.
  for (size_t i = 0; i < points_.size(); ++i) upPoints_[i] = points_[i] + ups[i];
  const float maxDiam = diams.empty() ? 0.0f : *std::max_element(diams.begin(), diams.end());

  if (level_ == kTwigLevel && (maxDiam < kThinTwig || style.excludeTwigs)) {
    // The thinnest twigs are drawn only where they carry leaves.
    const bool anyFoliage = std::any_of(style.foliage.begin(), style.foliage.end(),
                                        [](const HDTreeFoliage& slot) { return slot.enabled; });
    // Leaves without a tube, but the centre line stays, so foliage is still placed along a twig
    // that is not drawn.
    if (style.excludeTwigs || !anyFoliage) return;
    sides_ = 3;
  } else if (sides_ == 0) {
    // A stem 3.4 inches thick gets 3 + 2 = 5 sides. A count handed down by the parent is kept
    // instead, so that the rings of an end child match those of the stem it continues.
    sides_ = std::clamp(RoundHalfAway(maxDiam) + 2, 3, 8);
  }
  TreeTube tube;
  tube.frames.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    Matrix frame;
    frame.ScaleXYZ(diams[i], diams[i], diams[i]);
    // Order matters: scale the ring first, then set it at its point, then move it into the tree.
    frame = MatrixProduct(
        MatrixProduct(frame, Frame(points_[i], points_[i] + directions[i], ups[i])), world);
    tube.frames.push_back(frame);
  }
  tube.sides = sides_;
  tube.maxDiam = maxDiam;
  tube.rootIndex = place.root;
  tube.rootPosition = StemTranslation(generator_.rootFrames()[static_cast<size_t>(place.root)]);
  tube.level = level_;
  tube.lodLimit = lodLimit_;
  tube.highlight = shape.highlight;
  // The tube may lower the limit. It has to be stored before any child is grown, as children start
  // from it and so disappear no later than their parent.
  lodLimit_ = generator_.GetBucket(nullptr).AddTube(tube, generator_.forms());
}

// `x` places the child in this stem's space. Deeper stems stay relative to their parent's root,
// while a bough's full placement goes into a new root frame and its own matrix is left at the
// default.
void TreeStem::GrowChild(List& list, const Matrix& x, const Place& place, bool endChild, float pos,
                         int32_t seed, bool mainFlag, float diamScale) {
  const int child = level_ + 1;
  Place childPlace;
  childPlace.pos = pos;
  childPlace.parentPos = place.pos;
  if (child > kBoughLevel) {
    childPlace.matrix = MatrixProduct(x, place.matrix);
    childPlace.root = place.root;
  } else {
    // Every bough is a root of its own: its leaves sway with it.
    const Matrix& rootFrame = generator_.rootFrames()[static_cast<size_t>(place.root)];
    // The product is made before the call, while `rootFrame` still refers to a valid entry; do not
    // use that reference afterwards, since adding a root may move the list.
    childPlace.root =
        generator_.AddRoot(MatrixProduct(MatrixProduct(x, place.matrix), rootFrame), kBoughLevel);
  }
  const int sides = endChild || endFlag_ ? sides_ : 0;
  auto stem = std::make_unique<TreeStem>(generator_, child, endChild, sides, lodLimit_);
  stem->Grow(list, childPlace, seed, mainFlag, diamScale);
  // Added after its own growth, so the list holds descendants ahead of the stem that carries them.
  list.push_back(std::move(stem));
}

// Walks from the start to the end distance and gives each node one child, a ring of them or none,
// then may add one at the tip. Without a slot the children are stems, with one they are leaves of
// that slot.
void TreeStem::SpawnChildren(List& list, const Place& place, const HDTreePlacement& p,
                             const HDTreeFoliage* slot, int32_t seed, bool mainFlag,
                             float diamScale) {
  RandomState = static_cast<uint32_t>(seed);
  uint32_t nodeSeed = static_cast<uint32_t>(seed);
  const float end = centreLength_ - p.endDist.Evaluate(0.0f, true, true);
  // A start beyond the end is pulled back to it: the walk then places nothing, but the tip is
  // still handled.
  const float start = std::min(p.startDist.Evaluate(place.pos, true, true), end);
  p.spacing.Evaluate(0.0f, true, true);
  // Side children are main only when they leave a main trunk; end children inherit the flag as it
  // is. It decides which tips may carry outer-end foliage.
  const bool childMain = level_ == kTrunkLevel && mainFlag;
  float yawSum = 0.0f;
  int count = 0;
  float e = start;
  int cursor = 0;
  float cursorDistance = 0.0f;
  int upCursor = 0;
  float upCursorDistance = 0.0f;
  Point3 previous;
  const int lastSegment = static_cast<int>(points_.size()) - 1;
  while (e < end && cursor < lastSegment) {
    // Growing a child reseeds and uses up the shared state. Restarting from the node's own seed
    // keeps each node independent of what grew before it.
    RandomState = nodeSeed;
    Point3 pn;
    Point3 un;
    GetPolylinePointAtDistance(points_, e, pn, cursor, cursorDistance, false);
    GetPolylinePointAtDistance(upPoints_, std::min(e, upLength_), un, upCursor, upCursorDistance,
                               false);
    const Point3 up = Normalized(un - pn);
    const float t = centreLength_ > 0.0f ? e / centreLength_ : 0.0f;
    const float pitch = Radians(p.pitch.Evaluate(t, true, true));
    const float roll = Radians(p.roll.Evaluate(t, true, false));
    const float yaw = Radians(p.yaw.Evaluate(t, true, false));
    const int clusters = static_cast<int>(p.clusters.Evaluate(t, true, true));
    // Adds up even at nodes that end up bare, so the spiral keeps its rhythm: a yaw of 137 gives
    // 137, 274, 411 degrees.
    yawSum += yaw;
    const float spacing = p.spacing.Evaluate(t, true, true);
    Point3 direction;
    if (count == 0) {
      // The first node has no predecessor to take a direction from, so it looks one inch ahead.
      // Copies of the cursors are used so that the walk itself does not advance.
      int aheadCursor = cursor;
      float aheadDistance = cursorDistance;
      Point3 ahead;
      GetPolylinePointAtDistance(points_, e + 1.0f, ahead, aheadCursor, aheadDistance, false);
      direction = ahead - pn;
    } else {
      direction = pn - previous;
    }
    const Matrix node = Frame(pn, pn + direction, up);
    const float r = 100.0f * RandomUnit();
    if (r <= p.probability.Evaluate(t, true, true)) {
      std::vector<Matrix> rotations;
      const float halfPi = static_cast<float>(kStemPi / 2.0);
      if (clusters > 1) {
        for (int k = 0; k < clusters; ++k) {
          // Three in a cluster stand at 0, 120 and 240 degrees on top of the running yaw.
          const float around = static_cast<float>(k * 2.0 * kStemPi / clusters);
          rotations.push_back(MatrixProduct(
              MatrixProduct(RotZ(roll + static_cast<float>(kStemPi)), RotX(pitch - halfPi)),
              RotZ(-(yawSum + around))));
        }
      } else if (p.yawSymmetry && level_ == kTrunkLevel) {
        rotations.push_back(
            MatrixProduct(MatrixProduct(RotZ(roll), RotX(halfPi - pitch)), RotZ(yawSum)));
      } else if (p.yawSymmetry) {
        // Alternate sides from node to node.
        const float s = count % 2 == 0 ? 1.0f : -1.0f;
        // Pitch counts from square to the stem: at 30 degrees an even node leans 90 - 30 = 60
        // degrees off the stem's direction to one side and an odd node 60 to the other.
        rotations.push_back(MatrixProduct(
            MatrixProduct(MatrixProduct(RotZ(roll), RotY(s * halfPi)), RotY(-s * pitch)),
            RotZ(-s * yaw)));
      } else {
        rotations.push_back(MatrixProduct(
            MatrixProduct(RotZ(roll + static_cast<float>(kStemPi)), RotX(pitch - halfPi)),
            RotZ(-yawSum)));
      }
      for (const Matrix& rotation : rotations) {
        const Matrix x = MatrixProduct(rotation, node);
        if (slot) {
          PlaceFoliage(*slot, MatrixProduct(x, place.matrix), place.root, t, false);
        } else {
          // Stems of one cluster share the node's seed, so they draw the same random numbers and
          // differ by their placement.
          GrowChild(list, x, place, false, t, static_cast<int32_t>(nodeSeed), childMain, diamScale);
        }
      }
    }
    previous = pn;
    e += spacing;
    // Unsigned, because the sum is meant to wrap around and signed overflow would be undefined.
    nodeSeed += static_cast<uint32_t>(kNodeSeedStep);
    ++count;
  }

  // One step past the last node's seed, so the tip does not repeat the draws of a side child.
  RandomState = nodeSeed;
  if (!p.useEnd || points_.size() < 2) return;
  const float r = 100.0f * RandomUnit();
  if (!(r <= p.probability.Evaluate(1.0f, true, true))) return;
  const float roll = Radians(p.roll.Evaluate(1.0f, true, false));
  const float pitch = Radians(p.pitch.Evaluate(1.0f, true, true));
  const Point3& last = points_.back();
  const Point3& beforeLast = points_[points_.size() - 2];
  Matrix frame =
      Frame(last, last + Normalized(last - beforeLast), Normalized(upPoints_.back() - last));
  if (std::fabs(roll) >= 1e-5f) frame = MatrixProduct(RotZ(roll), frame);
  if (slot) {
    if (std::fabs(pitch) >= 1e-5f && slot->attach == kAttachEnd)
      frame = MatrixProduct(RotX(-pitch), frame);
    if (mainFlag || slot->attach != kAttachOuterEnd)
      PlaceFoliage(*slot, MatrixProduct(frame, place.matrix), place.root, 1.0f, true);
    return;
  }
  const HDTreeStyle& style = generator_.style();
  const HDTreeLevel& own = style.levels[static_cast<size_t>(level_)];
  // The level below exists here: twigs come in with a slot and have returned above.
  const HDTreeLevel& child = style.levels[static_cast<size_t>(level_ + 1)];
  float childScale = diamScale;
  if (child.autoScaleDiam) {
    // The end child continues this stem: it starts as thick as this stem ends.
    float d = own.diam.Evaluate(1.0f, true, true);
    if (own.autoScaleDiam) d *= diamScale;
    const float childBase = child.diam.Evaluate(0.0f, true, true);
    // If this stem ends at 2 inches with scale 0.5 and the child's base is 4 inches, the result is
    // 1 / 4, passed as -0.25 so that Grow takes it as it is.
    childScale = -(childBase > 0.0f ? d / childBase : 1.0f);
  }
  GrowChild(list, frame, place, true, 1.0f, static_cast<int32_t>(nodeSeed), mainFlag, childScale);
}

// Filters by attachment first: stem foliage is refused at the tip, end and outer-end foliage along
// the side. Refused leaves make no draws.
void TreeStem::PlaceFoliage(const HDTreeFoliage& slot, Matrix x, int32_t root, float t,
                            bool endFlag) {
  if (!slot.enabled) return;
  if (slot.attach == kAttachStem && endFlag) return;
  if ((slot.attach == kAttachEnd || slot.attach == kAttachOuterEnd) && !endFlag) return;
  const float curl = Radians(slot.curlAngle.Evaluate(t, true, true));
  float size = 1.0f;
  if (const LeafFormModel* form =
          generator_.forms().FindForm(slot.formIndex, slot.curl, curl, nullptr)) {
    const Box3& b = form->bounds;
    // A form whose longest side is 4, wanted at size 6, is scaled by 1.5. The floor of 1 avoids
    // dividing by a tiny extent and also serves when there is no form.
    size = std::max({b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ, 1.0f});
  }
  const float s = slot.size.Evaluate(t, true, true) / size;
  if (s != 1.0f) {
    Matrix scale;
    scale.ScaleXYZ(s, s, s);
    x = MatrixProduct(scale, x);
  }
  const float o = -slot.gravity.Evaluate(t, true, true) / 100.0f;
  if (std::fabs(o) >= 0.01f) {
    const Matrix inverse =
        MatrixInverse(MatrixProduct(x, generator_.rootFrames()[static_cast<size_t>(root)]));
    // The tree's up axis seen from the leaf, flipped when gravity pulls down.
    const Point3 v = Normalized(Point3{inverse.m[1][0], inverse.m[1][1], inverse.m[1][2]} *
                                (o < 0.0f ? -1.0f : 1.0f));
    const double angle = std::acos(std::clamp(static_cast<double>(v.z), -1.0, 1.0));
    if (angle >= kOneDegree) {
      Point3 axis{-v.y, v.x, 0.0f};
      if (Length(axis) < 1e-5f) axis = {0.0f, 0.0f, 1.0f};
      // Unlike a stem, a leaf turns by a share of its whole angle: gravity 50 on a level leaf
      // gives 45 of 90 degrees, and 100 or more takes it all the way.
      x = MatrixProduct(RotAxis(axis, std::min(std::fabs(o), 1.0f) * static_cast<float>(angle)), x);
    }
  }
  instances_.push_back({&slot, x, root, curl, endFlag});
}

// Turns the leaf's Y axis towards a sun direction that faces away from the tree's axis. Needs the
// height of the finished tree, because strength and angle are read at the leaf's relative height.
void TreeStem::OrientFoliage(FoliageInstance& instance, float treeTop) const {
  const Matrix& rootFrame = generator_.rootFrames()[static_cast<size_t>(instance.rootIndex)];
  const Matrix world = MatrixProduct(instance.matrix, rootFrame);
  const Point3 at = StemTranslation(world);
  const float h = treeTop > 0.0f ? std::clamp(at.y / treeTop, 0.0f, 1.0f) : 0.0f;
  const HDTreeFoliage& slot = *instance.slot;
  const float k = slot.sunAngleStrength.Evaluate(h, true, true) / 100.0f;
  if (!(k > 1e-5f)) return;
  const float a = Radians(slot.sunAngle.Evaluate(h, true, true));
  const Point3 flat{at.x, 0.0f, at.z};
  // Within 0.1 inch of the axis there is no usable outward direction, so the heading falls back to
  // 0.
  const float heading =
      Length(flat) > 0.1f ? GetHeadingXZ(flat) + static_cast<float>(kStemPi / 2.0) : 0.0f;
  Point3 towards = Direction({0.0f, 0.0f, 1.0f}, MatrixProduct(RotX(-a), RotY(heading)));
  towards.y = std::max(towards.y, 0.0f);
  towards.Normalize();
  // For a rotation with even scaling the transpose equals the inverse up to a factor, which
  // normalizing removes.
  Matrix transposed = world;
  transposed.Transpose();
  const Point3 local = Normalized(Direction(towards, transposed));
  const float side = local.x < 0.0f ? -1.0f : 1.0f;
  Point3 axis{0.0f, 0.0f, side};
  // A leaf at a tip may roll only about its own Z axis, so it keeps pointing along the stem;
  // others take the shortest turn.
  if (!instance.endFlag) {
    axis = {-local.z, 0.0f, local.x};
    if (Length(axis) < 1e-5f) axis = {0.0f, 0.0f, side};
  }
  const float angle =
      static_cast<float>(std::acos(std::clamp(static_cast<double>(local.y), -1.0, 1.0)));
  // The strength takes a share of the turn: 60 degrees off at 50 percent turns by 30.
  instance.matrix = MatrixProduct(RotAxis(-axis, angle * k), instance.matrix);
}

// Keeps one leaf, picked at random, from each group in nearly the same pose. Positions can be
// compared directly because the leaves of one stem share its root.
void TreeStem::MergeFoliage() {
  struct Pose {
    Point3 position;
    float pitch, heading, roll;
  };
  std::vector<Pose> poses;
  poses.reserve(instances_.size());
  for (const FoliageInstance& instance : instances_) {
    const Matrix& m = instance.matrix;
    Point3 v{m.m[2][0], m.m[2][1], m.m[2][2]};
    if (m.IsMirrored()) v = -v;
    Pose pose;
    pose.position = StemTranslation(m);
    pose.pitch = GetPitch(v);
    pose.heading = GetHeadingXZ(v) + static_cast<float>(kStemPi / 2.0);
    // Undoes heading and then pitch, so that what remains of the X axis shows the roll alone.
    const Matrix level = MatrixProduct(MatrixProduct(m, RotY(-pose.heading)), RotX(-pose.pitch));
    pose.roll = GetAngle2D(level.m[0][0], level.m[0][1]);
    poses.push_back(pose);
  }
  std::vector<size_t> remaining(instances_.size());
  for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
  std::vector<FoliageInstance> kept;
  while (!remaining.empty()) {
    const Pose& first = poses[remaining.front()];
    std::vector<size_t> group;
    std::vector<size_t> rest;
    group.push_back(remaining.front());
    for (size_t i = 1; i < remaining.size(); ++i) {
      const Pose& other = poses[remaining[i]];
      // Compared with the group's first leaf, not with its neighbours: of leaves at 0, 0.15 and
      // 0.3 inches the first two merge and the third stays on its own.
      const bool near = Point3::IsNear(other.position, first.position, kMergeDistance) &&
                        std::fabs(GetAngleDelta(other.pitch, first.pitch)) < kMergeAngle &&
                        std::fabs(GetAngleDelta(other.heading, first.heading)) < kMergeAngle &&
                        std::fabs(GetAngleDelta(other.roll, first.roll)) < kMergeAngle;
      (near ? group : rest).push_back(remaining[i]);
    }
    // The argument is the last index of the group, so a leaf without neighbours asks for 0 and is
    // kept.
    const int pick = RandomInt(static_cast<int>(group.size()) - 1);
    kept.push_back(instances_[group[static_cast<size_t>(pick)]]);
    remaining = std::move(rest);
  }
  instances_ = std::move(kept);
}

}  // namespace caldrix
