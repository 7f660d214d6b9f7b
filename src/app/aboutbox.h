#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/geometry.h"
#include "ui/basedialog.h"
#include "ui/bitmap.h"

namespace caldrix {

// Where the About box's parts go at the screen's DPI: its size, the close image's rectangle
// and the version text's origin, written for 96 dpi and scaled away from zero.
struct AboutLayout {
  platform::Size size;
  platform::Rect close;
  platform::Point textOrigin;
};
AboutLayout ComputeAboutLayout();

// The lines the About box shows, top to bottom: how the program was built, the renderer
// (`renderer`, the graphics device's description; left out when empty) and the version.
std::vector<std::string> AboutBoxLines(std::string_view renderer);

// The program's About box (command 57664): a borderless picture (bitmap 2000) with the
// version text, the build and the renderer, and a small close image in its top right corner
// (2225, or 2224 while the pointer is over it). A left click anywhere closes it. The pointer is
// followed by a 10 ms timer, only while the program is active.
class AboutBox : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4000;
  static constexpr int kBackgroundId = 2000;
  static constexpr int kCloseHotId = 2224;
  static constexpr int kCloseId = 2225;
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverMs = 10;

  // `lines`: the texts to show (AboutBoxLines); the last one, the version, starts at the
  // layout's text origin and the others stand above it.
  explicit AboutBox(std::vector<std::string> lines);
  ~AboutBox() override;

  // Runs it over the main window.
  static void Run(std::vector<std::string> lines);

  const AboutLayout& layout() const { return layout_; }
  bool closeHot() const { return closeHot_; }
  platform::Color textColor() const { return textColor_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The pointer is at `point` (client coordinates): the close image follows; true when it
  // changed (and the box was repainted).
  bool TrackPointer(platform::Point point);

 protected:
  bool OnInitDialog() override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnTimer(int id) override;

 private:
  AboutLayout layout_;
  Bitmap background_;
  Bitmap close_;
  Bitmap closeHotPicture_;
  platform::Font font_;
  platform::Color textColor_{75, 75, 75, 255};
  std::vector<std::string> lines_;
  bool closeHot_ = false;
};

}  // namespace caldrix
