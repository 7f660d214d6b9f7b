#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// "Nastavit uživatelské rozlišení": the pixel size of a picture rendered to a file, typed as
// whole numbers of 32 .. 8192. With an aspect ratio (width / height) above 0 the height
// follows from the width; without one a spherical panorama is twice as wide as high. UI
// thread only.
class CustomResDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4399;
  static constexpr int kKindId = 3323;
  static constexpr int kWidthId = 3330;
  static constexpr int kHeightId = 3138;
  static constexpr int kMinSide = 32;
  static constexpr int kMaxSide = 8192;

  // The kind passed is not used: the dialog always starts with a normal picture.
  CustomResDlg(int pictureKind, int width, int height, float aspect);

  // The rules every data exchange applies to the texts: the width limited to the sides'
  // range, the height from the width and the aspect (the width shrunk when the height would
  // pass the limit) or half the width for a panorama, else as typed; both rewritten as whole
  // numbers.
  static void ApplySizeRules(int pictureKind, float aspect, std::string& widthText,
                             std::string& heightText);

  // After OK: the typed texts (whole numbers) and the picture kind (0 normal, 1 panorama).
  std::string widthText;
  std::string heightText;
  int pictureKind = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  float aspect_;
};

}  // namespace caldrix
