#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// "Nastavit uživatelské rozlišení": a picture size typed in pixels and whether the picture is
// a spherical panorama. With an aspect above 0 the height follows from the typed width. UI
// thread only.
class CustomResDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4399;
  static constexpr int kWidthId = 4400;
  static constexpr int kHeightId = 4401;
  static constexpr int kPanoramaId = 4402;

  CustomResDlg(int pictureKind, int width, int height, float aspect);

  // After OK: the typed texts (whole numbers) and the picture kind (0 normal, 1 panorama).
  std::string widthText;
  std::string heightText;
  int pictureKind = 0;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  float aspect_;
};

}  // namespace caldrix
