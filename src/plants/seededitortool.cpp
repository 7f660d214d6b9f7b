/*
 * Describes the seed designer to AddTreeDesignerTool as data: its ids, start folder, creator and a
 * callback that loads the chosen seed.
 */
#include "plants/seededitortool.h"

#include <string>

#include "trees/seededitor.h"

namespace caldrix {

AddSeedEditorTool::AddSeedEditorTool(int toolIndex)
    : AddTreeDesignerTool(toolIndex,
                          {kCommandId, SeedEditor::TypeId, SeedEditor::kSeedFolder,
                           &GetCreatorSeedEditor, [](Object& designer, const std::string& path) {
                             // The cast relies on the designer being made from the
                             // SeedEditor::TypeId given above.
                             static_cast<SeedEditor&>(designer).LoadSeedFile(path);
                           }}) {}

}  // namespace caldrix
