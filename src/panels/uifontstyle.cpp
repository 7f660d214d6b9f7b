/*
 * Turns four independent toggles into a four-character text and back; a click is sent as a change
 * to one position and SetText fills in the others.
 */
#include "panels/uifontstyle.h"

#include "objects/prop.h"

namespace caldrix {

namespace {
constexpr size_t kStyleCount = 4;
}  // namespace

UIFontStyle::UIFontStyle(UIControl* owner, int32_t propId, const std::string& value,
                         const std::string& limits)
    : UIToggleRow(owner, propId, Prop::kFontStyle, limits, {68, 69, 70, 71}, UnitsX(17, 4),
                  "Error creating FontStyle window") {
  SetText(value, true, false);
}

void UIFontStyle::OnToggle(int index) {
  // With toggle 0 already pressed and the rest released, pressing toggle 1 sends "0200", which
  // SetText completes to "2211".
  std::string text(kStyleCount, '0');
  text[index] = IsPressed(index) ? '2' : '1';
  SetText(text, true, true);
}

void UIFontStyle::SetText(const std::string& text, bool final, bool notify) {
  const std::string given = text.size() == kStyleCount ? text : std::string(kStyleCount, '1');
  std::string normalized;
  for (size_t i = 0; i < kStyleCount; ++i) {
    const int index = static_cast<int>(i);
    const char c = given[i];
    if (c == '0') {
      normalized += IsPressed(index) ? '2' : '1';
    } else if (c == '1' || c == '2') {
      SetPressed(index, c == '2');
      normalized += c;
    } else {
      // For example "21x2" gives "21" and leaves toggles 2 and 3 as they were.
      break;
    }
  }
  Publish(normalized, final, notify);
}

}  // namespace caldrix
