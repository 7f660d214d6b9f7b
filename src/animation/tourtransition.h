#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/device/rendertarget.h"

namespace caldrix {

struct TourCaption;

// The pictures a mask item is drawn with: plain white, and the transition textures under
// "data\ui\tervalocam\transition\".
enum class MaskTexture {
  kWhite,
  kDissolve,
  kHorizontalWipe,
  kVerticalWipe,
  kCircle,
  kDiamond,
  kFlower,
  kStar,
};

// The data path of a mask texture; the white one is the program's default white texture.
const char* MaskTexturePath(MaskTexture texture);

// One rectangle of a transition mask, in pixels of the mask (left, top, right, bottom).
struct MaskItem {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  MaskTexture texture = MaskTexture::kWhite;
};

// The items of one mask, the program that writes them (the dissolve compares its texture with
// the value) and the value the items are drawn with.
struct MaskList {
  std::vector<MaskItem> items;
  bool dissolve = false;
  float value = 1.0f;
};

// The mask of transition `type` (2 to 12; any other draws the plain dissolve) at progress `p`
// (0 none of the new picture, 1 all of it) over a `width` x `height` picture. Coordinates are
// rounded half away from zero.
MaskList TransitionMask(int type, float p, int width, int height);

// Where a caption goes in a `width` x `height` picture, with the text laid out at
// `textWidth` x `textHeight` text units: its top left, the pixels per text unit, the margin
// and the opacity (0 invisible).
struct CaptionPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  float margin = 0.0f;
  float opacity = 1.0f;
};
CaptionPlacement PlaceCaption(const TourCaption& caption, float width, float height,
                              float textWidth, float textHeight);

// The render targets a tour frame is drawn into: the target set the frame renders through (its
// own, or one lent by a viewport), the one-channel mask and the picture of the transition's
// look-ahead view. A set of its own sends its finished picture to `output`. UI thread, with
// the render device's context current.
class TransitionTargets {
 public:
  // With no `set` a set of the size is made and owned. IsReady is false when the device could
  // not make a target (the failure is reported).
  TransitionTargets(int width, int height, RenderTargetSet* set);
  ~TransitionTargets();
  TransitionTargets(const TransitionTargets&) = delete;
  TransitionTargets& operator=(const TransitionTargets&) = delete;

  bool IsReady() const;

  // Draw the mask of each transition at progress `p` into the mask (which the caller clears).
  void DrawDissolve(float p);
  void DrawDissolveTiles(float p);
  void DrawHorizontalWipe(float p);
  void DrawVerticalWipe(float p);
  void DrawHorizontalBlinds(float p);
  void DrawVerticalBlinds(float p);
  void DrawSquares(float p);
  void DrawShapes(float p, MaskTexture texture);
  // Clears the mask and draws the one of `type` (as TransitionMask chooses).
  void DrawMask(int type, float p);
  // Blends the transition picture over the set's output through the mask.
  void BlendPicture();

  int width = 0;
  int height = 0;
  RenderTargetSet* set = nullptr;
  bool ownsSet = false;
  RenderTarget mask;
  RenderTarget picture;
  // The finished picture of a set of its own (none with a lent set).
  RenderTarget output;

 private:
  void Draw(const MaskList& list);
  bool ready_ = false;
};

}  // namespace caldrix
