#pragma once

#include <memory>

#include "platform/geometry.h"
#include "platform/menu.h"
#include "platform/windowplacement.h"
#include "platform/wnd.h"

namespace caldrix::platform {

class Image;

// The program's main window: a top-level window with a title, an icon and a menu bar. Its
// rectangle (Create, Move, the placement) covers the menu bar and the client area below it,
// inside the system's decorations; ClientRect and the children's coordinates start below
// the menu bar.
//
// The close box only asks: it calls OnClose once, and the window stays unless the program
// ends it (Destroy) or OnClose answers true. The default OnClose answers false.
class FrameWnd : public Wnd {
 public:
  FrameWnd();
  ~FrameWnd() override;

  // Hidden, at `screenRect`. False, with one log line, as for Wnd::Create.
  bool Create(const Rect& screenRect, unsigned flags = 0, int id = 0);

  // The menu bar shows the entries of `menu` (a handle: entries added to it or removed
  // later show at once); a null menu removes the bar. Highlighted items reach OnMenuSelect,
  // and a last call with `closed` when the menu ends; a chosen item's command reaches
  // OnCommand as a posted command, after the menu has closed.
  void SetMenuBar(const Menu& menu);

  void SetIcon(const Image& icon);

  // Limits of the size the user can give the window; an empty size lifts a limit.
  void SetMinTrackSize(Size size);
  void SetMaxTrackSize(Size size);

  // Shows the window (activating it) minimised, maximised, normal, or hides it.
  void ShowAs(ShowCommand command);
  // kHide, kMinimized, kMaximized or kNormal: how the window shows now.
  ShowCommand ShowState() const;

  // Where the window is and how it shows. SetPlacement moves the window to the normal
  // rectangle and shows it as the show command says (kHide hides it). A placement with an
  // empty normal rectangle is refused (false, one log line) and changes nothing. Where the
  // window system places windows itself (Wayland) only the size and the state are restored.
  WindowPlacement Placement() const;
  bool SetPlacement(const WindowPlacement& placement);

 protected:
  bool OnClose() override;
  // The program as a whole became active (one of its windows took the activation from
  // another program) or inactive. Every frame window hears of it.
  virtual void OnActivateApp(bool active);

 private:
  friend struct FrameAccess;
  struct Impl;
  std::unique_ptr<Impl> frameImpl_;
};

}  // namespace caldrix::platform
