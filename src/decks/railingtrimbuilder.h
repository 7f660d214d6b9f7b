#pragma once

#include <vector>

#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class Railing;

// One post interval of a free railing: the points from its start post to its end post and
// everything the post builder needs besides the railing's style.
struct RailSegment {
  std::vector<Point3> points;
  std::vector<Point3> normals;
  float minY = 9999999.0f;
  float maxY = -9999999.0f;
  bool hasPrev = false;
  bool hasNext = false;
  float topStartOffset = 0.0f;
  float topEndOffset = 0.0f;
  float bottomStartOffset = 0.0f;
  float bottomEndOffset = 0.0f;
  bool startPost = false;
  bool endPost = false;
  float startBase = 0.0f;
  float endBase = 0.0f;
};

// Turns a free railing into its models: the outline is cut into intervals of equal length no
// longer than the post spacing, each level (stepped), sloped straight from post to post, or
// following the outline, and every interval goes to the post builder. One builder per
// rebuild, on the stack. UI thread only.
class RailingTrimBuilder {
 public:
  // The most intervals one railing is cut into; a longer railing is left unbuilt.
  static constexpr int kMaxSegments = 4096;

  // Empties both models, builds and stores the length in totalLength.
  void Init(Railing& railing);
  // The intervals of the railing's outline.
  void SplitIntoSegments(std::vector<RailSegment>& segments);
  void PlacePosts(std::vector<RailSegment>& segments) const;
  int posts() const { return posts_; }

 private:
  float Build();

  Railing* railing_ = nullptr;
  MaterialRef postMaterial_;
  MaterialRef topRailMaterial_;
  MaterialRef bottomRailMaterial_;
  MaterialRef balusterMaterial_;
  float postSize_ = 0.0f;
  float topOpenEndOffset_ = 0.0f;
  float bottomOpenEndOffset_ = 0.0f;
  int posts_ = 0;
};

}  // namespace caldrix
