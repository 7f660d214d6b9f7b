/*
 * Turns a face name from the program's font list into the family and metrics the system reports
 * for it, measured on first request and then kept. GetTextFont looks up the record by list
 * position, refilling all records when the list has changed, and runs Create on it before handing
 * it out. An empty familyName is what marks a record as unresolved.
 */
#include "plan/textfont.h"

#include <vector>

#include "foundation/text/fontlist.h"
#include "platform/facemetrics.h"

namespace caldrix {

const std::string& TextFont::Create(int32_t* weightOut, int32_t* styleOut, int32_t* stretchOut) {
  if (familyName.empty()) {
    const platform::FaceMetrics metrics = platform::MeasureFaceMetrics(name);
    if (!metrics.family.empty()) {
      weight = metrics.weight;
      style = metrics.style;
      stretch = metrics.stretch;
      ascent = metrics.ascent;
      descent = metrics.descent;
      underlineTop = metrics.underlineOffset;
      underlineBottom = metrics.underlineOffset + metrics.underlineThickness;
      strikeTop = metrics.strikeOffset;
      strikeBottom = metrics.strikeOffset + metrics.strikeThickness;
      familyName = metrics.family;
    }
    // Resolved once, also when the system could not match the face.
    if (familyName.empty()) familyName = name;
  }
  if (weightOut) *weightOut = weight;
  if (styleOut) *styleOut = style;
  if (stretchOut) *stretchOut = stretch;
  return familyName;
}

TextFont* GetTextFont(int32_t font) {
  static std::vector<TextFont> records;
  const std::vector<std::string>& names = GetFontList().names();
  if (font < 0 || static_cast<size_t>(font) >= names.size()) return nullptr;
  // A list built again differs in its length or, at the latest, in the entry asked for.
  if (records.size() != names.size() ||
      records[static_cast<size_t>(font)].name != names[static_cast<size_t>(font)]) {
    // The length is compared first because records may still be too short to index by font.
    // Refilling invalidates pointers handed out earlier.
    records.assign(names.size(), TextFont{});
    for (size_t i = 0; i < names.size(); ++i) records[i].name = names[i];
  }
  TextFont& record = records[static_cast<size_t>(font)];
  record.Create();
  return &record;
}

}  // namespace caldrix
