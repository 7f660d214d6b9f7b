/*
 * Draws the wheel's sprites with textures that it obtains once and holds for its lifetime. The
 * constructor loads the disc and segment and makes an icon texture for each strip cell the wheel
 * uses; DrawScreenSprite then only picks the texture by kind and passes the sprite on with its
 * colour and angle converted.
 */
#include "view/navwheelsprites.h"

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/point2.h"
#include "render/shaders/interface/screensprite.h"
#include "render/textures/texture.h"
#include "ui/stripicons.h"

namespace caldrix {

namespace {

constexpr uint32_t kWheelPictureFlags = kTexUncompressed | kTexAsLoaded;

// 0xAARRGGBB to the sprite colour (red in the low byte).
uint32_t WheelSpriteColour(uint32_t argb) { return SwapRedBlue(argb); }

}  // namespace

NavWheelSprites::NavWheelSprites() {
  disc_.Set(GetTexture(NavWheel::kDiscTexture, kWheelPictureFlags));
  segment_.Set(GetTexture(NavWheel::kSegmentTexture, kWheelPictureFlags));
  // Needs one cell for each entry of icons_. The order is free, since icon() searches by cell
  // number.
  const int cells[] = {NavWheel::kPanIcon, NavWheel::kZoomIcon, NavWheel::kOrbitIcon,
                       NavWheel::kHeightIcon};
  for (size_t i = 0; i < icons_.size(); ++i) {
    icons_[i].cell = cells[i];
    icons_[i].texture.Set(MakeIconTexture(cells[i]));
  }
}

NavWheelSprites::~NavWheelSprites() = default;

Texture* NavWheelSprites::icon(int cell) const {
  for (const Icon& icon : icons_) {
    // The pointer stays owned by this object's reference.
    if (icon.cell == cell) return icon.texture.get();
  }
  return nullptr;
}

void NavWheelSprites::DrawScreenSprite(const NavWheelSprite& sprite) {
  Texture* texture = nullptr;
  switch (sprite.kind) {
    case NavWheelSprite::kDisc:
      texture = disc_.get();
      break;
    case NavWheelSprite::kSegment:
      texture = segment_.get();
      break;
    case NavWheelSprite::kIcon:
      texture = icon(sprite.iconCell);
      break;
  }
  // Covers both a picture that could not be obtained and an icon cell that is not among the four.
  if (!texture) return;
  // In the order given: the wheel's parts overlap.
  caldrix::DrawScreenSprite({sprite.x, sprite.y}, texture->view, sprite.halfSize, sprite.halfSize,
                            WheelSpriteColour(sprite.colour), sprite.angleDegrees * kPiF / 180.0f,
                            kSpriteInOrder);
}

}  // namespace caldrix
