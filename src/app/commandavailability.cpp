#include "app/commandavailability.h"

#include <algorithm>

namespace caldrix {

namespace {

std::vector<int> MakeWaitingList() {
  std::vector<int> ids = {
      5103,   // walkthrough
      5108,   // plan shadows
      1013,   // environment settings
      1025,   // auto-dimensioning settings
      1038,   // terrain settings
      57605,  // page setup
      1900,   // materials list
      1029,   // logo
      1901,   // plant zones
      1028,   // growth
      9977,   // plant catalogue
      1033,   // photo background
      4386,   // photo environment
      1910,   // picture import wizard
      1239,
      1240,
      1241,  // outline booleans
      9544,
      9545,
      9546,
      9547,  // solid booleans
      1056,  // convert to a custom model
      // DWG export: there is no DWG writer, and an export that writes nothing must not be
      // offered.
      10767,
  };
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

CommandAvailability::CommandAvailability() = default;

const std::vector<int>& CommandAvailability::WaitingCommands() {
  static const std::vector<int> ids = MakeWaitingList();
  return ids;
}

bool CommandAvailability::IsAvailable(int command) const {
  const std::vector<int>& waiting = WaitingCommands();
  const bool waits = std::binary_search(waiting.begin(), waiting.end(), command) ||
                     awaitingTool_.contains(command);
  return !waits || provided_.contains(command);
}

std::vector<int> CommandAvailability::Unavailable() const {
  std::set<int> waiting(WaitingCommands().begin(), WaitingCommands().end());
  waiting.insert(awaitingTool_.begin(), awaitingTool_.end());
  std::vector<int> out;
  for (int id : waiting) {
    if (!provided_.contains(id)) out.push_back(id);
  }
  return out;
}

}  // namespace caldrix
