#pragma once

#include "environment/skystylethumbnail.h"
#include "library/previewwindow.h"

namespace caldrix {

// The sky-style thumbnail of the environment's time-of-day page: the style's preview, and on
// a left click the library browser over "data\sky\style\". A style chosen there (even the
// same one) is shown and reported to the parent as a command with the window's id; Cancel
// changes and reports nothing. UI thread only.
class SkyStyle final : public PreviewWindow, public SkyStyleThumbnail {
 public:
  static constexpr char kFolder[] = "data\\sky\\style\\";
  static constexpr int kTitleId = 5355;  // "Provedení oblohy"

  SkyStyle() : PreviewWindow(PreviewKind::kStyle) {}

  void SetPath(std::string_view path) override { SetItem(path); }
  const std::string& path() const override { return item(); }

  // The thumbnail maker the library installs for the page.
  static std::unique_ptr<SkyStyleThumbnail> Make(platform::Dialog& page, int id);

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
};

}  // namespace caldrix
