#pragma once

#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/wnd.h"
#include "ui/button.h"

namespace caldrix {

// What the perspective toolbar needs of the main frame: the application's animation pause
// count and the sound effects that pause with it, the settings dialogs its buttons open and
// the frame's refresh. The frame implements it. UI thread only.
class PerspToolbarHost {
 public:
  virtual ~PerspToolbarHost() = default;
  // The pause count: the pause button's share plus one for every open program dialog.
  virtual int AnimationPauseCount() const = 0;
  // The pause button's share up or down by one (never below 0).
  virtual void RaiseAnimationPause() = 0;
  virtual void LowerAnimationPause() = 0;
  // The scene is in an interactive change: its sound effects pause and resume with the
  // animation.
  virtual bool InInteractiveChange() const { return false; }
  virtual void PauseSceneSounds(bool /*pause*/) {}
  // The graphics and environment settings dialogs, modal. The environment button stays
  // disabled while the frame has no environment dialog.
  virtual void OpenGraphicsSettings() {}
  virtual bool HasEnvironmentSettings() const { return false; }
  virtual void OpenEnvironmentSettings() {}
  // Title, menus, tool buttons and panels after a change.
  virtual void UpdateUI() {}
};

// The strip of three icon buttons over the perspective and walkthrough views: environment
// settings, graphics settings, and pause or continue the animation; while the pause count
// is above 0 it also shows "Pauza animace" at its right end. The main frame makes it as a
// child (control id 3) and calls UpdatePauseButton whenever the pause count may have changed
// (every dialog opening and closing, through UiHost::UpdatePauseButton). UI thread only.
class PerspToolbar : public platform::Wnd {
 public:
  static constexpr int kWindowId = 3;
  static constexpr int kGraphicsId = 1;
  static constexpr int kEnvironmentId = 2;
  static constexpr int kPauseId = 3;
  // The commands whose texts the buttons' tips show.
  static constexpr int kGraphicsCommand = 10371;
  static constexpr int kEnvironmentCommand = 1013;
  static constexpr int kPauseCommand = 10435;
  // Small-strip icons.
  static constexpr int kGraphicsIcon = 57;
  static constexpr int kEnvironmentIcon = 79;
  static constexpr int kRunningIcon = 20;
  static constexpr int kPausedIcon = 19;
  static constexpr int kLabelString = 10473;

  // `host` must outlive the toolbar.
  explicit PerspToolbar(PerspToolbarHost& host);
  ~PerspToolbar() override;

  // Makes the window at `rect` in `parent` with its buttons and measures the label. False,
  // with "Error creating PerspToolbar", when the window cannot be made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect);
  // Repaints when the paused state changed since the last paint and sets the pause icon.
  void UpdatePauseButton();
  // The size that shows the three buttons with their margins above and below, and the label
  // after them while the animation is paused. The frame places the toolbar at this size.
  platform::Size PreferredSize() const;
  // The pause button's click: one up, or one down while paused.
  void TogglePause();

  Button& graphicsButton() { return graphics_; }
  Button& environmentButton() { return environment_; }
  Button& pauseButton() { return pause_; }
  const std::string& label() const { return label_; }
  bool shownPaused() const { return shownPaused_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  bool Paused() const { return host_.AnimationPauseCount() > 0; }

  PerspToolbarHost& host_;
  Button graphics_;
  Button environment_;
  Button pause_;
  platform::Font labelFont_;
  std::string label_;
  platform::Size labelSize_;
  bool shownPaused_ = false;
};

}  // namespace caldrix
