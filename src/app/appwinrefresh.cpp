/*
 * Keeps the frame's title, menus and toolbars in step with the state of the program. UpdateUI
 * gathers the design, settings, undo and tool state, computes a UiState from them and stores it in
 * uiState_, and ApplyUiState then carries it to the controls. The reasons for grayed buttons are
 * looked up in that same stored state when they are asked for. The recent designs are refreshed in
 * the same pass, and a non-empty list is rebuilt only when its paths have changed.
 */
#include "app/appwin.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/appwinids.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "ui/helpbar.h"
#include "ui/maintools.h"
#include "ui/toolbar.h"
#include "view/tools/tool.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

using namespace detail::appwin;

namespace {

// A recent design's File menu item: its number as the mnemonic and its path in the system's
// form, shortened in the middle when it is long; "&" stays an ampersand.
std::string RecentFileMenuText(int index, const std::string& path) {
  constexpr size_t kMaxPathChars = 60;
  const auto CountUtf8Chars = [](std::string_view text) {
    size_t count = 0;
    // Advances at least one byte, so a reported length of zero cannot loop forever.
    for (size_t i = 0; i < text.size(); i += std::max<size_t>(Utf8CharacterLength(text, i), 1))
      ++count;
    return count;
  };
  std::string shown = NativeDisplayPath(path);
  if (CountUtf8Chars(shown) > kMaxPathChars) {
    // Keep the start and the file name with the folders nearest to it that still fit.
    const size_t lastSlash = shown.find_last_of("/\\");
    // The search starts at 1 to pass over a leading slash: in "/home/work/plan" the first part
    // kept is "/home/".
    const size_t firstSlash = shown.find_first_of("/\\", 1);
    if (lastSlash != std::string::npos && firstSlash != std::string::npos &&
        firstSlash < lastSlash) {
      // The three bytes are the UTF-8 ellipsis, counted as one character. The head "/home/…" is 7
      // characters, which leaves 53 for the tail.
      const std::string head = shown.substr(0, firstSlash + 1) + "\xE2\x80\xA6";
      std::string tail = shown.substr(lastSlash);
      size_t cut = lastSlash;
      // Moves the cut left one folder at a time while the result still fits. The file name is kept
      // whole in any case, so a very long one can exceed the limit.
      while (cut > firstSlash) {
        const size_t previous = shown.find_last_of("/\\", cut - 1);
        if (previous == std::string::npos || previous <= firstSlash) break;
        if (CountUtf8Chars(head) + CountUtf8Chars(shown.substr(previous)) > kMaxPathChars) break;
        cut = previous;
      }
      tail = shown.substr(cut);
      shown = head + tail;
    }
  }
  std::string escaped;
  for (char c : shown) {
    escaped += c;
    // A menu reads a single "&" as the mnemonic mark, so each one in the path is doubled.
    if (c == '&') escaped += '&';
  }
  // Index 0 becomes "&1" and index 9 becomes "1&0".
  const int number = index + 1;
  // Ten and up take their last digit as the mnemonic.
  return (number < 10 ? "&" + std::to_string(number)
                      : std::to_string(number / 10) + "&" + std::to_string(number % 10)) +
         " " + escaped;
}

}  // namespace

void AppWin::RefreshRecentFiles() {
  if (menuBar_.IsNull()) return;
  const RecentFileList& list = GetRecentFileList();
  std::vector<std::string> paths;
  for (int i = 0; i < list.size(); ++i) paths.push_back(list.GetRecentFileName(i));
  platform::Menu file = menuBar_.SubMenu(0);
  int position = -1;
  for (int i = 0; i < file.Count() && position < 0; ++i) {
    const int id = file.IdAt(i);
    // Finds the place by id, so other items may be added above it in the menu.
    if (id >= kFirstRecentFile && id < kFirstRecentFile + RecentFileList::kSize) position = i;
  }
  // A menu without the place keeps no list.
  if (position < 0 || (paths == shownRecentFiles_ && !shownRecentFiles_.empty())) return;
  for (int k = 0; k < RecentFileList::kSize; ++k) file.Remove(kFirstRecentFile + k);
  if (paths.empty()) {
    // The placeholder takes the first recent id, so the next refresh finds its position and the
    // removal loop clears it like a real entry.
    file.InsertItem(position, kFirstRecentFile, noRecentFilesText_,
                    platform::MenuItemTemplate::kGrayed);
  } else {
    for (size_t i = 0; i < paths.size(); ++i) {
      const int index = static_cast<int>(i);
      file.InsertItem(position + index, kFirstRecentFile + index,
                      RecentFileMenuText(index, paths[i]));
    }
  }
  // Remembered for the comparison above, which skips the rebuild when nothing changed.
  shownRecentFiles_ = std::move(paths);
}

// ---- Interface refresh --------------------------------------------------------------------------

void AppWin::UpdateUI() {
  // Calls that come before the window is created or while no session runs are ignored.
  if (!created_ || !app_.session().IsRunning()) return;
  ToolMgr* manager = toolMgr();
  int toolIndex = -1;
  int helpCommand = 0;
  if (manager) {
    toolIndex = manager->currentIndex();
    if (Tool* tool = manager->currentTool()) helpCommand = tool->GetCommandId();
  }
  const Settings* settings = Settings::Global();
  if (!settings) return;
  UiStateInputs inputs =
      GatherUiStateInputs(app_.session().design(), *settings, app_.session().undo(), toolIndex,
                          helpCommand, propPanel_ && propPanel_->HasEditPointsToggle());
  inputs.hasView = HasView();
  inputs.unavailable = availability_.Unavailable();
  uiState_ = ComputeUiState(inputs);
  ApplyUiState();
}

std::string AppWin::GrayedReason(int command) const {
  // A command without a recorded reason gives an empty string.
  const auto found = uiState_.grayedWhy.find(command);
  return found == uiState_.grayedWhy.end() ? std::string()
                                           : GetResString(static_cast<uint32_t>(found->second));
}

void AppWin::ExplainGrayedButtons() {
  // The lambda looks the reason up when called, so the buttons follow later refreshes without
  // being set again.
  const auto why = [this](int command) { return GrayedReason(command); };
  if (mainTools_) {
    for (auto& page : mainTools_->pages)
      if (page) page->whyDisabled = why;
  }
  if (editToolbar_) editToolbar_->whyDisabled = why;
}

void AppWin::ApplyUiState() {
  const UiState& s = uiState_;
  // A state that was not refreshed leaves the controls as they are.
  if (!s.refreshed) return;
  if (helpbar_) helpbar_->ShowToolHelp();
  SetText(s.title);
  // Every page: a tool chosen on one page stays pressed there when another page shows.
  if (mainTools_) {
    for (auto& page : mainTools_->pages)
      if (page) page->ClearButtonStates();
  }
  // Clearing comes before setting, so a button missing from the new state does not stay pressed.
  if (editToolbar_) editToolbar_->ClearButtonStates();
  if (mainTools_) {
    for (const auto& [id, state] : s.paletteStates) mainTools_->SetButtonState(id, state);
  }
  if (editToolbar_) {
    for (const auto& [id, state] : s.editToolbarStates) editToolbar_->SetButtonState(id, state);
  }
  for (platform::Menu* menu : {&menuBar_, &pointEditMenu_}) {
    for (const auto& [id, enabled] : s.enabled) menu->Enable(id, enabled);
    for (const auto& [id, checked] : s.checked) menu->Check(id, checked);
    for (const auto& [id, text] : s.texts) menu->SetText(id, text);
  }
  RefreshRecentFiles();
  if (parts_.refreshLayers && !editMenu_.IsNull()) {
    platform::Menu edit = editMenu_.SubMenu(0);
    for (int i = 0; i < edit.Count(); ++i) {
      platform::Menu sub = edit.SubMenu(i);
      // The layer submenu is recognised by the id of its first item, so its position may change
      // but that item must stay first.
      if (!sub.IsNull() && sub.IdAt(0) == kFirstMoveToLayer) {
        parts_.refreshLayers(sub, layerMenuIds_);
        break;
      }
    }
  }
}

}  // namespace caldrix
