#pragma once

#include <string>

#include "platform/dialog.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "view/tools/toolmgr.h"

namespace caldrix::test {

// Enter on the tool manager, as a user typing a value: `typed` goes into the field `fieldId`
// of the dialog that opens, confirmed by Return.
inline void EnterTyped(ToolMgr& manager, int fieldId, const std::string& typed) {
  platform::testkit::App();
  platform::testkit::OnNextModal([fieldId, typed](platform::Dialog& d) {
    auto* edit = d.Item<platform::EditBox>(fieldId);
    edit->SetFocus();
    edit->SetText(typed);
    platform::testkit::Key(platform::Vk::kReturn);
  });
  manager.OnKeyDown(platform::Vk::kReturn);
}

}  // namespace caldrix::test
