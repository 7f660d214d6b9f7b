/*
 * Builds and runs the pane of category buttons and view options belonging to an ArtBrowser.
 * Rebuild merges the tags of the scanned folders with the names of the user's folders into one
 * button list, whose position in the list ties together a button, its key and its command id. A
 * click travels from OnCommand through OnCategoryButton to the browser's SetCategory, while the
 * option controls store a setting or switch and hand over to the browser. Control also flows back:
 * a browser Rescan that restores its state calls Rebuild, so the buttons may be replaced during a
 * command.
 */
#include "library/artcategories.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "library/artbrowser.h"
#include "library/artsearchdlg.h"
#include "objects/resourceinfo.h"
#include "panels/uidivider.h"
#include "panels/uititle.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "scene/commands/commandenv.h"
#include "ui/buttonlist.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/dpiscale.h"
#include "ui/radiobutton.h"
#include "ui/static.h"
#include "ui/toggle.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kSizeTexts = 10168;
constexpr uint32_t kNameHeadingText = 9150;
constexpr uint32_t kCommonNamesText = 9151;
constexpr uint32_t kBotanicalNamesText = 9152;
constexpr uint32_t kShowAllText = 8455;
constexpr uint32_t kFavoritesText = 9155;
constexpr uint32_t kCustomText = 9156;
constexpr uint32_t kUsedText = 9789;
constexpr uint32_t kAllText = 9153;
constexpr uint32_t kSearchText = 9154;
constexpr const char* kCategoryCompanyPrefix = "[#COMPANY]";

bool IsCompanyName(const std::string& name) {
  return StartsWithNoCase(name, kCategoryCompanyPrefix);
}

// Levels are separated by a bar: "Trees|Oak" gives "Trees" and "Oak". Even an empty path yields
// one empty part, so callers may use back() without a check.
std::vector<std::string> SplitCategory(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = path.find('|', start);
    parts.push_back(path.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

int FindCategoryPath(const std::vector<std::string>& list, const std::string& path) {
  for (size_t i = 0; i < list.size(); ++i)
    if (platform::EqualsNoCase(list[i], path)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Sorts without regard to case, with names carrying the company prefix after all others, then adds
// the missing ancestors and drops duplicates. From "Trees|Oak" alone it makes "Trees",
// "Trees|Oak", so Rebuild can find a parent for each nested entry.
std::vector<std::string> OrderCategories(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const bool ca = IsCompanyName(a);
    const bool cb = IsCompanyName(b);
    if (ca != cb) return cb;
    return platform::CompareNoCase(a, b) < 0;
  });
  std::vector<std::string> ordered;
  for (const std::string& name : names) {
    const std::vector<std::string> parts = SplitCategory(name);
    std::string ancestor;
    for (size_t n = 0; n + 1 < parts.size(); ++n) {
      ancestor += (n ? "|" : "") + parts[n];
      // An ancestor that is itself among the names is not added here, because the outer loop
      // places it in its own turn.
      if (FindCategoryPath(ordered, ancestor) < 0 && FindCategoryPath(names, ancestor) < 0)
        ordered.push_back(ancestor);
    }
    if (FindCategoryPath(ordered, name) < 0) ordered.push_back(name);
  }
  return ordered;
}

ArtCategories::ArtCategories(ArtBrowser& browser, std::string title, const std::string& category)
    : WndControl(0, nullptr, UIControl::kInnerType), browser_(browser), title_(std::move(title)) {
  if (!Create(&browser, {0, 0, 1, 1}, 0, 0)) ReportFatalError("Error creating ArtCategories");

  // The text is one comma-separated list: the first part labels the combo box and the rest are its
  // choices, hence the need for at least two parts.
  const std::vector<std::string> sizes = ParseFolderList(GetResString(kSizeTexts));
  if (sizes.size() >= 2) {
    sizeLabel_ = std::make_unique<Static>();
    sizeLabel_->Create(this, {0, 0, 1, 1}, 0, sizes[0]);
    sizeCombo_ = std::make_unique<ComboBox>();
    sizeCombo_->Create(this, {0, 0, 1, DpiScale(200)}, kSizeId);
    sizeCombo_->SetItems(std::vector<std::string>(sizes.begin() + 1, sizes.end()), -1);
    const Settings* settings = Settings::Global();
    // With a label and three sizes there are four parts, so the index is held to 0..2 and a stored
    // 7 becomes 2. The two-part minimum keeps the upper bound from falling below zero. Without
    // settings the second size is wanted, if there is one.
    sizeCombo_->SetCurSel(
        std::clamp(settings ? settings->PreviewSize : 1, 0, static_cast<int>(sizes.size()) - 2));
  }
  if (browser_.plantBrowser()) {
    nameHeading_ = std::make_unique<Static>();
    nameHeading_->Create(this, {0, 0, 1, 1}, 0, GetResString(kNameHeadingText));
    commonNames_ = std::make_unique<RadioButton>();
    commonNames_->Create(this, {0, 0, 1, 1}, kCommonNamesId, GetResString(kCommonNamesText));
    botanicalNames_ = std::make_unique<RadioButton>();
    botanicalNames_->Create(this, {0, 0, 1, 1}, kBotanicalNamesId,
                            GetResString(kBotanicalNamesText));
    const Settings* settings = Settings::Global();
    const bool botanical = settings && settings->SortPlantsByBot;
    commonNames_->checkState = botanical ? 1 : 0;
    botanicalNames_->checkState = botanical ? 0 : 1;
    divider_ = std::make_unique<UIDivider>(this, 0);
  } else if (browser_.materialBrowser()) {
    showAll_ = std::make_unique<Checkbox>();
    showAll_->Create(this, {0, 0, 1, 1}, kShowAllId, GetResString(kShowAllText));
    showAll_->SetChecked(browser_.showAllMaterials());
    divider_ = std::make_unique<UIDivider>(this, 0);
  }
  // The list must exist before Rebuild, which returns at once without it, and before the pane
  // grows beyond 1 by 1, since Layout then uses it unchecked. The tiny rectangles given to the
  // controls above are placeholders until Layout.
  buttons_ = std::make_unique<ButtonList>(this);
  Rebuild(category);
}

ArtCategories::~ArtCategories() {
  titleBar_.reset();
  divider_.reset();
  buttons_.reset();
}

// The reference points into the live button list; Rebuild empties and refills it, so take a copy
// to keep the keys longer.
const std::vector<std::string>& ArtCategories::keys() const { return buttons_->names; }

void ArtCategories::Rebuild(const std::string& category) {
  if (!buttons_) return;
  std::vector<std::string> tags;
  if (ResourceInfoTable* table = GetResourceInfoTable()) {
    for (const std::string& folder : browser_.scanFolders())
      for (int32_t kind : browser_.kinds()) table->CollectCategories(folder, kind, tags);
  }
  // Undescribed files of the user's folders are filed under their folder's name.
  std::vector<std::pair<std::string, std::string>> custom;
  const std::string customData = GetCustomDataFolder();
  for (const std::string& folder : browser_.scanFolders()) {
    if (customData.empty() || !StartsWithNoCase(folder, customData)) continue;
    std::string trimmed = folder;
    RemoveTrailingBackslash(trimmed);
    // This name has to equal the tag that GetEntry gives undescribed files, which is also the last
    // folder part. Of several folders with the same name the first stands for all, since they
    // share one button.
    const std::string name = GetFileNameOfPath(trimmed);
    const bool known = std::any_of(custom.begin(), custom.end(), [&](const auto& pair) {
      return platform::EqualsNoCase(pair.first, name);
    });
    if (!known && !name.empty()) custom.emplace_back(name, folder);
  }
  std::sort(custom.begin(), custom.end(), [](const auto& a, const auto& b) {
    return platform::CompareNoCase(a.first, b.first) < 0;
  });
  // A folder name that is also a library category already has its button.
  const std::vector<std::string> ordered = OrderCategories(tags);

  // The button windows are destroyed while the list still holds them; then the parallel lists are
  // emptied together so that their indexes keep matching.
  for (auto& button : buttons_->buttons) button->Destroy();
  buttons_->buttons.clear();
  buttons_->names.clear();
  buttons_->parents.clear();
  buttons_->visible.clear();

  // Ids run on without gaps through all the groups below, because OnCategoryButton gets the index
  // back by subtracting the first id.
  int id = ButtonList::kFirstButtonId;
  for (const std::string& entry : ordered) {
    const std::vector<std::string> parts = SplitCategory(entry);
    int parent = -1;
    // The parent is a button index, yet it is looked up in ordered. That works because these
    // entries are added first to an empty list: entry 4 of ordered is button 4. For "Trees|Oak"
    // the text before the last bar, "Trees", is searched.
    if (parts.size() > 1) parent = FindCategoryPath(ordered, entry.substr(0, entry.rfind('|')));
    std::string caption = parts.back();
    // Only the caption loses the prefix. The key keeps it, since the items' tags are compared with
    // the full name.
    if (IsCompanyName(caption))
      caption = caption.substr(std::string(kCategoryCompanyPrefix).size());
    buttons_->AddButton(entry, id++, parent, nullptr, nullptr, caption.c_str());
  }
  for (const auto& [name, folder] : custom) {
    if (FindCategoryPath(ordered, name) >= 0) continue;
    std::string caption = name;
    // Just the caption is translated; the key stays the folder name, or the category would no
    // longer match its files.
    if (platform::EqualsNoCase(name, "Custom")) caption = GetResString(kCustomText);
    if (platform::EqualsNoCase(name, ArtBrowser::kCategoryFavorites))
      caption = GetResString(kFavoritesText);
    buttons_->AddButton(name, id++, -1, nullptr, nullptr, caption.c_str());
  }
  if (browser_.plantBrowser()) {
    const std::string caption = GetResString(kUsedText);
    buttons_->AddButton(ArtBrowser::kCategoryUsed, id++, -1, nullptr, nullptr, caption.c_str());
  }
  const std::string all = GetResString(kAllText);
  buttons_->AddButton(ArtBrowser::kCategoryAll, id++, -1, nullptr, nullptr, all.c_str());
  const std::string search = GetResString(kSearchText);
  buttons_->AddButton(ArtBrowser::kCategorySearch, id++, -1, nullptr, nullptr, search.c_str());

  buttons_->ReleaseAll();
  Toggle* pressed = nullptr;
  for (size_t i = 0; i < buttons_->names.size() && !pressed; ++i)
    if (platform::EqualsNoCase(buttons_->names[i], category)) pressed = buttons_->buttons[i].get();
  // When the wanted category has no button, the first one is pressed and the browser is told, so
  // that pane and browser agree. When a button is found the browser is not called, so callers must
  // pass the category it already has.
  if (pressed) {
    pressed->down = true;
  } else if (!buttons_->buttons.empty()) {
    buttons_->buttons.front()->down = true;
    browser_.SetCategory(buttons_->names.front());
  }
  for (auto& button : buttons_->buttons) button->Show(true);
  buttons_->Layout();
  buttons_->UpdateTree();
  Layout();
}

void ArtCategories::OnCategoryButton(int id) {
  if (!buttons_) return;
  const int index = id - ButtonList::kFirstButtonId;
  if (index < 0 || index >= static_cast<int>(buttons_->names.size())) return;
  // A copy, because the list may be rebuilt while the category is being changed.
  const std::string key = buttons_->names[static_cast<size_t>(index)];
  buttons_->active = false;
  bool accepted = true;
  if (platform::EqualsNoCase(key, ArtBrowser::kCategorySearch)) {
    // While the dialog is open only the search button shows pressed.
    for (size_t i = 0; i < buttons_->buttons.size(); ++i) {
      if (static_cast<int>(i) != index) buttons_->buttons[i]->down = false;
      buttons_->buttons[i]->Invalidate();
    }
    if (browser_.searchesPlants()) {
      accepted = GetCommandEnv().ShowPlantSearchDialog();
    } else {
      // The dialog starts from the current search text, and its result is stored only on OK, so
      // cancelling leaves the old search in force.
      ArtSearchDlg dialog(browser_.state().searchText);
      accepted = dialog.DoModal(&browser_) == platform::kIdOk;
      if (accepted) browser_.state().searchText = dialog.searchText();
    }
  } else {
    buttons_->ReleaseAll();
  }
  if (accepted) {
    buttons_->buttons[static_cast<size_t>(index)]->down = true;
    browser_.SetCategory(key);
  } else {
    // After a cancelled search the button of the category still in use goes down again. If that
    // category is the search itself, the loop presses the very button just released.
    buttons_->buttons[static_cast<size_t>(index)]->down = false;
    for (size_t i = 0; i < buttons_->names.size(); ++i) {
      if (platform::EqualsNoCase(buttons_->names[i], browser_.category()))
        buttons_->buttons[i]->down = true;
    }
  }
  for (auto& button : buttons_->buttons) button->Invalidate();
  buttons_->active = true;
  buttons_->UpdateTree();
}

// Stacks the controls from the top, with y as the next free line, and leaves the remaining height
// to the buttons. It returns early at the initial 1 by 1 size, where there is no room to divide.
void ArtCategories::Layout() {
  const platform::Rect client = ClientRect();
  if (client.Width() <= 1 || client.Height() <= 1) return;
  platform::Rect r{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  int y = r.top;
  if (!titleBar_ || titleBar_->title() != title_) {
    titleBar_.reset();
    titleBar_ = std::make_unique<UITitle>(this, 0, title_, browser_.contextId(), false);
  }
  const UILayout title = titleBar_->CalcSize(r.Width());
  titleBar_->Move({r.left, y, r.right, y + title.size.height});
  y = std::min(y + title.size.height, r.bottom);
  const int unitX = UIUnitX();
  const int unitY = UIUnitY();
  if (sizeCombo_) {
    const int h = ComboBox::RowHeight() + 6;
    y += DpiScale(10);
    const int x0 = r.left + 3 + DpiScale(4);
    sizeLabel_->Move({x0, y + DpiScale(2), x0 + 80 * unitX / 4, y + DpiScale(2) + h});
    // Dialog units are converted here: a quarter of unitX across, an eighth of unitY down, so 80
    // units with a unitX of 8 make 160 pixels. The 200 units of height are not used to advance y,
    // which moves on by one row and a gap.
    sizeCombo_->Move({x0 + 80 * unitX / 4, y,
                      std::max(x0 + 80 * unitX / 4 + 1, r.right - DpiScale(4) - 3),
                      y + 200 * unitY / 8});
    y += h + 3 * unitY / 8;
  }
  if (commonNames_) {
    y += DpiScale(6);
    nameHeading_->Move({r.left + DpiScale(6), y, r.left + DpiScale(59), y + DpiScale(16)});
    commonNames_->Move({r.left + DpiScale(63), y, r.left + DpiScale(135), y + DpiScale(16)});
    botanicalNames_->Move({r.left + DpiScale(138), y, r.left + DpiScale(210), y + DpiScale(16)});
    y += DpiScale(24);
    divider_->Move({r.left, y, r.right, y + DpiScale(2)});
    y += DpiScale(4);
  } else if (showAll_) {
    y += DpiScale(6);
    showAll_->Move({r.left + DpiScale(12), y,
                    std::max(r.left + DpiScale(13), r.right - DpiScale(8)), y + DpiScale(16)});
    y += DpiScale(22);
    divider_->Move({r.left, y, r.right, y + DpiScale(2)});
    y += DpiScale(4);
  }
  const int top = y + 4 * unitY / 8;
  // Width and height are held to at least 1, as the controls above may use up a low pane and leave
  // a negative rest.
  buttons_->Move({r.left + 3, top, r.left + 3 + std::max(1, r.Width() - 6),
                  top + std::max(1, r.bottom - top - 4 * unitY / 8)});
  Invalidate();
}

void ArtCategories::OnSize(int width, int height) {
  if (width > 1 && height > 1) Layout();
}

void ArtCategories::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  // The one-pixel dividing line on the right edge must follow the background fill, which would
  // cover it.
  canvas.FillRect({client.right - 1, client.top, client.right, client.bottom},
                  ThemeColor(theme.DivLineColor));
}

void ArtCategories::OnCommand(const platform::CommandEvent& event) {
  if (event.id >= ButtonList::kFirstButtonId && event.id <= ButtonList::kLastButtonId) {
    OnCategoryButton(event.id);
    return;
  }
  Settings* settings = Settings::Global();
  platform::Profile* profile = GetAppProfile();
  switch (event.id) {
    case kShowAllId:
      if (showAll_) browser_.SetShowAllMaterials(showAll_->IsChecked());
      return;
    case kCommonNamesId:
    case kBotanicalNamesId: {
      const bool botanical = event.id == kBotanicalNamesId;
      // Choosing the name kind already in force does nothing, which spares a full scan.
      // Rescan(true) also rebuilds the buttons, after the new setting is in place for
      // GetDisplayName to read.
      if (settings && settings->SortPlantsByBot != botanical) {
        settings->SortPlantsByBot = botanical;
        if (profile) profile->WriteInt("Settings", "SortPlantsByBot", botanical ? 1 : 0);
        browser_.Rescan(true);
      }
      return;
    }
    case kSizeId:
      if (event.code == platform::DropList::kSelChange && sizeCombo_) {
        const int size = sizeCombo_->CurSel();
        if (settings) settings->PreviewSize = size;
        if (profile) profile->WriteInt("Settings", "PreviewSize", size);
        // The categories do not depend on the preview size, so the state is not restored; Rescan
        // ends by having the grid reload its cell size, and the new value must be stored before
        // that.
        browser_.Rescan(false);
      }
      return;
    default:
      break;
  }
}

}  // namespace caldrix
