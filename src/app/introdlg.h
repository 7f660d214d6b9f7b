#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "ui/basedialog.h"
#include "ui/bitmap.h"
#include "ui/smalltooltip.h"

namespace caldrix {

class KeyValueFile;

// The welcome screen's layout from "data\ui\welcome.txt", scaled for the DPI. Every key is
// optional: an absent one gives 0 (positions, sizes, spacings, margins), black (colours) or
// "Arial" (faces); a number that does not read as one is 0.
struct WelcomeLayout {
  struct Text {
    platform::Point origin;
    platform::Font font;
    platform::Color color{0, 0, 0, 255};
  };
  Text version;
  Text menu;
  int menuSpacing = 0;
  platform::Rect menuInflate;  // margins: left, top, right, bottom
  Text show;
  platform::Point showCheck;
  platform::Point close;
  Text recentTitle;
  Text recent;
  int recentMaxWidth = 0;
  int recentSpacing = 0;
};
WelcomeLayout ReadWelcomeLayout(const KeyValueFile& file);

// One clickable entry of the welcome screen.
struct WelcomeItem {
  int id = 0;
  platform::Point origin;  // where its text starts
  platform::Rect rect;     // where it takes the pointer
  std::string text;
  platform::Color color;
  platform::Font font;
  std::string tip;  // recent files: the full path
};

// The entries in list order: the five menu entries (ids 0-4), the start-up switch (6) and
// one entry for each recent file up to the first empty one (7 onwards, at most 8).
std::vector<WelcomeItem> BuildWelcomeItems(const WelcomeLayout& layout,
                                           const std::vector<std::string>& recentFiles);

// The welcome screen: a borderless modal window drawn whole by the program over its
// background picture, with the menu, the recent designs, the start-up switch, the close
// button and the version. The result is the chosen entry: 0 new design, 1 open a design,
// 2 open a sample, 3 new design with the wizard, 7 + i recent file i; -1 for the close
// button or Esc. The tutorials entry and the switch keep it open; Enter does nothing.
class IntroDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10754;
  static constexpr const char* kLayoutPath = "data\\ui\\welcome.txt";
  static constexpr int kBackgroundId = 2238;
  static constexpr int kTickId = 10755;
  static constexpr int kCloseHotId = 10756;
  static constexpr int kCloseId = 10757;
  static constexpr int kToggleShowCommand = 2225;
  static constexpr int kHelpCommand = 9;
  static constexpr int kHelpTopic = 345;
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverMs = 10;
  static constexpr int kFirstRecentId = 7;

  // `layoutPath`: a data path; the program's layout file by default.
  explicit IntroDlg(std::string layoutPath = kLayoutPath);
  ~IntroDlg() override;

  // Runs it over the main window.
  static int Run();

  // What the pointer is over: an entry's id (-1 none) and the close button.
  int hotItem() const { return hotItem_; }
  bool closeHot() const { return closeHot_; }
  const std::vector<WelcomeItem>& items() const { return items_; }
  const platform::Rect& closeRect() const { return closeRect_; }
  SmallToolTip& toolTip() { return toolTip_; }
  // The entry under a client point, or -1.
  int ItemAt(platform::Point point) const;
  // The pointer is at `point` (client coordinates): the hot entry, its underline, its tip
  // and the close button follow. The timer calls it with the application's hover point.
  void TrackPointer(platform::Point point);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnTimer(int id) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ToggleShowIntro();
  const WelcomeItem* Find(int id) const;

  std::string layoutPath_;
  WelcomeLayout layout_;
  std::vector<WelcomeItem> items_;
  Bitmap background_;
  Bitmap tick_;
  Bitmap close_;
  Bitmap closeHotPicture_;
  platform::Size size_;
  platform::Rect closeRect_;
  std::string versionText_;
  std::string heading_;
  SmallToolTip toolTip_;
  int hotItem_ = -1;
  bool closeHot_ = false;
};

// What the welcome screen's choices do; each answers whether it was carried out (false:
// given up, and the screen comes again).
struct WelcomeActions {
  std::function<bool()> newDesign;
  std::function<bool()> open;
  std::function<bool()> openSample;
  std::function<bool()> wizard;
  std::function<bool(int position)> openRecent;
};
// Shows the screen (`show` returns its result) until a choice is carried out or it is
// closed.
void RunWelcomeLoop(const std::function<int()>& show, const WelcomeActions& actions);

}  // namespace caldrix
