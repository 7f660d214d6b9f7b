#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Model;

// The kinds of model the model wizards make: 0 a photo accessory, 1 a photo light, any other
// value a 3D accessory.
uint32_t GetModelKindNameId(int kind);
std::string GetModelKindName(int kind);
// The user's custom data folder followed by the kind's folder ("accessory\Custom\" ...).
std::string GetCustomModelFolder(int kind);

// What the finish step leaves to the application once the model file is written: the model
// cache, the library preview, the objects that show the file, the kind's default model and
// its creation tool, and the design's modified mark. Without it the file is only written.
struct ModelWizardHost {
  std::function<void(int kind, const std::string& dataPath)> modelSaved;
};

// Turns the imported model into a model file of the user's library at `target` (a full path):
// the texture files it uses are copied beside it (or into "texture\" there when the option
// "EnforceModelWizDir" is 0), under the target's title and "_"; with `moveTextures` those that
// lie in the import's temporary folder are moved instead. Then the model is baked, merged,
// written and handed to the host. False, with the user told why, when a texture cannot be
// copied (the model is not saved naming a missing file) or the model cannot be written.
bool FinishModelWizard(int kind, std::string_view target, Model& model, bool moveTextures,
                       const ModelWizardHost& host);

// Makes the model at `dataPath` the default model of the kind's creation tool; returns the
// tool's index. The photo kinds fall back to the 3D accessory while their object types are
// not part of this build.
int SetDefaultModelForKind(int kind, std::string_view dataPath);

// The temporary folder of imports: the custom data folder's "temp\".
std::string GetImportTempFolder();

}  // namespace caldrix
