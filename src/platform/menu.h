#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace caldrix::platform {

class Wnd;

// One entry of a menu as the program's resource files describe it.
struct MenuItemTemplate {
  enum class Kind { kItem, kSeparator, kPopup };
  enum Flag : unsigned { kGrayed = 1u << 0, kChecked = 1u << 1 };

  Kind kind = Kind::kItem;
  int id = 0;  // the command of an item
  // "&" marks the mnemonic ("&&" is an ampersand); the part after a "\t" is shown at the
  // right, as the key that gives the command, but is never made a shortcut.
  std::string text;
  unsigned flags = 0;
  std::vector<MenuItemTemplate> items;  // a popup's entries
};

// A menu: items that give commands, separators and popups that open further menus. A Menu
// is a handle: copies, and the handles that SubMenu gives, refer to the same menu, which
// lives while a handle or a menu holding it as a popup does. Items are found by command id
// depth first through the popups, the first match counting; an unknown id changes nothing
// and answers false. UI thread only.
class Menu {
 public:
  // A new, empty menu.
  Menu();
  explicit Menu(const std::vector<MenuItemTemplate>& items);
  ~Menu();
  Menu(const Menu& other);
  Menu& operator=(const Menu& other);

  // Entries by position.
  int Count() const;
  // The command of the entry; 0 for a separator, -1 for a popup or a position out of range.
  int IdAt(int position) const;
  // The entry's text as shown ("&" marks included); empty for a separator or a position out of
  // range.
  std::string TextAt(int position) const;
  // The popup's menu; a menu that IsNull for other entries.
  Menu SubMenu(int position) const;
  bool IsNull() const;

  void AppendItem(int id, std::string_view text, unsigned flags = 0);
  // An item before `position` (at the end when it is past the last entry).
  void InsertItem(int position, int id, std::string_view text, unsigned flags = 0);
  // `popup` (a handle, not a copy) opens from a new entry before `position` (at the end
  // for a position out of range).
  bool InsertPopup(int position, std::string_view text, const Menu& popup);
  bool RemoveAt(int position);
  bool Remove(int id);

  bool Enable(int id, bool enable);
  bool Check(int id, bool check);
  bool SetText(int id, std::string_view text);
  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;
  std::string Text(int id) const;

  // Shows the menu as a pop-up at `screenPoint` (its top left corner, moved to stay on the
  // screen and off `exclude`, a screen rectangle to keep clear) and returns once it closed.
  // `owner` hears of highlighted items (OnMenuSelect, and a last one with `closed` when the
  // menu closes); the chosen item's command then reaches owner.OnCommand as a posted
  // command, after the menu has gone.
  void TrackPopup(Wnd& owner, Point screenPoint, const Rect& exclude = {}) const;

  struct Node;

 private:
  explicit Menu(std::shared_ptr<Node> node);
  friend struct MenuAccess;
  std::shared_ptr<Node> node_;
};

// Where a pop-up menu of `size` goes: its top left corner at `at`, moved onto `workArea`;
// when it would cover `exclude`, below the rectangle, or above it when there is no room
// below.
Point PlaceMenu(Size size, Point at, const Rect& exclude, const Rect& workArea);

}  // namespace caldrix::platform
