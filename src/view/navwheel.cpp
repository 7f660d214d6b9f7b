/*
 * Places, hit-tests, fades and draws a round navigation control over the perspective view. Update
 * computes the rectangle first, because the hover test, the sprites and the tip anchors are all
 * derived from it. A position is turned into a part through the mask, the part into a mode, and
 * the mode sets the opacity that later updates fade towards. BuildSprites reads the same mode and
 * opacity to colour the parts. A press also saves its position, which SetMode uses to put the
 * cursor back when the mode returns to 0.
 */
#include "view/navwheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/wnd.h"
#include "render/textures/ddsfile.h"
#include "render/textures/texture.h"
#include "ui/dpiscale.h"
#include "ui/tooltip.h"
#include "ui/uitheme.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewport.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

// Shared by the test for a moved rectangle and the test for a finished fade.
constexpr float kEpsilon = 0.00001f;
// Opacity units per second of the fade.
constexpr float kFadeRate = 3.0f;
// The wheel's side, the icons' half size and their offsets from the centre, at 96 dpi.
constexpr int kWheelUnits = 116;
constexpr int kIconHalfUnits = 14;
constexpr int kIconSideUnits = 30;
constexpr int kIconUpUnits = 20;
constexpr int kIconDownUnits = 38;
// A mask byte within this distance of a part's code names the part.
constexpr int kMaskTolerance = 15;

// The mask codes in the order they are tested, with their parts.
struct MaskCode {
  int code;
  int part;
};
// The codes lie 32 apart and the tolerance is 15, so the ranges cannot overlap: 113 to 143 is pan
// and 81 to 111 is height, while 112 names no part. A larger tolerance would make the order of
// this table matter.
constexpr MaskCode kMaskCodes[] = {
    {128, NavWheel::kPartPan},
    {96, NavWheel::kPartHeight},
    {64, NavWheel::kPartZoom},
    {32, NavWheel::kPartOrbit},
};

// Hover modes 1 pan, 2 orbit, 3 height, 4 zoom; active modes are hover + 4.
int HoverModeOfPart(int part) {
  // Parts and modes are numbered differently: orbit is part 3 but mode 2, and height is part 5 but
  // mode 3. A part number must therefore pass through here before it is used as a mode; an unknown
  // one gives 0.
  switch (part) {
    case NavWheel::kPartPan:
      return 1;
    case NavWheel::kPartOrbit:
      return 2;
    case NavWheel::kPartHeight:
      return 3;
    case NavWheel::kPartZoom:
      return 4;
    default:
      return 0;
  }
}

int WheelPos(ViewHost& host) {
  Settings* settings = host.GetSettings();
  // Without settings the wheel counts as hidden.
  return settings ? settings->NavWheelPos : 0;
}

bool InPerspective() {
  View* view = View::Global();
  return view && view->ViewKind() == View::kPerspective;
}

// 0xAARRGGBB from a theme colour (0x00BBGGRR) and an alpha.
uint32_t PackColour(uint32_t colorRef, uint32_t alpha) {
  // The theme colour has red in its low byte, the result has blue there. 0x00112233 with alpha
  // 0x80 becomes 0x80332211.
  const uint32_t r = colorRef & 0xFF;
  const uint32_t g = (colorRef >> 8) & 0xFF;
  const uint32_t b = (colorRef >> 16) & 0xFF;
  return (alpha << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

NavWheel::NavWheel(ViewHost& host) : host_(host) {
  std::vector<uint8_t> bytes;
  ScratchImage picture;
  // Block-compressed pictures have no bytes of their own per pixel, and a width of 0 would break
  // the division below. If any condition fails the mask stays empty.
  if (ReadDataFile(kMaskPath, &bytes) && ReadDds(bytes, &picture, true) &&
      !IsBlockCompressedFormat(picture.format()) && picture.width() > 0) {
    const size_t pitch = picture.RowPitch(0);
    // Bytes per pixel follow from the row pitch: a pitch of 1024 for 256 pixels gives 4. The
    // integer division ignores row padding smaller than one byte per pixel.
    const uint32_t stride = static_cast<uint32_t>(pitch / picture.width());
    const std::span<const uint8_t> level = picture.Level(0);
    std::vector<uint8_t> packed;
    packed.reserve(static_cast<size_t>(picture.width()) * picture.height() * stride);
    // Rows start a pitch apart in the picture but are copied without padding, since PartAt finds a
    // pixel from the width alone.
    for (uint32_t y = 0; y < picture.height(); ++y) {
      const auto row = level.subspan(y * pitch, static_cast<size_t>(picture.width()) * stride);
      packed.insert(packed.end(), row.begin(), row.end());
    }
    SetMask(picture.width(), picture.height(), stride, std::move(packed));
  }
}

NavWheel::~NavWheel() { DestroyWindows(); }

void NavWheel::SetMask(uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                       std::vector<uint8_t> pixels) {
  // Widened before multiplying, so the product is not computed in 32 bits where size_t is larger.
  // A 2 x 2 mask of 4 bytes per pixel needs 16 bytes; with fewer the mask is cleared, so PartAt
  // cannot index past its end.
  const size_t needed = static_cast<size_t>(width) * height * bytesPerPixel;
  if (width == 0 || height == 0 || bytesPerPixel == 0 || pixels.size() < needed) {
    mask_.clear();
    maskWidth_ = maskHeight_ = maskStride_ = 0;
    return;
  }
  maskWidth_ = width;
  maskHeight_ = height;
  maskStride_ = bytesPerPixel;
  mask_ = std::move(pixels);
}

bool NavWheel::Shown() const { return InPerspective() && WheelPos(host_) != 0; }

void NavWheel::Update(WindowPoint cursor, bool hoverTest) {
  if (!enabled) return;
  if (!Shown()) {
    // Hidden, the wheel drops any part it showed (SetMode itself does nothing while hidden,
    // which would leave an active part waiting for the wheel's return).
    mode_ = 0;
    savedCursor_ = {};
    targetOpacity_ = kIdleOpacity;
    return;
  }
  // Shown() has already established that there is a global view.
  ViewportHost* viewport = View::Global()->viewport();
  if (viewport) {
    const platform::Size size = viewport->ClientSize();
    // In a client area of 1000 x 800 at 96 dpi, e is 116, cx 442, cy 342, farX 884 and farY 684.
    // Place 4 then gives the rectangle 884, 342, 1000, 458.
    const int e = DpiScale(kWheelUnits);
    const int cx = size.width / 2 - e / 2;
    const int cy = size.height / 2 - e / 2;
    const int farX = size.width - e;
    const int farY = size.height - e;
    int x = 0;
    int y = 0;
    switch (WheelPos(host_)) {
      case 1:
        x = cx;
        break;
      case 2:
        x = cx;
        y = farY;
        break;
      case 3:
        y = cy;
        break;
      case 4:
        x = farX;
        y = cy;
        break;
      case 6:
        x = farX;
        break;
      case 7:
        y = farY;
        break;
      case 8:
        x = farX;
        y = farY;
        break;
      default:  // 5 and every unknown place: the top left
        break;
    }
    const std::array<float, 4> placed = {float(x), float(y), float(x + e), float(y + e)};
    // Creating the tips destroys the previous ones, so it is done only when the rectangle changes
    // and not on each frame. The rectangle starts out all zero, so the first placement counts as a
    // move.
    bool moved = false;
    for (int i = 0; i < 4; ++i) moved |= std::fabs(placed[i] - rect_[i]) > kEpsilon;
    if (moved) {
      rect_ = placed;
      CreateTipWindows();
    }
  }
  // Modes 5 to 8 belong to a running drag and skip the hover test; otherwise the part would lose
  // its active state as soon as the cursor left it.
  if (hoverTest && mode_ <= 4) HitTest(cursor);
  const float now = host_.Clock();
  if (std::fabs(opacity_ - targetOpacity_) >= kEpsilon) {
    if (lastFadeTime_ == 0.0f) lastFadeTime_ = now;
    // At 3 units per second, a frame of 0.02 seconds moves the opacity by 0.06, so idle to hovered
    // (0.25 to 0.9) takes about 0.22 seconds. The limits keep a long frame from overshooting the
    // target.
    const float step = kFadeRate * (now - lastFadeTime_);
    opacity_ = opacity_ < targetOpacity_ ? std::min(opacity_ + step, targetOpacity_)
                                         : std::max(opacity_ - step, targetOpacity_);
  }
  // Also taken while no fade runs, so the next fade is measured from the previous update and not
  // from the end of the last fade.
  lastFadeTime_ = now;
  if (toolTip_ && TipParent()) {
    // Recorded input plays back through the last mouse point; a pop-up window (a menu, a
    // dialog) keeps its own pointer, so the live one is asked then.
    const platform::Point screen = host_.IsUITestPlaying() || !platform::PopupOrModalOpen()
                                       ? host_.LastMousePoint()
                                       : platform::CursorPos();
    // The wheel has no window of its own to receive mouse moves, so the tip is told the pointer
    // position here, in its parent's client coordinates.
    platform::MouseEvent move;
    move.action = platform::MouseAction::kMove;
    move.point = TipParent()->ScreenToClient(screen);
    toolTip_->RelayEvent(*TipParent(), move);
  }
}

int NavWheel::PartAt(float u, float v) {
  // The borders themselves hit nothing. Written as a negation so that a NaN coordinate is rejected
  // too.
  if (!(u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f)) return kPartNone;
  if (mask_.empty()) {
    if (!missingMaskLogged_) {
      LogWarning("Navigation wheel mask %s could not be read: the wheel hits nothing",
                 std::string(kMaskPath).c_str());
      missingMaskLogged_ = true;
    }
    return kPartNone;
  }
  // For a mask 256 pixels wide, u = 0.5 reads column 128. The limit covers a u just below 1 whose
  // product rounds up to the full width.
  const uint32_t x = std::min(static_cast<uint32_t>(maskWidth_ * u), maskWidth_ - 1);
  const uint32_t y = std::min(static_cast<uint32_t>(maskHeight_ * v), maskHeight_ - 1);
  const int b = mask_[(static_cast<size_t>(y) * maskWidth_ + x) * maskStride_];
  for (const MaskCode& code : kMaskCodes) {
    if (std::abs(b - code.code) <= kMaskTolerance) return code.part;
  }
  return kPartNone;
}

int NavWheel::HitTest(WindowPoint position) {
  const float px = static_cast<float>(position.x);
  const float py = static_cast<float>(position.y);
  // A position off the wheel ends the current mode, an active one included, and that can move the
  // cursor back to the press.
  if (!Shown() || !enabled || px < rect_[0] || px > rect_[2] || py < rect_[1] || py > rect_[3]) {
    SetMode(position, 0);
    return kPartNone;
  }
  const float u = (px - rect_[0]) / (rect_[2] - rect_[0]);
  const float v = (py - rect_[1]) / (rect_[3] - rect_[1]);
  const int part = PartAt(u, v);
  SetMode(position, HoverModeOfPart(part));
  return part;
}

void NavWheel::OnButton(WindowPoint position, int dragKind) {
  if (!Shown()) return;
  const int hover = HoverModeOfPart(dragKind);
  if (hover == 0) {
    SetMode(position, 0);
    return;
  }
  // Pan, orbit, height and zoom become 5, 6, 7 and 8. A repeated call for the part already active
  // returns below, so the position of the first press is kept.
  const int active = hover + 4;
  if (mode_ == active) return;
  savedCursor_ = position;
  mode_ = active;
  targetOpacity_ = kActiveOpacity;
}

void NavWheel::SetMode(WindowPoint position, int mode) {
  if (!Shown() || mode == mode_) return;
  if (mode == 0) {
    // Hover modes clear the saved position, so merely leaving a hovered part moves no cursor. A
    // zero in either coordinate counts as nothing saved.
    if (savedCursor_.x != 0 && savedCursor_.y != 0) {
      // A navigation drag wraps the pointer round the viewport: it ends on the wheel.
      View* view = View::Global();
      if (ViewportHost* viewport = view->viewport()) {
        const platform::Point screen = viewport->ClientToScreen({savedCursor_.x, savedCursor_.y});
        // The host's last mouse point must agree with the moved cursor, because Update relays that
        // point to the tip.
        host_.SetLastMousePoint(screen);
        viewport->MoveCursor(screen);
      }
      savedCursor_ = {};
    }
    mode_ = 0;
    targetOpacity_ = kIdleOpacity;
    return;
  }
  if (mode >= 5) {
    savedCursor_ = position;
  } else {
    // Going from an active mode straight to a hover mode forgets the press without moving the
    // cursor; only mode 0 puts it back.
    savedCursor_ = {};
  }
  mode_ = mode;
  targetOpacity_ = mode >= 5 ? kActiveOpacity : kHoverOpacity;
}

int NavWheel::BuildSprites(std::array<NavWheelSprite, 8>& sprites) const {
  if (!Shown() || !enabled) return 0;
  const float cx = (rect_[0] + rect_[2]) * 0.5f;
  const float cy = (rect_[1] + rect_[3]) * 0.5f;
  const float half = static_cast<float>(DpiScale(kWheelUnits)) * 0.5f;
  const float iconHalf = static_cast<float>(DpiScale(kIconHalfUnits));
  const float side = static_cast<float>(DpiScale(kIconSideUnits));
  const float up = static_cast<float>(DpiScale(kIconUpUnits));
  const float down = static_cast<float>(DpiScale(kIconDownUnits));
  const uint32_t back = GetThemeColors().BackColor;
  struct Part {
    int hoverMode;
    NavWheelSprite::Kind kind;
    float angle;
    int icon;
    float dx, dy;
  };
  // The segment picture shows the bottom part, so height needs no turn; 120 degrees anticlockwise
  // brings it to the upper right for zoom and 240 to the upper left for orbit. The icon offsets
  // must match the tip anchors in CreateTipWindows.
  const Part parts[] = {
      {1, NavWheelSprite::kDisc, 0.0f, kPanIcon, 0.0f, 0.0f},
      {2, NavWheelSprite::kSegment, 240.0f, kOrbitIcon, -side, -up},
      {4, NavWheelSprite::kSegment, 120.0f, kZoomIcon, side, -up},
      {3, NavWheelSprite::kSegment, 0.0f, kHeightIcon, 0.0f, down},
  };
  int count = 0;
  for (const Part& part : parts) {
    const bool hovered = mode_ == part.hoverMode;
    const bool active = mode_ == part.hoverMode + 4;
    const float factor = hovered || active ? 1.0f : 0.5f;
    // At idle opacity 0.25 each part gets 0.5 * 0.25 * 255, cut to 31. With the wheel at 0.9 the
    // hovered part gets 229 and the others 114.
    const uint32_t alpha = static_cast<uint32_t>(factor * opacity_ * 255.0f);
    const uint32_t colour = active ? PackColour(0xFFFFFF, alpha) : PackColour(back, alpha);
    sprites[count++] = {part.kind, -1, cx, cy, half, part.angle, colour};
    // The pan icon is always white; the others follow their part.
    const uint32_t iconColour = part.hoverMode == 1 ? PackColour(0xFFFFFF, alpha) : colour;
    sprites[count++] = {
        NavWheelSprite::kIcon, part.icon, cx + part.dx, cy + part.dy, iconHalf, 0.0f, iconColour};
  }
  return count;
}

void NavWheel::Draw() {
  if (!sink_) return;
  std::array<NavWheelSprite, 8> sprites;
  const int count = BuildSprites(sprites);
  for (int i = 0; i < count; ++i) sink_->DrawScreenSprite(sprites[i]);
}

platform::Wnd* NavWheel::TipParent() const {
  if (tipParent_) return tipParent_;
  View* view = View::Global();
  return view ? view->ownViewport() : nullptr;
}

void NavWheel::CreateTipWindows() {
  // Done before the parent is checked, so without a window no old tip or anchor remains.
  DestroyWindows();
  platform::Wnd* parent = TipParent();
  if (!parent || !parent->IsWindow()) return;
  toolTip_ = std::make_unique<ToolTip>(*parent, nullptr);
  const int cx = static_cast<int>((rect_[0] + rect_[2]) * 0.5f);
  const int cy = static_cast<int>((rect_[1] + rect_[3]) * 0.5f);
  const int half = DpiScale(kIconHalfUnits);
  const int side = DpiScale(kIconSideUnits);
  const int up = DpiScale(kIconUpUnits);
  const int down = DpiScale(kIconDownUnits);
  // In the order of kTipIds: pan, orbit, zoom, height.
  const platform::Point centres[] = {
      {cx, cy}, {cx - side, cy - up}, {cx + side, cy - up}, {cx, cy + down}};
  for (size_t i = 0; i < kTipIds.size(); ++i) {
    tipRects_[i] = {centres[i].x - half, centres[i].y - half, centres[i].x + half,
                    centres[i].y + half};
    toolTip_->AddTool(kTipIds[i], GetCommandTextPart(0, static_cast<uint32_t>(kTipIds[i])), {},
                      nullptr, false, tipRects_[i]);
  }
}

void NavWheel::DestroyWindows() {
  toolTip_.reset();
  tipRects_ = {};
}

}  // namespace caldrix
