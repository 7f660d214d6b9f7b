#pragma once

#include <cstdint>

#include "platform/wnd.h"

namespace caldrix {

namespace platform {
class Dialog;
}

class Slider;

// One of the slider's two small arrows: a click steps the value once, on release; holding
// it steps again after about 200 ms and then every 60 ms (checked on a 30 ms timer).
class SliderSpinButton : public platform::Wnd {
 public:
  bool Create(Slider* owner, const platform::Rect& rect, int id, bool isPlus);

  bool pressed = false;
  int64_t lastStepTime = 0;  // milliseconds on the timer clock
  bool isPlus = false;

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  void OnTimer(int id) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  void Step();
  void Release();
  Slider* owner_ = nullptr;
};

// The program's horizontal slider for a float value in a range: a two-pixel track, the
// button face as thumb, and two small arrows that show at its ends only while the pointer
// is over it. It tells its parent of changes through OnPosChanged: while the value moves,
// and once more when a drag or an arrow press ends.
class Slider : public platform::Wnd {
 public:
  Slider();
  ~Slider() override;

  float value = 0;
  float minimum = 0;
  float maximum = 100;
  bool dragging = false;
  bool clamp = true;  // SetPos keeps the value in the range
  bool arrowsShown = false;
  float step = 1;  // the change per arrow click

  // Makes the slider, shown, with its two arrows (hidden). False when the window cannot be
  // made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, bool clampToRange);
  // Makes it over the dialog's placeholder control `placeholderId`, at least DpiScale(20)
  // high, with that id, clamping, and the range; the placeholder is hidden and disabled.
  bool CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId, float minimumValue,
                             float maximumValue);

  // Moves the value (clamped when `clamp` is set) and repaints at once; a change below
  // 1e-5 does nothing. With a range maximum below 10 the value snaps to the nearest whole
  // number unless it lies exactly halfway.
  void SetPos(float x);

  // A change to report: by default posts OnScroll{horizontal, kThumbTrack, source: this} to
  // the parent, for moves and the final report alike. Subclasses turn it into their value.
  virtual void OnPosChanged(float newValue, bool stillDragging);

  static constexpr int kThumbTrack = 5;

  SliderSpinButton& minusArrow() { return minus_; }
  SliderSpinButton& plusArrow() { return plus_; }
  // The thumb's rectangle for the current value.
  platform::Rect ThumbRect() const;

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  bool OnSetCursor() override;
  void OnTimer(int id) override;
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  friend class SliderSpinButton;
  void ApplyPoint(platform::Point point);
  void ShowArrows(bool show);
  void EndDrag();
  bool pollTimer_ = false;
  SliderSpinButton minus_;
  SliderSpinButton plus_;
};

}  // namespace caldrix
