/*
 * Maps a dialog template item to the program's control for its kind and creates its window with
 * the item's id in the given rectangle. The caller owns the result. When the window cannot be
 * created, null is returned and the control object is destroyed with its unique_ptr.
 */
#include "ui/controlfactory.h"

#include "platform/font.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/edit.h"
#include "ui/radiobutton.h"
#include "ui/static.h"
#include "ui/uifont.h"

namespace caldrix {

using Kind = platform::DialogItem::Kind;

std::unique_ptr<platform::Wnd> CreateProgramControl(platform::Wnd* parent,
                                                    const platform::DialogItem& item,
                                                    const platform::Rect& rect) {
  // Of the item's style only the tab stop reaches the window flags. The low 16 bits are kept apart
  // as the control's own style, which the label and the edit box use.
  const unsigned flags =
      (item.style & platform::DialogItem::kTabStop) ? platform::Wnd::kTabStop : 0u;
  const unsigned controlStyle = item.style & 0xFFFF;
  switch (item.kind) {
    case Kind::kStatic: {
      auto label = std::make_unique<Static>();
      // A label laid out two or more lines high is a paragraph: it wraps.
      label->wrap = rect.Height() >= 2 * UIFont().Height();
      if (!label->Create(parent, rect, item.id, item.text, controlStyle)) return nullptr;
      return label;
    }
    case Kind::kGroupBox: {
      auto group = std::make_unique<Groupbox>();
      if (!group->Create(parent, rect, item.id, item.text)) return nullptr;
      return group;
    }
    case Kind::kPush:
    // Both kinds give the same Button; being the default button is not passed on to it.
    case Kind::kDefPush: {
      auto button = std::make_unique<Button>();
      if (!button->Create(parent, rect, item.id, item.text, flags)) return nullptr;
      return button;
    }
    case Kind::kCheck: {
      auto check = std::make_unique<Checkbox>();
      if (!check->Create(parent, rect, item.id, item.text, flags)) return nullptr;
      return check;
    }
    case Kind::kRadio: {
      auto radio = std::make_unique<RadioButton>();
      if (!radio->Create(parent, rect, item.id, item.text, flags)) return nullptr;
      return radio;
    }
    case Kind::kEdit: {
      auto edit = std::make_unique<Edit>();
      if (!edit->Create(parent, rect, item.id, item.text, flags)) return nullptr;
      // Read-only is set after Create, as flags holds nothing but the tab stop.
      if (controlStyle & platform::EditBox::kReadOnly) edit->SetReadOnly(true);
      return edit;
    }
    case Kind::kDropList: {
      auto combo = std::make_unique<ComboBox>();
      if (!combo->Create(parent, rect, item.id, flags)) return nullptr;
      return combo;
    }
    default:
      return nullptr;
  }
}

}  // namespace caldrix
