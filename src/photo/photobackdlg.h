#pragma once

#include <memory>
#include <string>

#include "photo/photosettingscmd.h"
#include "ui/basedialog.h"

namespace caldrix {

class TextureImage;

// "Obrázek pozadí": the design's background photograph with its colour, brightness, contrast
// and hue adjustments ("Barva a jas"), or the default picture instead. Another photograph
// comes in through the picture import wizard. It edits a copy of the design's picture text;
// the caller turns the result into one undoable change. UI thread only.
class PhotoBackDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4083;
  static constexpr int kCommandId = 1033;
  static constexpr int kPreviewId = 4084;
  static constexpr int kAdjustId = 4085;
  static constexpr int kDefaultId = 4086;
  static constexpr int kPathLabelId = 4087;

  explicit PhotoBackDlg(std::string pictureText);
  ~PhotoBackDlg() override;

  // The picture's texture text shown, and after OK the one chosen (empty: the default
  // picture).
  std::string pictureText;

  // "Barva a jas" over the current text; the preview follows every change. True when the
  // user kept a change.
  bool AdjustColours();
  // Back to the default picture.
  void UseDefaultPicture();

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ShowPicture(const std::string& text);

  std::unique_ptr<TextureImage> preview_;
};

// Runs the dialog over the design's settings; on OK with a change the change is made as one
// undo step (`applied` as for PhotoSettingsCmd). True when the design changed.
bool RunPhotoBackDlg(Settings& settings, PhotoSettingsCmd::AppliedFn applied);

}  // namespace caldrix
