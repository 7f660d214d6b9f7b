/*
 * Connects the tree designers and fallen leaves to the program's registries, keyed by TypeId. For
 * each designer RegisterTrees attaches the creator that makes it, the page that edits its creation
 * settings and the source that hands its models to the path tracer; leaves get a creator alone.
 * The two sources cast the object they are given and pass over one of another type.
 */
#include "trees/registertypes.h"

#include <memory>
#include <vector>

#include "environment/leaf.h"
#include "models/model.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "trees/planteditor.h"
#include "trees/planteditorpage.h"
#include "trees/seededitor.h"
#include "trees/seededitorpage.h"

namespace caldrix {

namespace {

// The path tracer takes the designer's tree as it is drawn.
class SeedEditorPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* editor = dynamic_cast<SeedEditor*>(&object);
    if (editor && editor->model()) AddModel(*editor->model(), editor, scene, kPtMaskObjects);
  }
};

// The path tracer takes the designer's plants as they are drawn.
class PlantEditorPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* editor = dynamic_cast<PlantEditor*>(&object);
    if (!editor) return;
    for (const auto& model : editor->models()) AddModel(*model, editor, scene, kPtMaskObjects);
  }
};

}  // namespace

void RegisterTrees(CreatorRegistry& registry) {
  // The registry receives the creator's address; GetCreatorSeedEditor returns a function-local
  // static, so that address holds until the program exits.
  registry.AttachFactory(SeedEditor::TypeId, &GetCreatorSeedEditor());
  AttachCreationPage(SeedEditor::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new SeedEditorPropDlg(props, typeId);
  });
  RegisterPtObjectSource(SeedEditor::TypeId, std::make_unique<SeedEditorPtSource>());
  registry.AttachFactory(PlantEditor::TypeId, &GetCreatorPlantEditor());
  // Creation pages use the constructor over props, which has no selected objects behind it.
  AttachCreationPage(PlantEditor::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PlantEditorPropDlg(props, typeId);
  });
  RegisterPtObjectSource(PlantEditor::TypeId, std::make_unique<PlantEditorPtSource>());
  // The leaves that trees drop in autumn.
  registry.AttachFactory(Leaf::TypeId, &GetCreatorLeaf());
}

}  // namespace caldrix
