#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

// Rows the plant and seed designers' pages both build.
// A group heading of string-table text `caption`, open or closed; `owner` keeps its state.
Prop EditorGroupRow(int32_t id, uint32_t caption, bool open, const char* owner);
// A button half the row wide, on the left or on the right.
Prop EditorButtonRow(int32_t id, std::string caption, bool left);
// A check box of string-table text `caption`.
Prop EditorCheckRow(int32_t id, bool value, uint32_t caption);
// A list row's limits: the caption, then each item after a comma.
std::string EditorListLimits(std::string caption, const std::vector<std::string>& items);

}  // namespace caldrix
