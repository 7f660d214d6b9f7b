/*
 * Lets the user pick a deck type file and builds the command that pastes its objects into a scene.
 * Run shows three pages; the second keeps the chosen path, and the closing page reads it at Finish
 * and passes it to the callback. MakeDeckWizardCmd does not use the pages: it loads the file,
 * drops houses and walls, moves the rest and wraps it in a PasteCmd.
 */
#include "decks/deckwizard.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"
#include "platform/dialogids.h"
#include "scene/commands/pastecmd.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "ui/wizarddialog.h"

namespace caldrix {

std::unique_ptr<Cmd> MakeDeckWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                       float siteLength) {
  LogMessage("Deck wizard: %s", path.empty() ? "(none)" : std::string(path).c_str());
  std::vector<Object*> loaded;
  if (!path.empty()) LoadObjectsFromFile(scene, path, loaded);

  // Houses and walls come with some deck types only as a backdrop for their picture. They are
  // judged by their kind's place in the type table, so that one this build keeps unopened (it
  // is kind of no real kind) goes too.
  auto houseOrWall = [](const Object& object) {
    return IsTypeKindOf(object.GetTypeId(), kBuildingTypeId) ||
           IsTypeKindOf(object.GetTypeId(), kWallObjectTypeId);
  };
  std::vector<Object*> kept;
  Box3 box;
  bool boxed = false;
  ObjectTable* table = GetObjectTable();
  for (Object* object : loaded) {
    // This comes before the measuring, so a house cannot shift the centre. The object is queued
    // for deletion; without a table it is merely left out of `kept`.
    if (houseOrWall(*object)) {
      if (table) table->QueueDelete(object);
      continue;
    }
    kept.push_back(object);
    object->Update();
    if (auto* deck = dynamic_cast<Deck*>(object)) {
      for (const Point3& p : deck->outline.outline.points) box.AddPoint(p);
      boxed = boxed || !deck->outline.outline.points.empty();
    } else if (auto* stairs = dynamic_cast<DeckStairs*>(object)) {
      const Box3 b = stairs->GetBox3();
      if (!b.IsEmpty()) {
        box.AddPoint(b.Min());
        box.AddPoint(b.Max());
        boxed = true;
      }
    }
  }
  // Decks spanning x from 100 to 300 on a site 1000 wide have their centre at 200, so they move by
  // 300 and span 400 to 600. With nothing measured the centre is the origin, and the offset is
  // half the site.
  const Point3 centre = boxed ? Point3{(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f,
                                       (box.minZ + box.maxZ) / 2.0f}
                              : Point3{};
  // The objects are not in the design yet, so they move themselves rather than through the
  // scene's lists; an attached object moves with its host when that comes along.
  const Point3 offset{siteWidth / 2.0f - centre.x, 0.0f - centre.y, siteLength / 2.0f - centre.z};
  for (Object* object : kept) {
    // An object whose host is also in `kept` would otherwise move twice, once with the host and
    // once by itself.
    if (object->HasHost() && std::find(kept.begin(), kept.end(), object->GetHost()) != kept.end())
      continue;
    object->TranslateFrom(object->GetXform(), object->GetCenter(), offset, false, false);
  }
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  return std::make_unique<PasteCmd>(scene, selected, kept, nullptr, nullptr,
                                    static_cast<int32_t>(DeckWizard::kCaptionString));
}

bool DeckWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  DeckWizPage1 welcome;
  DeckWizPage2 type;
  // The closing page keeps a reference to the type page, so the type page is declared first and
  // outlives it.
  DeckWizPage3 closing(type, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&type),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void DeckWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(DeckWizard::kCaptionString));
}

void DeckWizPage2::SetPath(std::string_view path) {
  path_ = path;
  // Until OnInitDialog has made the picture the path is only stored; it is shown once the picture
  // exists.
  if (picture_) picture_->SetItem(path_);
}

bool DeckWizPage2::OnInitDialog() {
  if (!DeckWizardPage::OnInitDialog()) return false;
  picture_ = std::make_unique<StyleWindow>();
  picture_->CreateFromPlaceholder(*this, kPictureId);
  picture_->SetItem(path_);
  return true;
}

void DeckWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kPictureId && event.code == PreviewWindow::kClicked) {
    ChooseDeckType();
    return;
  }
  DeckWizardPage::OnCommand(event);
}

void DeckWizPage2::ChooseDeckType() {
  TextureDialogs* dialogs = GetTextureDialogs();
  if (!dialogs) return;
  const std::optional<std::string> chosen = dialogs->ChooseLibraryItem(
      this, {kFileKindStyle}, path_, std::string(DeckWizard::kDeckTypeFolder),
      GetResString(DeckWizard::kDeckTypesString), Deck::TypeId);
  // Without a choice the path and the picture stay as they were.
  if (chosen) SetPath(*chosen);
}

bool DeckWizPage3::OnFinish() {
  // The path is read here, not when the page is made, so the latest choice counts.
  if (finish_) finish_(typePage_.path());
  return true;
}

}  // namespace caldrix
