#include "trees/editorrows.h"

#include <utility>

#include "foundation/text/stringtable.h"

namespace caldrix {

Prop EditorGroupRow(int32_t id, uint32_t caption, bool open, const char* owner) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", owner);
}

Prop EditorButtonRow(int32_t id, std::string caption, bool left) {
  return Prop(id, std::move(caption), Prop::kButton, left ? "0,2" : "1,2");
}

Prop EditorCheckRow(int32_t id, bool value, uint32_t caption) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(caption));
}

std::string EditorListLimits(std::string caption, const std::vector<std::string>& items) {
  for (const std::string& item : items) caption += "," + item;
  return caption;
}

}  // namespace caldrix
