#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

struct TreeTriangleCounts;

// Rows the plant and seed designers' pages both build.
// A group heading of string-table text `caption`, open or closed; `owner` keeps its state.
Prop EditorGroupRow(int32_t id, uint32_t caption, bool open, const char* owner);
// A button half the row wide, on the left or on the right.
Prop EditorButtonRow(int32_t id, std::string caption, bool left);
// A check box of string-table text `caption`.
Prop EditorCheckRow(int32_t id, bool value, uint32_t caption);
// A list row's limits: the caption, then each item after a comma.
std::string EditorListLimits(std::string caption, const std::vector<std::string>& items);
// The botanical name's row and the statistics switch.
Prop EditorBotNameRow(int32_t id, std::string name);
Prop EditorShowStatsRow(int32_t id, bool on);
// The season names as a list text, in the spelling of the current units ("fall" or "autumn").
std::string EditorSeasonNames();
// A row of season bits under string-table text `caption`, the season names after it; the
// seasons of a style or a foliage entry take kEditorSeasonsText.
inline constexpr uint32_t kEditorSeasonsText = 9414;
Prop EditorSeasonsRow(int32_t id, uint32_t bits, uint32_t caption);

// The foliage rows both designers show, under their group and list captions; each kind gives
// its row ids and values (clamped to the lists where it keeps wider numbers).
inline constexpr uint32_t kEditorFoliageGroupText = 9492;
inline constexpr uint32_t kEditorCurrentFoliageText = 9493;
// The foliage picture from the library's foliage textures; `typeId` and `options` go to the
// chooser.
Prop EditorFoliagePictureRow(int32_t id, std::string texture, int32_t typeId, int32_t options);
Prop EditorLeafFormRow(int32_t id, int32_t form);
Prop EditorCurlRow(int32_t id, int32_t curl);
Prop EditorAttachRow(int32_t id, int32_t attach);
Prop EditorYawSymmetryRow(int32_t id, bool on);
Prop EditorFallInWindRow(int32_t id, bool on);
// The copy and paste buttons of the current foliage, side by side.
void PutFoliageCopyPasteRows(std::vector<Prop>& props, int32_t copyId, int32_t pasteId);

// The statistics group's caption, and its triangle rows: bark, foliage and both together,
// empty while `counts` is null (nothing single to count).
inline constexpr uint32_t kEditorStatsGroupText = 9504;
struct EditorTriangleRowIds {
  int32_t bark, foliage, total;
};
void PutEditorTriangleRows(std::vector<Prop>& props, const EditorTriangleRowIds& ids,
                           const TreeTriangleCounts* counts);

}  // namespace caldrix
