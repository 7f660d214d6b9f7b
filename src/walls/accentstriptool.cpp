/*
 * Hands the points and point types gathered by the outline tool to a new AccentStrip, together
 * with the settings from GetDefaultProps.
 */
#include "walls/accentstriptool.h"

#include "objects/proptemplates.h"
#include "walls/accent.h"
#include "walls/accentstrip.h"

namespace caldrix {

AddAccentStripTool::AddAccentStripTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, AccentStrip::TypeId,
                                 Accent::kPointTypeRow, kMinPoints, kPreviewMode}) {}

std::vector<Prop>& AddAccentStripTool::GetDefaultProps() { return KindTemplate<AccentStrip>(); }

bool AddAccentStripTool::FillFromPoints(Object& made, bool closed) {
  auto* strip = dynamic_cast<AccentStrip*>(&made);
  // An object of another type is refused before anything in it changes.
  if (!strip) return false;
  strip->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
