/*
 * Computes the masks that blend one picture of a camera tour into another, draws them, and places
 * captions. A mask is first worked out as a list of textured pixel rectangles from the type, the
 * progress and the picture size, without touching the graphics device. TransitionTargets then
 * draws that list into its mask target and combines the mask with its picture target on the
 * output. The caller must have filled the picture and drawn the mask before it calls BlendPicture.
 */
#include "animation/tourtransition.h"

#include <algorithm>
#include <cmath>

#include "animation/tervalocam.h"
#include "render/device/device.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/post/transmask.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kDefaultWhiteTexture = 3;
// The wipes' soft edge is this share of the picture's side; blinds, squares and shapes come
// twenty to a row, dissolve tiles ten.
constexpr float kEdgeShare = 20.0f;
constexpr int kCells = 20;
constexpr int kTiles = 10;

// Halves round away from zero, so 10.5 becomes 11.
int Round(float value) { return static_cast<int>(std::lround(value)); }

MaskItem Rect(float left, float top, float right, float bottom, MaskTexture texture) {
  return {Round(left), Round(top), Round(right), Round(bottom), texture};
}

MaskItem Square(float cx, float cy, float half, MaskTexture texture) {
  return Rect(cx - half, cy - half, cx + half, cy + half, texture);
}

MaskList Dissolve(float p, float w, float h) {
  // The white picture scaled by p gives the whole mask p.
  return {{Rect(0, 0, w, h, MaskTexture::kWhite)}, false, p};
}

MaskList DissolveTiles(float p, float w, float h) {
  // The dissolve flag makes Draw pick the dissolve shader. Its value runs from -1 at the start
  // through 0 halfway to 1 at the end.
  MaskList list{{}, true, 2.0f * p - 1.0f};
  const float t = w / kTiles;
  const int rows = Round(h / t);
  // Both loops run one step further, so the tiles reach past the right and bottom edges. At 1920
  // by 1080 a tile is 192 wide, which gives 7 rows of 11 tiles.
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= kTiles; ++j)
      list.items.push_back(Rect(j * t, i * t, j * t + t, i * t + t, MaskTexture::kDissolve));
  return list;
}

// A wipe along the picture's width (`across`) or its height.
MaskList Wipe(float p, float w, float h, bool across) {
  const float side = across ? w : h;
  const float edge = side / kEdgeShare;
  // The front travels the side plus the soft edge, so the edge has left the picture at p = 1. For
  // a side of 1000 the edge is 50: p = 0.5 puts the front at 525 and the end of the full white
  // part at 475.
  const float b = (side + edge) * p;
  const float c = b - edge;
  MaskList list;
  if (across) {
    // Until the soft edge has fully entered, c is not above zero and there is no white part to
    // draw.
    if (c > 0.0f) list.items.push_back(Rect(0, 0, c, h, MaskTexture::kWhite));
    list.items.push_back(Rect(c, 0, b, h, MaskTexture::kHorizontalWipe));
  } else {
    if (c > 0.0f) list.items.push_back(Rect(0, 0, w, c, MaskTexture::kWhite));
    list.items.push_back(Rect(0, c, w, b, MaskTexture::kVerticalWipe));
  }
  return list;
}

MaskList Blinds(float p, float w, float h, bool horizontal) {
  MaskList list;
  // Horizontal blinds share out the height and vertical ones the width. Each strip grows from its
  // leading edge: at a height of 1000 and p = 0.5 the first covers 0 to 25 and the second 50 to
  // 75.
  const float t = (horizontal ? h : w) / kCells;
  for (int k = 0; k < kCells; ++k) {
    list.items.push_back(horizontal ? Rect(0, k * t, w, k * t + p * t, MaskTexture::kWhite)
                                    : Rect(k * t, 0, k * t + p * t, h, MaskTexture::kWhite));
  }
  return list;
}

MaskList Squares(float p, float w, float h) {
  MaskList list;
  // Cells are square and sized by the width. Each square grows from its cell's centre and just
  // fills the cell at p = 1, without overlapping its neighbours.
  const float t = w / kCells;
  const int rows = Round(h / t);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < kCells; ++j)
      list.items.push_back(
          Square((2 * j + 1) * t / 2, (2 * i + 1) * t / 2, p * t / 2, MaskTexture::kWhite));
  return list;
}

// The shapes grow to twice their cell and overlap, so the last row and column go one further.
MaskList Shapes(float p, float w, float h, MaskTexture texture) {
  MaskList list;
  const float t = w / kCells;
  // At 1920 by 1080 a cell is 96 wide, so the inclusive loops give 12 rows of 21 shapes.
  const int rows = Round(h / t);
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= kCells; ++j)
      list.items.push_back(Square((2 * j + 1) * t / 2, (2 * i + 1) * t / 2, p * t, texture));
  return list;
}

}  // namespace

const char* MaskTexturePath(MaskTexture texture) {
  switch (texture) {
    case MaskTexture::kWhite:
      // The white picture comes from the default texture table, the others from files of their
      // own.
      return GetDefaultTextureEntry(kDefaultWhiteTexture).path;
    case MaskTexture::kDissolve:
      return "data\\ui\\tervalocam\\transition\\dissolve.dds";
    case MaskTexture::kHorizontalWipe:
      return "data\\ui\\tervalocam\\transition\\horizwipe.dds";
    case MaskTexture::kVerticalWipe:
      return "data\\ui\\tervalocam\\transition\\vertwipe.dds";
    case MaskTexture::kCircle:
      return "data\\ui\\tervalocam\\transition\\circle.dds";
    case MaskTexture::kDiamond:
      return "data\\ui\\tervalocam\\transition\\diamond.dds";
    case MaskTexture::kFlower:
      return "data\\ui\\tervalocam\\transition\\flower.dds";
    case MaskTexture::kStar:
      return "data\\ui\\tervalocam\\transition\\star.dds";
  }
  return "";
}

MaskList TransitionMask(int type, float p, int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // The Draw methods for single masks below pass these same numbers, so the two must be changed
  // together. Type 2 and any number without a case get the plain dissolve.
  switch (type) {
    case 3:
      return DissolveTiles(p, w, h);
    case 4:
      return Wipe(p, w, h, true);
    case 5:
      return Wipe(p, w, h, false);
    case 6:
      return Blinds(p, w, h, true);
    case 7:
      return Blinds(p, w, h, false);
    case 8:
      return Shapes(p, w, h, MaskTexture::kCircle);
    case 9:
      return Shapes(p, w, h, MaskTexture::kDiamond);
    case 10:
      return Shapes(p, w, h, MaskTexture::kFlower);
    case 11:
      return Squares(p, w, h);
    case 12:
      return Shapes(p, w, h, MaskTexture::kStar);
    default:
      return Dissolve(p, w, h);
  }
}

CaptionPlacement PlaceCaption(const TourCaption& caption, float width, float height,
                              float textWidth, float textHeight) {
  CaptionPlacement out;
  // The margin is in tenths of a fifth of the width: 5 on a width of 1000 gives 100. The same
  // margin is used vertically.
  out.margin = (static_cast<float>(caption.margin) / 10.0f) * (width * 0.2f);
  // A font size of 50 scales the text by an eighth of the picture height, which is 135 at 1080.
  // Text width and height are therefore expected at scale one.
  out.scale = (static_cast<float>(caption.fontSize) / 50.0f) * height / 8.0f;
  const float m = out.margin;
  const float right = width - out.scale * textWidth - m;
  const float centre = (width - out.scale * textWidth) / 2.0f;
  const float middle = (height - out.scale * textHeight) / 2.0f;
  const float bottom = height - out.scale * textHeight - m;
  const float xs[3] = {m, centre, right};
  const float ys[3] = {m, middle, bottom};
  // Positions count row by row from the top left: 5 is column 2 of row 1, so right and middle. A
  // number outside 0 to 8 leaves x and y at their defaults.
  if (caption.position >= 0 && caption.position <= 8) {
    out.x = xs[caption.position % 3];
    out.y = ys[caption.position / 3];
  }
  // A transparency of 30 gives an opacity of 0.7; values beyond 0 to 100 are clamped.
  out.opacity = 1.0f - std::clamp(static_cast<float>(caption.transparency) / 100.0f, 0.0f, 1.0f);
  return out;
}

TransitionTargets::TransitionTargets(int w, int h, RenderTargetSet* lent)
    : width(std::max(w, 2)), height(std::max(h, 2)), set(lent) {
  // Without a created device no target is made here and a lent set is left as it is.
  if (!Device() || !Device()->IsCreated()) return;
  bool ok = true;
  // With no lent set, the object creates its own output target and a set around it, and remembers
  // that it must delete the set.
  if (!set) {
    ok = CheckGpuResult(
        CreateRenderTarget(gpu::Format::kR8G8B8A8Unorm, width, height, &output), "tervalocam",
        __LINE__);
    set = new RenderTargetSet(width, height, ok ? &output.renderTargetView : nullptr, false);
    ownsSet = true;
  }
  // The call stands before `ok` so that it runs even after an earlier failure; a single failure
  // still leaves the object not ready.
  ok = CheckGpuResult(CreateRenderTarget(gpu::Format::kR8Unorm, width, height, &mask, true),
                      "tervalocam", __LINE__) &&
       ok;
  ok = CheckGpuResult(
           CreateRenderTarget(gpu::Format::kR8G8B8A8UnormSrgb, width, height, &picture, true),
           "tervalocam", __LINE__) &&
       ok;
  ready_ = ok;
}

TransitionTargets::~TransitionTargets() {
  // A lent set stays with its lender and must outlive this object, which keeps using the pointer.
  if (ownsSet) delete set;
}

bool TransitionTargets::IsReady() const { return ready_ && set != nullptr; }

void TransitionTargets::Draw(const MaskList& list) {
  TransMaskShader* shader = GetTransMaskShader();
  // The mask shader issues the drawing in both cases; only the program it runs with differs.
  Shader* program = list.dissolve ? static_cast<Shader*>(GetTransMaskDissolveShader()) : shader;
  if (!IsReady() || !shader || !program) return;
  const ViewRect view{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  // Each texture is looked up once per mask; one that cannot be loaded draws untextured.
  std::vector<std::shared_ptr<const gpu::View>> views;
  // The records hold bare view pointers, so the list of shared views above must live until
  // DrawMasks returns.
  std::vector<TransMaskRecord> records;
  records.reserve(list.items.size());
  MaskTexture looked = MaskTexture::kWhite;
  std::shared_ptr<const gpu::View> current;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const MaskItem& item = list.items[i];
    // A new lookup happens only when the texture changes from one item to the next. A wipe with
    // its white part and soft edge thus needs two, a full grid of shapes one.
    if (i == 0 || item.texture != looked) {
      looked = item.texture;
      const bool white = item.texture == MaskTexture::kWhite;
      Texture* texture = white ? GetDefaultTexture(kDefaultWhiteTexture)
                               : GetTexture(MaskTexturePath(item.texture), 0);
      current = ReadyTextureView(texture);
      views.push_back(current);
    }
    Box2 pixels;
    pixels.AddPoint(static_cast<float>(item.left), static_cast<float>(item.top));
    pixels.AddPoint(static_cast<float>(item.right), static_cast<float>(item.bottom));
    // The pixel rectangle is mapped against a view the size of the mask target, so items that
    // reach past the edges are allowed.
    records.push_back({ScreenQuadTransform(pixels, view, 0.0f), current.get()});
  }
  shader->DrawMasks(*program, mask.renderTargetView, records, list.value);
}

// This method and the other single-mask ones below draw over what the mask already holds; DrawMask
// clears it first.
void TransitionTargets::DrawDissolve(float p) { Draw(TransitionMask(2, p, width, height)); }
void TransitionTargets::DrawDissolveTiles(float p) { Draw(TransitionMask(3, p, width, height)); }
void TransitionTargets::DrawHorizontalWipe(float p) { Draw(TransitionMask(4, p, width, height)); }
void TransitionTargets::DrawVerticalWipe(float p) { Draw(TransitionMask(5, p, width, height)); }
void TransitionTargets::DrawHorizontalBlinds(float p) {
  Draw(TransitionMask(6, p, width, height));
}
void TransitionTargets::DrawVerticalBlinds(float p) { Draw(TransitionMask(7, p, width, height)); }
void TransitionTargets::DrawSquares(float p) { Draw(TransitionMask(11, p, width, height)); }
void TransitionTargets::DrawShapes(float p, MaskTexture texture) {
  // Calls Shapes directly because the caller names the texture instead of a type number.
  Draw(Shapes(p, static_cast<float>(width), static_cast<float>(height), texture));
}

void TransitionTargets::DrawMask(int type, float p) {
  if (!IsReady()) return;
  const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Most masks cover only part of the target, so without clearing, rectangles from an earlier
  // frame would remain. Draw checks readiness too, but the clear needs a valid target before that.
  gpu::ClearRenderTarget(mask.renderTargetView, clear);
  Draw(TransitionMask(type, p, width, height));
}

void TransitionTargets::BlendPicture() {
  BlendMaskShader* blend = GetBlendMaskShader();
  // A set can exist without an output view, for instance when its own target could not be created,
  // so this is tested apart from readiness.
  if (!IsReady() || !blend || !set->outputView) return;
  blend->Blend(*set->outputView, picture.shaderResourceView, mask.shaderResourceView);
}

}  // namespace caldrix
