#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

namespace platform {
class TextBrowser;
}

// Tells the user at start-up that the video card is too weak or runs without a proper
// driver: the document "data\ui\videocard_low.html" shown read-only, with links that open in
// the desktop's browser (http and https only), and the check box "Zobrazit při spuštění"
// that decides whether the message comes again. A missing document leaves the view empty.
class StartupMsg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 8418;
  static constexpr int kDocumentId = 3065;
  static constexpr int kShowAtStartId = 8419;
  static constexpr uint32_t kTitleId = 8420;
  static constexpr const char* kDocumentPath = "data\\ui\\videocard_low.html";

  explicit StartupMsg(std::string title);

  // Ticked at first; read back only when the dialog closes with its button (Esc leaves it).
  bool showAtStart = true;

  // Runs the message over the main window; true when the user asked not to see it again.
  static bool Offer();
  // Whether an address may be handed to the desktop from the document.
  static bool IsWebAddress(const std::string& address);

  platform::TextBrowser* document() const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;

 private:
  std::string title_;
};

}  // namespace caldrix
