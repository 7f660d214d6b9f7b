#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Asks a plant's size as free text (the size lists' last entry). UI thread only.
class PlantSizeDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4417;
  static constexpr int kSizeEditId = 3065;

  explicit PlantSizeDlg(std::string size) : BaseDialog(kTemplateId), sizeText(std::move(size)) {}

  std::string sizeText;

 protected:
  void DoDataExchange(bool save) override;
};

// Edits a plant's own common and botanical names; "Resetovat" brings back the library's name
// (enabled only when the library has one). After OK the names are trimmed. UI thread only.
class PlantNamesDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7210;
  static constexpr int kCommonEditId = 3098;
  static constexpr int kBotanicalEditId = 3076;
  static constexpr int kResetCommonId = 7211;
  static constexpr int kResetBotanicalId = 7212;

  PlantNamesDlg(std::string common, std::string botanical, std::string libraryCommon,
                std::string libraryBotanical);

  // The four names as the plant names property holds them: four lines joined by "\n". False
  // when `value` does not have exactly four lines.
  static bool SplitNames(const std::string& value, std::string names[4]);
  // The property value after an edit: the two user names and the two library names.
  std::string JoinNames() const;

  std::string common;
  std::string botanical;
  std::string libraryCommon;
  std::string libraryBotanical;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
