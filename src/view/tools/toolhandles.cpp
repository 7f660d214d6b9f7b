/*
 * Places the handles of a selection box, hit-tests them and draws them, with Corner as the one
 * source of a handle's position and of the rule that hides it on a small box.
 */
#include "view/tools/toolhandles.h"

#include <algorithm>

#include "render/shaders/interface/screensprite.h"
#include "render/textures/texture.h"

namespace caldrix {

// Adding 95 before dividing by 96 rounds both sizes up: 100 dpi gives a minimum side of 34, from
// 33.3.
ToolHandles::ToolHandles(int dpi)
    : pickRadiusSquared_((dpi * 256 + 95) / 96),
      minBoxSize_((dpi * 32 + 95) / 96),
      scale_(std::max(static_cast<float>(dpi) / 96.0f, 1.0f)) {}

void ToolHandles::Corner(int kind, const float box[4], float& x, float& y) const {
  const float larger = std::max(box[2] - box[0], box[3] - box[1]);
  if (larger < static_cast<float>(minBoxSize_)) {
    x = y = kUnset;
    return;
  }
  x = kind == kScale ? box[2] : box[0];
  y = box[1];
}

int ToolHandles::HitTest(std::initializer_list<int> kinds, const float box[4],
                         WindowPoint point) const {
  if (box[0] > box[2] || box[1] > box[3]) return kNone;
  int best = kNone;
  float bestDistance = 0.0f;
  for (int kind : kinds) {
    if (kind != kScale && kind != kRotate) continue;
    float x, y;
    // On a box that is too small kUnset puts the corner millions of pixels away, so the radius
    // test below rejects it without a check of its own.
    Corner(kind, box, x, y);
    const float dx = x - static_cast<float>(point.x);
    const float dy = y - static_cast<float>(point.y);
    const float distance = dx * dx + dy * dy;
    if (distance >= static_cast<float>(pickRadiusSquared_)) continue;
    // The tie rule makes the result independent of the order of kinds: with corners at x 100 and
    // 110 and the pointer at 105, rotate wins.
    if (best == kNone || distance < bestDistance || (distance == bestDistance && kind == kRotate)) {
      best = kind;
      bestDistance = distance;
    }
  }
  return best;
}

bool ToolHandles::Shows(int kind, const float box[4], bool hide) const {
  if (hide || (kind != kScale && kind != kRotate)) return false;
  float x, y;
  Corner(kind, box, x, y);
  return x != kUnset;
}

void ToolHandles::Draw(int kind, const float box[4], bool hide) const {
  if (!Shows(kind, box, hide)) return;
  float x, y;
  Corner(kind, box, x, y);
  const Texture* texture =
      GetDefaultTexture(kind == kScale ? kScaleHandleTexture : kRotateHandleTexture);
  if (!texture) return;
  const float half = static_cast<float>(texture->width) * 0.25f * scale_;
  DrawScreenSprite({x, y}, texture->view, half, half, 0xFFFFFFFFu, 0.0f, kSpriteInOrder);
}

}  // namespace caldrix
