/*
 * Shows delayed tool tips for the tools of one window and lays out their small marked-up texts.
 * The owner relays its mouse events; a move onto a tool makes it the pending one and starts a
 * timer on the tip window, whose ticks add up the rest time until ShowAt builds and shows the tip.
 * The same timer then watches the pointer and hides the tip once it has left. Impl holds the state
 * these steps share and names tools by their index in one list. Build places the words once, and
 * painting and link clicks use that result until the next build.
 */
#include "ui/tooltip.h"

#include <algorithm>
#include <map>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/popupwnd.h"
#include "platform/screen.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"

namespace caldrix {

// The tip's own records, in a named namespace because the tool tip's implementation (external
// linkage) holds them.
namespace detail {

// One laid-out word of the tip.
struct Piece {
  // LayOut fills this struct by position, so the order of the fields must match the braces there.
  // The text keeps its trailing blank.
  std::string text;
  bool bold = false;
  bool link = false;
  std::string message;
  // Top left corner, in client coordinates of the tip window.
  platform::Point at;
  int width = 0;
};

// One tool the tip serves.
struct ToolEntry {
  // AddTool and AddNoteOnlyTool fill this struct by position, so a new or moved field must be
  // matched there. An id of 0 means no footer and the plain text colour.
  int id = 0;
  std::string title;
  std::string body;
  // Not owned; null stands for the owner. ToolRect calls it at every lookup, so the object must
  // outlive this entry.
  platform::Wnd* window = nullptr;
  bool anchorRight = false;
  platform::Rect rect;
  int key = 0;
  bool onlyWithNote = false;
};

}  // namespace detail

namespace {

// The table's rows: key, help topic, the command whose name is the title, the body string.
struct ToolTipRow {
  int key;
  int topic;
  int titleFrom;
  int body;
};
// A topic of 0, as for 8606, leaves the help footer out. Entry 10169 borrows its title from
// command 10171.
constexpr ToolTipRow kToolTipRows[] = {
    {57643, 325, 57643, 9000},  {57644, 325, 57644, 9001}, {57601, 220, 57601, 9002},
    {57603, 220, 57603, 9003},  {57635, 146, 57635, 9004}, {57634, 146, 57634, 9005},
    {57637, 146, 57637, 9006},  {1004, 152, 1004, 9007},   {1701, 217, 1701, 9008},
    {1705, 292, 1705, 9009},    {1703, 227, 1703, 9010},   {1712, 351, 1712, 9011},
    {1716, 118, 1716, 10502},   {1713, 349, 1713, 9012},   {1904, 350, 1904, 9013},
    {6286, 163, 6286, 9014},    {1084, 199, 1084, 9015},   {1086, 199, 1086, 9016},
    {10169, 246, 10171, 10170}, {10793, 78, 10793, 10794}, {1704, 285, 1704, 9017},
    {1003, 137, 1003, 9018},    {1008, 137, 1008, 9019},   {1554, 116, 1554, 9020},
    {1557, 77, 1557, 9021},     {1549, 76, 1549, 9022},    {1550, 46, 1550, 9023},
    {1552, 37, 1552, 9024},     {1556, 60, 1556, 9025},    {1551, 62, 1551, 9026},
    {1555, 105, 1555, 9027},    {1553, 43, 1553, 9028},    {1910, 238, 1910, 9029},
    {8606, 0, 8606, 9030},      {1999, 170, 1999, 9031},   {1048, 262, 1048, 9032},
};

constexpr int kFooterString = 9636;
constexpr int kHelpMarkBitmap = 8357;
constexpr int kTipTimer = 260;
constexpr int kTipTimerMs = 100;
constexpr int kTipWidth = 212;
const platform::Color kTextColor{0x4A, 0x4A, 0x4A, 255};
const platform::Color kPlainTextColor{0, 0, 0, 255};
const platform::Color kLinkColor{0x1A, 0x5C, 0xC8, 255};
const platform::Color kBorderColor{0x9A, 0x9A, 0xA0, 255};
// The background runs from white through a faint to a light warm grey downwards.
constexpr uint32_t kGradient[] = {0xFFFFFF, 0xF6F2F2, 0xE0D4D4};

// The texts are read from the string table once, at the first call, and kept from then on, so the
// string table must be ready before anything looks up a tip.
const std::map<int, ToolTipText>& ToolTipTextMap() {
  static const std::map<int, ToolTipText> map = [] {
    std::map<int, ToolTipText> built;
    for (const ToolTipRow& row : kToolTipRows)
      built[row.key] = MakeToolTipText(row.key, row.titleFrom, row.body, row.topic);
    return built;
  }();
  return map;
}

// A run of text of one style, as the tip's small mark-up gives it: <b> bold, <a msg="..">
// a link; other tags are left out.
struct TextRun {
  std::string text;
  bool bold = false;
  bool link = false;
  std::string message;  // of a link
};

// Tags only switch the state in `current`; each stretch of text between tags becomes a run with
// the state at that time. Bold and link are independent, so a link may hold bold words.
std::vector<TextRun> ParseMarkup(std::string_view text) {
  std::vector<TextRun> runs;
  TextRun current;
  // Only the text is cleared: the style carries on into the next run until a tag changes it. Empty
  // stretches between adjacent tags give no run.
  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
  };
  while (!text.empty()) {
    if (text.front() == '<') {
      const size_t close = text.find('>');
      // A '<' with no '>' after it is not a tag and falls through to be kept as plain text.
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(1, close - 1);
        // The text before the tag must be stored first, while the old style is still set.
        flush();
        if (tag == "b") current.bold = true;
        if (tag == "/b") current.bold = false;
        if (tag == "/a") current.link = false;
        if (tag.substr(0, 2) == "a ") {
          current.link = true;
          const size_t quote = tag.find('"');
          // For the tag a msg="HELP" the quotes are at 6 and 11, so four characters from 7 on give
          // HELP. If either quote is absent the message is empty, but the run is still a link.
          const size_t end = quote == std::string_view::npos ? quote : tag.find('"', quote + 1);
          current.message = end == std::string_view::npos
                                ? std::string()
                                : std::string(tag.substr(quote + 1, end - quote - 1));
        }
        text.remove_prefix(close + 1);
        continue;
      }
    }
    current.text += text.front();
    text.remove_prefix(1);
  }
  flush();
  return runs;
}

// Both LayOut and OnPaint take their fonts from here, so the widths measured for a piece still fit
// when it is drawn.
platform::Font TipFont(bool bold) {
  platform::FontDesc desc = UIFont().desc();
  if (bold) desc.weight = 700;
  return platform::Font(desc);
}

using detail::Piece;

// Lays runs out in lines `width` wide from `top`: words wrap at blanks, "\n" breaks a line.
// Returns the height used.
int LayOut(const std::vector<TextRun>& runs, int left, int top, int width, int lineHeight,
           std::vector<Piece>& pieces) {
  int x = left;
  int y = top;
  // Kept across runs, so that a bold word in mid-sentence goes on in the same line.
  bool lineUsed = false;
  for (const TextRun& run : runs) {
    const platform::Font font = TipFont(run.bold);
    size_t pos = 0;
    while (pos < run.text.size()) {
      if (run.text[pos] == '\n') {
        x = left;
        y += lineHeight;
        lineUsed = false;
        ++pos;
        continue;
      }
      // The word ends at the next blank or line break. A blank at `pos` itself gives the word " ",
      // so every pass moves on by at least one character.
      size_t end = run.text.find_first_of(" \n", pos);
      if (end == std::string::npos) end = run.text.size();
      if (end < run.text.size() && run.text[end] == ' ') ++end;  // the blank stays with it
      const std::string word = run.text.substr(pos, end - pos);
      const int wordWidth =
          platform::MeasureText(word, font, platform::kTextSingleLine | platform::kTextNoPrefix)
              .width;
      // With left 6 and width 200, a 50 pixel word at x 160 would end at 210, past 206, and moves
      // down a line. A word too wide for an empty line stays there, since wrapping would only
      // leave a blank line above it.
      if (lineUsed && x + wordWidth > left + width && word != " ") {
        x = left;
        y += lineHeight;
      }
      pieces.push_back({word, run.bold, run.link, run.message, {x, y}, wordWidth});
      x += wordWidth;
      lineUsed = true;
      pos = end;
    }
  }
  // The last line counts in full: at line height 20, "a" gives 20, "a\nb" gives 40, and no text
  // gives 0.
  return lineUsed || y > top ? y - top + lineHeight : 0;
}

using detail::ToolEntry;

}  // namespace

// The pointer leads into the static map, which does not change after it is built, so callers may
// keep it.
const ToolTipText* FindToolTipText(int id) {
  const auto& map = ToolTipTextMap();
  const auto found = map.find(id);
  return found == map.end() ? nullptr : &found->second;
}

ToolTipText MakeToolTipText(int id, int titleId, int bodyStringId, int helpTopic) {
  ToolTipText text;
  text.id = id;
  text.helpTopic = helpTopic;
  text.title = GetCommandTextPart(0, static_cast<uint32_t>(titleId));
  text.body = bodyStringId ? GetResString(static_cast<uint32_t>(bodyStringId)) : std::string();
  // A title "Save" with the body "(Ctrl+S)\r\nSaves it." becomes "Save (Ctrl+S)" and "Saves it."
  // Without a closing bracket both stay as they are.
  if (!text.body.empty() && text.body.front() == '(') {
    const size_t close = text.body.find(')');
    if (close != std::string::npos) {
      text.title += " " + text.body.substr(0, close + 1);
      text.body.erase(0, close + 1);
      // If nothing but line breaks is left, the search gives npos and the whole body is erased.
      text.body.erase(0, text.body.find_first_not_of("\r\n"));
    }
  }
  return text;
}

// `pending` and `shown` are indexes into `tools`, with -1 for none. Tools are only appended or
// cleared as a whole, so an index stays right until RemoveTools, which resets both.
struct ToolTip::Impl {
  platform::Wnd* owner = nullptr;
  ToolTipOwner* handler = nullptr;
  std::unique_ptr<TipWindow> window;
  std::vector<ToolEntry> tools;
  int pending = -1;  // the tool the pointer rests on
  int shown = -1;
  // Time counted on the pending tool. Moves within the same tool do not reset it.
  int restMs = 0;
  // The last relayed move in screen coordinates, taken from the event and not from the system's
  // pointer.
  platform::Point lastPoint;
  // Where the system's pointer was when the owner last relayed a move.
  platform::Point relayPointer;
  // What the shown tip draws.
  std::vector<Piece> pieces;
  platform::Rect footerLine;  // client coordinates
  platform::Rect footerIcon;
  platform::Rect link;
  std::string linkMessage;
  int linkTool = 0;
  platform::Color textColor = kTextColor;
  Bitmap helpMark;
  std::string title;
  std::string body;
  std::string note;
  ToolTip::NoteSource noteSource;

  // Worked out afresh on each call, so a tool follows its window when that moves. Once the window
  // is gone the result is empty.
  platform::Rect ToolRect(const ToolEntry& tool) const {
    platform::Wnd* window = tool.window ? tool.window : owner;
    if (!window || !window->IsWindow()) return {};
    const platform::Rect screen = window->ScreenRect();
    if (tool.rect.IsEmpty()) return screen;
    return tool.rect.Offset(screen.left, screen.top);
  }
  // Where tools overlap, the one added first wins.
  int ToolAt(platform::Point screenPoint) const {
    for (size_t i = 0; i < tools.size(); ++i)
      if (ToolRect(tools[i]).Contains(screenPoint)) return static_cast<int>(i);
    return -1;
  }
  platform::Size Build(const ToolEntry& tool);
  void OnClick(platform::Point client);
  void OnTick(ToolTip& tip);
};

class TipWindow final : public platform::PopupWnd {
 public:
  TipWindow(ToolTip& tip, ToolTip::Impl& impl) : tip_(tip), impl_(impl) {}

  void OnPaint(platform::Canvas& canvas) override {
    const platform::Rect all = ClientRect();
    canvas.GradientFill(all, platform::Color::FromColorRef(kGradient[0]),
                        platform::Color::FromColorRef(kGradient[1]),
                        platform::Color::FromColorRef(kGradient[2]));
    canvas.FrameRect(all, kBorderColor);
    // The same flags as in LayOut's measuring, so that an ampersand is drawn as itself and takes
    // the width it was given.
    const unsigned flags = platform::kTextSingleLine | platform::kTextNoPrefix;
    for (const Piece& piece : impl_.pieces) {
      const platform::Rect rect =
          platform::Rect::FromSize(piece.at.x, piece.at.y, piece.width + 1, UIUnitY() + 4);
      const platform::Color color = piece.link ? kLinkColor : impl_.textColor;
      platform::FontDesc desc = TipFont(piece.bold).desc();
      desc.underline = piece.link;
      canvas.DrawText(piece.text, rect, platform::Font(desc), color, flags);
    }
    if (!impl_.footerLine.IsEmpty()) {
      canvas.FillRect(impl_.footerLine, kBorderColor);
      if (!impl_.helpMark.IsEmpty())
        impl_.helpMark.StretchDraw(canvas, impl_.footerIcon, nullptr, true);
    }
  }
  void OnMouse(const platform::MouseEvent& event) override {
    // Acts on the release of the button; OnClick checks whether the point is on the link.
    if (event.action == platform::MouseAction::kUp && event.button == platform::MouseButton::kLeft)
      impl_.OnClick(event.point);
  }
  void OnTimer(int id) override {
    if (id == kTipTimer) impl_.OnTick(tip_);
  }

 private:
  ToolTip& tip_;
  ToolTip::Impl& impl_;
};

// Fills everything the tip draws and returns its window size. `note` must be set before the call.
// With unscaled sizes and line height 20, a one-line title, a two-line body and a one-line footer
// give 6 + 24 + 40 + 9 + 20 + 6 = 105 pixels of height.
platform::Size ToolTip::Impl::Build(const ToolEntry& tool) {
  pieces.clear();
  // Emptying the link also switches off OnClick for a tip without a footer, though linkTool and
  // linkMessage keep their old values.
  footerLine = footerIcon = link = {};
  title = tool.title;
  body = tool.body;
  textColor = tool.id ? kTextColor : kPlainTextColor;
  const int width = DpiScale(kTipWidth);
  const int pad = DpiScale(6);
  const int lineHeight = UIUnitY();
  const int inner = width - 2 * pad;
  int y = pad;
  if (!tool.title.empty()) {
    // The title skips ParseMarkup, so a '<' in it shows as it stands.
    TextRun run{tool.title, true, false, {}};
    y += LayOut({run}, pad, y, inner, lineHeight, pieces) + DpiScale(4);
  }
  if (!tool.body.empty()) y += LayOut(ParseMarkup(tool.body), pad, y, inner, lineHeight, pieces);
  if (!note.empty()) {
    // The gap is needed only when something stands above the note.
    if (!tool.title.empty() || !tool.body.empty()) y += DpiScale(4);
    y += LayOut(ParseMarkup(note), pad, y, inner, lineHeight, pieces);
  }
  if (tool.id != 0) {
    y += DpiScale(4);
    footerLine = {pad, y, width - pad, y + 1};
    y += DpiScale(5);
    const int icon = DpiScale(16);
    // Centres the icon on the first footer line: a 16 pixel icon in a 20 pixel line starts 2
    // pixels down.
    footerIcon = platform::Rect::FromSize(pad, y + (lineHeight - icon) / 2, icon, icon);
    const size_t first = pieces.size();
    y += LayOut(ParseMarkup(GetResString(kFooterString)), pad + icon + DpiScale(4), y,
                inner - icon - DpiScale(4), lineHeight, pieces);
    // Starts at the footer's first piece, so links in the body or note do not add to the click
    // area.
    for (size_t i = first; i < pieces.size(); ++i) {
      if (!pieces[i].link) continue;
      const platform::Rect word =
          platform::Rect::FromSize(pieces[i].at.x, pieces[i].at.y, pieces[i].width, lineHeight);
      // Each link word widens one box around them all. If the link wraps, the box spans both
      // lines.
      link = link.IsEmpty()
                 ? word
                 : platform::Rect{std::min(link.left, word.left), std::min(link.top, word.top),
                                  std::max(link.right, word.right),
                                  std::max(link.bottom, word.bottom)};
      linkMessage = pieces[i].message;
    }
    linkTool = tool.id;
  }
  return {width, y + pad};
}

void ToolTip::Impl::OnClick(platform::Point client) {
  // The link and the click are both in the tip's client coordinates, so no conversion is needed.
  if (link.IsEmpty() || !link.Contains(client)) return;
  if (handler) handler->OnHelpLink(linkMessage, linkTool);
}

void ToolTip::Impl::OnTick(ToolTip& tip) {
  const platform::Point pointer = platform::CursorPos();
  if (shown >= 0) {
    // The tip stays while the pointer is over its tool or over the tip itself (its link).
    const bool overTool = ToolAt(pointer) == shown;
    const bool overTip = window && window->IsVisible() && window->ScreenRect().Contains(pointer);
    if (!overTool && !overTip) {
      // Gone for good: it comes again only when the pointer rests on a tool once more.
      tip.Hide();
      // Hide leaves `pending` set. Clearing it makes the next relayed move onto the tool count as
      // a new arrival and start the timer again.
      pending = -1;
      window->KillTimer(kTipTimer);
    }
    return;
  }
  // The owner hears of the pointer only while it is over the owner: a pointer that has moved
  // since and left the tool (or the owner) before the tip came must not bring it up where it
  // no longer is.
  if (pending >= 0 && pointer != relayPointer && ToolAt(pointer) != pending) pending = -1;
  // Nothing to wait for, so the timer stops itself here; RelayEvent starts it again when a move
  // lands on a tool.
  if (pending < 0) {
    restMs = 0;
    window->KillTimer(kTipTimer);
    return;
  }
  // At 100 ms a tick, the fifth tick reaches 500 and shows the tip. If ShowAt refuses, the count
  // stays up and each later tick tries again, so a note that turns up meanwhile still brings the
  // tip.
  restMs += kTipTimerMs;
  if (restMs >= kShowDelayMs) tip.ShowAt(lastPoint);
}

// Owner and handler are kept as plain pointers and must outlive the tip.
ToolTip::ToolTip(platform::Wnd& owner, ToolTipOwner* handler) : impl_(std::make_unique<Impl>()) {
  impl_->owner = &owner;
  impl_->handler = handler;
  impl_->window = std::make_unique<TipWindow>(*this, *impl_);
  // The size is a placeholder, as ShowAt moves the window before showing it. After a failure the
  // null window makes RelayEvent and ShowAt return at once.
  if (!impl_->window->Create(&owner, {0, 0, 1, 1})) {
    LogMessage("Error creating tooltip.");
    impl_->window.reset();
  }
  impl_->helpMark.ConstructFromResource(kHelpMarkBitmap);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
ToolTip::~ToolTip() = default;

void ToolTip::AddTool(int toolId, std::string title, std::string body, platform::Wnd* toolWindow,
                      bool anchorRight, const platform::Rect& rect, int key) {
  impl_->tools.push_back(
      {toolId, std::move(title), std::move(body), toolWindow, anchorRight, rect, key, false});
}

void ToolTip::AddNoteOnlyTool(int key, std::string title, bool anchorRight,
                              const platform::Rect& rect) {
  // Id 0 and a null window: the tip has no footer, and the rectangle is relative to the owner.
  impl_->tools.push_back({0, std::move(title), {}, nullptr, anchorRight, rect, key, true});
}

void ToolTip::SetNoteSource(NoteSource source) { impl_->noteSource = std::move(source); }

bool ToolTip::AddToolById(int id, platform::Wnd* toolWindow, bool anchorRight,
                          const platform::Rect& rect) {
  const ToolTipText* text = FindToolTipText(id);
  // A text with a title but no body counts as missing too.
  if (!text || text->body.empty()) {
    LogMessage("ToolTip text is missing for %d", id);
    return false;
  }
  AddTool(text->helpTopic, text->title, text->body, toolWindow, anchorRight, rect, id);
  return true;
}

void ToolTip::RemoveTools() {
  // Must come before the list is cleared, since `shown` is an index into it.
  Hide();
  impl_->tools.clear();
  impl_->pending = -1;
}

void ToolTip::RelayEvent(platform::Wnd& from, const platform::MouseEvent& event) {
  if (!impl_->window) return;
  const platform::Point screen = from.ClientToScreen(event.point);
  // Anything but a move, such as a press or the wheel, ends the tip and the wait. The next move
  // then starts counting from 0, even on the same tool.
  if (event.action != platform::MouseAction::kMove) {
    Hide();
    impl_->pending = -1;
    return;
  }
  const int tool = impl_->ToolAt(screen);
  impl_->lastPoint = screen;
  // OnTick compares this with the live pointer to learn whether it has moved since this event.
  impl_->relayPointer = platform::CursorPos();
  if (tool != impl_->pending) {
    // Hides at once when the pointer goes to another tool or to none, without waiting for a tick.
    if (impl_->shown >= 0 && tool != impl_->shown) Hide();
    impl_->pending = tool;
    impl_->restMs = 0;
  }
  if (tool >= 0) impl_->window->SetTimer(kTipTimer, kTipTimerMs);
}

bool ToolTip::ShowAt(platform::Point screenPoint) {
  Impl& impl = *impl_;
  if (!impl.window) return false;
  // Looked up again rather than taken from `pending`, so direct calls work without any relayed
  // move.
  int tool = impl.ToolAt(screenPoint);
  platform::Point anchor;
  if (tool >= 0) {
    const platform::Rect rect = impl.ToolRect(impl.tools[tool]);
    anchor = impl.tools[tool].anchorRight ? platform::Point{rect.right, rect.top}
                                          : platform::Point{rect.left + 1, rect.bottom};
  } else {
    // No tool under the point: fall back on the one being waited for, and place the tip below and
    // right of the point.
    tool = impl.pending;
    anchor = {screenPoint.x + 24, screenPoint.y + 22};
  }
  if (tool < 0 || tool >= static_cast<int>(impl.tools.size())) return false;
  const ToolEntry& entry = impl.tools[tool];
  // Asked on every showing, so the note fits the tool's present state. The source must not add or
  // remove tools, because `entry` refers into the list.
  impl.note = impl.noteSource ? impl.noteSource(entry.key) : std::string();
  if (entry.onlyWithNote && impl.note.empty()) return false;
  if (entry.title.empty() && entry.body.empty() && impl.note.empty()) return false;
  const platform::Size size = impl.Build(entry);
  platform::Rect rect = platform::Rect::FromSize(anchor.x, anchor.y, size.width, size.height);
  const platform::Rect work = platform::WorkAreaAt(anchor);
  if (!work.IsEmpty()) {
    // A tip from 1800 to 2012 in a work area ending at 1920 moves left by 92. Left and top are
    // checked last, so a tip too large for the area keeps its top left corner in view.
    if (rect.right > work.right) rect = rect.Offset(work.right - rect.right, 0);
    if (rect.left < work.left) rect = rect.Offset(work.left - rect.left, 0);
    if (rect.bottom > work.bottom) rect = rect.Offset(0, work.bottom - rect.bottom);
    if (rect.top < work.top) rect = rect.Offset(0, work.top - rect.top);
  }
  impl.window->Move(rect);
  impl.window->Show(true);
  impl.window->Invalidate();
  impl.shown = tool;
  // Makes further moves on this tool look unchanged to RelayEvent, so they neither hide the tip
  // nor restart the count.
  impl.pending = tool;
  // Needed for direct calls too: from here on the timer's work is to notice the pointer leaving.
  // If the pointer is over neither the tool nor the tip, the next tick hides it.
  impl.window->SetTimer(kTipTimer, kTipTimerMs);
  return true;
}

// Leaves `pending` and the timer alone, so a tip hidden from outside returns after a full delay if
// the pointer still rests there. Callers that want it gone clear `pending` themselves.
void ToolTip::Hide() {
  Impl& impl = *impl_;
  impl.shown = -1;
  impl.restMs = 0;
  if (impl.window && impl.window->IsWindow()) impl.window->Show(false);
}

bool ToolTip::IsShown() const { return impl_->shown >= 0; }

platform::Rect ToolTip::TipRect() const {
  return impl_->window && IsShown() ? impl_->window->ScreenRect() : platform::Rect{};
}

platform::Rect ToolTip::FooterLinkRect() const {
  // `shown` is set only by ShowAt after its window check, so a shown tip implies a window below.
  if (!IsShown() || impl_->link.IsEmpty()) return {};
  const platform::Rect tip = impl_->window->ScreenRect();
  return impl_->link.Offset(tip.left, tip.top);
}

platform::Wnd* ToolTip::window() const { return impl_->window.get(); }

const std::string& ToolTip::shownTitle() const { return impl_->title; }
const std::string& ToolTip::shownBody() const { return impl_->body; }
const std::string& ToolTip::shownNote() const { return impl_->note; }

}  // namespace caldrix
