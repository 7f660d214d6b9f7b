#include "plants/planteditortool.h"

#include "trees/planteditor.h"

namespace caldrix {

AddPlantEditorTool::AddPlantEditorTool(int toolIndex)
    : AddTreeDesignerTool(toolIndex, kCommandId, PlantEditor::TypeId) {}

AddPlantEditorTool::~AddPlantEditorTool() = default;

ControlCreator& AddPlantEditorTool::DesignerCreator() { return GetCreatorPlantEditor(); }

void AddPlantEditorTool::TakeSeed(Object& designer, const std::string& path) {
  static_cast<PlantEditor&>(designer).SetSeed(path);
}

}  // namespace caldrix
