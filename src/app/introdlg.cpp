/*
 * Shows the welcome screen and turns the user's choice into an action. A key-value layout file
 * gives positions, fonts and colours, from which BuildWelcomeItems makes one list of clickable
 * items; painting, hover tracking and clicks all work from that list. The dialog's result is the
 * clicked item's id, or -1 when it is closed, and RunWelcomeLoop maps it to an action and shows
 * the screen again while that action answers false. Item ids therefore tie the text table, the
 * mouse handler and the loop together.
 */
#include "app/introdlg.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/app.h"
#include "app/version.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fatalerror.h"
#include "persist/installation.h"
#include "persist/keyvaluefile.h"
#include "persist/nativepath.h"
#include "persist/opendocument.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/profile.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

constexpr uint32_t kOpenErrorId = 6138;
constexpr uint32_t kHeadingId = 10758;
// The position in this table is the item's id and the dialog's result, so a change of order must
// also be made in kTutorialsId and in the switch of RunWelcomeLoop.
constexpr uint32_t kMenuTextIds[] = {9214, 9215, 9216, 9217, 9218};
constexpr uint32_t kShowTextId = 9220;
constexpr int kTutorialsId = 4;
// "This installation names no page of tutorial videos".
constexpr uint32_t kNoTutorialsPageText = 19102;
// Must stay outside the menu ids 0 to 4 and below the ids of the recent files.
constexpr int kShowId = 6;
// Limits the names fetched, the items built and the results RunWelcomeLoop accepts as recent
// files.
constexpr int kMaxRecent = 8;
constexpr int kTipId = 1;
constexpr int kTipDelayMs = 200;
// The switch's area reaches over the tick picture left of its text; not scaled.
constexpr int kShowLeftMargin = 28;
constexpr int kShowVerticalMargin = 8;
// A font size of 0 asks for the font system's default height.
constexpr int kDefaultFontHeight = 16;
// Measuring and plain drawing share these flags, so the item rectangles and the underline fit the
// text drawn.
constexpr unsigned kPlainLine = platform::kTextSingleLine | platform::kTextNoPrefix;

// Up to `count` integers separated by commas, each read from its start as far as it is a
// number; those missing or unreadable are 0.
std::vector<int> ReadInts(std::string_view value, size_t count) {
  std::vector<int> numbers(count, 0);
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    if (at < value.size() && value[at] == '+') ++at;
    int number = 0;
    const auto [end, ec] = std::from_chars(value.data() + at, value.data() + value.size(), number);
    // Reading stops at the first part that is not a number, so all later ones stay 0 as well:
    // "12,x,7" read for three gives 12, 0, 0.
    if (ec != std::errc()) break;
    numbers[i] = number;
    at = static_cast<size_t>(end - value.data());
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    // Text after a number ends the reading without spoiling that number, so "14 // size" still
    // gives 14.
    if (at >= value.size() || value[at] != ',') break;
    ++at;
  }
  return numbers;
}

// A face name: cut at "//", trimmed, without quotes or apostrophes.
std::string ReadFace(std::string_view value) {
  if (const size_t comment = value.find("//"); comment != std::string_view::npos)
    value = value.substr(0, comment);
  std::string face;
  for (char c : value)
    if (c != '"' && c != '\'') face += c;
  // Trimming comes after the quotes are gone, so blanks inside them are cut too: "\" Arial \""
  // gives Arial. A value with nothing else left gives an empty name, which Font replaces.
  const size_t first = face.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = face.find_last_not_of(" \t");
  return face.substr(first, last - first + 1);
}

// Reads typed values out of the layout file and scales lengths for the screen on the way, so the
// layout built from them is already in device pixels. It keeps a reference, so the file must
// outlive it; the pointers Value returns lead into the file's own entries.
class LayoutReader {
 public:
  explicit LayoutReader(const KeyValueFile& file) : file_(file) {}

  const std::string* Value(std::string_view key) const {
    const KeyValueFile::Entry* entry = file_.Find(key);
    return entry ? &entry->Value : nullptr;
  }
  // Gives the number unscaled, and 0 for a missing key; Font needs it this way to tell a size of 0
  // from a real one before scaling.
  int Int(std::string_view key) const {
    const std::string* value = Value(key);
    return value ? ReadInts(*value, 1)[0] : 0;
  }
  int Scaled(std::string_view key) const { return DpiScale(Int(key)); }
  platform::Point Point(std::string_view key) const {
    const std::string* value = Value(key);
    if (!value) return {};
    const std::vector<int> xy = ReadInts(*value, 2);
    return {DpiScale(xy[0]), DpiScale(xy[1])};
  }
  // A missing key gives black. Each part is expected within 0 to 255, as the cast keeps only its
  // low eight bits: 256 would become 0.
  platform::Color Color(std::string_view key) const {
    const std::string* value = Value(key);
    if (!value) return {0, 0, 0, 255};
    const std::vector<int> rgb = ReadInts(*value, 3);
    return {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
            static_cast<uint8_t>(rgb[2]), 255};
  }
  platform::Font Font(std::string_view faceKey, std::string_view sizeKey) const {
    platform::FontDesc desc;
    const std::string* face = Value(faceKey);
    desc.face = face ? ReadFace(*face) : "Arial";
    // Covers a key that is present but holds only quotes, blanks or a comment.
    if (desc.face.empty()) desc.face = "Arial";
    const int size = Int(sizeKey);
    desc.pixelHeight = size > 0 ? DpiScale(size) : DpiScale(kDefaultFontHeight);
    return platform::Font(desc);
  }
  // Position and colour keys are formed from the prefix, "Menu" giving "MenuPos" and "MenuColor".
  // The font keys are passed whole because their names follow no single pattern: "ShowSize" stands
  // beside "MenuFontSize".
  WelcomeLayout::Text Text(std::string_view prefix, std::string_view fontKey,
                           std::string_view sizeKey) const {
    const std::string p(prefix);
    return {Point(p + "Pos"), Font(fontKey, sizeKey), Color(p + "Color")};
  }

 private:
  const KeyValueFile& file_;
};

platform::Size TextSize(const std::string& text, const platform::Font& font) {
  return platform::MeasureText(text, font, kPlainLine);
}

}  // namespace

WelcomeLayout ReadWelcomeLayout(const KeyValueFile& file) {
  const LayoutReader r(file);
  WelcomeLayout layout;
  layout.version = r.Text("Version", "VersionFont", "VersionFontSize");
  layout.menu = r.Text("Menu", "MenuFont", "MenuFontSize");
  layout.menuSpacing = r.Scaled("MenuSpacing");
  if (const std::string* value = r.Value("MenuIconInflate")) {
    const std::vector<int> m = ReadInts(*value, 4);
    layout.menuInflate = {DpiScale(m[0]), DpiScale(m[1]), DpiScale(m[2]), DpiScale(m[3])};
  }
  layout.show = r.Text("Show", "ShowFont", "ShowSize");
  layout.showCheck = r.Point("ShowCheckPos");
  layout.close = r.Point("ClosePos");
  layout.recentTitle = r.Text("RecentTitle", "RecentTitleFont", "RecentTitleFontSize");
  layout.recent = r.Text("Recent", "RecentFont", "RecentFontSize");
  layout.recentMaxWidth = r.Scaled("RecentMaxWidth");
  layout.recentSpacing = r.Scaled("RecentSpacing");
  return layout;
}

// Builds the items in the order menu, start-up switch, recent files. ItemAt returns the first
// rectangle that holds the point, so where two overlap the earlier item wins.
std::vector<WelcomeItem> BuildWelcomeItems(const WelcomeLayout& layout,
                                           const std::vector<std::string>& recentFiles) {
  std::vector<WelcomeItem> items;
  platform::Point at = layout.menu.origin;
  const platform::Rect& m = layout.menuInflate;
  for (int id = 0; id < static_cast<int>(std::size(kMenuTextIds)); ++id) {
    WelcomeItem item;
    item.id = id;
    item.origin = at;
    item.text = GetResString(kMenuTextIds[id]);
    item.color = layout.menu.color;
    item.font = layout.menu.font;
    const platform::Size size = TextSize(item.text, item.font);
    // The clickable area is the text's box widened by the four inflate values. For an origin of
    // (100, 50), a text of 80 by 16 and values 10, 4, 10, 4 it runs from (90, 46) to (190, 70).
    item.rect = {at.x - m.left, at.y - m.top, at.x + size.width + m.right,
                 at.y + size.height + m.bottom};
    items.push_back(std::move(item));
    at.y += layout.menuSpacing;
  }
  {
    WelcomeItem item;
    item.id = kShowId;
    item.origin = layout.show.origin;
    item.text = GetResString(kShowTextId);
    item.color = layout.show.color;
    item.font = layout.show.font;
    const platform::Size size = TextSize(item.text, item.font);
    const platform::Point o = item.origin;
    // For an origin of (40, 560) and a text of 120 by 16 the area runs from (12, 552) to (160,
    // 584), so a click on the tick picture counts as well.
    item.rect = {o.x - kShowLeftMargin, o.y - kShowVerticalMargin, o.x + size.width,
                 o.y + size.height + kShowVerticalMargin};
    items.push_back(std::move(item));
  }
  at = layout.recent.origin;
  for (int i = 0; i < kMaxRecent && i < static_cast<int>(recentFiles.size()); ++i) {
    const std::string& path = recentFiles[static_cast<size_t>(i)];
    // The first empty name ends the list, even if later entries are filled.
    if (path.empty()) break;
    WelcomeItem item;
    // The id carries the index into the recent files; RunWelcomeLoop subtracts kFirstRecentId to
    // get it back.
    item.id = IntroDlg::kFirstRecentId + i;
    item.origin = at;
    item.text = GetFileTitle(path);
    item.tip = path;
    item.color = layout.recent.color;
    item.font = layout.recent.font;
    // An empty title is measured as "X" so that its row still has a height to point at.
    const int height = TextSize(item.text.empty() ? "X" : item.text, item.font).height;
    // Each row has the full permitted width, however short its title. The extra DpiScale(2) takes
    // in the underline drawn just below the text, so invalidating the rectangle repaints that too.
    item.rect = {at.x, at.y, at.x + layout.recentMaxWidth, at.y + height + DpiScale(2)};
    items.push_back(std::move(item));
    at.y += layout.recentSpacing;
  }
  return items;
}

// ---- The dialog ---------------------------------------------------------------------------

IntroDlg::IntroDlg(std::string layoutPath)
    : BaseDialog(kTemplateId, kHelpTopic), layoutPath_(std::move(layoutPath)) {}

IntroDlg::~IntroDlg() {
  KillTimer(kHoverTimer);
  // The main window repaints what the screen covered.
  if (UiHost* host = GetUiHost()) {
    if (platform::Wnd* main = host->MainWindow()) main->Invalidate();
  }
}

int IntroDlg::Run() {
  IntroDlg dialog;
  return dialog.DoModal();
}

// Pictures are loaded first because the background decides the window's size and the close picture
// the size of its button. The layout must be read before the items are built from it, and the
// hover timer starts only once items and rectangles exist.
bool IntroDlg::OnInitDialog() {
  background_.ConstructFromResource(kBackgroundId);
  background_.ScaleForDpi(true);
  tick_.ConstructFromResource(kTickId);
  tick_.ScaleForDpi(true);
  close_.ConstructFromResource(kCloseId);
  close_.ScaleForDpi(true);
  closeHotPicture_.ConstructFromResource(kCloseHotId);
  closeHotPicture_.ScaleForDpi(true);
  size_ = {DpiScale(800), DpiScale(600)};
  // The scaled 800 by 600 remains as the size when there is no background picture.
  if (!background_.IsEmpty()) size_ = background_.size();

  toolTip_.Create(this);
  toolTip_.SetInitialDelay(kTipDelayMs);

  KeyValueFile file;
  if (!file.Load(layoutPath_))
    ReportFatalErrorById(kOpenErrorId, NativeDisplayPath(GetFullDataPath(layoutPath_)));
  layout_ = ReadWelcomeLayout(file);
  std::vector<std::string> recent;
  for (int i = 0; i < kMaxRecent; ++i) recent.push_back(GetRecentFileList().GetRecentFileName(i));
  items_ = BuildWelcomeItems(layout_, recent);
  const platform::Size closeSize =
      close_.IsEmpty() ? platform::Size{DpiScale(32), DpiScale(32)} : close_.size();
  closeRect_ =
      platform::Rect::FromSize(layout_.close.x, layout_.close.y, closeSize.width, closeSize.height);
  versionText_ = ProgramVersionLine();
  heading_ = GetResString(kHeadingId);

  // Centred over the parent, or over the screen's work area without one.
  platform::Rect over;
  if (platform::Wnd* parent = Parent()) over = parent->ScreenRect();
  if (over.IsEmpty()) over = ScreenRect();
  // A window 800 wide over an area from 0 to 1920 starts at 560.
  const int left = over.left + (over.Width() - size_.width) / 2;
  const int top = over.top + (over.Height() - size_.height) / 2;
  Move(platform::Rect::FromSize(left, top, size_.width, size_.height));
  SetTimer(kHoverTimer, kHoverMs);
  BaseDialog::OnInitDialog();
  return false;
}

// The pointer leads into items_ and holds only while that list is unchanged. An id of -1, meaning
// no item, gives null.
const WelcomeItem* IntroDlg::Find(int id) const {
  for (const WelcomeItem& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

int IntroDlg::ItemAt(platform::Point point) const {
  for (const WelcomeItem& item : items_)
    if (item.rect.Contains(point)) return item.id;
  return -1;
}

// Updates the hot item, its tip and the close button for a pointer position in client coordinates.
// It repaints only when something changed, which matters because the hover timer calls it over and
// over.
void IntroDlg::TrackPointer(platform::Point point) {
  toolTip_.RelayMove(point);
  bool changed = false;
  const int hot = ItemAt(point);
  if (hot != hotItem_) {
    // The old item is invalidated before hotItem_ moves on, or its underline would stay on the
    // screen.
    if (const WelcomeItem* old = Find(hotItem_)) Invalidate(old->rect);
    hotItem_ = hot;
    const WelcomeItem* now = Find(hotItem_);
    if (now) Invalidate(now->rect);
    // One tool id serves all recent files, so the old tip is removed before another is added. Menu
    // items and the switch get none.
    toolTip_.DelTool(kTipId);
    if (now && now->id >= kFirstRecentId) {
      toolTip_.AddTool(kTipId, now->rect, now->tip);
      // The relay at the top came before this tool existed, so the position is passed on again.
      toolTip_.RelayMove(point);
    }
    changed = true;
  }
  const bool overClose = closeRect_.Contains(point);
  if (overClose != closeHot_) {
    closeHot_ = overClose;
    Invalidate();
    changed = true;
  }
  if (changed) Update();
}

// Hovering is polled instead of taken from mouse moves, so a pointer that has left the window is
// noticed too: ItemAt then gives -1 and the underline goes. While the program is inactive the last
// state stays.
void IntroDlg::OnTimer(int id) {
  if (id != kHoverTimer) return BaseDialog::OnTimer(id);
  UiHost* host = GetUiHost();
  if (host && !host->IsAppActive()) return;
  TrackPointer(ScreenToClient(GetHoverCursorPos()));
}

// Draws everything into an off-screen image and copies it to the window in one step, so the
// background never shows through half-drawn text. The background has to come first, as the rest is
// painted over it.
void IntroDlg::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  platform::Image surface(client.Width(), client.Height());
  platform::Canvas c(surface);
  c.FillRect(client, {255, 255, 255, 255});
  if (!background_.IsEmpty())
    background_.StretchDraw(c, {0, 0, size_.width, size_.height}, nullptr, true);
  const auto textAt = [&c, &client](const std::string& text, platform::Point at,
                                    const platform::Font& font, platform::Color color) {
    c.DrawText(text, {at.x, at.y, client.right, client.bottom}, font, color, kPlainLine);
  };
  textAt(heading_, layout_.recentTitle.origin, layout_.recentTitle.font, layout_.recentTitle.color);
  for (const WelcomeItem& item : items_) {
    const bool recent = item.id >= kFirstRecentId;
    if (recent) {
      // A recent file's title is held to its rectangle and ends in an ellipsis when too long; the
      // other texts may run to the window's edge.
      c.DrawText(item.text, item.rect, item.font, item.color,
                 kPlainLine | platform::kTextEndEllipsis);
    } else {
      textAt(item.text, item.origin, item.font, item.color);
    }
    if (item.id == hotItem_) {
      const platform::Size size = TextSize(item.text, item.font);
      int width = size.width;
      // The measured width is that of the uncut title, so it is limited to the row: a title of 340
      // pixels in a row of 250 gets an underline of 250.
      if (recent) width = std::min(width, item.rect.right - item.origin.x);
      const int y = item.origin.y + size.height;
      c.FillRect({item.origin.x, y, item.origin.x + width, y + 1}, item.color);
    }
  }
  // Without a hot picture the normal one is drawn in both states.
  const Bitmap& closePicture = closeHot_ && !closeHotPicture_.IsEmpty() ? closeHotPicture_ : close_;
  if (!closePicture.IsEmpty()) c.DrawImage(closePicture.image(), {closeRect_.left, closeRect_.top});
  const Settings* settings = Settings::Global();
  if (settings && settings->ShowIntro && !tick_.IsEmpty())
    c.DrawImage(tick_.image(), layout_.showCheck);
  textAt(versionText_, layout_.version.origin, layout_.version.font, layout_.version.color);
  canvas.DrawImage(surface, {0, 0});
}

// Acts on the press of the left button. The close button is tested before the items and so wins
// where they overlap. The tutorials and the switch keep the screen open, other items end the
// dialog with their id, and a click beside them does nothing.
void IntroDlg::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown || event.button != platform::MouseButton::kLeft)
    return BaseDialog::OnMouse(event);
  if (closeRect_.Contains(event.point)) {
    OnCancel();
    return;
  }
  const int id = ItemAt(event.point);
  if (id == kTutorialsId) {
    OpenConfiguredPage(GetInstallation().TutorialsWebsite, kNoTutorialsPageText);
  } else if (id == kShowId) {
    ToggleShowIntro();
  } else if (id >= 0) {
    EndDialog(id);
  }
}

// Changes the setting in memory and stores it in the profile at once, so the choice lasts however
// the screen is left. Without a profile only the value in memory changes; the repaint shows or
// removes the tick.
void IntroDlg::ToggleShowIntro() {
  Settings* settings = Settings::Global();
  if (!settings) return;
  settings->ShowIntro = !settings->ShowIntro;
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt("Settings", "ShowIntro", settings->ShowIntro ? 1 : 0);
  Invalidate();
}

void IntroDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kToggleShowCommand) {
    ToggleShowIntro();
    return;
  }
  if (event.id == kHelpCommand) {
    OnHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

// Left empty so that a confirmation does not close the screen: there is no default choice, and a
// result comes from a clicked item or from OnCancel.
void IntroDlg::OnOK() {}

void IntroDlg::OnCancel() { EndDialog(-1); }

// Shows the screen until an action reports that it was carried out. If open is cancelled and
// answers false, for example, the user is back at the screen. A result with no case here, such as
// -1, ends the loop.
void RunWelcomeLoop(const std::function<int()>& show, const WelcomeActions& actions) {
  // An action that was not supplied counts as done; otherwise choosing it would only bring the
  // screen back.
  const auto run = [](const std::function<bool()>& action) { return !action || action(); };
  for (;;) {
    const int result = show();
    bool done = true;
    switch (result) {
      case 0:
        done = run(actions.newDesign);
        break;
      case 1:
        done = run(actions.open);
        break;
      case 2:
        done = run(actions.openSample);
        break;
      case 3:
        done = run(actions.wizard);
        break;
      default:
        // Only the ids of the kMaxRecent rows pass, so kFirstRecentId + 2 calls openRecent with 2.
        if (result >= IntroDlg::kFirstRecentId && result < IntroDlg::kFirstRecentId + kMaxRecent)
          done = !actions.openRecent || actions.openRecent(result - IntroDlg::kFirstRecentId);
        break;
    }
    if (done) return;
  }
}

}  // namespace caldrix
