#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "terrain/picturewizardsteps.h"
#include "ui/wizardpage.h"

namespace caldrix {

class TextureImage;

// The map picture wizard: the user picks an aerial picture of the site and a name for its
// copy in the user's custom data folder; Finish copies the file there, byte for byte, so the
// design can use it as a picture. Nothing else in the design changes. UI thread only.
class MapPictureWizard {
 public:
  static constexpr int kCommandId = 9543;
  static constexpr int kHelpTopic = 288;
  static constexpr uint32_t kCaptionString = 10247;
  static constexpr uint32_t kNotPictureString = 6199;
  static constexpr uint32_t kWrongFolderString = 6570;
  static constexpr uint32_t kTypeNameString = 10175;

  // What the starter does once the copy at `target` (a portable full path) is written: cached
  // pictures of that file load again, its thumbnail is rendered again, the design is marked
  // changed.
  using CopiedFn = std::function<void(const std::string& target)>;

  // Runs the wizard modally. True after Finish with the picture copied (`copied` has run),
  // false after Cancel (nothing written).
  static bool Run(const CopiedFn& copied);
};

// The default name of the copy of `picture` in `folder` (ending with a separator): the
// picture's file name and extension, so the copy's name says what its bytes are.
std::string DefaultMapPictureTarget(std::string_view picture, std::string_view folder);
// Whether `target` lies in `folder`: both made canonical ("." dropped, ".." taken back) and
// compared component by component without regard to case, so a name that climbs out of the
// folder with ".." is outside it, and a folder itself is not inside itself.
bool IsInFolder(std::string_view target, std::string_view folder);
// `target` with the extension of `picture` (a name given without it, or with another one).
std::string WithPictureExtension(std::string_view target, std::string_view picture);
// The save dialog's file type for a picture with `extension` (".png"): the "TGA files" text
// of the string table naming the picture's own format ("PNG files").
std::string PictureFileTypeName(std::string_view extension);
// Copies the file `source` byte for byte to `target` (portable full paths), replacing an
// older copy, creating the target's folder, making the copy writable and touching its time.
// A source that cannot be read is told to the user as no picture, a failed write as the write
// error of `target`; both answer false.
bool CopyPictureFile(std::string_view source, std::string_view target);

// Each page names the wizard in the frame's caption when it shows.
class MapPictureWizardPage : public WizardPage {
 public:
  explicit MapPictureWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class SatWizPage1 : public MapPictureWizardPage {
 public:
  static constexpr int kTemplateId = 10242;
  SatWizPage1() : MapPictureWizardPage(kTemplateId) {}
};

class SatWizPage2 : public MapPictureWizardPage {
 public:
  static constexpr int kTemplateId = 10243;
  SatWizPage2() : MapPictureWizardPage(kTemplateId) {}
};

// The picture page: the chosen picture over placeholder 3211, its path in label 3213. When
// it shows without a picture it asks for one until one can be read or the user gives up.
class SatWizPage3 : public PicturePage<MapPictureWizardPage> {
 public:
  static constexpr int kTemplateId = 10244;
  static constexpr int kPictureId = 3211;
  static constexpr int kChooseId = 3077;
  static constexpr int kPathLabelId = 3213;

  SatWizPage3();
  ~SatWizPage3() override;
};

// The target page: the copy's name (label 3199) in the custom data folder. Next waits for a
// name.
class SatWizPage4 : public TargetPage<MapPictureWizardPage> {
 public:
  static constexpr int kTemplateId = 10245;
  static constexpr int kNameLabelId = 3199;
  static constexpr int kChooseId = 3077;

  explicit SatWizPage4(const SatWizPage3& picturePage);

  int GetNextPage() override;

 protected:
  // The custom data folder; the copy is first named after the picture.
  std::string TargetFolder() const override;
  std::string ProposeTarget(const std::string& picture) const override;
};

// The closing page: Finish copies the picture; the wizard stays open when that fails.
class SatWizPage5 : public MapPictureWizardPage {
 public:
  static constexpr int kTemplateId = 10246;
  SatWizPage5(const SatWizPage3& picturePage, const SatWizPage4& targetPage,
              MapPictureWizard::CopiedFn copied)
      : MapPictureWizardPage(kTemplateId),
        picturePage_(picturePage),
        targetPage_(targetPage),
        copied_(std::move(copied)) {}

  bool OnFinish() override;

 private:
  const SatWizPage3& picturePage_;
  const SatWizPage4& targetPage_;
  MapPictureWizard::CopiedFn copied_;
};

}  // namespace caldrix
