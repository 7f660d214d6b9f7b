#include "plants/seededitortool.h"

#include "trees/seededitor.h"

namespace caldrix {

AddSeedEditorTool::AddSeedEditorTool(int toolIndex)
    : AddTreeDesignerTool(toolIndex, kCommandId, SeedEditor::TypeId) {}

AddSeedEditorTool::~AddSeedEditorTool() = default;

ControlCreator& AddSeedEditorTool::DesignerCreator() { return GetCreatorSeedEditor(); }

void AddSeedEditorTool::TakeSeed(Object& designer, const std::string& path) {
  static_cast<SeedEditor&>(designer).LoadSeedFile(path);
}

}  // namespace caldrix
