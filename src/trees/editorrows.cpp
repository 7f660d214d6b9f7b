/*
 * Builds the property rows that the plant and seed designers have in common, turning a row id, a
 * current value and string-table text into a Prop. The functions keep no state, so a row shows the
 * value passed in and has to be built again to show another. Single-row functions return the Prop
 * for the caller to place, while the two Put functions add a fixed run of rows to the caller's
 * list through PutProp. Check boxes go through EditorCheckRow, and list rows pack their caption
 * and choices into one comma-separated text.
 */
#include "trees/editorrows.h"

#include <string>
#include <utility>

#include "foundation/text/stringtable.h"
#include "objects/rowvalues.h"
#include "persist/settings.h"
#include "trees/leafformlibrary.h"
#include "trees/treegenerator.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditorBotNameText = 6258;
constexpr uint32_t kEditorShowStatsText = 9465;
constexpr uint32_t kEditorSeasonNamesText = 9440;
constexpr uint32_t kEditorSeasonNamesMetricText = 9441;
constexpr uint32_t kEditorPictureText = 6340;
constexpr uint32_t kEditorFoliageChooserText = 9435;
constexpr const char* kEditorFoliageFolder = "data\\hdplant\\form\\texture\\";
constexpr uint32_t kEditorFormKindText = 9563;
constexpr uint32_t kEditorCurlDirectionText = 9587;
constexpr uint32_t kEditorCurlDirectionsText = 9588;
constexpr uint32_t kEditorAttachText = 9572;
constexpr uint32_t kEditorYawSymmetryText = 9558;
constexpr uint32_t kEditorFallInWindText = 9499;
constexpr uint32_t kEditorCopyFoliageText = 9500;
constexpr uint32_t kEditorPasteFoliageText = 9501;
constexpr uint32_t kEditorBarkTrianglesText = 9507;
constexpr uint32_t kEditorFoliageTrianglesText = 9509;
constexpr uint32_t kEditorTotalTrianglesText = 9510;

}  // namespace

Prop EditorGroupRow(int32_t id, uint32_t caption, bool open, const char* owner) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", owner);
}

Prop EditorButtonRow(int32_t id, std::string caption, bool left) {
  // The text is a column and a column count: "0,2" is the first of two halves, "1,2" the second,
  // so a left and a right button can share one line.
  return Prop(id, std::move(caption), Prop::kButton, left ? "0,2" : "1,2");
}

Prop EditorCheckRow(int32_t id, bool value, uint32_t caption) {
  return CaptionedCheckRow(id, value, caption);
}

// With caption "Form" and items "a" and "b" the result is "Form,a,b"; no items leaves the bare
// caption. Nothing is escaped, so an item must not contain a comma itself.
std::string EditorListLimits(std::string caption, const std::vector<std::string>& items) {
  for (const std::string& item : items) caption += "," + item;
  return caption;
}

Prop EditorBotNameRow(int32_t id, std::string name) {
  return Prop(id, std::move(name), Prop::kString, GetResString(kEditorBotNameText));
}

Prop EditorShowStatsRow(int32_t id, bool on) {
  return EditorCheckRow(id, on, kEditorShowStatsText);
}

std::string EditorSeasonNames() {
  const Settings* settings = Settings::Global();
  // Without global settings the non-metric spelling is used.
  return GetResString(settings && settings->Metric ? kEditorSeasonNamesMetricText
                                                   : kEditorSeasonNamesText);
}

Prop EditorSeasonsRow(int32_t id, uint32_t bits, uint32_t caption) {
  // The season bits travel as a decimal number, so bits 0 and 2 together give "5". The names
  // follow the caption in the same text, split by a comma.
  return Prop(id, std::to_string(bits), Prop::kSeason,
              GetResString(caption) + "," + EditorSeasonNames(), "0");
}

Prop EditorFoliagePictureRow(int32_t id, std::string texture, int32_t typeId, int32_t options) {
  return Prop(id, std::move(texture), Prop::kTexture, GetResString(kEditorPictureText),
              kEditorFoliageFolder, GetResString(kEditorFoliageChooserText), typeId, options);
}

Prop EditorLeafFormRow(int32_t id, int32_t form) {
  // The choices come from LeafFormNames in its own order, so `form` is a position in that list,
  // the same numbering HDTreeFoliage::SetFoliageType takes.
  return Prop::MakeInt(id, form, Prop::kListBox,
                       EditorListLimits(GetResString(kEditorFormKindText), LeafFormNames()));
}

Prop EditorCurlRow(int32_t id, int32_t curl) {
  return Prop::MakeInt(
      id, curl, Prop::kListBox,
      GetResString(kEditorCurlDirectionText) + "," + GetResString(kEditorCurlDirectionsText));
}

Prop EditorAttachRow(int32_t id, int32_t attach) {
  return Prop::MakeInt(id, attach, Prop::kListBox, GetResString(kEditorAttachText));
}

Prop EditorYawSymmetryRow(int32_t id, bool on) {
  return EditorCheckRow(id, on, kEditorYawSymmetryText);
}

Prop EditorFallInWindRow(int32_t id, bool on) {
  return EditorCheckRow(id, on, kEditorFallInWindText);
}

void PutFoliageCopyPasteRows(std::vector<Prop>& props, int32_t copyId, int32_t pasteId) {
  PutProp(props, EditorButtonRow(copyId, GetResString(kEditorCopyFoliageText), true));
  PutProp(props, EditorButtonRow(pasteId, GetResString(kEditorPasteFoliageText), false));
}

void PutEditorTriangleRows(std::vector<Prop>& props, const EditorTriangleRowIds& ids,
                           const TreeTriangleCounts* counts) {
  // A null `counts` gives empty text, which keeps "nothing to count" apart from a real count of 0,
  // shown as "0".
  const auto count = [counts](int64_t n) { return counts ? std::to_string(n) : std::string(); };
  // These zeros only keep the null pointer from being read; `count` never prints them.
  const int64_t bark = counts ? counts->bark : 0;
  const int64_t foliage = counts ? counts->foliage : 0;
  PutProp(props,
          Prop(ids.bark, count(bark), Prop::kStatic, GetResString(kEditorBarkTrianglesText)));
  PutProp(props, Prop(ids.foliage, count(foliage), Prop::kStatic,
                      GetResString(kEditorFoliageTrianglesText)));
  // The total is added up here rather than taken from `counts`: 1200 bark and 800 foliage
  // triangles show 2000.
  PutProp(props, Prop(ids.total, count(bark + foliage), Prop::kStatic,
                      GetResString(kEditorTotalTrianglesText)));
}

}  // namespace caldrix
