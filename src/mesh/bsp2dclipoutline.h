#pragma once

#include <vector>

#include "mesh/meshclip.h"

namespace caldrix {

class Bsp2D;

// A ground outline's tree as the builder's clip outline. The tree is borrowed: it must outlive
// the adapter and stay unchanged while clips run.
class Bsp2DClipOutline : public MeshClipOutline {
 public:
  explicit Bsp2DClipOutline(const Bsp2D& tree) : tree_(&tree) {}

  bool KeepsOutside() const override;
  void ClipPolygon(const MeshPolygon& polygon, bool keepOutside, MeshPolygons& kept) const override;

 private:
  const Bsp2D* tree_;
};

// The adapters of a list of trees, in the form the builder's clipping takes. A null tree stays
// a null entry (the clipping skips it, and the positions of the others keep their meaning).
class Bsp2DClipOutlines {
 public:
  // `trees` may be null; the trees are borrowed as by Bsp2DClipOutline.
  explicit Bsp2DClipOutlines(const std::vector<const Bsp2D*>* trees);
  Bsp2DClipOutlines(const Bsp2DClipOutlines&) = delete;
  Bsp2DClipOutlines& operator=(const Bsp2DClipOutlines&) = delete;

  // Null when no list or an empty one was given, so that builders emit without clipping.
  const std::vector<const MeshClipOutline*>* List() const {
    return outlines_.empty() ? nullptr : &outlines_;
  }

 private:
  std::vector<Bsp2DClipOutline> adapters_;
  std::vector<const MeshClipOutline*> outlines_;
};

}  // namespace caldrix
