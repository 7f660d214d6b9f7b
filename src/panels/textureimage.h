#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/wnd.h"

namespace caldrix {

// The width / height of the picture at the data path `path`; 0 when it cannot be read.
float TexturePictureAspect(std::string_view path);

// The largest rectangle of `picture`'s aspect inside `box`, centred across the direction that
// has room to spare; `box` itself when either size is empty.
platform::Rect FitPictureRect(platform::Size picture, const platform::Rect& box);

// A picture child window: a picture file or a program bitmap shown at the window's client
// size, framed in the theme's divider colour. A left press sends the parent
// OnCommand{id, kClicked}; a right press OnCommand{id, kRightClicked} with the press in the
// parent's client coordinates in `rightClickPoint`. With hover
// tracking a lighter frame shows while the pointer is over the enabled window. Unreadable
// pictures leave the window in its background. UI thread only.
class TextureImage : public platform::Wnd {
 public:
  static constexpr int kClicked = 0;
  static constexpr int kRightClicked = 1;
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverPeriodMs = 100;
  // The hover frame's colour (0x00BBGGRR) and width.
  static constexpr uint32_t kHoverColor = 0x96FFFF;
  static constexpr int kHoverFrameWidth = 3;

  // `keepAspect`: a program bitmap is fitted with its aspect kept instead of stretched.
  // `backColor` (0x00BBGGRR) fills the window behind the picture; 0 leaves the theme's
  // background.
  explicit TextureImage(bool keepAspect = false, bool hoverTracking = false,
                        uint32_t backColor = 0);
  ~TextureImage() override;

  // Makes the window, shown; a window that cannot be made ends the program.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // Loads the picture of `path` fitted into the client size with its aspect kept. An empty
  // path clears the picture. False when nothing could be loaded.
  bool SetPicture(std::string_view path);
  // Shows the program's bitmap resource `id` at the client size. False when it is missing.
  bool SetImage(int id);
  const std::string& picturePath() const { return path_; }
  const platform::Image& image() const { return picture_; }
  bool hover() const { return hover_; }
  platform::Point rightClickPoint;
  // The hover test of one timer tick with the pointer at `screenPoint`; exposed for tests.
  void UpdateHover(platform::Point screenPoint);

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnTimer(int id) override;

 private:
  bool LoadPicture();
  bool LoadResource();

  const bool keepAspect_;
  const bool hoverTracking_;
  const uint32_t backColor_;
  bool hover_ = false;
  std::string path_;
  int resourceId_ = 0;
  platform::Image picture_;
};

}  // namespace caldrix
