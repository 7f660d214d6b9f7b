#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Model;
class Object;
class Scene;

// The kinds of model the model wizards make: 0 a photo accessory, 1 a photo light, 2 a house
// detail, any other value a 3D accessory.
inline constexpr int kModelKindBuildingDetail = 2;
uint32_t GetModelKindNameId(int kind);
std::string GetModelKindName(int kind);
// The user's custom data folder followed by the kind's folder ("accessory\Custom\" ...).
std::string GetCustomModelFolder(int kind);

// What the finish step leaves to the application once the model file is written: the model
// cache, the library preview, the objects that show the file, the kind's default model and
// its creation tool, and the design's modified mark. Without it the file is only written.
struct ModelWizardHost {
  std::function<void(int kind, const std::string& dataPath)> modelSaved;
  // The open design: the model creation wizard makes its model from the selected objects.
  Scene* scene = nullptr;
};

// Turns the imported model into a model file of the user's library at `target` (a full path):
// the texture files it uses are copied beside it (or into "texture\" there when the option
// "EnforceModelWizDir" is 0), under the target's title and "_"; with `moveTextures` those that
// lie in the import's temporary folder are moved instead. Then the model is baked, merged,
// written and handed to the host. False, with the user told why, when a texture cannot be
// copied (the model is not saved naming a missing file) or the model cannot be written.
bool FinishModelWizard(int kind, std::string_view target, Model& model, bool moveTextures,
                       const ModelWizardHost& host);

// The selected objects of `scene` that the model creation wizard takes (those left out of
// selection lists aside), in list order, with the models they show appended to `models`.
std::vector<Object*> CollectSelectedModels(Scene& scene, std::vector<Model*>& models);
// The wizards' remembered choices: integer `name` of the profile's "Settings" section
// (`fallback` without a profile or value), and writing it (nothing without a profile).
int ModelWizardSetting(std::string_view name, int fallback);
void WriteModelWizardSetting(std::string_view name, int value);

// One new model joined from copies of `models`, each with its placement baked in. With
// `groundHeight` (the height of the ground under a point, false over none) the model is moved
// so that its middle lies at x = z = 0 and height 0 is the ground under that middle, or the
// model's bottom when it lies wholly above the ground. Colour textures named "file|variant"
// become the plain file's texture.
std::unique_ptr<Model> JoinModels(
    const std::vector<Model*>& models,
    const std::function<bool(float x, float z, float* height)>& groundHeight);

// The model creation wizard's finish: the selected objects' models joined and set down on the
// ground (JoinModels), baked, merged and written to `target` (a full path) in the user's
// library, then handed to the host; with `deleteSelected` the selected objects are deleted
// afterwards as one undoable step. False when nothing selected shows a model (the user is
// told) or the file cannot be written (reported; nothing of the design changes).
bool FinishModelFromSelection(int kind, std::string_view target, bool deleteSelected,
                              const ModelWizardHost& host);

// Makes the model at `dataPath` the default model of the kind's creation tool; returns the
// tool's index. The photo kinds fall back to the 3D accessory while their object types are
// not part of this build.
int SetDefaultModelForKind(int kind, std::string_view dataPath);
// The type of the objects that SetDefaultModelForKind's tool places.
int32_t GetModelKindToolTypeId(int tool);

// The temporary folder of imports: the custom data folder's "temp\".
std::string GetImportTempFolder();

}  // namespace caldrix
