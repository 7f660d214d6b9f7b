/*
 * Keeps a flat list of buttons that parents links into a tree, and shows the open part of it as a
 * scrolling column. buttons, names, parents, visible and heights_ are parallel, so one index means
 * the same button in each. A click reaches OnCommand, which presses one branch; UpdateTree
 * recomputes visible from the pressed states, Layout derives the scroll range, and PositionButtons
 * places what IsShown allows. Owners add buttons first and call UpdateTree afterwards, as a new
 * button stays hidden until then.
 */
#include "ui/buttonlist.h"

#include <algorithm>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/scrollbar.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/toggle.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

int ListMargin() { return DpiScale(4); }
int ListIndent() { return DpiScale(18); }
int ScrollBarWidth() { return DpiScale(17); }
// The connector line between a child and its parent.
constexpr uint32_t kConnectorColour = 0x004E4C4B;

int ThemeButtonHeight() {
  const UITheme* theme = GetUITheme();
  return theme && theme->buttonHeight() > 0 ? theme->buttonHeight() : DpiScale(24);
}

}  // namespace

ButtonList::ButtonList(platform::Wnd* parent)
    : scrollBar_(std::make_unique<platform::ScrollBar>()) {
  if (!Create(parent, {0, 0, 1, 1})) {
    ReportFatalError("Error creating ButtonList");
    return;
  }
  scrollBar_->Create(this, {0, 0, 1, 1}, 0, 0, true);
  scrollBar_->Show(true);
  Show(true);
}

// Defaulted here, where Toggle and ScrollBar are complete types, because the unique_ptr members
// cannot delete the types the header only forward declares.
ButtonList::~ButtonList() = default;

int ButtonList::LineScroll() const { return DpiScale(4) + ThemeButtonHeight(); }

platform::Rect ButtonList::ButtonRect(int k) const {
  const platform::Rect screen = buttons[k]->ScreenRect();
  const platform::Point topLeft = ScreenToClient({screen.left, screen.top});
  return {topLeft.x, topLeft.y, topLeft.x + screen.Width(), topLeft.y + screen.Height()};
}

int ButtonList::ContentWidth() const {
  return std::max(0, ClientRect().Width() - ScrollBarWidth());
}

void ButtonList::AddButton(const std::string& name, int id, int parent, const Bitmap* image,
                           const Bitmap* mask, const char* caption) {
  const int m = ListMargin();
  const int height = image ? std::max(image->height(), DpiScale(36)) : ThemeButtonHeight();
  int top = 0;
  for (int h : heights_) top += h + m;
  auto button = std::make_unique<Toggle>(true, false);
  // At the initial 1-pixel width ContentWidth is 0, so the max keeps the right edge one pixel
  // beyond the left.
  button->Create(this, {m, top, std::max(m + 1, ContentWidth() - m), top + height}, id,
                 caption ? caption : name);
  button->Show(false);
  // The toggle keeps copies and draws the picture through its mask in place of the caption.
  if (image) button->image = std::make_unique<Bitmap>(image->image());
  if (image && mask) button->mask = std::make_unique<Bitmap>(mask->image());
  buttons.push_back(std::move(button));
  heights_.push_back(height);
  parents.push_back(parent);
  names.push_back(name);
  visible.push_back(false);
}

Toggle* ButtonList::FindButton(const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return buttons[i].get();
  return nullptr;
}

void ButtonList::ReleaseAll() {
  for (auto& button : buttons) {
    if (!button->down) continue;
    button->down = false;
    button->Invalidate();
  }
}

int ButtonList::Depth(int k) const {
  int depth = 0;
  // The bound on depth ends the walk if parents ever forms a loop. A grandchild of a top-level
  // button has depth 2 and is indented twice.
  for (int p = parents[k]; p >= 0 && depth <= static_cast<int>(parents.size()); p = parents[p])
    ++depth;
  return depth;
}

bool ButtonList::IsShown(int index) const {
  if (!visible[index]) return false;
  int steps = 0;
  // visible dates from the last UpdateTree, so the pressed states are walked again here. More
  // steps than there are buttons means a loop and counts as hidden.
  for (int p = parents[index]; p >= 0; p = parents[p]) {
    if (!buttons[p]->down || ++steps > static_cast<int>(parents.size())) return false;
  }
  return true;
}

void ButtonList::PressAncestors(int k) {
  int steps = 0;
  for (int p = parents[k]; p >= 0 && steps++ <= static_cast<int>(parents.size()); p = parents[p])
    buttons[p]->down = true;
}

// Descends from k one level per pass: the last pressed child is followed, or the first child is
// pressed when none is. A button without children is returned as the leaf; the guard ends the
// descent if parents loops.
int ButtonList::SelectFirstLeaf(int k) {
  for (size_t guard = 0; guard <= buttons.size(); ++guard) {
    int chosen = -1;
    int first = -1;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      if (parents[i] != k) continue;
      if (first < 0) first = i;
      if (buttons[i]->down) chosen = i;
    }
    if (first < 0) return k;
    if (chosen < 0) chosen = first;
    if (!buttons[chosen]->down) {
      buttons[chosen]->down = true;
      buttons[chosen]->Invalidate();
    }
    k = chosen;
  }
  return k;
}

void ButtonList::UpdateTree() {
  const size_t n = buttons.size();
  std::vector<bool> wasDown(n), wasVisible = visible;
  // Taken before PressAncestors runs, so the ancestors it presses count as a change.
  for (size_t i = 0; i < n; ++i) wasDown[i] = buttons[i]->down;
  for (size_t i = 0; i < n; ++i)
    if (buttons[i]->down) PressAncestors(static_cast<int>(i));
  bool changed = false;
  for (size_t i = 0; i < n; ++i) {
    // Testing the direct parent is enough, because a pressed parent has had its own ancestors
    // pressed above.
    const bool show = parents[i] < 0 || buttons[parents[i]]->down;
    visible[i] = show;
    changed |= show != wasVisible[i] || buttons[i]->down != wasDown[i];
  }
  if (active && changed) Layout();
}

void ButtonList::Layout() {
  const int m = ListMargin();
  int total = 0;
  int top = -1;
  int bottom = -1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!visible[i]) continue;
    // The last pressed button in list order wins. bottom includes the margin below: with margin 4
    // and three visible buttons 24 high, the third spans 56 to 84, so a page of 60 at position 0
    // scrolls to 24.
    if (buttons[i]->down) {
      top = total;
      bottom = total + heights_[i] + m;
    }
    total += heights_[i] + m;
  }
  const int page = ClientRect().Height();
  scrollMax_ = total;
  scrollPage_ = page;
  scrollBar_->SetRange(0, std::max(0, total - page));
  scrollBar_->SetPage(page);
  int position = scrollPos_;
  // The list is created 1 pixel high, too small to hold a button, so the position does not follow
  // one yet.
  if (top >= 0 && page > 1) {
    if (top < position)
      position = top;
    else if (bottom > position + page)
      position = bottom - page;
  }
  ScrollTo(position);
  PositionButtons();
}

void ButtonList::ScrollTo(int position) {
  // The inner max keeps the upper bound at 0 when the content is shorter than the page; std::clamp
  // needs bounds in order.
  scrollPos_ = std::clamp(position, 0, std::max(0, scrollMax_ - scrollPage_));
  scrollBar_->SetPos(scrollPos_);
}

void ButtonList::PositionButtons() {
  const int m = ListMargin();
  const int right = ContentWidth() - m;
  int y = -scrollPos_;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool shown = IsShown(static_cast<int>(i));
    buttons[i]->Show(shown);
    if (!shown) continue;
    const int left = m + Depth(static_cast<int>(i)) * ListIndent();
    buttons[i]->Move({left, y, std::max(left + 1, right), y + heights_[i]});
    y += heights_[i] + m;
  }
  Invalidate();
}

void ButtonList::OnButtonCommand(int id) {
  if (!active) return;
  int k = -1;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->id() == id) k = static_cast<int>(i);
  if (k < 0) return;
  // Clearing every press first leaves a single branch open: the descent then takes first children,
  // and UpdateTree presses the ancestors of k again.
  ReleaseAll();
  buttons[k]->down = true;
  buttons[k]->Invalidate();
  int reported = id;
  const bool hasChildren = std::find(parents.begin(), parents.end(), k) != parents.end();
  if (hasChildren) {
    const int leaf = SelectFirstLeaf(k);
    UpdateTree();
    reported = buttons[leaf]->id();
  }
  if (platform::Wnd* parent = Parent()) parent->SendCommand(reported, 0, nullptr);
}

void ButtonList::OnCommand(const platform::CommandEvent& event) {
  if (event.id >= kFirstButtonId && event.id <= kLastButtonId) OnButtonCommand(event.id);
}

void ButtonList::OnScroll(const platform::ScrollEvent& event) {
  int position = scrollPos_;
  switch (event.code) {
    case platform::ScrollBar::kLineUp:
      position -= LineScroll();
      break;
    case platform::ScrollBar::kLineDown:
      position += LineScroll();
      break;
    case platform::ScrollBar::kPageUp:
      position -= DpiScale(80);
      break;
    case platform::ScrollBar::kPageDown:
      position += DpiScale(80);
      break;
    case platform::ScrollBar::kThumbTrack:
      position = event.position;
      break;
    default:
      return;
  }
  const int before = scrollPos_;
  ScrollTo(position);
  // ScrollTo clamps, so a request past either end can leave the position as it was, with nothing
  // to move.
  if (scrollPos_ != before) {
    PositionButtons();
    Update();
  }
}

bool ButtonList::OnWheel(const platform::WheelEvent& event) {
  // One line a message however far the wheel turned: the list is short and a notch that
  // jumps several categories loses the user's place.
  platform::ScrollEvent scroll;
  scroll.vertical = true;
  scroll.code = event.notches > 0 ? platform::ScrollBar::kLineUp : platform::ScrollBar::kLineDown;
  if (event.notches != 0) OnScroll(scroll);
  return true;
}

void ButtonList::OnSize(int width, int height) {
  scrollBar_->Move({width - ScrollBarWidth(), 0, width, height});
  Layout();
}

void ButtonList::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  const int half = ListIndent() / 2;
  canvas.SetPen(ThemeColor(kConnectorColour));
  for (size_t i = 1; i < buttons.size(); ++i) {
    const int p = parents[i];
    if (p < 0 || !IsShown(static_cast<int>(i))) continue;
    const platform::Rect r = ButtonRect(static_cast<int>(i));
    const platform::Rect pr = ButtonRect(p);
    const int middle = (r.top + r.bottom) / 2;
    // With an indent of 18 the vertical runs 9 left of the child. For a child at left 22, from 28
    // to 52, under a parent at left 4, from 0 to 24, the lines go from (22, 40) to (13, 40) and up
    // to (13, 23).
    canvas.Line({r.left, middle}, {r.left - half, middle});
    canvas.Line({r.left - half, middle}, {r.left - half, pr.bottom - 1});
  }
}

}  // namespace caldrix
