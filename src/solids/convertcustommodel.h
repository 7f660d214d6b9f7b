#pragma once

namespace caldrix {

class Scene;

// The Edit menu command that converts the selection.
inline constexpr int kConvertToCustomModelCommand = 1056;

// The Edit command that turns the selected objects into one custom model: after the user
// agrees, the models the objects show are merged (drawable surfaces only) into a new custom
// model standing where they stood, which replaces them in one undoable step. A selection over
// the "MaxCustomModelTris" option is refused with a message. True when a command was filed.
bool ConvertToCustomModel(Scene& scene);

}  // namespace caldrix
