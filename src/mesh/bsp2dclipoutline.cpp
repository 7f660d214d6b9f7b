/*
 * Lets ground outline trees serve as the mesh builder's clip outlines by forwarding the calls to
 * the borrowed tree; the list class owns one adapter per non-null tree and hands out pointers to
 * them.
 */
#include "mesh/bsp2dclipoutline.h"

#include "outline/bsp2d.h"

namespace caldrix {

bool Bsp2DClipOutline::KeepsOutside() const { return tree_->KeepOutside(); }

void Bsp2DClipOutline::ClipPolygon(const MeshPolygon& polygon, bool keepOutside,
                                   MeshPolygons& kept) const {
  tree_->ClipPolygons(polygon, kept, nullptr,
                      keepOutside ? Bsp2D::Keep::kOutside : Bsp2D::Keep::kInside);
}

Bsp2DClipOutlines::Bsp2DClipOutlines(const std::vector<const Bsp2D*>* trees) {
  // A null list leaves both vectors empty, so List() answers null.
  if (!trees) return;
  // Reserved up front: the list points into the adapters.
  adapters_.reserve(trees->size());
  outlines_.reserve(trees->size());
  for (const Bsp2D* tree : *trees) {
    if (tree) {
      outlines_.push_back(&adapters_.emplace_back(*tree));
    } else {
      outlines_.push_back(nullptr);
    }
  }
}

}  // namespace caldrix
