/*
 * Scales dialog units to pixels and checks a template before a dialog is made from it. The check
 * works in dialog units alone, so it needs no font.
 */
#include "platform/dialogtemplate.h"

#include <set>

#include "platform/platformlog.h"

namespace caldrix::platform {

// Position and size are truncated separately, so equal widths stay equal wherever they lie: with a
// unit width of 6, x 3 and w 5 give left 4 and width 7, where scaling both edges would give 8.
Rect DialogUnitsToPixels(const Rect& dialogUnits, Size unit) {
  const auto horizontal = [&](int n) { return n * unit.width / 4; };
  const auto vertical = [&](int n) { return n * unit.height / 8; };
  return Rect::FromSize(horizontal(dialogUnits.left), vertical(dialogUnits.top),
                        horizontal(dialogUnits.Width()), vertical(dialogUnits.Height()));
}

bool CheckDialogTemplate(const DialogTemplate& dialog) {
  if (dialog.w < 0 || dialog.h < 0) {
    PlatformLog("Dialog template %d refused: its size %d x %d is negative", dialog.id, dialog.w,
                dialog.h);
    return false;
  }
  std::set<int> ids;
  for (const DialogItem& item : dialog.items) {
    if (item.id > 0 && !ids.insert(item.id).second) {
      PlatformLog("Dialog template %d refused: two controls have the id %d", dialog.id, item.id);
      return false;
    }
    // A drop list's template height is its open list, which may hang below the dialog.
    const int bottom = item.kind == DialogItem::Kind::kDropList ? item.y : item.y + item.h;
    // Touching the edge is allowed: in a dialog 100 wide, x 60 with w 40 passes and w 41 is
    // refused.
    if (item.w < 0 || item.h < 0 || item.x < 0 || item.y < 0 || item.x + item.w > dialog.w ||
        bottom > dialog.h) {
      PlatformLog("Dialog template %d refused: control %d (%d, %d, %d x %d) lies outside it",
                  dialog.id, item.id, item.x, item.y, item.w, item.h);
      return false;
    }
  }
  return true;
}

}  // namespace caldrix::platform
