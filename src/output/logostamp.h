#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/math/matrix.h"
#include "persist/objectref.h"
#include "render/framerender.h"

// The company logo stamped into 3D output: a picture or a plan symbol drawn over the finished
// frame at one of eight edge or corner positions, in the outputs the design's settings choose.

namespace caldrix {

class CadSymbol;
class Settings;

// The outputs that show the logo ("LogoTargets" bits).
inline constexpr uint32_t kLogoInMovie = 1;
inline constexpr uint32_t kLogoInWalkthrough = 2;
inline constexpr uint32_t kLogoInPicture = 4;
inline constexpr uint32_t kLogoInPerspective = 8;

// The positions, in the order of the dialog's list: top, bottom, left, right, top left, top
// right, bottom left, bottom right.
inline constexpr int kLogoPositionCount = 8;
inline constexpr int kLogoBottom = 1;
inline constexpr int kLogoBottomRight = 7;
inline constexpr int kLogoMaxTransparency = 60;
inline constexpr const char* kSampleLogoPath = "data\\symbol\\other\\Sample Company Logo1.tga";

// Where a position puts the logo's anchor: -1 left or bottom, 0 centred, 1 right or top.
struct LogoAnchor {
  int x = 0;
  int y = 0;
};
// The anchor of `position`; one outside the table is the bottom right, the default.
LogoAnchor LogoAnchorAt(int position);
// The position drawn: the bottom whenever the options file asks for the bottom only.
int LogoPositionShown(int position, bool bottomOnly);

// Whether a pass of view kind `kind`, render mode `mask` and purpose `purpose`
// (`kPurpose...`) carries the logo with the output bits `targets`: 3D passes only, each
// purpose by its bit; a captured picture by the perspective bit; a 3D pass for any other
// purpose always.
bool PassShowsLogo(int kind, uint32_t mask, int purpose, uint32_t targets);

// The overlay camera that stands the ground-plane logo up over a frame of `aspect` (width /
// height): the logo of `width` x `depth` world units (its larger side `span`) scaled to
// `sizePercent` of the frame height, 1 % of the frame height from the edges of `position`.
struct LogoCamera {
  Matrix view;
  Matrix projection;
};
LogoCamera PlaceLogo(float width, float depth, int sizePercent, int position, float aspect,
                     float nearPlane, float farPlane);

// The render device's logo: installed over the frames while the program runs, it draws the
// design's logo where the settings ask for it. The symbol belongs to no design. UI thread.
class CompanyLogoStamp final : public LogoStamp {
 public:
  // `bottomOnly`: the options file's "LogoBottomOnly", read once per run.
  explicit CompanyLogoStamp(bool bottomOnly);
  ~CompanyLogoStamp() override;
  CompanyLogoStamp(const CompanyLogoStamp&) = delete;
  CompanyLogoStamp& operator=(const CompanyLogoStamp&) = delete;

  // The symbol ready to draw for `settings`' logo file, set up again when the file changed;
  // none without a logo file or without the object table.
  CadSymbol* GetSymbol(const Settings& settings);
  // Draws the logo over the current pass when the pass and the settings ask for it.
  void Draw() override;

  bool bottomOnly() const { return bottomOnly_; }

 private:
  bool bottomOnly_;
  std::string file_;  // the logo file last applied
  CadSymbol* symbol_ = nullptr;
  ObjectRef symbolRef_;
};

// Whether the options file asks for the logo at the bottom only ("LogoBottomOnly" above 0).
bool LogoBottomOnlyOption();

}  // namespace caldrix
