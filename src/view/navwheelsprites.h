#pragma once

#include <array>

#include "objects/resref.h"
#include "view/navwheel.h"

namespace caldrix {

class Texture;

// The navigation wheel's pictures on the renderer's screen sprites: the disc and segment
// textures of the data library and the wheel's four icons cut from the tool icon strip, each
// held (one reference) while the sink lives. Made once the texture cache and the icon strips
// exist; the holder drops it before the caches go (the frame does so at close). A sprite whose
// picture cannot be had (no icon strips) is left out. UI thread only.
class NavWheelSprites final : public NavWheelSpriteSink {
 public:
  NavWheelSprites();
  ~NavWheelSprites() override;
  NavWheelSprites(const NavWheelSprites&) = delete;
  NavWheelSprites& operator=(const NavWheelSprites&) = delete;

  // Queues the sprite on the current pass, after everything queued before it.
  void DrawScreenSprite(const NavWheelSprite& sprite) override;

  // The held pictures, for the tests: the disc, the segment, and an icon by its strip cell
  // (null for other cells).
  Texture* disc() const { return disc_.get(); }
  Texture* segment() const { return segment_.get(); }
  Texture* icon(int cell) const;

 private:
  struct Icon {
    int cell = -1;
    ResRef<Texture> texture;
  };

  ResRef<Texture> disc_;
  ResRef<Texture> segment_;
  std::array<Icon, 4> icons_;
};

}  // namespace caldrix
