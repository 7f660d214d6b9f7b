/*
 * Builds a drop-down menu from the owner's current texture text and the mode, then runs the chosen
 * entry. A press on the toggle reaches OnCommand, which opens the menu through ShowMenu; menu ids
 * come back through OnCommand into RunCommand. Each command reads the text afresh from the owner,
 * and all but Copy hand a result back through Send. Picture, gradient and brightness dialogs come
 * from the installed TextureDialogs, which may be null. Create must run before the toggle is used.
 */
#include "panels/textureoptionsbutton.h"

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/texturedialogs.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "persist/textcodec.h"
#include "platform/clipboard.h"
#include "platform/menu.h"
#include "platform/text.h"
#include "render/textures/texturespec.h"
#include "scene/scene.h"
#include "ui/colorwindow.h"
#include "ui/toggle.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kChangeText = 7207;
constexpr uint32_t kPictureText = 13780;
constexpr uint32_t kSolidColourText = 13781;
constexpr uint32_t kGradientText = 13782;
constexpr uint32_t kEditColourText = 13783;
constexpr uint32_t kPictureEditorText = 5352;
constexpr uint32_t kCopyCommandText = 57634;
constexpr uint32_t kPasteCommandText = 57637;
// The small-strip icon of the drop-down arrow.
constexpr int kDownArrowIcon = 5;

constexpr std::string_view kMaterialClipboardKind = "Material";
// The longest texture text a row or dialog takes, in UTF-16 units.
constexpr size_t kMaxTextureText = 259;

struct MenuEntries {
  bool picture = false;
  bool solidColour = false;
  bool gradient = false;
  bool editColour = false;  // for a picture only, except in the adjusting modes
  // Offers the edit entry whatever the texture's kind; BuildMenu still grays it when the text is
  // empty.
  bool editAlways = false;
};

// Modes not listed here, such as 7 and 8, get none of these entries, so their menu holds just
// Change, Copy and Paste.
MenuEntries EntriesOf(int32_t mode) {
  MenuEntries e;
  switch (mode) {
    case 1:
    case 2:
    case 4:
    case 9:
    case 10:
      e.picture = e.solidColour = e.editColour = true;
      break;
    case 3:
      e.picture = e.solidColour = e.gradient = e.editColour = true;
      break;
    case 11:
      e.picture = e.editColour = true;
      break;
    case 5:
    case 6:
      e.editAlways = true;
      break;
    default:
      break;
  }
  return e;
}

// Decodes the clipboard bytes as UTF-16, low byte first. Returns an empty text when the format is
// absent, which Paste treats as nothing to do.
std::string ReadClipboardText() {
  std::vector<uint8_t> bytes;
  if (!platform::Clipboard::Get(Scene::ClipboardFormat(kMaterialClipboardKind), &bytes)) return {};
  // Halving the size drops an odd last byte, so the loop never reads past the end.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  // Cuts at the first zero unit. Without one, find returns npos, the largest size_t, and the
  // minimum keeps the full length.
  units.resize(std::min(units.size(), units.find(u'\0')));
  return platform::Utf16ToUtf8(units);
}

}  // namespace

TextureOptionsButton::TextureOptionsButton(TextureOptionsOwner& owner, const std::string& folders,
                                           const std::string& title, int32_t contextId,
                                           int32_t mode)
    : owner_(owner), folderText_(folders), title_(title), contextId_(contextId), mode_(mode) {
  // The list is kept in both forms: split for folders(), and as the original text that the
  // choosers take.
  SplitString(folders, folders_, ',');
}

TextureOptionsButton::~TextureOptionsButton() {
  // The toggle is a child of this window, so it goes before its parent is destroyed.
  toggle_.reset();
  Destroy();
}

bool TextureOptionsButton::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!platform::Wnd::Create(parent, rect, 0, 0))
    ReportFatalError("Error creating TextureOptionsButton window");
  toggle_ = std::make_unique<Toggle>(false, true);
  toggle_->Create(this, {0, 0, rect.Width(), rect.Height()}, kToggleId, "");
  toggle_->iconIndex = kDownArrowIcon;
  Show(true);
  return true;
}

void TextureOptionsButton::EnableButton(bool enable) {
  // The toggle is dereferenced without a test, so call this only after Create. IsButtonEnabled may
  // be asked earlier and then returns false.
  Enable(enable);
  toggle_->Enable(enable);
}

bool TextureOptionsButton::IsButtonEnabled() const { return toggle_ && toggle_->IsEnabled(); }

platform::Menu TextureOptionsButton::BuildMenu() {
  using Item = platform::MenuItemTemplate;
  const std::string current = owner_.GetTextureText(false);
  const TextureSpec look = ParseTextureSpec(current);
  // An empty text counts as a picture here so that neither the colour nor the gradient entry is
  // checked. The separate picture flag stays false, so the picture entry is not checked either.
  const int32_t kind = current.empty() ? kTexturePicture : look.kind;
  const bool picture = !current.empty() && kind == kTexturePicture;
  const MenuEntries entries = EntriesOf(mode_);
  TextureDialogs* dialogs = GetTextureDialogs();

  std::vector<Item> items;
  auto item = [&items](int id, std::string text, bool enabled, bool checked) {
    Item entry;
    entry.id = id;
    entry.text = std::move(text);
    entry.flags =
        (enabled ? 0u : unsigned{Item::kGrayed}) | (checked ? unsigned{Item::kChecked} : 0u);
    items.push_back(std::move(entry));
  };
  auto separator = [&items] {
    // Skips a separator at the top or directly after another one, so groups that add no entries
    // leave no double lines. In mode 7 the result is Change, one separator, Copy and Paste.
    if (items.empty() || items.back().kind == Item::Kind::kSeparator) return;
    Item entry;
    entry.kind = Item::Kind::kSeparator;
    items.push_back(entry);
  };
  item(kChange, GetResString(kChangeText), true, false);
  separator();
  if (entries.picture) item(kPicture, GetResString(kPictureText), dialogs != nullptr, picture);
  if (entries.solidColour)
    item(kSolidColour, GetResString(kSolidColourText), true, kind == kTextureSolidColour);
  if (entries.gradient)
    item(kGradient, GetResString(kGradientText), dialogs != nullptr, kind == kTextureGradient);
  if ((entries.editColour && picture) || entries.editAlways) {
    separator();
    item(kEditColour, GetResString(kEditColourText), dialogs != nullptr && !current.empty(), false);
    separator();
  }
  // A texture definition of the library is no picture a picture editor can open.
  const bool editable = picture && !GetSuperFileMgr()->IsTexFile(look.name);
  // Within 1 to 11, modes 7 and 8 never offer the editor. The entry is grayed when there is no
  // host or the host has no picture editor.
  if (mode_ >= 1 && mode_ <= 11 && mode_ != kLightProfileMode && mode_ != 8 && editable) {
    item(kPictureEditor, GetResString(kPictureEditorText),
         GetUiHost() && GetUiHost()->HasPictureEditor(), false);
  }
  separator();
  bool canPaste = platform::Clipboard::Has(Scene::ClipboardFormat(kMaterialClipboardKind));
  if (canPaste && mode_ != 3) {
    // Gradients go only where gradients are offered.
    const std::string text = ReadClipboardText();
    // A number 1 after the first '*' marks a gradient text, which disables Paste in every mode but
    // 3.
    const size_t star = text.find('*');
    if (star != std::string::npos && ParseCInteger(std::string_view(text).substr(star + 1)) == 1)
      canPaste = false;
  }
  item(kCopy, GetStringFirstLine(kCopyCommandText), !current.empty(), false);
  item(kPaste, GetStringFirstLine(kPasteCommandText), canPaste, false);
  return platform::Menu(items);
}

void TextureOptionsButton::ShowMenu(platform::Point screenPoint) {
  if (!IsButtonEnabled() || !toggle_->IsVisible()) return;
  const platform::Menu menu = BuildMenu();
  // kAtToggle is a marker, not a real position, and is replaced by the toggle's lower right corner
  // in screen coordinates.
  if (screenPoint == kAtToggle) {
    const platform::Rect client = toggle_->ClientRect();
    screenPoint = toggle_->ClientToScreen({client.right, client.bottom});
  }
  menu.TrackPopup(*this, screenPoint);
  // Releases the toggle that OnCommand pressed before opening the menu.
  if (toggle_->down) {
    toggle_->down = false;
    toggle_->Invalidate();
  }
}

void TextureOptionsButton::RunCommand(int id) {
  switch (id) {
    // Change reopens the chooser that matches the current kind. An empty text, or a kind that is
    // neither colour nor gradient, goes to the picture chooser.
    case kChange: {
      const std::string current = owner_.GetTextureText(false);
      const int32_t kind = current.empty() ? kTexturePicture : ParseTextureSpec(current).kind;
      if (kind == kTextureSolidColour) return ChooseColour();
      if (kind == kTextureGradient) return ChooseGradient();
      return ChoosePicture();
    }
    case kPicture:
      return ChoosePicture();
    case kSolidColour:
      return ChooseColour();
    case kGradient:
      return ChooseGradient();
    case kEditColour:
      return EditColour();
    case kPictureEditor:
      return EditInPictureEditor();
    case kCopy:
      return Copy();
    case kPaste:
      return Paste();
    default:
      break;
  }
}

std::vector<int32_t> TextureOptionsButton::ModelOrPictureKinds() {
  return {kFileKindModel, kFileKindTree, kFileKindPicture};
}

void TextureOptionsButton::ChoosePicture() {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  // The light-profile and symbol rows also pick their own kind of file.
  std::vector<int32_t> kinds{kFileKindPicture};
  if (mode_ == kSymbolMode) kinds.push_back(kFileKindSymbol);
  if (mode_ == kLightProfileMode) kinds.push_back(kFileKindLight);
  // This mode replaces the list, while the two modes above add to it. A single kind goes to the
  // plain picture chooser; mode 5, with two kinds, goes to ChooseLibraryItem.
  if (mode_ == kModelOrPictureMode) kinds = ModelOrPictureKinds();
  const std::string current = owner_.GetTextureText(false);
  std::optional<std::string> path =
      kinds.size() == 1
          ? dialogs->ChoosePicture(this, current, folderText_, title_, contextId_)
          : dialogs->ChooseLibraryItem(this, kinds, current, folderText_, title_, contextId_);
  // No result means nothing was chosen, and the owner's texture stays as it was.
  if (path) Send(*path, true);
}

void TextureOptionsButton::ChooseColour() {
  const TextureSpec current = ParseTextureSpec(owner_.GetTextureText(false));
  // The dialog starts at white unless the current texture is already a solid colour.
  const uint32_t start = current.kind == kTextureSolidColour ? current.colour : 0xFFFFFFFFu;
  const std::optional<uint32_t> chosen = AskSwatchColour(this, start & 0xFFFFFF);
  if (!chosen) return;
  TextureSpec solid;
  solid.kind = kTextureSolidColour;
  // The top byte is masked off for the dialog and set to 0xFF again here, so a chosen 0x123456 is
  // stored as 0xFF123456.
  solid.colour = *chosen | 0xFF000000u;
  Send(FormatTextureSpec(solid), true);
}

void TextureOptionsButton::ChooseGradient() {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  if (std::optional<std::string> text = dialogs->EditGradient(this, owner_.GetTextureText(false)))
    Send(*text, true);
}

void TextureOptionsButton::EditColour() {
  TextureDialogs* dialogs = GetTextureDialogs();
  const std::string before = owner_.GetTextureText(false);
  if (!dialogs || before.empty()) return;
  std::function<void(const std::string&)> live;
  // Live previews exist in mode 6 alone and are sent as not final. In other modes the callback
  // stays empty, and the owner hears just the closing text.
  if (mode_ == 6) live = [this](const std::string& text) { Send(text, false); };
  const std::optional<std::string> result = dialogs->EditBrightness(this, before, live);
  // Cancel sends the text from before, which undoes a live preview.
  Send(result ? *result : before, true);
}

void TextureOptionsButton::EditInPictureEditor() {
  UiHost* host = GetUiHost();
  const std::string current = owner_.GetTextureText(false);
  // Repeats the menu's conditions because RunCommand is public and can be called without BuildMenu
  // having grayed or omitted the entry.
  if (!host || !host->HasPictureEditor() || current.empty()) return;
  const TextureSpec look = ParseTextureSpec(current);
  if (look.kind != kTexturePicture || GetSuperFileMgr()->IsTexFile(look.name)) return;
  // The editor names the file it saved by its full path; the texture is its data path.
  const std::string edited = host->EditPictureInEditor(current, mode_ == kSymbolMode);
  if (!edited.empty()) Send(MakeRelativeDataPath(edited), true);
}

void TextureOptionsButton::Copy() {
  const std::string text = owner_.GetTextureText(true);
  if (text.empty()) return;
  std::vector<uint8_t> bytes;
  // Each unit is written low byte first, matching ReadClipboardText: 'A' becomes 0x41, 0x00. The
  // two zero bytes after the loop are the terminator at which that function cuts.
  for (char16_t unit : platform::Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  platform::Clipboard::Set(Scene::ClipboardFormat(kMaterialClipboardKind), bytes);
}

void TextureOptionsButton::Paste() {
  std::string text = ReadClipboardText();
  if (text.empty()) return;
  // Longer clipboard texts are cut, never in the middle of a character.
  text.resize(detail::Utf8PrefixForUtf16Units(text, kMaxTextureText));
  if (text.find('?') != std::string::npos) {
    // Texture parameters travel only between buttons of the same mode.
    std::vector<std::string> parts;
    SplitString(text, parts, '?');
    // The part after the first '?' is the mode number. Text such as "a.jpg?3" stays whole when
    // pasted in mode 3, but in mode 1 it is cut to "a.jpg".
    if (parts.size() < 2 || ParseCInteger(parts[1]) != mode_) text.resize(text.find('?'));
  }
  Send(text, true);
}

void TextureOptionsButton::OnSize(int width, int height) {
  // toggle_ is null until Create has made it, so a size event before then has nothing to move.
  if (width > 0 && height > 0 && toggle_) toggle_->Move({0, 0, width, height});
}

void TextureOptionsButton::OnCommand(const platform::CommandEvent& event) {
  // The toggle's id, 106, lies inside the menu's id range, so it must be handled before the range
  // test below. 107 also passes that test, but RunCommand has no case for it and ignores it.
  if (event.id == kToggleId) {
    toggle_->down = true;
    toggle_->Invalidate();
    return ShowMenu(kAtToggle);
  }
  if (event.id >= kPicture && event.id <= kPaste) return RunCommand(event.id);
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
