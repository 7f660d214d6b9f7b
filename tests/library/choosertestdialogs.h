/*
 * Stands in for the texture and library dialogs, so a test can run code that asks for a file
 * without a window opening. The test sets the answer beforehand; both choosers pass through one
 * helper that records the request and returns that answer, and the test then reads the record. The
 * brightness and gradient edits return no value and leave no trace in it.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "panels/texturedialogs.h"
#include "persist/filekinds.h"

namespace caldrix::test {

// The library chooser of the property rows, answering from a field and noting what it was
// asked.
class ChooserDialogs : public TextureDialogs {
 public:
  std::optional<std::string> ChoosePicture(platform::Wnd*, const std::string& current,
                                           const std::string& folders, const std::string&,
                                           int32_t contextId) override {
    // Recorded as a list of one kind, so both choosers can be checked through askedKinds.
    return Answer({kFileKindPicture}, current, folders, contextId);
  }
  std::optional<std::string> ChooseLibraryItem(platform::Wnd*, const std::vector<int32_t>& kinds,
                                               const std::string& current,
                                               const std::string& folders, const std::string&,
                                               int32_t contextId) override {
    return Answer(kinds, current, folders, contextId);
  }
  std::optional<std::string> EditBrightness(
      platform::Wnd*, const std::string&, const std::function<void(const std::string&)>&) override {
    return std::nullopt;
  }
  std::optional<std::string> EditGradient(platform::Wnd*, const std::string&) override {
    return std::nullopt;
  }

  // Stays set after a call, so repeated requests get the same answer; empty means nothing was
  // chosen.
  std::optional<std::string> chosen;
  int asked = 0;
  std::vector<int32_t> askedKinds;
  std::string askedCurrent;
  std::string askedFolders;
  int32_t askedContext = 0;

 private:
  std::optional<std::string> Answer(const std::vector<int32_t>& kinds, const std::string& current,
                                    const std::string& folders, int32_t contextId) {
    // Counts up over calls, while the fields below keep just the latest request.
    ++asked;
    askedKinds = kinds;
    askedCurrent = current;
    askedFolders = folders;
    askedContext = contextId;
    return chosen;
  }
};

}  // namespace caldrix::test
