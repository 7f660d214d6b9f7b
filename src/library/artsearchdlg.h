#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Asks for the text the library browser's "Search" category looks for in its items' names.
// After kIdOk `searchText()` is the text trimmed at both ends. UI thread only.
class ArtSearchDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4434;
  static constexpr int kEditId = 4419;

  explicit ArtSearchDlg(std::string searchText);

  const std::string& searchText() const { return searchText_; }

 protected:
  void DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  std::string searchText_;
};

}  // namespace caldrix
