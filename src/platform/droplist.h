#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/nativecontrol.h"

namespace caldrix::platform {

class Canvas;

// What a drop list's painter draws: one row of the open list, or the closed field.
struct DropListDraw {
  Rect rect;       // where to draw, in the canvas
  int index = -1;  // the item; -1 for none (the closed field with nothing selected)
  int data = 0;    // the item's data
  bool selected = false;
  bool disabled = false;
  bool field = false;  // the closed field, not a row of the list
};

// The system's drop-down list: a closed field that opens a list of texts, each with an
// int of the owner's. The user's choice reaches the parent as OnCommand kSelChange. The
// wheel never changes the selection while the list is closed, and the open list is kept
// inside the work area of its screen.
class DropList : public NativeControl {
 public:
  enum Notification : int { kSelChange = 1 };
  using Painter = std::function<void(Canvas& canvas, const DropListDraw& draw)>;

  DropList();
  ~DropList() override;

  // Makes the list, hidden, at `rect`'s left, top and width. As in dialog templates, the
  // rectangle's height is that of the open list; the closed field is as high as its font
  // needs until SetFieldHeight, and keeps that height when it is moved. False as for
  // Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = kTabStop, int id = 0);

  // Items; an index out of range is refused (false, -1, empty, 0).
  int AddItem(std::string_view text, int data = 0);
  int InsertItem(int index, std::string_view text, int data = 0);
  bool DeleteItem(int index);
  void Clear();
  int Count() const;
  std::string ItemText(int index) const;
  int ItemData(int index) const;
  bool SetItemData(int index, int data);

  // The selected item, -1 for none. Setting it does not notify.
  bool SetCurSel(int index);
  int CurSel() const;

  // The painters draw in place of the system: the item painter the rows of the open list,
  // the field painter the whole closed control.
  void SetItemPainter(Painter painter);
  void SetFieldPainter(Painter painter);
  // Heights in pixels of the closed control and of the rows of the open list.
  void SetFieldHeight(int pixels);
  void SetItemHeight(int pixels);
  // The open list is at least this wide.
  void SetDroppedWidth(int pixels);

  void ShowDropDown(bool show);
  bool IsDropped() const;
  // Where the open list is on the screen; empty while it is closed.
  Rect DroppedRect() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
