/*
 * Runs the landscape wizard and builds the design it describes. Run keeps the pages as locals for
 * one modal session; the map page reads the lot, house and fence pages each time it shows and
 * redraws what changed. On finish the closing page collects the choices through the map page,
 * empties the design and calls BuildLandscape, which sizes the ground, places the house and asks
 * BuildLotFence for a fence that joins it. Sides stay as chosen on the pages and are limited when
 * the lot is drawn or built.
 */
#include "buildings/landscapewizard.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "buildings/building.h"
#include "buildings/landscapelot.h"
#include "decks/deck.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "panels/settingspage.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/text.h"
#include "scene/commands/stylepastecmd.h"
#include "scene/compassplacement.h"
#include "scene/designfile.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "ui/checkbox.h"
#include "ui/radiobutton.h"
#include "ui/wizarddialog.h"
#include "walls/fence.h"

namespace caldrix {

namespace {

bool MetricUnits() {
  const Settings* settings = Settings::Global();
  return settings ? settings->Metric : true;
}

void SetTemplateText(std::vector<Prop>& props, int32_t id, const std::string& value) {
  const int row = FindPropIndex(props, id);
  if (row >= 0) props[static_cast<size_t>(row)].value = value;
}

void QueueDeleteAll(const std::vector<Object*>& objects) {
  if (ObjectTable* table = GetObjectTable())
    for (Object* object : objects) table->QueueDelete(object);
}

}  // namespace

// ---- Build ----------------------------------------------------------------------------------

Fence* BuildLotFence(const std::string& style, const std::vector<Object*>& houseObjects,
                     const Point3& lotCentre, float width, float length) {
  std::vector<std::vector<Point3>> footprints = HouseFootprints(houseObjects);
  // Routing works in X-Z and takes the fence height from the lot corners, so footprint heights are
  // dropped.
  for (auto& footprint : footprints)
    for (Point3& p : footprint) p.y = 0.0f;
  const std::optional<std::vector<Point3>> path =
      RouteLotFence(LotCorners(lotCentre, width, length), footprints);
  // Leaving here, before the template is touched, keeps the fence tool's settings when no fence
  // can be routed.
  if (!path) return nullptr;
  // Fences drawn later start from these settings too.
  Fence::BuildPropTemplate();
  // A reference to the shared template: the rows set here stay set after this call, even if
  // creating the fence fails.
  std::vector<Prop>& defaults = GetPropTemplate(Fence::TypeId);
  SetTemplateText(defaults, Fence::kStyleRow, style);
  SetTemplateText(defaults, Fence::kElevationRow, "0");
  SetTemplateText(defaults, Fence::kSteppedRow, "0");
  SetTemplateText(defaults, Fence::kSwitchSidesRow, "0");
  ObjectTable* table = GetObjectTable();
  auto* fence = table ? dynamic_cast<Fence*>(table->CreateObject(Fence::TypeId)) : nullptr;
  if (!fence) return nullptr;
  Fence::InitFromDefaults(*fence, *path);
  return fence;
}

std::vector<Object*> BuildLandscape(Scene& scene, Settings& settings,
                                    const LandscapeChoices& choices) {
  // The ground is sized from the chosen sides, the lot from the limited ones: a 500-foot side asks
  // for 6000 inches of ground but is laid out at 5856.
  const float extent = LotTerrainExtent(choices.lotWidth, choices.lotLength);
  const float width = PlacedLotSide(choices.lotWidth, settings.Metric);
  const float length = PlacedLotSide(choices.lotLength, settings.Metric);
  settings.RulerOrigin = {};
  // A scale with a zero on either side counts as 1:1. With 1 on paper to 4 in the world, 3000
  // inches of ground give a drawing 750 wide and high.
  const float paperPerWorld = settings.PrintScalePaper != 0.0f && settings.PrintScaleWorld != 0.0f
                                  ? settings.PrintScalePaper / settings.PrintScaleWorld
                                  : 1.0f;
  settings.DrawingSize = {extent * paperPerWorld, extent * paperPerWorld};
  if (auto* terrain = dynamic_cast<Terrain*>(scene.TerrainObject()))
    terrain->Rebuild(extent, extent, settings);
  scene.BuildGrid();
  scene.OnNotify(Terrain::kNotifyLotChanged);
  ResetCompassPosition(settings, &scene);

  std::vector<Object*> house;
  if (!choices.housePath.empty() && !LoadObjectsFromFile(scene, choices.housePath, house)) {
    // A failed load may have left objects in the list; they are queued for deletion and the lot is
    // finished without a house.
    QueueDeleteAll(house);
    house.clear();
  }
  {
    ObjectListBatch batch(scene.Objects());
    for (Object* object : house) {
      scene.AddObject(object);
      object->Update();
    }
    MoveLooseObjects(house, choices.houseOffset);
    if (!choices.fencePath.empty()) {
      // BuildLotFence takes the footprints from the objects themselves, so they are brought up to
      // date after the move and before the fence is routed.
      for (Object* object : house) object->Update();
      if (Fence* fence = BuildLotFence(choices.fencePath, house, choices.lotCentre, width, length))
        scene.AddObject(fence);
    }
  }
  scene.modified = true;
  return house;
}

bool LandscapeWizard::Run(const LandscapeWizardHost& host) {
  if (!host.design) return false;
  WizardDialog wizard(kHelpTopic);
  // The placement page holds references to the lot, house and fence pages, and the closing page to
  // the placement page, so they are declared in this order and must outlive DoModal.
  LsWizPage1 welcome;
  LsWizPage2 lot;
  LsWizPage3 house;
  LsWizPage5 fence;
  LsWizPage6 placement(host.design->scene(), lot, house, fence);
  LsWizPage7 closing(host, placement);
  for (WizardPage* page :
       {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&lot),
        static_cast<WizardPage*>(&house), static_cast<WizardPage*>(&fence),
        static_cast<WizardPage*>(&placement), static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

// ---- The lot page ---------------------------------------------------------------------------

float LsWizPage2::LotWidth() const { return LotSideInches(widthIndex, MetricUnits()); }
float LsWizPage2::LotLength() const { return LotSideInches(lengthIndex, MetricUnits()); }

bool LsWizPage2::OnInitDialog() {
  if (!BuildingWizardPage::OnInitDialog()) return false;
  if (MetricUnits()) {
    // One label serves the width and the length button of the same index: index 2, 150 feet, is
    // 45.72 m and reads 45m.
    for (int i = 0; i < kLotSideCount; ++i) {
      const std::string label = StringPrintf("%dm", LotSideMetres(LotSideInches(i, true)));
      for (int first : {kFirstWidthId, kFirstLengthId})
        if (platform::Wnd* button = ItemWnd(first + i)) button->SetText(label);
    }
  }
  UpdateData(false);
  return true;
}

void LsWizPage2::DoDataExchange(bool save) {
  for (auto [first, index] :
       {std::pair{kFirstWidthId, &widthIndex}, std::pair{kFirstLengthId, &lengthIndex}}) {
    auto* button = Item<RadioButton>(first);
    if (!button) continue;
    if (save)
      *index = std::clamp(button->SelectedIndex(), 0, kLotSideCount - 1);
    else
      button->SelectIndex(*index);
  }
}

// ---- The fence page -------------------------------------------------------------------------

LsWizPage5::LsWizPage5() : BuildingWizardPage(kTemplateId, LandscapeWizard::kCaptionString) {
  // Saved path and picker start alike, so clearing the check box has a style to bring back even if
  // none was picked.
  savedPath_ = FenceStyle::kDefaultStyle;
  style_.SetItem(savedPath_);
}

bool LsWizPage5::OnInitDialog() {
  if (!BuildingWizardPage::OnInitDialog()) return false;
  style_.Create(*this, kPictureId);
  UpdateData(false);
  ApplyNoFence();
  return true;
}

void LsWizPage5::DoDataExchange(bool save) { ExchangeCheckItem(*this, save, kNoFenceId, noFence); }

std::string LsWizPage5::FencePath() {
  if (created) SaveData();
  return noFence ? std::string() : style_.item();
}

void LsWizPage5::SetNoFence(bool checked) {
  if (auto* box = Item<Checkbox>(kNoFenceId)) box->SetChecked(checked);
  // Set directly as well, so the call works when the check box is not there yet.
  noFence = checked;
  ApplyNoFence();
}

void LsWizPage5::ApplyNoFence() {
  if (noFence) {
    // Only a real style is remembered: a second call with the box checked finds the picker empty
    // and must not overwrite savedPath_.
    if (!style_.item().empty()) savedPath_ = style_.item();
    style_.SetItem("");
    style_.Enable(false);
  } else {
    if (style_.item().empty()) style_.SetItem(savedPath_);
    style_.Enable(true);
  }
}

void LsWizPage5::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kNoFenceId && event.code == 0) {
    // Save first, because ApplyNoFence goes by noFence and not by the check box.
    SaveData();
    ApplyNoFence();
    return;
  }
  if (style_.OnCommand(event)) return;
  BuildingWizardPage::OnCommand(event);
}

// ---- The map page ---------------------------------------------------------------------------

bool LsWizPage6::FitHeading() {
  if (!BuildingWizardPage::FitHeading()) return false;
  platform::Rect rect = ItemRect(kMapId);
  // The ground is square, so the map area is made square from the placeholder's width.
  rect.bottom = rect.top + rect.Width();
  if (platform::Wnd* placeholder = ItemWnd(kMapId)) {
    placeholder->Show(false);
    placeholder->Enable(false);
  }
  lastWidth_ = lotPage_.LotWidth();
  lastLength_ = lotPage_.LotLength();
  return map_.Create(this, rect, LotTerrainExtent(lastWidth_, lastLength_), font());
}

void LsWizPage6::OnShowPage() {
  BuildingWizardPage::OnShowPage();
  // The sides are worked out from the stored indices, so the radio buttons must be read first.
  if (lotPage_.created) lotPage_.SaveData();
  const float width = lotPage_.LotWidth();
  const float length = lotPage_.LotLength();
  const std::string& housePath = housePage_.path();
  const std::string fencePath = fencePage_.FencePath();
  if (width != lastWidth_ || length != lastLength_) {
    lastWidth_ = width;
    lastLength_ = length;
    // A lot on ground of another size: the map shows that ground now.
    map_.map().SetExtent(LotTerrainExtent(width, length));
    if (!map_.fencePath.empty()) RebuildLot();
  }
  // The file is loaded again only for another path; a difference in case alone does not count.
  if (!platform::EqualsNoCase(housePath, map_.housePath)) {
    map_.housePath = housePath;
    LogMessage("Landscape wizard: house=%s", housePath.c_str());
    LoadHouse();
  }
  if (fencePath.empty()) {
    LogMessage("Landscape wizard: fence=(none)");
    map_.fencePath.clear();
    map_.map().ClearLot();
  } else if (fencePath != map_.fencePath) {
    LogMessage("Landscape wizard: fence=%s", fencePath.c_str());
    map_.fencePath = fencePath;
    RebuildLot();
  }
  LogMessage("Landscape wizard: pond=(none)");
  map_.Invalidate();
  map_.Show(true);
}

void LsWizPage6::RebuildLot() {
  const bool metric = MetricUnits();
  // The same limits as in BuildLandscape, so the map shows the lot as it will be laid out. The
  // sides come from the fields, which a caller must set first.
  map_.map().SetLot(PlacedLotSide(lastWidth_, metric), PlacedLotSide(lastLength_, metric));
  map_.map().SetLotMarker(map_.map().lotMarker());
  map_.Invalidate();
}

void LsWizPage6::LoadHouse() {
  std::vector<Object*> loaded;
  std::vector<std::vector<Point3>> footprints;
  std::vector<platform::Color> colors;
  // The objects are loaded only for their outlines: they are not added to the scene here and are
  // queued for deletion below. With no path or a failed load the map gets an empty house.
  if (!map_.housePath.empty() && LoadObjectsFromFile(scene_, map_.housePath, loaded)) {
    // The buildings first, then the decks, each in its colour.
    for (int32_t kind : {Building::TypeId, Deck::TypeId}) {
      // HouseFootprints returns bare outlines, so each kind is asked for separately; footprints
      // and colors stay matched by index.
      std::vector<Object*> ofKind;
      for (Object* object : loaded)
        if (object->IsKindOf(kind)) ofKind.push_back(object);
      for (auto& footprint : HouseFootprints(ofKind)) {
        footprints.push_back(std::move(footprint));
        colors.push_back(kind == Building::TypeId ? PlacementMap::kBuildingColor
                                                  : PlacementMap::kDeckColor);
      }
    }
  }
  QueueDeleteAll(loaded);
  map_.map().SetHouse(footprints, colors);
  map_.map().SetHouseMarker(map_.map().houseMarker());
}

LandscapeChoices LsWizPage6::Choices() const {
  LandscapeChoices choices;
  choices.lotWidth = lotPage_.LotWidth();
  choices.lotLength = lotPage_.LotLength();
  choices.housePath = housePage_.path();
  choices.fencePath = fencePage_.FencePath();
  const PlacementMap& map = map_.map();
  const Point3 house = map.WindowToGround(map.houseMarker());
  const Point3& centre = map.houseCentre();
  // From the house's own centre to its marker on the ground: centre x 100 and marker x 400 move
  // the house by 300.
  choices.houseOffset = {house.x - centre.x, house.y - centre.y, house.z - centre.z};
  choices.lotCentre = map.WindowToGround(map.lotMarker());
  return choices;
}

// ---- Finish ---------------------------------------------------------------------------------

bool LsWizPage7::OnFinish() {
  DesignFile& design = *host_.design;
  // Taken before NewDocument empties the design, as a copy that no longer depends on the pages.
  const LandscapeChoices choices = mapPage_.Choices();
  Scene& scene = design.scene();
  scene.Host().BeginWaitCursor();
  design.NewDocument();
  BuildLandscape(scene, design.settings(), choices);
  if (host_.centerOnTerrain) host_.centerOnTerrain();
  scene.Host().EndWaitCursor();
  return true;
}

}  // namespace caldrix
