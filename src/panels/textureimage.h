#pragma once

#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/wnd.h"

namespace caldrix {

// The width / height of the picture at the data path `path`; 0 when it cannot be read.
float TexturePictureAspect(std::string_view path);

// A picture child window: the picture of a data path scaled to the window's client size
// (without keeping its aspect: callers size the window to the picture). Unreadable pictures
// leave the window in the background colour. UI thread only.
class TextureImage : public platform::Wnd {
 public:
  TextureImage() = default;
  ~TextureImage() override;

  // Makes the window, shown. False when it cannot be made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // Loads the picture of `path` scaled to the client size. False when it cannot be read.
  bool SetPicture(std::string_view path);
  const std::string& picturePath() const { return path_; }
  const platform::Image& image() const { return picture_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;

 private:
  bool LoadPicture();

  std::string path_;
  platform::Image picture_;
};

}  // namespace caldrix
