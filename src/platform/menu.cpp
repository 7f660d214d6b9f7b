/*
 * Keeps a tree of menu nodes, each pairing a QMenu with a list of entries in the same order, and
 * offers it through Menu handles that share the nodes. Operations by position index one node's
 * entries; operations by command id search the popups too, then change the action that was found.
 * TrackPopup gives the tree its owner, places the menu, runs its loop, tells the owner that it
 * closed and posts the chosen command. Null handles are tested before a node is used, so calls on
 * them do nothing or give an empty answer.
 */
#include "platform/menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>

#include <functional>
#include <utility>

#include "platform/modalscript.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"
#include "platform/wnd.h"

namespace caldrix::platform {

namespace {

// Grayed items are highlighted as the pointer passes over them, as on Windows, so that the
// menu's owner hears OnMenuSelect for them too (its help bar says why they are grayed).
class MenuStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One style for every menu, owned by the application (made again for a new one).
QStyle* SharedMenuStyle() {
  // The application deletes the style as its child, which clears this QPointer, so the next call
  // under a new application makes another instead of returning a dangling pointer.
  static QPointer<MenuStyle> style;
  if (!style && QCoreApplication::instance()) {
    style = new MenuStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

struct Menu::Node {
  struct Entry {
    QAction* action;              // owned by `menu`
    std::shared_ptr<Node> popup;  // for a popup entry
    int id;                       // 0 for separators and popups
    bool checked;
  };

  Node() : menu(std::make_unique<QMenu>()) {
    // QWidget::setStyle does not take ownership, so one style can serve many menus. Without an
    // application there is none, and the menu keeps the default style.
    if (QStyle* style = SharedMenuStyle()) menu->setStyle(style);
    // The handler captures the node itself. The menu is both sender and context, and the node owns
    // it, so the connection ends with the node.
    QObject::connect(menu.get(), &QMenu::hovered, menu.get(), [this](QAction* action) {
      // The toolkit tells the menus that opened this one too: only the item's own answers.
      Wnd* wnd = WndOf(owner);
      // Each action is made with the menu it stands in as its parent, so one whose parent is
      // another menu comes from an opened popup, and that popup's node reports it.
      if (!wnd || action->parent() != menu.get() || action == highlighted) return;
      highlighted = action;
      MenuSelectEvent event;
      if (action->menu())
        event.popup = true;
      else
        event.id = action->data().toInt();
      WndDispatch::MenuSelect(*wnd, event);
    });
    // Forgetting the last item lets the same item be reported again the next time the menu opens.
    QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(),
                     [this] { highlighted = nullptr; });
  }

  // The entry of the command, depth first through the popups.
  std::pair<Node*, size_t> Find(int id) {
    // With item 5, a popup holding 7 and 9, then another item 7, Find(7) gives the popup's node
    // with index 0, not the later item. Popups and separators also store id 0 but are never
    // matched, so Find(0) gives only a real item with that id.
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& entry = entries[i];
      if (entry.popup) {
        if (auto found = entry.popup->Find(id); found.first) return found;
      } else if (!entry.action->isSeparator() && entry.id == id) {
        return {this, i};
      }
    }
    return {nullptr, 0};
  }
  // Unlike Find, this also matches the action of a popup entry. The pointer points into a node's
  // vector, so it holds only until that node's entries change.
  Entry* FindAction(const QAction* action) {
    for (Entry& entry : entries) {
      if (entry.action == action) return &entry;
      if (entry.popup)
        if (Entry* found = entry.popup->FindAction(action)) return found;
    }
    return nullptr;
  }

  void Insert(int position, Entry entry) {
    // With three entries, position 1 goes before the second one; 3, 7 and -1 all go to the end.
    const size_t at = position < 0 || static_cast<size_t>(position) > entries.size()
                          ? entries.size()
                          : static_cast<size_t>(position);
    // The action that follows must be read before the vector changes. Null makes insertAction
    // append, so the menu and the entries stay in the same order.
    QAction* before = at < entries.size() ? entries[at].action : nullptr;
    menu->insertAction(before, entry.action);
    entries.insert(entries.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
  }

  void AddItem(int position, int id, std::string_view text, unsigned flags) {
    auto* action = new QAction(ToQString(text), menu.get());
    action->setData(id);
    action->setEnabled(!(flags & MenuItemTemplate::kGrayed));
    const bool checked = flags & MenuItemTemplate::kChecked;
    // An item is checkable only while it is checked, so the toolkit does not flip an unchecked one
    // when it is chosen.
    action->setCheckable(checked);
    action->setChecked(checked);
    Insert(position, {action, nullptr, id, checked});
  }

  void AddPopup(int position, std::string_view text, std::shared_ptr<Node> popup) {
    auto* action = new QAction(ToQString(text), menu.get());
    // QAction::setMenu does not take ownership; the shared node in the entry keeps the popup's
    // menu alive.
    action->setMenu(popup->menu.get());
    // A popup added later would otherwise have no owner to report to until the next SetOwner.
    popup->SetOwner(owner);
    Insert(position, {action, std::move(popup), 0, false});
  }

  void Build(const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items) {
      switch (item.kind) {
        case MenuItemTemplate::Kind::kItem:
          AddItem(-1, item.id, item.text, item.flags);
          break;
        case MenuItemTemplate::Kind::kSeparator: {
          auto* action = new QAction(menu.get());
          action->setSeparator(true);
          Insert(-1, {action, nullptr, 0, false});
          break;
        }
        case MenuItemTemplate::Kind::kPopup: {
          auto popup = std::make_shared<Node>();
          // The popup is filled before it is attached, so the owner that AddPopup hands down
          // reaches its nested popups as well.
          popup->Build(item.items);
          AddPopup(-1, item.text, std::move(popup));
          // AddPopup takes no flags, so graying is applied to the entry it has just appended.
          if (item.flags & MenuItemTemplate::kGrayed) entries.back().action->setEnabled(false);
          break;
        }
      }
    }
  }

  // The index must be valid. Erasing the entry gives up this menu's share of a popup, which lives
  // on if a handle still refers to it; the action is kept aside first because it must still be
  // taken out of the menu and deleted.
  void RemoveAt(size_t index) {
    QAction* action = entries[index].action;
    entries.erase(entries.begin() + static_cast<ptrdiff_t>(index));
    menu->removeAction(action);
    delete action;
  }

  void SetOwner(QWidget* widget) {
    owner = widget;
    for (Entry& entry : entries)
      if (entry.popup) entry.popup->SetOwner(widget);
  }

  // The chosen action's command, with its check mark as the program last set it (the
  // toolkit flips a checkable action when it is chosen). -1 for an action of no item.
  int Chosen(QAction* action) {
    // QMenu::exec gives null when the menu closes without a choice, which ends as -1 here.
    Entry* entry = action ? FindAction(action) : nullptr;
    if (!entry || entry->popup || action->isSeparator()) return -1;
    action->setChecked(entry->checked);
    return entry->id;
  }

  QPointer<QWidget> owner;  // the window that hears OnMenuSelect
  // The item last reported: the toolkit tells of it again as the pointer moves on it.
  QPointer<QAction> highlighted;
  // Index for index the same as the menu's actions, separators included.
  std::vector<Entry> entries;
  // Declared after `entries`: this menu and its actions go before the popups' menus.
  std::unique_ptr<QMenu> menu;
};

Menu::Menu() : node_(std::make_shared<Node>()) {}

Menu::Menu(const std::vector<MenuItemTemplate>& items) : Menu() { node_->Build(items); }

Menu::Menu(std::shared_ptr<Node> node) : node_(std::move(node)) {}

Menu::~Menu() = default;
Menu::Menu(const Menu& other) = default;
Menu& Menu::operator=(const Menu& other) = default;

// A null handle counts 0, so the range checks of the methods by position also keep them from using
// a null node.
int Menu::Count() const { return node_ ? static_cast<int>(node_->entries.size()) : 0; }

int Menu::IdAt(int position) const {
  if (position < 0 || position >= Count()) return -1;
  const Node::Entry& entry = node_->entries[static_cast<size_t>(position)];
  return entry.popup ? -1 : entry.id;
}

std::string Menu::TextAt(int position) const {
  if (position < 0 || position >= Count()) return {};
  const Node::Entry& entry = node_->entries[static_cast<size_t>(position)];
  return entry.action ? FromQString(entry.action->text()) : std::string();
}

Menu Menu::SubMenu(int position) const {
  if (position < 0 || position >= Count()) return Menu(nullptr);
  // Items and separators hold no popup, so the handle made from their null pointer answers IsNull.
  return Menu(node_->entries[static_cast<size_t>(position)].popup);
}

bool Menu::IsNull() const { return !node_; }

void Menu::AppendItem(int id, std::string_view text, unsigned flags) {
  if (node_) node_->AddItem(-1, id, text, flags);
}

void Menu::InsertItem(int position, int id, std::string_view text, unsigned flags) {
  if (!node_) return;
  // A position past the end becomes -1, which appends.
  node_->AddItem(position >= 0 && position < Count() ? position : -1, id, text, flags);
}

bool Menu::InsertPopup(int position, std::string_view text, const Menu& popup) {
  // A menu cannot be its own entry: Find and SetOwner would recurse without end.
  if (!node_ || !popup.node_ || popup.node_ == node_) return false;
  node_->AddPopup(position, text, popup.node_);
  return true;
}

bool Menu::RemoveAt(int position) {
  if (position < 0 || position >= Count()) return false;
  node_->RemoveAt(static_cast<size_t>(position));
  return true;
}

bool Menu::Remove(int id) {
  if (!node_) return false;
  // The node found may be a nested popup, so the index counts in that node's entries and not in
  // this menu's.
  auto [node, index] = node_->Find(id);
  if (!node) return false;
  node->RemoveAt(index);
  return true;
}

bool Menu::Enable(int id, bool enable) {
  if (!node_) return false;
  auto [node, index] = node_->Find(id);
  if (!node) return false;
  node->entries[index].action->setEnabled(enable);
  return true;
}

bool Menu::Check(int id, bool check) {
  if (!node_) return false;
  auto [node, index] = node_->Find(id);
  if (!node) return false;
  Node::Entry& entry = node->entries[index];
  // Remembered apart from the action so that Chosen can put the mark back after the toolkit flips
  // it.
  entry.checked = check;
  entry.action->setCheckable(check);
  entry.action->setChecked(check);
  return true;
}

bool Menu::SetText(int id, std::string_view text) {
  if (!node_) return false;
  auto [node, index] = node_->Find(id);
  if (!node) return false;
  node->entries[index].action->setText(ToQString(text));
  return true;
}

bool Menu::IsEnabled(int id) const {
  if (!node_) return false;
  auto [node, index] = node_->Find(id);
  return node && node->entries[index].action->isEnabled();
}

bool Menu::IsChecked(int id) const {
  if (!node_) return false;
  auto [node, index] = node_->Find(id);
  return node && node->entries[index].action->isChecked();
}

std::string Menu::Text(int id) const {
  if (!node_) return {};
  auto [node, index] = node_->Find(id);
  return node ? FromQString(node->entries[index].action->text()) : std::string();
}

void Menu::TrackPopup(Wnd& owner, Point screenPoint, const Rect& exclude) const {
  // The owner may be destroyed while the menu's loop runs, so it is held by a pointer that then
  // turns null.
  QPointer<QWidget> ownerWidget = WidgetOf(&owner);
  if (!node_ || !ownerWidget || !Toolkit()) return;
  QMenu* menu = node_->menu.get();
  node_->SetOwner(ownerWidget);
  const QSize size = menu->sizeHint();
  const Point at =
      PlaceMenu({size.width(), size.height()}, screenPoint, exclude, WorkAreaAt(screenPoint));
  // The script's turn comes inside the menu's loop, and never after it.
  auto running = std::make_shared<bool>(true);
  // This is a copy, so replacing the script while the menu is open does not affect the callback
  // already taken.
  if (std::function<void()> script = GetModalScript().menu) {
    // The zero timer fires once the event loop runs. It holds the flag only weakly, so after the
    // reset below a late firing finds nothing and skips the script.
    QTimer::singleShot(0, menu, [script, weak = std::weak_ptr<bool>(running)] {
      if (weak.lock()) script();
    });
  }
  QAction* chosen;
  {
    ModalScope modal;
    chosen = menu->exec(ToQPoint(at));
  }
  running.reset();
  // Done before the owner is tested, so the check mark is restored even if the owner has gone.
  const int id = node_->Chosen(chosen);
  // The owner may have gone while the menu was open.
  Wnd* wnd = WndOf(ownerWidget);
  if (!wnd) return;
  WndDispatch::MenuSelect(*wnd, {0, false, true});
  // Handling the closing event may destroy the owner, so it is looked up once more before the
  // command is posted.
  if (id >= 0 && (wnd = WndOf(ownerWidget))) wnd->PostCommand(id);
}

QMenu* MenuAccess::QtMenu(const Menu& menu) {
  return menu.node_ ? menu.node_->menu.get() : nullptr;
}

void MenuAccess::SetOwner(const Menu& menu, Wnd* owner) {
  if (menu.node_) menu.node_->SetOwner(WidgetOf(owner));
}

int MenuAccess::Chosen(const Menu& menu, QAction* action) {
  return menu.node_ ? menu.node_->Chosen(action) : -1;
}

// On an 800 x 600 area, a 100 x 200 menu asked for at (750, 500) moves to (700, 400). If that
// covers an excluded strip from y 480 to 500, below would end at 700, past the area, so it goes
// above, to (700, 280).
Point PlaceMenu(Size size, Point at, const Rect& exclude, const Rect& workArea) {
  const auto onArea = [&](int left, int top) {
    if (!workArea.IsEmpty()) {
      // The outer max wins for a menu wider than the area, so its left edge stays visible; the
      // line below does the same for the top.
      left = std::max(workArea.left, std::min(left, workArea.right - size.width));
      top = std::max(workArea.top, std::min(top, workArea.bottom - size.height));
    }
    return Point{left, top};
  };
  Point placed = onArea(at.x, at.y);
  const Rect menu = Rect::FromSize(placed.x, placed.y, size.width, size.height);
  if (exclude.IsEmpty() || menu.Intersect(exclude).IsEmpty()) return placed;
  // An empty work area sets no limits, so below is then taken.
  const bool roomBelow = workArea.IsEmpty() || exclude.bottom + size.height <= workArea.bottom;
  const bool roomAbove = workArea.IsEmpty() || exclude.top - size.height >= workArea.top;
  if (roomBelow) return {placed.x, exclude.bottom};
  if (roomAbove) return {placed.x, exclude.top - size.height};
  // With no room on either side the menu stays on the area and covers the excluded rectangle.
  return placed;
}

}  // namespace caldrix::platform
