#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "objects/control.h"
#include "platform/geometry.h"

namespace caldrix {

namespace platform {
class Wnd;
}
class ToolTip;
class ViewHost;
class ViewportHost;

// One picture of the navigation wheel, placed in viewport client pixels.
struct NavWheelSprite {
  enum Kind : uint8_t { kDisc, kSegment, kIcon };
  Kind kind = kDisc;
  int iconCell = -1;  // kIcon: the cell of the main frame's tool icon strip
  float x = 0.0f;     // centre
  float y = 0.0f;
  float halfSize = 0.0f;
  // kSegment: the turn of the segment picture (the bottom part), anticlockwise on the screen.
  float angleDegrees = 0.0f;
  uint32_t colour = 0;  // 0xAARRGGBB
};

// Where the wheel's pictures go: the screen-sprite drawing of the render library. The wheel
// hands over at most eight sprites a frame, in drawing order; the sink finds the disc and
// segment pictures by NavWheel::kDiscTexture and kSegmentTexture.
class NavWheelSpriteSink {
 public:
  virtual ~NavWheelSpriteSink() = default;
  virtual void DrawScreenSprite(const NavWheelSprite& sprite) = 0;
};

// The round navigation control over the perspective view: pan in the middle, orbit at the
// upper left, zoom at the upper right and view height at the bottom. A left press on a part
// starts that navigation drag of the current tool; the wheel fades between idle (0.25),
// hovered (0.9) and active (1.0) opacity on the application clock, carries a tip per part
// and sits at one of eight places along the viewport's edges ("NavWheelPos"; 0 hides it).
// Outside the perspective view or with "NavWheelPos" 0 it draws nothing, hits nothing and
// falls back to no mode. The hit test reads a CPU copy of a mask picture whose first byte per
// pixel names the part.
//
// The main frame owns the one instance and hands it to the tools through
// ViewHost::GetNavWheel; the tools call Update every tick, HitTest/OnButton on a left press,
// SetMode(point, 0) when a drag ends and Draw from their render step. UI thread only.
class NavWheel {
 public:
  static constexpr std::string_view kDiscTexture = "data\\ui\\navwheel0.dds";
  static constexpr std::string_view kSegmentTexture = "data\\ui\\navwheel1.dds";
  static constexpr std::string_view kMaskPath = "data\\ui\\navwheel_mask.dds";

  // Hit-test results: the tool's navigation drag kinds.
  static constexpr int kPartNone = 0;
  static constexpr int kPartPan = 1;
  static constexpr int kPartOrbit = 3;
  static constexpr int kPartZoom = 4;
  static constexpr int kPartHeight = 5;

  // Opacities.
  static constexpr float kIdleOpacity = 0.25f;
  static constexpr float kHoverOpacity = 0.9f;
  static constexpr float kActiveOpacity = 1.0f;

  // The tool icon strip cells of the parts' icons.
  static constexpr int kPanIcon = 12;
  static constexpr int kZoomIcon = 10;
  static constexpr int kOrbitIcon = 2;
  static constexpr int kHeightIcon = 143;

  // The control ids (and string ids) of the parts' tips: pan, orbit, zoom, height.
  static constexpr std::array<int, 4> kTipIds = {1703, 1702, 1712, 1716};

  // Reads the mask through the data files; a missing or unreadable mask leaves a wheel that
  // hits nothing (said once in the log). `host` must outlive the wheel.
  explicit NavWheel(ViewHost& host);
  ~NavWheel();
  NavWheel(const NavWheel&) = delete;
  NavWheel& operator=(const NavWheel&) = delete;

  // One frame: placement by "NavWheelPos", the hover test at `cursor` (client pixels) when
  // `hoverTest`, and the fade. Resets to no mode outside the perspective view.
  void Update(WindowPoint cursor, bool hoverTest);
  // The part under a client position (kPart...); sets the hover mode.
  int HitTest(WindowPoint position);
  // The press of the navigation drag `dragKind` on the wheel at `position`: that part
  // becomes active and the position is kept to put the cursor back there afterwards.
  void OnButton(WindowPoint position, int dragKind);
  // 0 none (ends an activation, putting the cursor back where the press was), 1 to 4 a
  // hovered part, 5 to 8 an active one (pan, orbit, height, zoom).
  void SetMode(WindowPoint position, int mode);
  // Hands the wheel's sprites to the installed sink (nothing without one).
  void Draw();
  // The sprites Draw hands over, in order; the count (0 when the wheel is not shown).
  int BuildSprites(std::array<NavWheelSprite, 8>& sprites) const;

  // Re-creates the tip of the viewport's window with the four parts' anchors for the current
  // rectangle (nothing while the viewport has no window). The anchors are squares of the
  // viewport around the icons rather than windows of their own: the toolkit's windows paint
  // opaque and would hide the wheel.
  void CreateTipWindows();
  void DestroyWindows();

  // The sprite sink; not owned, null uninstalls.
  void SetSpriteSink(NavWheelSpriteSink* sink) { sink_ = sink; }
  // Replaces the mask picture: `width` x `height` pixels of `bytesPerPixel` bytes each,
  // rows packed. An empty picture hits nothing.
  void SetMask(uint32_t width, uint32_t height, uint32_t bytesPerPixel,
               std::vector<uint8_t> pixels);
  bool HasMask() const { return !mask_.empty(); }

  // The window of the viewport the tips live on; the view's own viewport by default.
  void SetTipParent(platform::Wnd* parent) { tipParent_ = parent; }

  bool enabled = true;

  int mode() const { return mode_; }
  float opacity() const { return opacity_; }
  float targetOpacity() const { return targetOpacity_; }
  WindowPoint savedCursor() const { return savedCursor_; }
  // {left, top, right, bottom} in viewport client pixels.
  const std::array<float, 4>& rect() const { return rect_; }
  // The tips' anchors in viewport client pixels, in the order of kTipIds (empty without a
  // tip).
  const std::array<platform::Rect, 4>& tipRects() const { return tipRects_; }
  ToolTip* toolTip() const { return toolTip_.get(); }

 private:
  bool Shown() const;
  int PartAt(float u, float v);
  platform::Wnd* TipParent() const;

  ViewHost& host_;
  float opacity_ = kIdleOpacity;
  float targetOpacity_ = kIdleOpacity;
  float lastFadeTime_ = 0.0f;
  int mode_ = 0;
  WindowPoint savedCursor_;
  std::array<float, 4> rect_{};
  uint32_t maskWidth_ = 0;
  uint32_t maskHeight_ = 0;
  uint32_t maskStride_ = 0;  // bytes per pixel
  std::vector<uint8_t> mask_;
  bool missingMaskLogged_ = false;
  NavWheelSpriteSink* sink_ = nullptr;
  platform::Wnd* tipParent_ = nullptr;
  std::unique_ptr<ToolTip> toolTip_;
  std::array<platform::Rect, 4> tipRects_{};
};

}  // namespace caldrix
