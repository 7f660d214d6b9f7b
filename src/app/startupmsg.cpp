/*
 * Runs the start-up message as a modal dialog and reports whether the user wants it again.
 * CreateItem() puts an HTML view in the document's place, OnInitDialog() fills it from the data
 * file, and DoDataExchange() carries the check box to and from showAtStart, from which Offer()
 * takes its answer. A clicked link has to pass IsWebAddress() before the desktop's handler gets
 * it.
 */
#include "app/startupmsg.h"

#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "platform/text.h"
#include "platform/textbrowser.h"
#include "render/textures/texture.h"
#include "ui/checkbox.h"
#include "ui/uifont.h"

namespace caldrix {

StartupMsg::StartupMsg(std::string title) : BaseDialog(kTemplateId), title_(std::move(title)) {}

bool StartupMsg::Offer() {
  StartupMsg message(GetResString(kTitleId));
  message.DoModal();
  return !message.showAtStart;
}

bool StartupMsg::IsWebAddress(const std::string& address) {
  const auto startsWith = [&address](std::string_view scheme) {
    return address.size() > scheme.size() &&
           platform::EqualsNoCase(std::string_view(address).substr(0, scheme.size()), scheme);
  };
  return startsWith("http://") || startsWith("https://");
}

platform::TextBrowser* StartupMsg::document() const {
  return Item<platform::TextBrowser>(kDocumentId);
}

std::unique_ptr<platform::Wnd> StartupMsg::CreateItem(const platform::DialogItem& item,
                                                      const platform::Rect& rect) {
  if (item.id != kDocumentId) return BaseDialog::CreateItem(item, rect);
  auto view = std::make_unique<platform::TextBrowser>();
  if (!view->Create(this, rect, 0, item.id)) return nullptr;
  view->SetFont(UIFont());
  // Only web pages leave the program from here; other schemes (files, programs) are not
  // the document's to start.
  view->SetLinkHandler([](const std::string& address) {
    if (!IsWebAddress(address)) {
      LogMessage("Start-up message: link not opened: %s", address.c_str());
      return;
    }
    const DesktopHandlers handlers = GetDesktopHandlers();
    // Calling an empty std::function throws, so a desktop without an open handler is tested for
    // first.
    if (handlers.open) handlers.open(address);
  });
  return view;
}

bool StartupMsg::OnInitDialog() {
  if (platform::TextBrowser* view = document()) {
    std::vector<uint8_t> bytes;
    if (ReadDataFile(kDocumentPath, &bytes))
      view->SetHtml(std::string(bytes.begin(), bytes.end()));
    else
      LogMessage("Start-up message: %s not found", kDocumentPath);
  }
  SetText(title_);
  return BaseDialog::OnInitDialog();
}

void StartupMsg::DoDataExchange(bool save) {
  Checkbox* box = Item<Checkbox>(kShowAtStartId);
  // Without the check box showAtStart keeps its value in both directions.
  if (!box) return;
  if (save)
    showAtStart = box->IsChecked();
  else
    box->SetChecked(showAtStart);
}

}  // namespace caldrix
