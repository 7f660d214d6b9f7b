#include "pools/poolwizard.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/dialogids.h"
#include "pools/pool.h"
#include "scene/commands/pastecmd.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "ui/wizarddialog.h"

namespace caldrix {

// The objects keep their heights: pools, walls and decking take theirs from the ground anyway.
std::unique_ptr<Cmd> MakePoolWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                       float siteLength) {
  LogMessage("Pool wizard: %s", path.empty() ? "(none)" : std::string(path).c_str());
  std::vector<Object*> loaded;
  if (path.empty() || !LoadObjectsFromFile(scene, path, loaded)) {
    if (ObjectTable* table = GetObjectTable())
      for (Object* object : loaded) table->QueueDelete(object);
    return nullptr;
  }
  if (loaded.empty()) return nullptr;
  Box3 box;
  SceneObjectList& list = scene.Objects();
  list.LockUpdates(true);
  for (Object* object : loaded) {
    object->Update();
    const Box3 b = object->GetBox3();
    if (!b.IsEmpty()) {
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
  }
  list.LockUpdates(false);
  const Point3 centre =
      box.IsEmpty() ? Point3{}
                    : Point3{(box.minX + box.maxX) / 2.0f, 0.0f, (box.minZ + box.maxZ) / 2.0f};
  // The objects are not in the design yet, so they move themselves; an attached object moves
  // with its host when that comes along.
  const Point3 offset{siteWidth / 2.0f - centre.x, 0.0f, siteLength / 2.0f - centre.z};
  for (Object* object : loaded) {
    if (object->HasHost() &&
        std::find(loaded.begin(), loaded.end(), object->GetHost()) != loaded.end())
      continue;
    object->TranslateFrom(object->GetXform(), object->GetCenter(), offset, false, false);
  }
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  return std::make_unique<PasteCmd>(scene, selected, loaded, nullptr, nullptr,
                                    static_cast<int32_t>(PoolWizard::kCaptionString));
}

bool PoolWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  PoolWizPage1 welcome;
  PoolWizPage2 style;
  PoolWizPage3 closing(style, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&style),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void PoolWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(PoolWizard::kCaptionString));
}

void PoolWizPage2::SetPath(std::string_view path) {
  path_ = path;
  if (style_) style_->SetItem(path_);
}

bool PoolWizPage2::OnInitDialog() {
  if (!PoolWizardPage::OnInitDialog()) return false;
  style_ = std::make_unique<StyleWindow>();
  style_->CreateFromPlaceholder(*this, kPictureId);
  style_->SetItem(path_);
  return true;
}

void PoolWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kPictureId && event.code == PreviewWindow::kClicked) {
    ChooseStyle();
    return;
  }
  PoolWizardPage::OnCommand(event);
}

void PoolWizPage2::ChooseStyle() {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      this, {kFileKindStyle}, path_, std::string(PoolWizard::kStyleFolder),
      GetResString(PoolWizard::kStylesString), Pool::TypeId);
  if (chosen) SetPath(*chosen);
}

// A style that cannot be read adds nothing: the wizard goes back to the style page.
bool PoolWizPage3::OnFinish() {
  if (!finish_ || finish_(stylePage_.path())) return true;
  if (owner) owner->Back();
  return false;
}

}  // namespace caldrix
