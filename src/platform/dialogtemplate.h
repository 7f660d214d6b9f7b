#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace caldrix::platform {

// One control of a dialog template. Positions and sizes are in dialog units of the
// template's font (see DialogUnitsToPixels).
struct DialogItem {
  enum class Kind {
    kStatic,
    kGroupBox,
    kPush,
    kDefPush,  // the default push button: Enter presses it
    kCheck,
    kRadio,
    kEdit,
    kEditMulti,
    kDropList,
    kListView,
    kProgress,
    kPlaceholder,  // no window: it only lends its rectangle to a control made later
    kCustom,       // a control of the program's own, made by the dialog's CreateItem
  };
  // Style bits the dialog carries out for every kind. The low 16 bits belong to the
  // control: whoever makes it reads them (the program's statics read their ellipsis bits
  // there; EditBox reads kEditReadOnly).
  enum Style : unsigned {
    kTabStop = 1u << 16,   // Tab stops here
    kGroup = 1u << 17,     // the first control of a group (radio buttons)
    kDisabled = 1u << 18,  // made disabled
    kHidden = 1u << 19,    // made hidden; every other control is shown
  };

  int id = 0;  // 0 or negative: a control the program never asks for (labels)
  Kind kind = Kind::kStatic;
  std::string text;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;  // a drop list's h is the height of its open list, which may pass the dialog
  unsigned style = 0;
};

// The font a dialog template is laid out in.
struct DialogFont {
  std::string face = "MS Shell Dlg";
  int points = 8;  // whole points
};

// A dialog as the program's resource files describe it: its size in dialog units and its
// controls in tab order.
struct DialogTemplate {
  enum Flag : unsigned {
    kChild = 1u << 0,       // a page inside another window: no frame, no caption
    kResizable = 1u << 1,   // the user may size it
    kBorderless = 1u << 2,  // a top-level window without frame or caption
  };

  int id = 0;
  std::string caption;
  DialogFont font;
  int w = 0;  // client size in dialog units
  int h = 0;
  unsigned flags = 0;
  std::vector<DialogItem> items;
};

// Dialog units to pixels: n horizontal units are n * unit.width / 4 pixels and n vertical
// ones n * unit.height / 8, truncated; `dialogUnits` is {x, y, x + w, y + h}.
Rect DialogUnitsToPixels(const Rect& dialogUnits, Size unit);

// True when the dialog can be made from the template: no two controls with the same
// positive id, every control inside the dialog (a drop list's open height excepted), no
// negative sizes. Otherwise false, with one log line naming the first fault.
bool CheckDialogTemplate(const DialogTemplate& dialog);

}  // namespace caldrix::platform
