/*
 * Configures the shared tree designer tool for plants: the new object is a PlantEditor, and the
 * callback gives it the path of the chosen seed.
 */
#include "plants/planteditortool.h"

#include <string>

#include "trees/planteditor.h"

namespace caldrix {

AddPlantEditorTool::AddPlantEditorTool(int toolIndex)
    : AddTreeDesignerTool(toolIndex,
                          {kCommandId, PlantEditor::TypeId, PlantEditor::kDesignerSeedFolder,
                           &GetCreatorPlantEditor, [](Object& designer, const std::string& path) {
                             static_cast<PlantEditor&>(designer).SetSeed(path);
                           }}) {}

}  // namespace caldrix
