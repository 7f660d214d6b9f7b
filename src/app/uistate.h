#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace caldrix {

class CommandTable;
class DesignFile;
class Settings;
class UndoList;

// One selected object as the interface refresh sees it.
struct UiSelectedObject {
  int32_t typeId = 0;
  bool inGroup = false;  // it belongs to a group
  uint32_t flags = 0;    // the object's flags word
  bool canRoundCorners = false;
  bool canBevelCorners = false;
  bool canOffset = false;
  bool multiPartSymbol = false;  // a plan symbol made of member objects
};

// Everything the interface refresh reads of the program's state.
struct UiStateInputs {
  bool hasScene = false;
  bool hasView = false;
  bool walkthrough = false;
  // Title: the author mode shows `appPartial`; otherwise `appFull`, the design's file name
  // and extension, and "(Archivovat)" for a design with its own custom data.
  bool authorMode = false;
  std::string appFull;
  std::string appPartial;
  std::string path;
  bool archive = false;
  // The tool manager: the current tool and the command whose text its help shows.
  int toolIndex = -1;
  int helpCommand = 0;
  bool pointMode = false;
  int selectedSubObjects = 0;
  // Selected objects counting those left out of selection lists (flag 0x08).
  int selectedAll = 0;
  bool clipboardHasObjects = false;
  bool showGrid = false;
  bool snapEnabled = false;
  bool angleSnap = false;
  bool autoDim = false;
  bool showRulers = false;
  bool showHelpbar = false;
  bool showToolLabels = false;
  int photoTimeOfDay = 0;
  int navWheelPos = 0;
  std::string undoText;  // the Edit menu's texts, with an empty name when there is no command
  std::string redoText;
  bool canUndo = false;
  bool canRedo = false;
  // The property panel's first object has the point-editing toggle.
  bool panelHasEditPoints = false;
  // The selection without the objects left out of selection lists.
  std::vector<UiSelectedObject> selection;
  // Commands whose subsystem is not in this build: grayed whatever else holds.
  std::vector<int> unavailable;
};

// What the frame shows after a refresh: its title, the button states of the palette and the
// edit toolbar (-1 disabled, 0 normal, 1 pressed; every other button of the two bars is 0),
// the menu items' enabled states, check marks and texts. Items not listed keep their state.
struct UiState {
  bool refreshed = false;  // false: nothing to show (no design, no view, the walkthrough)
  std::string title;
  std::map<int, int> paletteStates;
  std::map<int, int> editToolbarStates;
  std::map<int, bool> enabled;
  std::map<int, bool> checked;
  std::map<int, std::string> texts;
  // Why each grayed button of the two bars and each grayed menu item is grayed: the
  // string-table number of the text the button's tip adds and the help bar shows for the item.
  std::map<int, int> grayedWhy;
};

// The one place the refresh rules live: pure, so tests read the result without windows.
UiState ComputeUiState(const UiStateInputs& in);

// Reads the inputs from the running program. `toolIndex` and `helpCommand` come from the tool
// manager; `panelHasEditPoints` from the property panel.
UiStateInputs GatherUiStateInputs(DesignFile& design, const Settings& settings,
                                  const UndoList& undo, int toolIndex, int helpCommand,
                                  bool panelHasEditPoints);

}  // namespace caldrix
