#pragma once

#include <cstdint>
#include <span>

namespace caldrix {

class DesignFile;

// One menu command on the open design: its command id and what it runs.
struct SceneCommand {
  int32_t id;
  void (*run)(DesignFile& design);
};

// The Edit and Arrange menus' commands on the design's objects, by command id: outlines,
// groups and symbols, the selection commands, align and distribute, drawing order, terrain
// sculpting order, delete, point editing (split, join, insert points), outline booleans,
// mirror, copy, cut and paste. The main window's dispatch runs them by id; the select-by-type
// entries it generates call SelectByType directly.
std::span<const SceneCommand> SceneCommands();
// Runs command `id` on `design`; false when `id` is none of the table's.
bool RunSceneCommand(DesignFile& design, int32_t id);

}  // namespace caldrix
