#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plants/plantlistexport.h"

namespace caldrix {

class ResourceInfoTable;
class SceneObjectList;

// The distributor's catalogue of the plants in a design: the plants' catalogue codes,
// or their botanical names where the library has no code column or the user named the plant,
// posted as a form to the catalogue service in the user's browser.
class PlantCatalogue {
 public:
  static constexpr int kCommandId = 9977;
  // The form's target: "post_", the service's address and the fields, with the placeholders
  // below standing for the codes and the names.
  static constexpr uint32_t kTargetString = 9976;
  static constexpr uint32_t kNoPlantsString = 9978;
  static constexpr uint32_t kNoViewerString = 9644;
  static constexpr std::string_view kCodesPlaceholder = "<_IMAG>";
  static constexpr std::string_view kNamesPlaceholder = "<Botanical Name>";

  // The plants asked for, from the plants of `objects` that are listed with the design's
  // plants and not in the middle of a change: the photo plants in list order, then the 3D
  // plants with those of rows and fills (as the plant legends list them). A library code once
  // per code, a name (the user's botanical name, else the library's) once per name; a plant
  // whose library has a code column but no code for it is left out, as is one the library
  // does not describe. Sorted by name, letter case ignored. `code` is empty for a name.
  static std::vector<PlantCode> Collect(SceneObjectList& objects, ResourceInfoTable& table);

  // `target` with the placeholders replaced: the codes joined by ";", the names (of the
  // plants without a code) joined by ";". Each code and name is percent-encoded, so no text
  // of the library or of the user can end a field or add one.
  static std::string BuildTarget(std::string_view target, const std::vector<PlantCode>& plants);

  // The command: tells the user when the design has no plant to ask for, else opens the form
  // (only an http or https service is opened) and says so when it cannot be opened. True
  // when the browser got the form. UI thread.
  static bool Request(SceneObjectList& objects, std::string_view target);
};

}  // namespace caldrix
