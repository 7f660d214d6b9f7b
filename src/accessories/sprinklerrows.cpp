/*
 * Reads and writes, by row id, the two values that sprinkler kinds share; a false result tells the
 * caller that the id is not one of these rows.
 */
#include "accessories/sprinklerrows.h"

#include "foundation/polylines/linestyle.h"
#include "foundation/text/textutils.h"
#include "objects/object.h"

namespace caldrix {

bool GetSprinklerRow(const SprinklerRows& rows, const std::string& product,
                     const LineStyle& lineStyle, int32_t id, std::string& value) {
  if (id == rows.productRow) {
    value = product;
    return true;
  }
  if (id != rows.lineStyleRow) return false;
  value = LineStyleToText(lineStyle);
  return true;
}

bool SetSprinklerRow(const SprinklerRows& rows, Object& kind, std::string& product,
                     LineStyle& lineStyle, int32_t id, const std::string& value) {
  if (id == rows.productRow) {
    product = std::string(TrimWhiteSpace(value));
    return true;
  }
  if (id != rows.lineStyleRow) return false;
  LineStyleFromText(lineStyle, value);
  // The mark is set even when the text gives the same style, as nothing compares old and new.
  kind.MarkDirty(Object::kDirtyFull);
  return true;
}

}  // namespace caldrix
