#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/nativecontrol.h"

namespace caldrix::platform {

// A read-only view of a formatted document (HTML) on a white background, with clickable
// links. A click on a link never follows it inside the view: it goes to the link handler,
// which decides what to do with the address.
class TextBrowser : public NativeControl {
 public:
  // Makes the view, hidden and empty. False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = 0, int id = 0);
  // Shows `html`; an empty text empties the view.
  void SetHtml(std::string_view html);
  // The document as plain text (what the user reads).
  std::string PlainText() const;
  // Called with the link's address when the user clicks a link.
  void SetLinkHandler(std::function<void(const std::string& address)> handler);
  // Acts as a click on the first link whose address is `address`; false when there is none.
  bool ClickLink(std::string_view address);

 private:
  std::function<void(const std::string&)> linkHandler_;
};

}  // namespace caldrix::platform
