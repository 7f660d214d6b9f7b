#pragma once

#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/popupwnd.h"
#include "ui/bitmap.h"

namespace caldrix {

// Where the splash's parts go at the screen's DPI: the window's size and the version
// text's origin, both written for 96 dpi and scaled away from zero.
struct SplashLayout {
  platform::Size size;
  platform::Point textOrigin;
};
SplashLayout ComputeSplashLayout();

// The version text that the start-up pictures (the splash and the About box, pictures of one
// size) carry at one place: Arial 12 at the screen's DPI, light grey on a dark picture and
// dark grey on a light one.
platform::Font VersionTextFont();
platform::Color VersionTextColour(int pictureId);

// The visible splash: picture 2098 stretched smoothly over the whole window, the version
// text over it in Arial 12 (light grey on a dark picture, dark grey on a light one). It
// stays above every window and never takes the focus.
class SplashChild : public platform::PopupWnd {
 public:
  static constexpr int kPictureId = 2098;

  // Centred in the primary screen's work area and shown at once, painted. False when the
  // window cannot be made.
  bool Create(std::string versionText);

  const SplashLayout& layout() const { return layout_; }
  platform::Color textColor() const { return textColor_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;

 private:
  SplashLayout layout_;
  Bitmap picture_;
  platform::Font font_;
  platform::Color textColor_{75, 75, 75, 255};
  std::string versionText_;
};

// The splash window of start-up: it exists from the start of the data loading until the
// first empty design is ready. Not shown for an import or after a lost device (the
// application decides). A window that cannot be made ends the program.
class Splash {
 public:
  explicit Splash(std::string versionText);
  ~Splash();
  Splash(const Splash&) = delete;
  Splash& operator=(const Splash&) = delete;

  SplashChild& child() { return *child_; }

 private:
  std::unique_ptr<SplashChild> child_;
};

}  // namespace caldrix
