#include "app/commandavailability.h"

#include <algorithm>
#include <utility>

#include "app/commandtable.h"

namespace caldrix {

namespace {

std::vector<int> MakeWaitingList() {
  std::vector<int> ids = {
      5108,  // plan shadows
      1900,  // materials list
      1029,  // logo
      8606,  // 3D design wizard
      1033,  // photo background
      4386,  // photo environment
      1999,  // day and night of the photo lighting
      1910,  // picture import wizard
      // DWG export: there is no DWG writer, and an export that writes nothing must not be
      // offered.
      10767,
      // The developer commands: library sweeps (given while their kind can be made),
      // thumbnail regeneration, the forced crash; sweeps of kinds not built, the material
      // swatches, characters and sound import stay grayed.
      1200,
      1205,
      1206,
      1207,
      1208,
      1209,
      1210,
      1211,
      1212,
      1213,
      1214,
      1215,
      1216,
      1219,
      1220,
      1221,
      1223,
      1224,
      1229,
      1230,
      1247,
      1248,
      1249,
      1250,
      1251,
      1252,
      1253,
      1254,
      1256,
      1259,
      1260,
      8451,
      8452,
      10528,
  };
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

CommandAvailability::CommandAvailability(const CommandTable& table, Built built)
    : table_(&table), built_(std::move(built)) {}

const std::vector<int>& CommandAvailability::WaitingCommands() {
  static const std::vector<int> ids = MakeWaitingList();
  return ids;
}

bool CommandAvailability::Waiting(int command) const {
  const std::vector<int>& waiting = WaitingCommands();
  return std::binary_search(waiting.begin(), waiting.end(), command) &&
         !provided_.contains(command);
}

bool CommandAvailability::IsAvailable(int command) const {
  if (Waiting(command)) return false;
  if (!table_) return true;
  if (const CommandInfo* info = table_->FindCommand(command); info && !ToolBuilt(info->Tool))
    return false;
  if (command >= CommandTable::kFirstSelectType && command <= CommandTable::kLastSelectType) {
    const int type = table_->SelectTypeOf(command);
    if (type != 0 && !KindBuilt(type)) return false;
  }
  return true;
}

std::vector<int> CommandAvailability::Unavailable() const {
  std::set<int> out;
  for (int id : WaitingCommands()) {
    if (Waiting(id)) out.insert(id);
  }
  if (table_) {
    for (const CommandInfo& info : table_->commands()) {
      if (!ToolBuilt(info.Tool)) out.insert(info.Command);
    }
    for (const TypeMenuCommand& entry : table_->selectTypeCommands()) {
      if (entry.Type != 0 && !KindBuilt(entry.Type)) out.insert(entry.Command);
    }
  }
  return {out.begin(), out.end()};
}

}  // namespace caldrix
