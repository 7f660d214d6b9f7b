#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/wnd.h"
#include "ui/toolbar.h"

namespace caldrix {

// The main tool palette: a child of the main frame holding up to ten pages, each a toolbar,
// one shown at a time. Page 0 is the photo row; the frame may give the pages of the object
// families (1 to 9). Commands of the pages go on to the frame.
class MainTools : public platform::Wnd {
 public:
  static constexpr int kPageCount = 10;

  // Makes the palette, hidden, as a child of `parent` and shows page 0. The labels follow
  // the setting "ShowToolLabels" (read once, here): `labelled` gives the pictures of the bar
  // with labels, `unlabelled` those of the small one. `familyPages` are the entries of pages
  // 1, 2, ... (an empty list builds no page). Failing to make the window is fatal.
  MainTools(platform::Wnd* parent, const ToolbarBitmaps& labelled, const ToolbarBitmaps& unlabelled,
            const std::vector<std::vector<ToolbarButtonDesc>>& familyPages = {});
  ~MainTools() override;

  // Shows page `page` in place of the current one. Nothing for the current page, a page that
  // was not built or an index outside 0..9; true when the page changed.
  bool SelectPage(int page);

  // The state goes to the page holding the command, or to page 0.
  void SetButtonState(int commandId, int state);

  // Page 0's entries: the photo row, with the 3D design wizard when the installation gives
  // "DesignerIcon".
  static std::vector<ToolbarButtonDesc> PhotoPageDescs();

  std::array<std::unique_ptr<Toolbar>, kPageCount> pages;
  std::map<int, int> commandMap;  // command id to page index
  int currentPage = -1;
  bool labels = true;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnSize(int width, int height) override;

 private:
  void BuildPages(const ToolbarBitmaps& bitmaps,
                  const std::vector<std::vector<ToolbarButtonDesc>>& familyPages);
  void ShowPage(int page);
};

}  // namespace caldrix
