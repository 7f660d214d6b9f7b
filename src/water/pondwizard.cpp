#include "water/pondwizard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/objecttable.h"
#include "platform/dialogids.h"
#include "scene/commands/pastecmd.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "ui/wizarddialog.h"
#include "water/pond.h"

namespace caldrix {

PondStyle::PondStyle() : StylePicker(kFolder, kTitleString, Pond::TypeId) {}

// An unreadable style adds nothing: no empty step goes on the undo list.
std::unique_ptr<Cmd> MakePondWizardCmd(Scene& scene, std::string_view path, float lotWidth,
                                       float lotDepth) {
  LogMessage("Pond wizard: %s", path.empty() ? "(none)" : std::string(path).c_str());
  std::vector<Object*> loaded;
  if (path.empty() || !LoadObjectsFromFile(scene, path, loaded) || loaded.empty()) {
    if (ObjectTable* table = GetObjectTable())
      for (Object* object : loaded) table->QueueDelete(object);
    return nullptr;
  }
  Box3 box;
  {
    ObjectListBatch batch(scene.Objects());
    for (Object* object : loaded) {
      object->Update();
      const Box3 b = object->GetBox3();
      if (b.IsEmpty()) continue;
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
  }
  const Point3 centre = box.IsEmpty() ? Point3{} : (box.Min() + box.Max()) * 0.5f;
  // Not in the design yet, the objects move themselves as a paste moves them: ponds and streams
  // by their outlines, models and plants as a whole; attached ones go with their host.
  Matrix move = Matrix::Identity;
  move.Translate({lotWidth / 2.0f - centre.x, -centre.y, lotDepth / 2.0f - centre.z});
  {
    ObjectListBatch batch(scene.Objects());
    for (Object* object : loaded) {
      Object* host = object->HasHost() ? object->GetHost() : nullptr;
      if (!host || std::find(loaded.begin(), loaded.end(), host) == loaded.end())
        object->TransformShape(move);
    }
    // Rebuilt where they now stand, so that no box still reaches back to the file's place.
    for (Object* object : loaded) object->Update();
  }
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  return std::make_unique<PasteCmd>(scene, selected, loaded, nullptr, nullptr,
                                    static_cast<int32_t>(PondWizard::kCaptionString));
}

bool PondWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  PondWizPage1 welcome;
  PondWizPage2 style;
  PondWizPage3 closing(style, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&style),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

PondWizPage2::PondWizPage2() : BuildingWizardPage(kTemplateId, PondWizard::kCaptionString) {
  style_.SetItem(PondStyle::kDefaultStyle);
}

bool PondWizPage2::OnInitDialog() {
  if (!BuildingWizardPage::OnInitDialog()) return false;
  style_.Create(*this, kPictureId);
  SaveData();
  return true;
}

void PondWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (style_.OnCommand(event)) return;
  BuildingWizardPage::OnCommand(event);
}

// A style that cannot be read adds nothing: the wizard goes back to the style page.
bool PondWizPage3::OnFinish() {
  if (!finish_ || finish_(stylePage_.path())) return true;
  if (owner) owner->Back();
  return false;
}

}  // namespace caldrix
