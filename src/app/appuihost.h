#pragma once

#include "ui/uihost.h"

namespace caldrix {

class Scene;

// What the interface controls ask of the running program: the dialog and pause counts, the
// cursor, help pages, the walkthrough's sound. Parts the program does not have yet (the main
// frame, its perspective toolbar, the sound system) answer neutrally until they exist.
class AppUiHost : public UiHost {
 public:
  explicit AppUiHost(Scene& scene) : scene_(scene) {}

  void ShowCursor(bool show) override;
  // The help topic's page of the configured help website, opened by the desktop.
  void OpenHelpLink(int topic) override;
  bool IsWalkthroughRunning() const override;
  // The running application's pause count (App::RaiseAnimationPause).
  void RaiseAnimationPause() override;
  void LowerAnimationPause() override;
  // Scene::ShowContextHelp.
  void ShowContextHelp() override;
  // The scene host's undo list.
  void ExecuteCommand(std::unique_ptr<Cmd> command) override;
  // App::OnKeyDown.
  bool OnUnhandledKey(uint32_t virtualKey) override;
  // The sound system's mute of the scene's sound effects.
  void MuteAll() override;
  void UnmuteAll() override;

 private:
  Scene& scene_;
};

}  // namespace caldrix
