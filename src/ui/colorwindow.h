#pragma once

#include <cstdint>
#include <optional>

#include "platform/wnd.h"

namespace caldrix::platform {
class Dialog;
}

namespace caldrix {

// The clickable colour swatch of the program's dialogs. A press sends the parent
// OnCommand{id, 0, swatch}; the owner opens the colour dialog and sets `colour`.
class ColorWindow : public platform::Wnd {
 public:
  // Makes the swatch, shown, and starts its hover poll. False when the window cannot be
  // made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, uint32_t colour, int id);
  // Makes the swatch over the dialog's placeholder control `placeholderId`, with its id; a
  // placeholder window is hidden.
  bool CreateFromPlaceholder(platform::Dialog& dialog, int placeholderId, uint32_t colour);
  // Dialog data exchange: `save` reads the colour into `value`; otherwise a different
  // `value` is shown.
  void DDX(bool save, uint32_t& value);

  // 0x00BBGGRR; 0 is no colour (the background shows), so pure black cannot be shown.
  // Owners may set it and repaint.
  uint32_t colour = 0;
  bool hot = false;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnTimer(int id) override;

 private:
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverPeriodMs = 100;  // pointer polling, as the hover of every bar
};

// The system colour dialog over `owner`, fully open, starting at `colour` (0x00BBGGRR; an
// alpha byte is ignored) with the program's 16 custom colours. On OK the custom colours are
// saved with the settings and the chosen colour (0x00BBGGRR) is returned; nothing on Cancel.
// Owners of swatches call it from their click.
std::optional<uint32_t> AskSwatchColour(platform::Wnd* owner, uint32_t colour);

}  // namespace caldrix
