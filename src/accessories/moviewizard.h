#pragma once

#include <filesystem>
#include <string>

#include "accessories/modelwizard.h"

namespace caldrix {

// Whether the native file `destination` lies in `folder` or below it, both judged with ".."
// and links resolved, component by component (the file itself need not exist yet).
bool IsInMovieFolder(const std::filesystem::path& destination, const std::filesystem::path& folder);

// "Průvodce importem videa": a welcome, the MP4 video to import (it must play), its name in
// the user's "movie\Custom\" folder, and Finish, which copies it there (screens showing the
// old file let go of it first and show the new one after). True after Finish with the
// video's data path in `dataPath`, else false with it emptied. UI thread.
bool RunMovieImportWizard(platform::Wnd* parent, std::string& dataPath);

class MovieWizPage1 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 10786;
  static constexpr uint32_t kCaption = 10790;
  MovieWizPage1() : ModelWizardPage(kTemplateId, kCaption) {}
};

class MovieWizPage2 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 10787;
  static constexpr int kBrowseId = 3077;
  static constexpr int kPathId = 3213;
  MovieWizPage2() : ModelWizardPage(kTemplateId, MovieWizPage1::kCaption) {}
  void OnShowPage() override;
  int GetNextPage() override { return source.empty() ? -1 : 0; }
  // The open dialog; a video that does not play is refused. False when cancelled.
  bool Choose();
  std::string source;

 protected:
  void OnCommand(const platform::CommandEvent& event) override;
};

class MovieWizPage3 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 10788;
  static constexpr int kBrowseId = 3077;
  static constexpr int kNameId = 3199;
  explicit MovieWizPage3(MovieWizPage2& sourcePage)
      : ModelWizardPage(kTemplateId, MovieWizPage1::kCaption), source_(sourcePage) {}
  void OnShowPage() override;
  int GetNextPage() override { return destination.empty() ? -1 : 0; }
  void Browse();
  std::string folder;
  std::string destination;

 protected:
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void Refresh();
  MovieWizPage2& source_;
};

class MovieWizPage4 : public ModelWizardPage {
 public:
  static constexpr int kTemplateId = 10789;
  MovieWizPage4(MovieWizPage2& sourcePage, MovieWizPage3& destinationPage)
      : ModelWizardPage(kTemplateId, MovieWizPage1::kCaption),
        source_(sourcePage),
        destination_(destinationPage) {}
  bool OnFinish() override;
  std::string path;

 private:
  MovieWizPage2& source_;
  MovieWizPage3& destination_;
};

}  // namespace caldrix
