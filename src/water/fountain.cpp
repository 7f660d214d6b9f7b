/*
 * Extends the waterfall with nozzles that spray their own water. Update clears the nozzle list and
 * chooses the sheet style, then runs the waterfall's update, during which ClassifyPart fills the
 * list again from the model's marker parts. BuildWater later turns each stored nozzle into a spray
 * next to the waterfall's own water. The remaining methods add the fountain's title, model row and
 * version to what the waterfall saves and shows.
 */
#include "water/fountain.h"

#include <algorithm>

#include "environment/effectlib.h"
#include "foundation/math/random.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "scene/materialslist.h"
#include "water/fountainpage.h"
#include "water/fountainspray.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddTitleText = 6438;
constexpr uint32_t kEditTitleText = 6445;
constexpr int32_t kMaterialsGroupText = 6069;
constexpr int32_t kMaterialsItemText = 6082;
constexpr int32_t kCountUnit = 0;
constexpr int32_t kFountainSheetStyle = 3;
constexpr int32_t kBubblerSheetStyle = 1;
constexpr const char* kRefittedFountain = "data\\fountain\\water spray.cxm";

class CreatorFountain : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Fountain(handle); }
  int32_t GetTypeId() const override { return Fountain::TypeId; }
  const char* GetTypeName() const override { return "Fountain"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Fountain::TypeId);
    // A filled template is left alone, which makes repeated calls harmless.
    if (!props.empty()) return;
    props.emplace_back(Waterfall::kTitleRow, FormatResString(kAddTitleText, Fountain::kNameText),
                       Prop::kTitle);
    // The waterfall's template has to be filled before its rows are copied from it.
    GetCreatorWaterfall().BuildPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(Waterfall::TypeId));
    PutProp(props, MakeWaterModelRow(Fountain::kModelPath, Fountain::kLibraryFolder,
                                     Fountain::kLibraryTitleText, Fountain::TypeId));
    RegisterPropTemplate(Fountain::TypeId, &props);
  }
};

// The nozzle shape a marker name (without "fx_") names; -1 for none.
int32_t NozzleKind(std::string_view name) {
  // Prefixes decide, so "bubbler_sm" counts as a bubbler too. Rings are not found here:
  // ClassifyPart recognises them before it asks.
  if (NameHasPrefix(name, "bell")) return kNozzleBell;
  if (NameHasPrefix(name, "trump")) return kNozzleTrumpet;
  if (NameHasPrefix(name, "bubbler") || NameHasPrefix(name, "gusher")) return kNozzleBubbler;
  return -1;
}

}  // namespace

ControlCreator& GetCreatorFountain() {
  static CreatorFountain creator;
  return creator;
}

Fountain::~Fountain() = default;

const std::vector<Prop>& Fountain::KindTemplate() const {
  GetCreatorFountain().BuildPropTemplate();
  return GetPropTemplate(TypeId);
}

// ---- Nozzles -------------------------------------------------------------------------------

void Fountain::Update() {
  // ClassifyPart only appends, so without this every update would add the same nozzles again.
  nozzles.clear();
  sheetStyle = kFountainSheetStyle;
  if (addFlowingWater && model() && model()->Root()) {
    std::vector<PartEntry> parts;
    model()->Root()->FindByPrefix("fx_", parts, Matrix::Identity, true);
    for (const PartEntry& entry : parts) {
      // The search was for "fx_", so the name has the three characters that are cut off.
      const std::string_view name = std::string_view(entry.part->name).substr(3);
      if (NameHasPrefix(name, "bubbler_sm")) sheetStyle = kBubblerSheetStyle;
    }
  }
  Waterfall::Update();
}

bool Fountain::ClassifyPart(const EffectSetEntry& entry) {
  const std::string_view name = entry.name;
  int32_t sheet = 0;
  int32_t corner = 0;
  // A "wf" name that does parse as a sheet corner falls through to the waterfall below, since
  // NozzleKind gives -1 for it.
  if ((NameHasPrefix(name, "wf") || NameHasPrefix(name, "waterfall")) &&
      !ParseCorner(name, sheet, corner)) {
    // Set even with flowing water switched off, so the model still counts as one with water parts.
    hasWaterParts = true;
    if (addFlowingWater)
      nozzles.push_back({entry.anchor, model() ? model()->GetBounds() : modelBox, kNozzleRing});
    return true;
  }
  const int32_t kind = NozzleKind(name);
  if (kind < 0) return Waterfall::ClassifyPart(entry);
  hasWaterParts = true;
  if (!addFlowingWater) return true;
  // The spray is sized by the whole model grown by the nozzle, standing on the model's foot.
  const Box3 whole = model() ? model()->GetBounds() : modelBox;
  Box3 box = whole;
  if (entry.part) {
    entry.part->SetVisible(true);
    entry.part->ExtendBounds(box);
    // Only the foot is put back: a model from 0 to 40 with a nozzle from -5 to 60 gives a box from
    // 0 to 60, and the sides stay grown.
    box.minY = whole.minY;
    entry.part->SetVisible(false);
    if (model()) model()->MarkDirty();
  }
  nozzles.push_back({entry.anchor, box, kind});
  // A bubbler is stored as a nozzle and still offered to the waterfall; bells and trumpets end
  // here.
  return kind == kNozzleBubbler ? Waterfall::ClassifyPart(entry) : true;
}

void Fountain::ShowEditParts(bool visible) {
  for (PartEntry& entry : previewParts) {
    // Parts already in the wanted state are passed over, so the model is marked dirty only for a
    // real change.
    if (entry.part->IsVisible() == visible) continue;
    entry.part->SetVisible(visible);
    if (model()) model()->MarkDirty();
  }
  SetMarkerPartsVisible(visible);
}

void Fountain::FlagNozzleParts(uint32_t flag, bool on) {
  if (!model() || !model()->Root()) return;
  std::vector<PartEntry> parts;
  model()->Root()->FindByPrefix("nozzle", parts, Matrix::Identity, true);
  for (PartEntry& entry : parts) {
    if (on) {
      entry.part->flags |= flag;
    } else {
      entry.part->flags &= ~flag;
    }
  }
}

void Fountain::BuildWater() {
  // The shared random state is seeded for the build and restored at the end, which keeps the
  // program's other draws undisturbed. A return added in between would have to restore it too.
  const uint32_t keptRandom = RandomState;
  RandomState = WaterSeed();
  Waterfall::BuildWater();
  if (addFlowingWater) {
    // Preview and placement parts stay hidden until the last spray has cast its rays, and are then
    // shown whatever their state was before.
    ShowEditParts(false);
    // The nozzles' own parts do not stop their water.
    FlagNozzleParts(kPartNotPickable, true);
    const WaterRayTest rayTest = SceneWaterRayTest();
    for (const FountainNozzle& nozzle : nozzles) {
      // A new builder for each nozzle, because splash hits collect in it and would otherwise be
      // used again for the next one.
      FountainSprayBuilder builder(rayTest);
      waterSheets.Add(BuildFountainSpray(builder, splashes, this, nozzle.position, nozzle.box,
                                         nozzle.kind, sheetStyle));
    }
    FlagNozzleParts(kPartNotPickable, false);
    // Comes after the loop so that the box takes in the sprays as well.
    waterSheets.AddBounds(renderBox);
    ShowEditParts(true);
  }
  RandomState = keptRandom;
}

// ---- Persistence and properties ------------------------------------------------------------

void Fountain::Save(PersistStream& stream) {
  Waterfall::Save(stream);
  stream.WriteInt("Version", kFountainVersion);
}

void Fountain::Load(PersistStream& stream) {
  Waterfall::Load(stream);
  int32_t version = kFountainVersion;
  // Read after the waterfall's data, the order in which Save writes.
  stream.ReadInt("Version", version);
  RefitOldModel({kRefittedFountain});
  MarkDirty(kDirtyFull);
}

void Fountain::GetProps(std::vector<Prop>& props) {
  // The title must go in before the waterfall adds its rows; a list that already has rows gets
  // none.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle);
  Waterfall::GetProps(props);
  PutProp(props, MakeWaterModelRow(GetModelPath(), kLibraryFolder, kLibraryTitleText, TypeId));
}

PropDlg* Fountain::CreatePropDlg(const std::vector<Object*>& selection) {
  return new FountainPropDlg(selection);
}

void Fountain::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = GetSourcePath();
  textId = static_cast<int32_t>(kNameText);
}

void Fountain::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kMaterialsGroupText, kMaterialsItemText, GetSourcePath(), 1.0f,
                           kCountUnit, 0.0f);
}

}  // namespace caldrix
