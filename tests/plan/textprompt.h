#pragma once

#include <filesystem>

#include "persist/superfilemgr.h"
#include "plan/rtextdlg.h"
#include "platform/dialogids.h"
#include "platform/folders.h"
#include "platform/richedit.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"

namespace caldrix::test {

// What the tests of the text tools' question stand on: the program folder the question is
// read from (the source tree's options ask, a folder of its own says "PromptText=0"), with a
// data-file manager of their own, both put back when it goes. UI thread.
class TextPromptFolders {
 public:
  TextPromptFolders() : saved_(GetSuperFileMgr()) {
    quiet_.Write("options.ini", "[Options]\r\nPromptText=0\r\n");
    SetSuperFileMgr(&files_);
  }
  ~TextPromptFolders() {
    SetSuperFileMgr(saved_);
    platform::SetProgramFolder({});
  }
  TextPromptFolders(const TextPromptFolders&) = delete;
  TextPromptFolders& operator=(const TextPromptFolders&) = delete;

  // The program folder of the next click: one whose options ask for the text, or not.
  void Ask(bool prompt) {
    platform::SetProgramFolder(prompt ? std::filesystem::path(CALDRIX_SOURCE_DIR) : quiet_.path());
  }

  // The next editor that opens gets its whole text replaced by `text` and is closed with OK or
  // Cancel; `asked` tells that it opened.
  static void AnswerNextEditor(const char16_t* text, bool ok, bool& asked) {
    platform::testkit::OnNextModal([text, ok, &asked](platform::Dialog& d) {
      auto& editor = dynamic_cast<RTextDlg&>(d);
      asked = true;
      editor.edit()->SetSelection(0, -1);
      editor.edit()->ReplaceSelection(text);
      editor.SendCommand(ok ? platform::kIdOk : platform::kIdCancel, 0);
    });
  }

 private:
  TempDir quiet_;
  SuperFileMgr files_;
  SuperFileMgr* saved_;
};

}  // namespace caldrix::test
