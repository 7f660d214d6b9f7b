#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace caldrix {

namespace platform {
class Dialog;
}

// The sky-style thumbnail of the time-of-day page as the page sees it. The window itself
// (with the library's previews and browser) belongs to the library, which installs its maker;
// after the user picks a style it sends its control id to the page as a command (code 0).
class SkyStyleThumbnail {
 public:
  virtual ~SkyStyleThumbnail() = default;
  // Shows the style at `path`; the same path in any letter case changes nothing.
  virtual void SetPath(std::string_view path) = 0;
  virtual const std::string& path() const = 0;
};

// Makes the thumbnail over the page's placeholder control `id`; null when none can be made.
using SkyStyleThumbnailMaker =
    std::function<std::unique_ptr<SkyStyleThumbnail>(platform::Dialog& page, int id)>;

// Installed by the library at start-up; an empty maker uninstalls. Without one the page
// shows no thumbnail and keeps the design's style.
void SetSkyStyleThumbnailMaker(SkyStyleThumbnailMaker maker);
std::unique_ptr<SkyStyleThumbnail> MakeSkyStyleThumbnail(platform::Dialog& page, int id);

}  // namespace caldrix
