/*
 * Runs the house wizard's three pages and builds the command that places a chosen style on a site.
 * Run shows the pages modally, and the closing page passes the style page's path to the caller's
 * finish function. MakeHouseWizardCmd loads such a file, measures the building and deck outlines,
 * centres the objects on the site and wraps them in a paste command.
 */
#include "buildings/housewizard.h"

#include <utility>

#include "buildings/building.h"
#include "decks/deck.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "outline/shape.h"
#include "platform/dialogids.h"
#include "scene/commands/pastecmd.h"
#include "scene/commands/stylepastecmd.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "ui/wizarddialog.h"

namespace caldrix {

std::vector<std::vector<Point3>> HouseFootprints(const std::vector<Object*>& objects) {
  std::vector<std::vector<Point3>> footprints;
  for (Object* object : objects) {
    if (!object->IsKindOf(Building::TypeId) && !object->IsKindOf(Deck::TypeId)) continue;
    object->Update();
    const Shape* shape = object->GetShape();
    if (!shape) continue;
    std::vector<Point3> points = shape->outline.points;
    // The stored outline is preferred; the shape's transformed points serve only when that outline
    // is empty.
    if (points.empty()) shape->GetTransformedPoints(points);
    if (!points.empty()) footprints.push_back(std::move(points));
  }
  return footprints;
}

// Takes the middle of the common box, so an outline with many points weighs no more than a simple
// one.
Point3 FootprintCentre(const std::vector<std::vector<Point3>>& footprints) {
  Box3 box;
  for (const std::vector<Point3>& footprint : footprints)
    for (const Point3& p : footprint) box.AddPoint(p);
  if (box.IsEmpty()) return {};
  return {(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f, (box.minZ + box.maxZ) / 2.0f};
}

// An unreadable style adds nothing: no empty step goes on the undo list.
std::unique_ptr<Cmd> MakeHouseWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                        float siteLength) {
  LogMessage("House wizard: %s", path.empty() ? "(none)" : std::string(path).c_str());
  std::vector<Object*> loaded;
  if (path.empty() || !LoadObjectsFromFile(scene, path, loaded)) {
    // A load can fail after some objects were made, so those are queued for deletion here.
    if (ObjectTable* table = GetObjectTable())
      for (Object* object : loaded) table->QueueDelete(object);
    return nullptr;
  }
  Point3 centre;
  {
    ObjectListBatch batch(scene.Objects());
    centre = FootprintCentre(HouseFootprints(loaded));
  }
  // With a site of 1200 x 900 and a centre at (100, 10, 50), the shift is (500, -10, 400), which
  // puts the centre at (600, 0, 450). Subtracting the centre's y brings the middle of the
  // outlines' height range to zero.
  MoveLooseObjects(loaded, {siteWidth / 2.0f - centre.x, -centre.y, siteLength / 2.0f - centre.z});
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  return std::make_unique<PasteCmd>(scene, selected, loaded, nullptr, nullptr,
                                    static_cast<int32_t>(HouseWizard::kCaptionString));
}

bool HouseWizard::Run(const FinishFn& finish) {
  WizardDialog wizard(kHelpTopic);
  HouseWizPage1 welcome;
  HouseWizPage2 style;
  // The closing page keeps a reference to the style page, so the style page must be declared
  // first; both live on the stack until the modal loop has returned.
  HouseWizPage3 closing(style, finish);
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&style),
                           static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void BuildingWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(captionString_));
}

HouseStylePage::HouseStylePage(int templateId, uint32_t captionString)
    : BuildingWizardPage(templateId, captionString) {
  // Set in the constructor, so path() has a value even before the page is first shown.
  style_.SetItem(HouseStyle::kDefaultStyle);
}

bool HouseStylePage::OnInitDialog() {
  if (!BuildingWizardPage::OnInitDialog()) return false;
  style_.Create(*this, kPictureId);
  SaveData();
  return true;
}

void HouseStylePage::OnCommand(const platform::CommandEvent& event) {
  // The thumbnail gets each command first, and only those it does not take reach the base page.
  if (style_.OnCommand(event)) return;
  BuildingWizardPage::OnCommand(event);
}

// A style that cannot be read adds nothing: the wizard goes back to the style page.
bool HouseWizPage3::OnFinish() {
  // Without a finish function the wizard simply closes as accepted. Otherwise the path is read at
  // this moment, so it reflects the latest choice on the style page.
  if (!finish_ || finish_(stylePage_.path())) return true;
  if (owner) owner->Back();
  return false;
}

}  // namespace caldrix
