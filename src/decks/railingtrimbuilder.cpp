/*
 * Builds the mesh of a whole railing from its outline: posts, rails, balusters, caps and trims.
 * Init empties both models and makes the materials, then Build works out the end offsets, has the
 * outline cut into one RailSegment per post interval and runs a PostBuilder over each. The cutting
 * goes from cleaned outline points to evenly spaced posts, then to segments with their own points
 * and normals, and PlacePosts settles which segment builds a shared post and where its foot
 * stands. The offsets and post size are members that the cutting reads, so Build has to set them
 * first.
 */
#include "decks/railingtrimbuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decks/postlists.h"
#include "decks/railing.h"
#include "decks/railingstyle.h"
#include "decks/railprofiles.h"
#include "foundation/log.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineframes.h"
#include "materials/material.h"
#include "mesh/postbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modellistmgr.h"
#include "models/modelpart.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr int32_t kTrimKindRailing = 26;

MaterialRef TrimMakeMaterial(const std::string& texture) {
  return std::make_shared<Material>(
      Material::FromColor({1, 1, 1, 1}, GetTexture(texture, 0), kTrimKindRailing, -1, true));
}

float TrimLength3(const Point3& d) { return std::sqrt(Dot(d, d)); }

// Removes entry `index` from the points and their normals.
void TrimEraseAt(RailSegment& s, size_t index) {
  s.points.erase(s.points.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < s.normals.size())
    s.normals.erase(s.normals.begin() + static_cast<std::ptrdiff_t>(index));
}

void TrimUpdateHeights(RailSegment& s) {
  s.minY = 9999999.0f;
  s.maxY = -9999999.0f;
  for (const Point3& p : s.points) {
    s.minY = std::min(s.minY, p.y);
    s.maxY = std::max(s.maxY, p.y);
  }
}

// The horizontal unit perpendicular of the stretch a-b (the side normals' convention).
Point3 TrimSquareNormal(const Point3& a, const Point3& b) {
  Point3 d = b - a;
  d.y = 0.0f;
  const float length = TrimLength3(d);
  if (!(length > 0.0f)) return {0.0f, 0.0f, 1.0f};
  return {-d.z / length, 0.0f, d.x / length};
}

}  // namespace

void RailingTrimBuilder::Init(Railing& railing) {
  railing_ = &railing;
  railing.totalLength = 0.0f;
  Model& rail = railing.railModel();
  rail.ResetRoot();
  Model& sel = railing.selModel();
  sel.ResetRoot();
  balusterMaterial_ = TrimMakeMaterial(railing.TopRailTexture);
  postMaterial_ = TrimMakeMaterial(railing.RailPostTexture);
  topRailMaterial_ = TrimMakeMaterial(railing.TopRailTexture);
  bottomRailMaterial_ = TrimMakeMaterial(railing.BottomRailTexture);
  railing.totalLength = Build();
}

namespace {

// Equal intervals between the corner points, none longer than the spacing (with a hundredth
// of an inch of grace, so 192.005 inches at 96 stays two intervals): new corner points are
// inserted. False when the railing would need more posts than any real one has.
bool DivideIntoIntervals(std::vector<Point3>& points, std::vector<uint8_t>& corner, bool closed,
                         float spacing) {
  // Gives the index of the corner after `from`. Past the last one a closed run wraps to point 0
  // and an open one ends at its last point, which is why the caller makes those points corners.
  auto nextCorner = [&](size_t from) {
    for (size_t k = from + 1; k < points.size(); ++k)
      if (corner[k]) return k;
    return closed ? size_t{0} : points.size() - 1;
  };
  for (size_t i = 0; i + (closed ? 0 : 1) < points.size();) {
    const size_t j = nextCorner(i);
    std::vector<Point3> stretch;
    for (size_t k = i;; k = (k + 1) % points.size()) {
      stretch.push_back(points[k]);
      if (k == j || stretch.size() > points.size()) break;
    }
    float length = 0.0f;
    for (size_t k = 0; k + 1 < stretch.size(); ++k)
      length += TrimLength3(stretch[k + 1] - stretch[k]);
    if (length > spacing + 0.01f) {
      const int n = static_cast<int>(length / spacing);
      // Rounds up unless the excess lies within the grace: 200 at 96 has n = 2, leaves 200 - 96 =
      // 104 for the last interval and so becomes 3, each about 66.67 long.
      int intervals = length - static_cast<float>(n - 1) * spacing <= spacing + 0.01f ? n : n + 1;
      intervals = std::max(intervals, 2);
      if (static_cast<int>(points.size()) + intervals > RailingTrimBuilder::kMaxSegments)
        return false;
      // The new points, walking the stretch; inserted after their segments, last first.
      std::vector<std::pair<size_t, Point3>> inserts;
      size_t segment = 0;
      float walked = 0.0f;
      for (int k = 1; k < intervals; ++k) {
        const float at = length * static_cast<float>(k) / static_cast<float>(intervals);
        while (segment + 2 < stretch.size() &&
               walked + TrimLength3(stretch[segment + 1] - stretch[segment]) < at) {
          walked += TrimLength3(stretch[segment + 1] - stretch[segment]);
          ++segment;
        }
        const Point3 d = stretch[segment + 1] - stretch[segment];
        const float piece = TrimLength3(d);
        const float t = piece > 0.0f ? std::clamp((at - walked) / piece, 0.0f, 1.0f) : 0.0f;
        inserts.emplace_back(i + segment + 1, stretch[segment] + d * t);
      }
      // Going backwards keeps the earlier indices valid, and points that share one index still end
      // up in walking order.
      for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) {
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
        corner.insert(corner.begin() + static_cast<std::ptrdiff_t>(it->first), 1);
      }
    }
    // After an insertion this finds the first new post, whose intervals are already short enough,
    // so the walk passes over them. An end of 0 is the wrap of a closed run and finishes it.
    const size_t end = nextCorner(i);
    if (end == 0 || end <= i) break;
    i = end;
  }
  return true;
}

}  // namespace

void RailingTrimBuilder::SplitIntoSegments(std::vector<RailSegment>& segments) {
  segments.clear();
  Railing& r = *railing_;
  if (r.outline.curves.empty()) return;
  const bool closed = r.outline.curves[0]->closed;
  std::vector<Point3> points = r.outline.outline.points;
  const std::vector<PolylineVertexInfo>& infos = r.outline.outline.vertexInfo;
  // Marks the points at which a post must stand. Only a vertex whose t is other than 0 loses the
  // mark, so one without vertex info keeps it.
  std::vector<uint8_t> corner(points.size(), 1);
  for (size_t i = 0; i < points.size() && i < infos.size(); ++i)
    corner[i] = infos[i].t == 0.0f ? 1 : 0;
  std::vector<int32_t> removed;
  RemoveNearDuplicatePoints(points, closed, &removed, corner.data(), 1.0f);
  for (int32_t index : removed) corner.erase(corner.begin() + index);
  if (points.size() < 2) return;
  // Reversing the walk turns the normals to the other side, since they follow from its direction.
  if (r.SwitchSides) {
    std::reverse(points.begin(), points.end());
    std::reverse(corner.begin(), corner.end());
  }
  if (!closed) corner.front() = corner.back() = 1;
  // nextCorner wraps to point 0, so it has to be a corner even when the outline or the reversal
  // put a point there that was none.
  if (closed) corner.front() = 1;

  const float spacing = std::max(r.RailPostSpacing, Railing::kMinPostSpacing);
  // Giving up here leaves no segments, so Build adds nothing to the emptied models and returns a
  // length of 0.
  if (!DivideIntoIntervals(points, corner, closed, spacing)) {
    LogMessage("Railing left out: more than %d posts", kMaxSegments);
    return;
  }

  // One segment per interval.
  const size_t count = points.size();
  std::vector<size_t> posts;
  for (size_t k = 0; k < count; ++k)
    if (corner[k]) posts.push_back(k);
  const size_t intervals = closed ? posts.size() : posts.size() - 1;
  for (size_t k = 0; k < intervals; ++k) {
    const size_t a = posts[k];
    const size_t b = closed ? posts[(k + 1) % posts.size()] : posts[k + 1];
    RailSegment s;
    const bool first = !closed && k == 0;
    const bool last = !closed && k + 1 == intervals;
    s.hasPrev = !first;
    s.hasNext = !last;
    if (first) {
      s.topStartOffset = topOpenEndOffset_;
      s.bottomStartOffset = bottomOpenEndOffset_;
    }
    if (last) {
      s.topEndOffset = topOpenEndOffset_;
      s.bottomEndOffset = bottomOpenEndOffset_;
    }
    std::vector<Point3> run;
    // One neighbouring point on either side lets the normals at the segment's ends take the bend
    // at the post into account, so that adjoining segments can meet; both extra points are removed
    // again below.
    if (s.hasPrev) run.push_back(points[(a + count - 1) % count]);
    for (size_t m = a;; m = (m + 1) % count) {
      run.push_back(points[m]);
      if (m == b || run.size() > count + 1) break;
    }
    if (s.hasNext) run.push_back(points[(b + 1) % count]);
    std::vector<Point3> normals;
    ComputePolylineNormalsXZ(run, nullptr, normals, nullptr, false);
    if (normals.size() != run.size()) continue;
    if (s.hasNext) {
      run.pop_back();
      normals.pop_back();
    }
    if (s.hasPrev) {
      run.erase(run.begin());
      normals.erase(normals.begin());
    }
    s.points = std::move(run);
    s.normals = std::move(normals);
    for (size_t m = 1; m < s.points.size() && s.points.size() > 1;) {
      const Point3 d = s.points[m] - s.points[m - 1];
      // Points less than 0.1 apart are merged (0.01 is the square). The last point is never the
      // one dropped: if it is too close its predecessor goes, so the segment still ends at its
      // post.
      if (Dot(d, d) < 0.01f) {
        TrimEraseAt(s, m + 1 == s.points.size() ? m - 1 : m);
        continue;
      }
      ++m;
    }
    // Taken before stepping levels the points, so that minY still tells how low the outline runs
    // beneath the level segment; PlacePosts needs it for the feet.
    TrimUpdateHeights(s);
    if (r.Stepped) {
      for (Point3& p : s.points) p.y = s.maxY;
      for (Point3& n : s.normals) {
        n.y = 0.0f;
        const float length = TrimLength3(n);
        if (length > 0.0f) n = n * (1.0f / length);
      }
    }
    if (s.points.size() < 2) continue;
    segments.push_back(std::move(s));
  }

  for (RailSegment& s : segments) {
    if (!r.ConstantSlope || r.Stepped || s.points.size() < 3) continue;
    // Straight from post to post: the inner points onto the chord's rising line.
    const Point3 a = s.points.front();
    const Point3 b = s.points.back();
    const float cx = b.x - a.x;
    const float cz = b.z - a.z;
    const float chord = cx * cx + cz * cz;
    for (size_t m = 1; m + 1 < s.points.size(); ++m) {
      // t is the point's share of the chord in plan: with a at x 0 and height 0 and b at x 48 and
      // height 12, a point at x 12 gets 12 * 48 / 2304 = 0.25 and height 3.
      const float t =
          chord > 0.0f ? ((s.points[m].x - a.x) * cx + (s.points[m].z - a.z) * cz) / chord : 0.0f;
      s.points[m].y = a.y + (b.y - a.y) * t;
    }
    TrimUpdateHeights(s);
  }
  for (RailSegment& s : segments) {
    std::vector<int32_t> gone;
    SimplifyPolyline(s.points, false, &gone, 0.005f, 9999999.0f);
    for (int32_t index : gone)
      if (static_cast<size_t>(index) < s.normals.size()) s.normals.erase(s.normals.begin() + index);
  }

  PlacePosts(segments);
}

// Posts and their feet: stepped segments stand on the lower of their neighbours' feet, and
// a post stands where a segment meets a lower one.
void RailingTrimBuilder::PlacePosts(std::vector<RailSegment>& segments) const {
  const Railing& r = *railing_;
  const size_t n = segments.size();
  for (size_t k = 0; k < n; ++k) {
    RailSegment& s = segments[k];
    const RailSegment* prev = s.hasPrev ? &segments[(k + n - 1) % n] : nullptr;
    const RailSegment* next = s.hasNext ? &segments[(k + 1) % n] : nullptr;
    if (!r.Stepped) {
      s.startBase = s.points.front().y;
      s.endBase = s.points.back().y;
      // Each segment builds its starting post and only an end without a neighbour adds one, so
      // shared posts are built once: three open intervals give 3 + 1 = 4.
      s.startPost = true;
      s.endPost = next == nullptr;
      continue;
    }
    s.startBase = prev ? std::min(s.minY, prev->minY) : s.minY;
    s.endBase = next ? std::min(s.minY, next->minY) : s.minY;
    // At a step of 0.1 or more the rail ends on its own with a square end. The higher one gets the
    // open-end offset and the lower stops half a post short, -1.75 for a 3.5 post. Smaller
    // differences keep the normals worked out with the neighbour's point.
    if (!prev || std::fabs(prev->maxY - s.maxY) >= 0.1f) {
      s.topStartOffset = !prev || s.maxY > prev->maxY ? topOpenEndOffset_ : -postSize_ / 2.0f;
      s.bottomStartOffset = bottomOpenEndOffset_;
      s.normals.front() = TrimSquareNormal(s.points[0], s.points[1]);
    }
    if (!next || std::fabs(next->maxY - s.maxY) >= 0.1f) {
      s.topEndOffset = !next || s.maxY > next->maxY ? topOpenEndOffset_ : -postSize_ / 2.0f;
      s.bottomEndOffset = bottomOpenEndOffset_;
      s.normals.back() = TrimSquareNormal(s.points[s.points.size() - 2], s.points.back());
    }
    // At a joint exactly one side builds the post: the higher segment, or on equal height the
    // later one. With tops at 10 and then 22 the second has startPost and the first no endPost.
    s.startPost = !prev || s.maxY >= prev->maxY;
    s.endPost = !next || s.maxY > next->maxY;
  }
}

float RailingTrimBuilder::Build() {
  Railing& r = *railing_;
  RailProfileList& tops = RailProfileList::GetTop();
  RailProfileList& bottoms = RailProfileList::GetBottom();
  tops.Load();
  bottoms.Load();
  const RailProfile* top = r.AddTopRail ? tops.Get(r.TopRailIndex) : nullptr;
  const float wT = top ? top->width : 0.0f;
  postSize_ = r.RailPostSize;
  // Decides how far the top rail reaches past an open end. A rail wider than the post overhangs
  // it, so a width of 5.5 gives 2.85; otherwise a 3.5 post gives 1.75 + 0.1 = 1.85 when the rail
  // lies over the posts (CapStyle 0) and -1.75 when it stops at them.
  if (wT - 0.1f >= postSize_) {
    topOpenEndOffset_ = wT / 2.0f + 0.1f;
  } else {
    topOpenEndOffset_ = r.CapStyle != 0 ? -postSize_ / 2.0f : postSize_ / 2.0f + 0.1f;
  }
  bottomOpenEndOffset_ = -postSize_ / 2.0f;

  std::vector<RailSegment> segments;
  SplitIntoSegments(segments);

  PostCapMgr& caps = PostCapMgr::Get();
  caps.Load();
  // List entries 0 and 1 bring no cap model, and an index past the end gives none either.
  const Model* cap = r.CapStyle >= 2 && static_cast<size_t>(r.CapStyle) < caps.models().size()
                         ? caps.models()[static_cast<size_t>(r.CapStyle)]
                         : nullptr;
  ModelListMgr& trims = GetPostTrimList();
  trims.Load();
  const Model* trim =
      r.PostTrimStyle > 0 && static_cast<size_t>(r.PostTrimStyle) < trims.models().size()
          ? trims.models()[static_cast<size_t>(r.PostTrimStyle)]
          : nullptr;
  const Model* baluster = r.DefaultBalusters ? nullptr : GetCachedModel(r.BalusterModel);
  const float depth = BalusterDepthOf(r, baluster);

  float total = 0.0f;
  posts_ = 0;
  for (const RailSegment& s : segments) {
    PostRunParams p = PostRunOfLook(r, tops, bottoms, postSize_, depth);
    p.postMaterial = postMaterial_;
    p.topRailMaterial = topRailMaterial_;
    p.bottomRailMaterial = bottomRailMaterial_;
    p.boxBalusterMaterial = balusterMaterial_;
    p.balusterModel = baluster;
    p.capModel = cap;
    p.trimModel = trim;
    p.bottomRailOffset = std::min(r.TopRailHeight, r.BottomRailOffset);
    p.startPost = s.startPost;
    p.endPost = s.endPost;
    p.topRailExtendStart = s.topStartOffset;
    p.topRailExtendEnd = s.topEndOffset;
    p.bottomRailExtendStart = s.bottomStartOffset;
    p.bottomRailExtendEnd = s.bottomEndOffset;
    p.postsUnderTopRail = r.CapStyle == 0;
    p.startPostBottom = s.startBase;
    p.endPostBottom = s.endBase;
    p.levelPosts = r.Stepped;
    PostBuilder builder;
    total += builder.Build(s.points, s.normals, *r.railModel().Root(), p, r.selModel().Root());
    posts_ += (s.startPost ? 1 : 0) + (s.endPost ? 1 : 0);
  }
  // Merging waits until every segment has added its parts under the shared roots.
  for (Model* model : {&r.railModel(), &r.selModel()}) {
    model->Root()->MergeChildMeshes();
    model->Root()->OptimizeMeshes();
    model->MarkDirty();
  }
  return total;
}

}  // namespace caldrix
