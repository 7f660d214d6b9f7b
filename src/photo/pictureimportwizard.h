#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "terrain/picturewizardsteps.h"
#include "ui/wizardpage.h"

namespace caldrix {

class BackPicture;
class ObjectComboBox;
class PlantInfoWizPage;
class Settings;
class TextureImage;

// The kinds of picture the user's custom picture library holds: the design's background
// photo first, then the pictures of the photo objects.
inline constexpr int kBackgroundPictureKind = 0;
// Plant pictures: described (names, zones, mature age and height) beside the picture.
inline constexpr int kPlantPictureKind = 3;
inline constexpr int kPictureKindCount = 6;

// The folder of a kind's custom pictures (a portable path ending with "\"); any other kind
// gives the "Custom Data" folder itself.
std::string GetCustomPictureFolder(int kind);
// The kind's name as the wizard lists it; empty for any other kind.
std::string GetCustomPictureTypeName(int kind);
// The object type whose pictures a kind holds (0 for the background photo and other kinds).
int32_t GetCustomPictureObjectType(int kind);
// The creation tool that places a kind's pictures, or 0 when none does.
int GetCustomPictureTool(int kind);
// Makes `path` the picture of the next object that the kind's creation tool makes. Kinds
// without an object, and types whose template has no picture row, are left alone.
void SetCustomPictureDefault(int kind, std::string_view path);

// What an import needs of the running program. Every member may be empty.
struct PictureImportHost {
  // The design's settings and its background photo: the background kind changes both.
  Settings* settings = nullptr;
  BackPicture* backPicture = nullptr;
  // The file at `dataPath` was written: cached textures of its folder load again, its library
  // thumbnail is drawn again and the design's objects that show it reload it.
  std::function<void(const std::string& dataPath)> fileReplaced;
  // The design's background photo changed (the lot follows the photo's frame).
  std::function<void()> backgroundChanged;
  // Selects the creation tool `tool` for objects of `typeId`, unless that type or the current
  // layer is hidden or locked.
  std::function<void(int tool, int32_t typeId)> selectTool;
  // The design now differs from its file.
  std::function<void()> markModified;
};

// Copies the picture `source` byte for byte to `destination` (portable full paths; the
// destination's folder is made), writes the plant description of `plantInfo` beside it when
// one is given, makes it the kind's creation default and tells the host. A failed copy or
// description is told to the user (the write error of that file) and changes nothing else.
// True on success.
bool ImportCustomPicture(int kind, std::string_view source, std::string_view destination,
                         const PictureImportHost& host,
                         const PlantInfoWizPage* plantInfo = nullptr);

// The first name the wizard proposes for the copy of `source` in `folder`: the source's name
// (its own extension kept, since the copy keeps its bytes). A name that a file of the library
// already has gets a number ("rose_2.jpg"), so that a proposal accepted without a look never
// replaces a picture other designs show.
std::string ProposeCustomPictureName(std::string_view source, std::string_view folder);

// The picture import wizard: the user picks the kind of picture, the picture file and the name
// of its copy in the kind's custom folder; Finish imports it. UI thread only.
class PictureImportWizard {
 public:
  static constexpr int kCommandId = 1910;
  static constexpr int kHelpTopic = 238;
  static constexpr uint32_t kCaptionString = 6139;
  static constexpr uint32_t kNotPictureString = 6199;
  static constexpr uint32_t kWrongFolderString = 6570;
  static constexpr uint32_t kImportedString = 6576;
  static constexpr const char* kKindProfileValue = "PicWizardType";

  // Runs the wizard modally: true after Finish with the picture imported, false when it was
  // cancelled (nothing written, the design unchanged).
  static bool Run(const PictureImportHost& host);
};

// Each page names the wizard in the frame's caption when it shows.
class PictureWizardPage : public WizardPage {
 public:
  explicit PictureWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class PicWizPage1 : public PictureWizardPage {
 public:
  static constexpr int kTemplateId = 4037;
  PicWizPage1() : PictureWizardPage(kTemplateId) {}
};

// The kind of picture (combo 3323), remembered in the profile across runs.
class PicWizPage2 : public PictureWizardPage {
 public:
  static constexpr int kTemplateId = 4038;
  static constexpr int kKindId = 3323;

  PicWizPage2();
  ~PicWizPage2() override;
  void OnLeavePage() override;

  int kind = kBackgroundPictureKind;

 protected:
  bool OnInitDialog() override;

 private:
  std::unique_ptr<ObjectComboBox> combo_;
};

// The picture: shown over placeholder 3211, its path in label 3213. When it shows without a
// picture it asks for one until one can be read or the user ends the wizard.
class PicWizPage3 : public PicturePage<PictureWizardPage> {
 public:
  static constexpr int kTemplateId = 4039;
  static constexpr int kPictureId = 3211;
  static constexpr int kChooseId = 3077;
  static constexpr int kPathLabelId = 3213;

  PicWizPage3();
  ~PicWizPage3() override;

  // Back forgets the picture.
  int GetBackPage() override;
};

// The copy's name (label 3199) inside the kind's custom folder. Next waits for a name.
class PicWizPage4 : public TargetPage<PictureWizardPage> {
 public:
  static constexpr int kTemplateId = 2219;
  static constexpr int kNameLabelId = 3199;
  static constexpr int kChooseId = 3077;

  PicWizPage4(const PicWizPage2& kindPage, const PicWizPage3& picturePage,
              PlantInfoWizPage& plantPage);

  int GetNextPage() override;

 protected:
  // The kind's custom folder; a name chosen earlier stays, only the first proposal follows
  // the kind and the picture.
  std::string TargetFolder() const override;
  std::string ProposeTarget(const std::string& picture) const override;

 private:
  const PicWizPage2& kindPage_;
  // Plant pictures are described on it before the closing page.
  PlantInfoWizPage& plantPage_;
};

// The closing page: Finish imports the picture; the wizard stays open when that fails.
class PicWizPage5 : public PictureWizardPage {
 public:
  static constexpr int kTemplateId = 2220;
  PicWizPage5(const PicWizPage2& kindPage, const PicWizPage3& picturePage,
              const PicWizPage4& targetPage, const PlantInfoWizPage& plantPage,
              const PictureImportHost& host)
      : PictureWizardPage(kTemplateId),
        kindPage_(kindPage),
        picturePage_(picturePage),
        targetPage_(targetPage),
        plantPage_(plantPage),
        host_(host) {}

  int GetBackPage() override;
  bool OnFinish() override;

 private:
  const PicWizPage2& kindPage_;
  const PicWizPage3& picturePage_;
  const PicWizPage4& targetPage_;
  const PlantInfoWizPage& plantPage_;
  const PictureImportHost& host_;
};

}  // namespace caldrix
