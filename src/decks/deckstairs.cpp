/*
 * Builds and keeps the stairs that hang on a deck's outer edge. The attachment names the deck and
 * a place on its edge; Update has the deck place it, cuts a stretch of Width out of the outline
 * into TopEdge, and Rebuild runs the straight or the curved builder on the result. A property edit
 * or a load ends in MarkDirty, which can mark the deck as well. Stairs and deck refer to each
 * other, the stairs by a handle and the deck by an entry in StairsList, so attaching, detaching
 * and removal have to keep both sides in step.
 */
#include "decks/deckstairs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decks/curveddeckstairsbuilder.h"
#include "decks/deck.h"
#include "decks/deckstairspage.h"
#include "decks/railingstyle.h"
#include "decks/straightdeckstairsbuilder.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/appservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr uint32_t kStairsEditTitleText = 6445;
constexpr uint32_t kStairsOptionsText = 6229;
constexpr uint32_t kStairsMaterialGroupText = 6227;
constexpr uint32_t kStairsInfoText = 1928;
constexpr std::string_view kStairsLineTexture = "data\\ui\\litline.dds";
// Stands for "no edge found" in the distances compared here. Passed as maxDistance it accepts any
// deck that has an edge to offer.
constexpr float kStairsFar = 9999999.0f;

// Counts up for each stairs object and is never lowered, so the model names made from it
// ("deckstairs1", "selrailing1") do not repeat after stairs are destroyed.
int g_stairsModels = 0;

void StairsSetupSlot(ObjectMaterial& slot, int32_t base, uint32_t caption) {
  SetUpDeckingSlot(slot, DeckStairs::TypeId, base, caption, Deck::kDeckingFolders,
                   Deck::kDefaultTexture);
}

Prop StairsFloatRow(int32_t id, float value, uint32_t caption, float minimum, float maximum,
                    float sliderMin, float sliderMax) {
  return Prop::MakeFloat(id, 1, value, 2, minimum, maximum, GetResString(caption), sliderMin,
                         sliderMax);
}

Prop StairsGroupRow(int32_t id, uint32_t caption, bool open) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", "DeckStairs");
}

// One float row with two ranges: minimum and maximum bound the stored value wherever it is set,
// loaded or built from, while sliderMin and sliderMax just go to the row on the page.
struct StairsFloatMember {
  int32_t id;
  float DeckStairs::*member;
  uint32_t caption;
  float minimum;
  float maximum;
  float sliderMin;
  float sliderMax;
};
// An entry here lets a setting be read, set, clamped and taken from the template by its id. Its
// place on the page comes from StairsPutMainRows and its stored key from Save and Load, so a new
// setting has to be added there too.
constexpr StairsFloatMember kStairsFloatRows[] = {
    {DeckStairs::kWidthRow, &DeckStairs::Width, 6390, DeckStairs::kMinWidth, DeckStairs::kMaxWidth,
     12.0f, 1200.0f},
    {DeckStairs::kRiseRow, &DeckStairs::Rise, 6357, DeckStairs::kMinStep, DeckStairs::kMaxStep,
     DeckStairs::kMinStep, DeckStairs::kMaxStep},
    {DeckStairs::kRunRow, &DeckStairs::Run, 6366, DeckStairs::kMinStep, DeckStairs::kMaxStep,
     DeckStairs::kMinStep, DeckStairs::kMaxStep},
    {DeckStairs::kHeightRow, &DeckStairs::Height, 6389, DeckStairs::kMinHeight,
     DeckStairs::kMaxHeight, 4.0f, 360.0f},
    {DeckStairs::kCurveRadiusRow, &DeckStairs::CurveRadius, 10633, DeckStairs::kMinRadius,
     DeckStairs::kMaxRadius, DeckStairs::kMinRadius, DeckStairs::kMaxRadius},
    {DeckStairs::kWalkLineRow, &DeckStairs::WalkLine, 10630, 0.0f, DeckStairs::kMaxWalkLine, 0.0f,
     36.0f},
};

// Null means that the id is no float row; GetProp and SetProp then go on to the check rows.
const StairsFloatMember* StairsFindFloatRow(int32_t id) {
  for (const StairsFloatMember& row : kStairsFloatRows)
    if (row.id == id) return &row;
  return nullptr;
}

struct StairsBoolMember {
  int32_t id;
  bool DeckStairs::*member;
  uint32_t caption;
};
// The same scheme for check boxes, without a range. The order of the entries has no effect on the
// page, as the lookup goes by id.
constexpr StairsBoolMember kStairsBoolRows[] = {
    {DeckStairs::kAutoHeightRow, &DeckStairs::AutoHeight, 6249},
    {DeckStairs::kLeftRailingRow, &DeckStairs::LeftRailing, 6309},
    {DeckStairs::kRightRailingRow, &DeckStairs::RightRailing, 6356},
    {DeckStairs::kAddSkirtingRow, &DeckStairs::AddSkirting, 8398},
    {DeckStairs::kAddRisersRow, &DeckStairs::AddRisers, 10635},
    {DeckStairs::kSolidStringersRow, &DeckStairs::SolidStringers, 10634},
    {DeckStairs::kAddCurvedRow, &DeckStairs::AddCurved, 10629},
    {DeckStairs::kReverseCurveRow, &DeckStairs::ReverseCurveDir, 10632},
    {DeckStairs::kTreadUseDeckRow, &DeckStairs::TreadUseDeck, 8382},
    {DeckStairs::kHideGapLinesRow, &DeckStairs::HideGapLines, 8580},
    {DeckStairs::kRoundNosingRow, &DeckStairs::RoundNosing, 8581},
    {DeckStairs::kRiserUseDeckRow, &DeckStairs::RiserUseDeck, 8382},
    {DeckStairs::kStringerUseDeckRow, &DeckStairs::StringerUseDeck, 8382},
};

const StairsBoolMember* StairsFindBoolRow(int32_t id) {
  for (const StairsBoolMember& row : kStairsBoolRows)
    if (row.id == id) return &row;
  return nullptr;
}

// The values of new stairs, by row.
struct StairsDefault {
  int32_t id;
  float value;
};
// Check rows hold 1 or 0 and count as on above 0. An id without an entry yields 0, so a check box
// forgotten here starts switched off.
constexpr StairsDefault kStairsDefaults[] = {
    {DeckStairs::kWidthRow, 36.0f},
    {DeckStairs::kRiseRow, 7.0f},
    {DeckStairs::kRunRow, 11.0f},
    {DeckStairs::kAutoHeightRow, 1.0f},
    {DeckStairs::kHeightRow, 36.0f},
    {DeckStairs::kLeftRailingRow, 1.0f},
    {DeckStairs::kRightRailingRow, 1.0f},
    {DeckStairs::kAddRisersRow, 1.0f},
    {DeckStairs::kSolidStringersRow, 0.0f},
    {DeckStairs::kAddSkirtingRow, 1.0f},
    {DeckStairs::kAddCurvedRow, 0.0f},
    {DeckStairs::kReverseCurveRow, 0.0f},
    {DeckStairs::kCurveRadiusRow, 48.0f},
    {DeckStairs::kWalkLineRow, 12.0f},
    {DeckStairs::kTreadUseDeckRow, 1.0f},
    {DeckStairs::kHideGapLinesRow, 0.0f},
    {DeckStairs::kRoundNosingRow, 1.0f},
    {DeckStairs::kRiserUseDeckRow, 1.0f},
    {DeckStairs::kStringerUseDeckRow, 1.0f},
};

float StairsDefaultOf(int32_t id) {
  for (const StairsDefault& row : kStairsDefaults)
    if (row.id == id) return row.value;
  return 0.0f;
}

// The rows from the options group to the stringer material with the values of `stairs`, or
// for the creation template (null) with the defaults of new stairs, the material slots then
// as single texture rows and the riser and stringer groups named "Materiál".
void StairsPutMainRows(std::vector<Prop>& props, DeckStairs* stairs) {
  const bool templateRows = stairs == nullptr;
  // The lookup result is used without a null check, so an id given to this helper must have an
  // entry in kStairsFloatRows, and one given to the next helper an entry in kStairsBoolRows.
  auto number = [&](int32_t id) {
    const StairsFloatMember& row = *StairsFindFloatRow(id);
    float value = templateRows ? StairsDefaultOf(id) : stairs->*row.member;
    // With AutoHeight on, the row shows the height in use. The stored Height is left alone and
    // shows again once AutoHeight is off.
    if (!templateRows && id == DeckStairs::kHeightRow && stairs->AutoHeight)
      value = stairs->UsedHeight;
    PutProp(props, StairsFloatRow(id, value, row.caption, row.minimum, row.maximum, row.sliderMin,
                                  row.sliderMax));
  };
  auto check = [&](int32_t id) {
    const StairsBoolMember& row = *StairsFindBoolRow(id);
    const bool value = templateRows ? StairsDefaultOf(id) > 0.0f : stairs->*row.member;
    PutProp(props, CaptionedCheckRow(id, value, row.caption));
  };
  auto material = [&](ObjectMaterial DeckStairs::*slot, int32_t id, uint32_t caption) {
    if (templateRows) {
      AddMaterialProp(id, Deck::kDefaultTexture, Deck::kDeckingFolders, GetResString(caption),
                      GetResString(Deck::kDeckingChooserText), props, DeckStairs::TypeId, 2);
    } else {
      (stairs->*slot).GetProps(props);
    }
  };
  PutProp(props, StairsGroupRow(DeckStairs::kOptionsGroupRow, kStairsOptionsText, true));
  number(DeckStairs::kWidthRow);
  number(DeckStairs::kRiseRow);
  number(DeckStairs::kRunRow);
  check(DeckStairs::kAutoHeightRow);
  number(DeckStairs::kHeightRow);
  check(DeckStairs::kLeftRailingRow);
  check(DeckStairs::kRightRailingRow);
  check(DeckStairs::kAddRisersRow);
  check(DeckStairs::kSolidStringersRow);
  check(DeckStairs::kAddSkirtingRow);
  PutProp(props, StairsGroupRow(DeckStairs::kCurvedGroupRow, 10628, false));
  check(DeckStairs::kAddCurvedRow);
  check(DeckStairs::kReverseCurveRow);
  number(DeckStairs::kCurveRadiusRow);
  number(DeckStairs::kWalkLineRow);
  PutProp(props, StairsGroupRow(DeckStairs::kTreadGroupRow, 8577, false));
  check(DeckStairs::kTreadUseDeckRow);
  material(&DeckStairs::TreadMaterial, DeckStairs::kTreadMaterialRow, 8383);
  check(DeckStairs::kHideGapLinesRow);
  check(DeckStairs::kRoundNosingRow);
  PutProp(props, StairsGroupRow(DeckStairs::kRiserGroupRow,
                                templateRows ? kStairsMaterialGroupText : 8578, false));
  check(DeckStairs::kRiserUseDeckRow);
  material(&DeckStairs::RiserMaterial, DeckStairs::kRiserMaterialRow, 8384);
  PutProp(props, StairsGroupRow(DeckStairs::kStringerGroupRow,
                                templateRows ? kStairsMaterialGroupText : 8579, false));
  check(DeckStairs::kStringerUseDeckRow);
  material(&DeckStairs::StringerMaterial, DeckStairs::kStringerMaterialRow, 8385);
}

}  // namespace

void DeckStairs::BuildPropTemplate() {
  // The rows registered here reach new stairs through ApplyTemplateValues, which looks them up by
  // id. When no list is handed out, nothing is registered.
  std::vector<Prop>* props =
      StartKindTemplate(TypeId, MakeTemplateTitle(GetResString(kLabelText), kTitleRow));
  if (!props) return;
  StairsPutMainRows(*props, nullptr);
  RegisterPropTemplate(TypeId, props);
}

DeckStairs::DeckStairs(const ObjectRef& handle) : Object(handle) {
  ++g_stairsModels;
  stairsModel_ = std::make_unique<Model>("deckstairs" + std::to_string(g_stairsModels));
  stairsModel_->AddRef();
  stairsModel_->ResetRoot();
  railingModel_ = std::make_unique<Model>("selrailing" + std::to_string(g_stairsModels));
  railingModel_->AddRef();
  railingModel_->ResetRoot();
  attachment.deck = ObjectRef{};
  // Each slot is bound to its own material row; the prop calls for all three slots share one id
  // space, and the row tells them apart.
  StairsSetupSlot(TreadMaterial, kTreadMaterialRow, 8383);
  StairsSetupSlot(RiserMaterial, kRiserMaterialRow, 8384);
  StairsSetupSlot(StringerMaterial, kStringerMaterialRow, 8385);
}

DeckStairs::~DeckStairs() {
  // Only the entry goes: the design may be closing, and the deck drops entries of stairs that
  // are gone at its next update anyway.
  if (Deck* deck = ResolveDeck()) std::erase(deck->StairsList, handle);
  attachment = DeckEdgeRef{ObjectRef{}, {0.0f, 0.0f, 0.0f}, 0, 0.0f};
  stairsModel_->Release();
  railingModel_->Release();
}

// ---- Deck -----------------------------------------------------------------------------

Deck* DeckStairs::ResolveDeck() const {
  // Looks the deck up afresh on every call, so no pointer is kept that could outlive it. A
  // negative Index means no deck, and a handle that leads to something other than a Deck gives
  // null as well; callers have to expect null.
  ObjectTable* table = GetObjectTable();
  if (!table || attachment.deck.Index < 0) return nullptr;
  return dynamic_cast<Deck*>(table->Resolve(attachment.deck, Deck::TypeId));
}

void DeckStairs::Detach() {
  // The deck has to be told before the attachment is cleared: afterwards nothing leads back to it
  // and its list would keep the entry.
  if (Deck* deck = ResolveDeck()) deck->RemoveStairs(*this);
  attachment = DeckEdgeRef{ObjectRef{}, {0.0f, 0.0f, 0.0f}, 0, 0.0f};
}

void DeckStairs::AttachTo(const DeckEdgeRef& ref) {
  // The former deck and position are noted first because Detach wipes both. A ref that does not
  // resolve to a deck is turned down before Detach, so the stairs then keep the attachment they
  // have.
  const Deck* before = ResolveDeck();
  const Point3 oldPos = attachment.Pos;
  ObjectTable* table = GetObjectTable();
  auto* deck = table ? dynamic_cast<Deck*>(table->Resolve(ref.deck, Deck::TypeId)) : nullptr;
  if (!deck) return;
  Detach();
  attachment = ref;
  deck->AddStairs(*this);
  deckLostLogged_ = false;
  // On the same deck, with each coordinate less than 1e-5 away, there is nothing new to build, and
  // the mark that would also reach the deck is spared.
  if (deck == before && std::fabs(oldPos.x - ref.Pos.x) < 1e-5f &&
      std::fabs(oldPos.y - ref.Pos.y) < 1e-5f && std::fabs(oldPos.z - ref.Pos.z) < 1e-5f)
    return;
  MarkDirty(kDirtyFull);
}

void DeckStairs::AttachToNearestDeck(const Point3& point, SnapEngine* snap, float maxDistance,
                                     const std::vector<Deck*>* candidates) {
  // Detaching comes before the search, so when no deck scores below maxDistance the stairs are
  // left without one. A candidate list replaces the scene search entirely, and its decks are taken
  // even if hidden; the scene search skips hidden decks.
  Detach();
  std::vector<Deck*> decks;
  if (candidates) {
    decks = *candidates;
  } else if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices())) {
    for (Object* object : scene->Objects().UpdateOrder())
      if (auto* deck = dynamic_cast<Deck*>(object); deck && !(deck->flags & kHidden))
        decks.push_back(deck);
  }
  float best = kStairsFar;
  DeckEdgeRef winner;
  bool found = false;
  for (Deck* deck : decks) {
    if (!deck) continue;
    DeckEdgeRef ref;
    float d = deck->FindNearestEdge(point, &ref, snap);
    // Among decks whose edges are equally near, the lower one wins: at a distance of 5, an
    // Elevation of 36 scores 5.36 and one of 96 scores 5.96. It is this raised score that is held
    // against maxDistance. The "no edge" distance is left as it is, so it still fails a limit of
    // kStairsFar.
    if (d < kStairsFar) d += 0.01f * deck->Elevation;
    if (!found || d < best) {
      best = d;
      winner = ref;
      found = true;
    }
  }
  if (found && best < maxDistance) AttachTo(winner);
}

Texture* DeckStairs::GetTreadTexture() const {
  // Makes the same choice as the tread case in ApplyMaterials, so the material list names the
  // texture that the treads wear. Without a deck the stairs' own slots answer, even with
  // TreadUseDeck set.
  const Deck* deck = ResolveDeck();
  if (deck && TreadUseDeck) return deck->DeckingLook.perspective.colorTex.get();
  return HideGapLines ? TreadMaterial.colorTex.get() : DrawnTreadMaterial.colorTex.get();
}

Texture* DeckStairs::GetRiserTexture() const {
  const Deck* deck = ResolveDeck();
  if (deck && RiserUseDeck) return deck->DeckingLook.perspective.colorTex.get();
  return RiserMaterial.colorTex.get();
}

Texture* DeckStairs::GetStringerTexture() const {
  const Deck* deck = ResolveDeck();
  if (deck && StringerUseDeck)
    return deck->DefaultFrame ? deck->DeckingLook.perspective.colorTex.get()
                              : GetTexture(deck->FrameTexture, 0);
  return StringerMaterial.colorTex.get();
}

void DeckStairs::ApplyMaterials() {
  // Dresses the built meshes by the kind stored in their material's type. Rebuild calls it after
  // the builder has run, and SetProp calls it directly so that a new material shows without
  // waiting for the rebuild. Without a deck nothing is changed, since several kinds borrow the
  // deck's slots.
  Deck* deck = ResolveDeck();
  if (!deck) return;
  // DrawnTreadMaterial is derived, not edited: it follows TreadMaterial's mapping here and gets
  // its texture in Update.
  DrawnTreadMaterial.uvMatrix = TreadMaterial.uvMatrix;
  const ObjectMaterial& decking = deck->DeckingLook.perspective;
  std::vector<Mesh*> meshes;
  stairsModel_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const Material* own = mesh->GetMaterial().get();
    if (!own) continue;
    const ObjectMaterial* slot = nullptr;
    switch (own->type) {
      case kKindDeckMain:
        slot = &decking;
        break;
      case kKindSkirting:
        slot = &deck->SkirtingMaterial;
        break;
      case kKindFascia:
        slot = deck->DefaultFascia ? &decking : &deck->FasciaMaterial;
        break;
      case kKindTread:
        slot = TreadUseDeck ? &decking : (HideGapLines ? &TreadMaterial : &DrawnTreadMaterial);
        break;
      case kKindRiser:
        slot = RiserUseDeck ? &decking : &RiserMaterial;
        break;
      case kKindStringer:
        slot = StringerUseDeck ? &decking : &StringerMaterial;
        break;
      default:
        break;
    }
    // A kind not listed above keeps the material it was built with.
    if (!slot) continue;
    // Works on a copy and gives the mesh a new Material, so other holders of the old one are not
    // changed. The kind is written back after the slot is applied, because the next call finds the
    // slot by it.
    Material look = *own;
    look.SetFromObjectMaterial(*slot, -1);
    look.type = own->type;
    mesh->SetMaterial(std::make_shared<Material>(look));
  }
}

// Gives new stairs the values of the creation template, the counterpart of BuildPropTemplate.
void DeckStairs::ApplyTemplateValues() {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  auto text = [&props](int32_t id) -> const std::string* {
    const int index = FindPropIndex(props, id);
    return index < 0 ? nullptr : &props[static_cast<size_t>(index)].value;
  };
  for (const StairsFloatMember& row : kStairsFloatRows) {
    const std::string* value = text(row.id);
    // A row that the template lacks counts as 0 and is then brought into the row's range, so a
    // missing width does not leave a zero width.
    this->*row.member =
        ClampStyleValue(value ? RowValueRaw(*value) : 0.0f, row.minimum, row.maximum);
  }
  for (const StairsBoolMember& row : kStairsBoolRows) {
    const std::string* value = text(row.id);
    // These two rows are on for any nonzero number, the others only for an integer above 0: a
    // value of -1 would switch on the first kind and not the second.
    if (row.id == kReverseCurveRow || row.id == kSolidStringersRow) {
      this->*row.member = value && RowValueRaw(*value) != 0.0f;
    } else {
      this->*row.member = value && ParseCInteger(*value) > 0;
    }
  }
  TreadMaterial.ApplyPropValues(props);
  RiserMaterial.ApplyPropValues(props);
  StringerMaterial.ApplyPropValues(props);
  MarkDirty(kDirtyFull);
}

bool DeckStairs::SplitDeckOutline(std::vector<Point3>& points, std::vector<uint8_t>& a,
                                  std::vector<uint8_t>& b, std::vector<int32_t>& starts,
                                  std::vector<int32_t>& ends) const {
  // Cuts the stretch under the stairs out of the closed outline: Width / 2 to each side of the
  // attachment, measured along the edges and round corners if need be. It inserts the centre and
  // both ends as new points and reports the ends' indices at the back of starts and ends. True
  // means that the stairs take the whole outline and nothing was inserted. The arrays a and b stay
  // as long as points; b marks inserted points with 1.
  const size_t count = points.size();
  if (count == 0) return false;
  a.resize(count, 0);
  b.resize(count, 0);
  float perimeter = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const Point3 d = points[(i + 1) % count] - points[i];
    perimeter += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  // Less than one inch left over is treated as stairs all round. With a Width of 36, a perimeter
  // of 36.5 gives the whole outline, while one of 37 is still split.
  if (Width > perimeter - 1.0f) {
    starts.push_back(0);
    ends.push_back(static_cast<int32_t>(count) - 1);
    a.assign(count, 0);
    b.assign(count, 0);
    return true;
  }
  const float half = Width * 0.5f;
  // The search runs at the outline's own height, so the attachment's y, which Update sets to 0,
  // does not affect which edge is closest.
  const Point3 reference{attachment.Pos.x, points.front().y, attachment.Pos.z};
  Point3 centre;
  int segment = 0;
  FindClosestPointOnPolyline(centre, reference, points, true, nullptr, &segment, nullptr, true);
  // Indices at or after an insertion point move up by one, so those already in the lists go on
  // naming the same points.
  auto shift = [](std::vector<int32_t>& list, int32_t at) {
    for (int32_t& index : list)
      if (index >= at) ++index;
  };
  // Inserts `p` at `at` with A copied from `flagFrom`, B 1, moving the kept indices.
  auto insert = [&](size_t at, const Point3& p, size_t flagFrom) {
    const uint8_t flag = a[flagFrom];
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), p);
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(at), flag);
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 1);
    shift(starts, static_cast<int32_t>(at));
    shift(ends, static_cast<int32_t>(at));
  };
  // The centre goes in after the first point of its segment, so both walks below can start from a
  // real vertex.
  size_t c = static_cast<size_t>(segment) + 1;
  insert(c, centre, static_cast<size_t>(segment));

  auto length = [&points](size_t i, size_t j) {
    const Point3 d = points[j] - points[i];
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  };
  // Backward from the centre.
  int32_t s = 0;
  {
    const size_t n = points.size();
    float sum = 0.0f;
    size_t k = c;
    // Walks back edge by edge, summing lengths until half the width is used up, and at most once
    // round. On a 120 inch edge with the centre at 60 and a Width of 36, half is 18, t is 1 -
    // 18/60 = 0.7 and the new point lies at 42.
    for (size_t step = 0; step + 1 < n; ++step) {
      const size_t prev = (k + n - 1) % n;
      const float l = length(prev, k);
      if (sum + l >= half) {
        const float t = 1.0f - (half - sum) / std::max(l, 1e-5f);
        const Point3 p = points[prev] + (points[k] - points[prev]) * t;
        // For the closing edge prev is the last point, so the new one is appended at the end of
        // the list instead of in front of index 0.
        const size_t at = prev + 1;
        insert(at, p, prev);
        // The centre moves up when the new point went in before it. The forward walk starts at c
        // and would otherwise begin at the wrong vertex.
        if (c >= at) ++c;
        s = static_cast<int32_t>(at);
        break;
      }
      sum += l;
      k = prev;
    }
  }
  // Forward from the centre.
  int32_t e = static_cast<int32_t>(c);
  {
    const size_t n = points.size();
    float sum = 0.0f;
    size_t k = c;
    // The same walk the other way, with t counted from the near end: in the example above t is
    // 18/60 = 0.3 and the point lies at 78, which makes the stretch from 42 to 78 exactly 36 long.
    for (size_t step = 0; step + 1 < n; ++step) {
      const size_t next = (k + 1) % n;
      const float l = length(k, next);
      if (sum + l >= half) {
        const float t = (half - sum) / std::max(l, 1e-5f);
        const Point3 p = points[k] + (points[next] - points[k]) * t;
        const size_t at = k + 1;
        insert(at, p, k);
        // The start index found earlier shifts too when this insertion lies at or before it, as it
        // can when the stretch runs across the end of the point list.
        if (s >= static_cast<int32_t>(at)) ++s;
        e = static_cast<int32_t>(at);
        break;
      }
      sum += l;
      k = next;
    }
  }
  // The end index can be smaller than the start index, when the stretch crosses the end of the
  // list; a reader has to step from start to end with wrapping.
  starts.push_back(s);
  ends.push_back(e);
  return false;
}

// ---- Persistence ------------------------------------------------------------------------

void DeckStairs::Save(PersistStream& stream) {
  // Load reads the same keys in the same order; a change to one needs the matching change in the
  // other.
  auto writeBool = [&stream](std::string_view key, bool value) {
    stream.WriteInt(key, value ? 1 : 0);
  };
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Width", Width);
  stream.WriteFloat("Rise", Rise);
  stream.WriteFloat("Run", Run);
  writeBool("AutoHeight", AutoHeight);
  stream.WriteFloat("Height", Height);
  writeBool("LeftRailing", LeftRailing);
  writeBool("RightRailing", RightRailing);
  attachment.Save(stream);
  writeBool("TreadUseDeck", TreadUseDeck);
  writeBool("RiserUseDeck", RiserUseDeck);
  writeBool("StringerUseDeck", StringerUseDeck);
  writeBool("HideGapLines", HideGapLines);
  TreadMaterial.Save(stream);
  RiserMaterial.Save(stream);
  StringerMaterial.Save(stream);
  writeBool("AddSkirting", AddSkirting);
  writeBool("RoundNosing", RoundNosing);
  writeBool("AddCurved", AddCurved);
  stream.WriteFloat("CurveRadius", CurveRadius);
  stream.WriteFloat("WalkLine", WalkLine);
  writeBool("ReverseCurveDir", ReverseCurveDir);
  writeBool("SolidStringers", SolidStringers);
  writeBool("AddRisers", AddRisers);
}

void DeckStairs::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  Width = ReadDeckFloat(stream, "Width", 0.0f);
  Rise = ReadDeckFloat(stream, "Rise", 0.0f);
  Run = ReadDeckFloat(stream, "Run", 0.0f);
  AutoHeight = ReadDeckFlag(stream, "AutoHeight", false);
  Height = ReadDeckFloat(stream, "Height", 0.0f);
  LeftRailing = ReadDeckFlag(stream, "LeftRailing", false);
  RightRailing = ReadDeckFlag(stream, "RightRailing", false);
  attachment.Load(stream);
  // Missing keys fall back in three ways: the three use-deck flags to true, the older sizes and
  // flags to 0 or false, and those read with their own member as default to the value that the
  // object already has.
  TreadUseDeck = ReadDeckFlag(stream, "TreadUseDeck", true);
  RiserUseDeck = ReadDeckFlag(stream, "RiserUseDeck", true);
  StringerUseDeck = ReadDeckFlag(stream, "StringerUseDeck", true);
  HideGapLines = ReadDeckFlag(stream, "HideGapLines", false);
  TreadMaterial.Load(stream);
  RiserMaterial.Load(stream);
  StringerMaterial.Load(stream);
  AddSkirting = ReadDeckFlag(stream, "AddSkirting", false);
  RoundNosing = ReadDeckFlag(stream, "RoundNosing", RoundNosing);
  AddCurved = ReadDeckFlag(stream, "AddCurved", false);
  CurveRadius = ReadDeckFloat(stream, "CurveRadius", CurveRadius);
  WalkLine = ReadDeckFloat(stream, "WalkLine", WalkLine);
  ReverseCurveDir = ReadDeckFlag(stream, "ReverseCurveDir", ReverseCurveDir);
  SolidStringers = ReadDeckFlag(stream, "SolidStringers", SolidStringers);
  AddRisers = ReadDeckFlag(stream, "AddRisers", AddRisers);
  // A value outside its row's range is brought into it; no save writes one, so it is damage.
  // Missing keys took 0 where the row allows none: that is an older file's form.
  for (const StairsFloatMember& row : kStairsFloatRows) {
    const float value = this->*row.member;
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is reported as
    // well. 0 is let through without a report and raised by the clamp below if the row's minimum
    // is higher.
    if (value != 0.0f && !(value >= row.minimum && value <= row.maximum)) {
      LogWarning("A deck stairs value of %g is outside its range %g .. %g", value, row.minimum,
                 row.maximum);
      stream.NoteDamage("a value outside its range");
    }
  }
  ClampToRowLimits();
  // Stays set unless RemapRefsAfterLoad finds the deck; Update then makes one attempt at a search.
  findDeckAfterLoad_ = true;
  MarkDirty(kDirtyFull);
}

void DeckStairs::ClampToRowLimits() {
  // A rise or run of 0 (or less) would divide by nothing in both builders.
  for (const StairsFloatMember& row : kStairsFloatRows)
    this->*row.member = ClampStyleValue(this->*row.member, row.minimum, row.maximum);
}

void DeckStairs::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  Object::RemapRefsAfterLoad(handles);
  // Until now attachment.deck holds the handle from the saved data. The map leads from it to the
  // loaded object, whose present handle takes its place. If the deck was not loaded, or the object
  // is no deck, the reference is emptied so that it cannot hit an unrelated object.
  auto found = handles.find(attachment.deck);
  Deck* deck = found != handles.end() ? dynamic_cast<Deck*>(found->second) : nullptr;
  attachment.deck = deck ? deck->handle : ObjectRef{};
  if (!deck) return;
  // Registers only after the handle has been replaced, since the link back to the deck goes
  // through it.
  deck->AddStairs(*this);
  findDeckAfterLoad_ = false;
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------

void DeckStairs::GetProps(std::vector<Prop>& props) {
  // The title row is added only to an empty list, so rows put there by a caller keep their own
  // heading.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kStairsEditTitleText, kLabelText), Prop::kTitle);
  StairsPutMainRows(props, this);
  PutProp(props, StairsGroupRow(kInfoGroupRow, kStairsInfoText, false));
  PutProp(props, Prop(kActualRiseRow, FormatUnitValue(1, ActualRise, 2), Prop::kStatic,
                      GetResString(10627)));
  PutProp(props, Prop(kStepCountRow, std::to_string(StepCount), Prop::kStatic, GetResString(6507)));
}

void DeckStairs::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The material slots are asked first and end the call if one of them owns the id. An id that
  // nobody knows leaves value untouched. Height is returned as stored, not as the UsedHeight that
  // the page shows with AutoHeight on.
  if (GetSlotProp({&TreadMaterial, &RiserMaterial, &StringerMaterial}, id, value, extra)) return;
  if (const StairsFloatMember* row = StairsFindFloatRow(id)) {
    value = FormatFixed(this->*row->member, 6);
  } else if (const StairsBoolMember* check = StairsFindBoolRow(id)) {
    value = this->*check->member ? "1" : "0";
  }
}

void DeckStairs::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (SetSlotProp({&TreadMaterial, &RiserMaterial, &StringerMaterial}, id, value, extra)) {
    // The new look goes onto the existing meshes at once; the full mark then has Update refresh
    // the derived tread texture too.
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  if (const StairsFloatMember* row = StairsFindFloatRow(id)) {
    // Outside text can say anything; the builders need the row's range.
    this->*row->member = ClampStyleValue(RowValueRaw(value), row->minimum, row->maximum);
  } else if (const StairsBoolMember* check = StairsFindBoolRow(id)) {
    this->*check->member = ParseCInteger(value) > 0;
  } else {
    // An unknown id changes nothing, so neither the stairs nor the deck is marked for a rebuild.
    return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* DeckStairs::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DeckStairsPropDlg(selection);
}

// ---- Update -----------------------------------------------------------------------------

void DeckStairs::MarkDirty(uint32_t bits) {
  Object::MarkDirty(bits);
  // The deck's own marks (2) do not go back to it.
  if (bits == 2 || IsInChange()) return;
  // The deck leaves its railing open where stairs leave it, so a change to the stairs has to reach
  // the deck as well. While the stairs are in the middle of a change the deck is not marked.
  if (Deck* deck = ResolveDeck()) deck->MarkDirty(kDirtyFull);
}

void DeckStairs::OnRemovedFromScene() {
  // Unlike Detach, this keeps the attachment: after an undo it still names the deck, and Update
  // can register the stairs there again.
  if (Deck* deck = ResolveDeck()) deck->RemoveStairs(*this);
  Object::OnRemovedFromScene();
}

void DeckStairs::Update() {
  // Order matters from here on: the deck has to be found before the attachment can be placed on
  // its edge, the placed attachment fixes where the outline is split, and the split gives the
  // TopEdge that the rebuild works from.
  Deck* deck = ResolveDeck();
  if (!deck && findDeckAfterLoad_)
    AttachToNearestDeck(attachment.Pos, nullptr, kStairsFar, nullptr);
  // Cleared whether or not the search found a deck, so it is not repeated at every update.
  findDeckAfterLoad_ = false;
  deck = ResolveDeck();
  if (!deck) {
    // Said once for a reference that went stale; stairs that never had a deck say nothing.
    if (!deckLostLogged_ && attachment.deck.Index >= 0) {
      LogWarning("Deck stairs: their deck is gone; the stairs keep their last build");
      deckLostLogged_ = true;
    }
    return;
  }
  // While the deck itself is being changed its outline is still moving, so the stairs keep their
  // last build.
  if (deck->IsInChange()) return;
  // Back in the design after an undo: register again.
  deck->AddStairs(*this);
  DrawnTreadMaterial.SetTexture(
      TreadUseDeck ? deck->DeckingLook.perspective.colorTex.get() : TreadMaterial.colorTex.get(),
      false);
  deck->PlaceOnEdge(attachment);
  // The deck may have given the position a height; the stairs' origin stays at y 0, and the
  // placement is a plain shift in x and z without any turn.
  attachment.Pos.y = 0.0f;
  placement = Matrix{};
  placement.TranslateXYZ(attachment.Pos.x, 0.0f, attachment.Pos.z);

  // The outline, wound so that the outside of an edge running along t lies at (-t.z, 0, t.x).
  std::vector<Point3> outline = deck->GetEdgeOutline().points;
  // Twice the signed area in x and z, summed in double. The square (0,0), (1,0), (1,1), (0,1)
  // gives 2 and is reversed; its first edge then runs from (0,1) to (1,1), t is (1,0), and the
  // outside lies towards (0,1) as required.
  double area = 0.0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point3& p = outline[i];
    const Point3& q = outline[(i + 1) % outline.size()];
    area += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
  }
  if (area > 0.0) std::reverse(outline.begin(), outline.end());
  std::vector<uint8_t> a;
  std::vector<uint8_t> b;
  std::vector<int32_t> starts;
  std::vector<int32_t> ends;
  TopEdge = Polyline{};
  if (outline.size() >= 2) {
    topEdgeClosed = SplitDeckOutline(outline, a, b, starts, ends);
    if (topEdgeClosed) {
      TopEdge.points = outline;
    } else {
      const size_t n = outline.size();
      // Steps from the start point to the end point with wrapping, as the stretch may cross the
      // end of the list. The size test ends the loop after one lap even if the end index were
      // never met.
      for (size_t k = static_cast<size_t>(starts.back());; k = (k + 1) % n) {
        TopEdge.points.push_back(outline[k]);
        if (k == static_cast<size_t>(ends.back()) || TopEdge.points.size() > n) break;
      }
    }
    TopEdge.closed = topEdgeClosed;
    SimplifyPolyline(TopEdge.points, topEdgeClosed, nullptr, 0.005f, 0.0f);
  }
  // During a change only the placement and TopEdge follow along, which is enough for the line that
  // Draw shows; the models are built once the change is over.
  if (IsInChange()) return;
  Rebuild(*deck);
}

void DeckStairs::Rebuild(Deck& deck) {
  // Whatever set them, the builders only ever see sizes inside their rows.
  ClampToRowLimits();
  // Empties what the last build left. Without this the guides of curved stairs could stay on after
  // a switch to straight ones and would be counted into the bounds below.
  StepLines.clear();
  WalkLineGuide = Polyline{};
  RadiusGuide = Polyline{};
  StepCount = 0;
  if (AddCurved) {
    CurvedDeckStairsBuilder builder(*this, deck);
    builder.Build();
  } else {
    StraightDeckStairsBuilder builder(*this, deck);
    builder.Build();
  }
  const Box3& built = stairsModel_->GetBounds();
  // A build that came out empty, or without extent in both x and z, gets a placeholder box at the
  // attachment, so the stairs still have something to see and click.
  if (built.IsEmpty() || (built.maxX - built.minX < 1e-5f && built.maxZ - built.minZ < 1e-5f)) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(*stairsModel_, *scene, attachment.Pos);
  }
  inversePlacement = placement;
  inversePlacement.Invert();
  // Comes after the builder and the placeholder, because it goes over the meshes that exist at
  // this moment.
  ApplyMaterials();
  // Read again, as the placeholder may have changed the model's bounds. The guides are drawn
  // outside the model, so their points are added by hand.
  bounds = stairsModel_->GetBounds();
  for (const Polyline* guide : {&WalkLineGuide, &RadiusGuide})
    if (guide->points.size() >= 2)
      for (const Point3& p : guide->points) bounds.AddPoint(p);
}

// ---- Drawing and picking ----------------------------------------------------------------

void DeckStairs::Draw() {
  Deck* deck = ResolveDeck();
  // A deleted deck lives on for its undo: its stairs are gone with it until then.
  if (!deck || (deck->flags & kRemovedFromScene) != 0) return;
  stairsModel_->Draw(this);
  SnapPassCanvas canvas;
  const bool selected = IsSelected() || (flags & kHighlighted) != 0;
  // While the stairs alone are being moved, the edge stretch they would take is shown in place of
  // a rebuilt model. The points are lifted one inch above the deck's top so that the surface does
  // not cover the line.
  if (IsInChange() && !deck->IsInChange() && TopEdge.points.size() >= 2) {
    std::vector<Point3> line = TopEdge.points;
    for (Point3& p : line) p.y = deck->TopHeight + 1.0f;
    canvas.DrawWidePolyline(line, TopEdge.closed, 6.0f, kStairsLineTexture,
                            SwapRedBlue(0xFF1E1E64u));
  }
  if (AddCurved && selected && WalkLineGuide.points.size() >= 2 && RadiusGuide.points.size() >= 2) {
    canvas.DrawWidePolyline(WalkLineGuide.points, false, 2.0f, kStairsLineTexture,
                            SwapRedBlue(0xFF3CFF3Cu));
    canvas.DrawWidePolyline(RadiusGuide.points, false, 2.0f, kStairsLineTexture,
                            SwapRedBlue(0xFF00FFFFu));
  }
  const uint32_t mode = GetSceneServices().GetRenderMode();
  if (canvas.ViewKind() != 2 && (mode == 1 || mode == 2))
    for (const Polyline& line : StepLines)
      canvas.DrawWidePolyline(line.points, line.closed, 1.0f, kStairsLineTexture,
                              SwapRedBlue(0xFF404040u));
}

void DeckStairs::DrawSelectionGlow() { stairsModel_->QueueSelectionGlow(this); }

Box2 DeckStairs::GetPlanBounds(RenderPass& pass) { return stairsModel_->GetPlanBounds(pass); }

void DeckStairs::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  stairsModel_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void DeckStairs::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kLabelText;
  name.clear();
}

void DeckStairs::Pick(PickRecord& pick) {
  // Draw skips the stairs of a deck that was removed from the scene, so they must not be hit by a
  // click either.
  if (Deck* deck = ResolveDeck(); deck && (deck->flags & kRemovedFromScene) != 0) return;
  if (pick.mode == 1 || pick.mode == 3) railingModel_->Pick(pick, this);
  stairsModel_->Pick(pick, this);
}

void DeckStairs::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6064;
  constexpr int32_t kItemText = 6077;
  constexpr int32_t kStepsUnit = 6105;
  // Adds one item measured in steps, with StepCount from the last build. Stairs without a deck are
  // left out, and a missing tread texture gives an item with an empty name.
  if (!ResolveDeck()) return;
  const Texture* tread = GetTreadTexture();
  list.AddMaterialListItem(*this, kGroupText, kItemText, tread ? tread->name() : std::string(),
                           static_cast<float>(StepCount), kStepsUnit, 0.0f);
}

// ---- Placement ------------------------------------------------------------------------

void DeckStairs::SetXform(const Matrix& xform) {
  // Only the x and z of the matrix's translation row are used; a height or a turn in it is
  // dropped.
  attachment.Pos = {xform.m[3][0], 0.0f, xform.m[3][2]};
  placement = Matrix{};
  placement.TranslateXYZ(attachment.Pos.x, 0.0f, attachment.Pos.z);
  Deck* deck = ResolveDeck();
  // While the deck is in the middle of a change the stairs are just shifted and not attached
  // again.
  if (!deck || deck->IsInChange()) return;
  const std::vector<Deck*> same{deck};
  AttachToNearestDeck(attachment.Pos, nullptr, kStairsFar, &same);
}

void DeckStairs::TranslateFrom(const Matrix& start, const Point3& /*startPosition*/,
                               const Point3& delta, bool /*vertical*/, bool /*snap*/) {
  // A selected deck carries its stairs itself.
  if (Deck* deck = ResolveDeck(); deck && deck->IsSelected()) return;
  // Adds the offset to the matrix from the start of the move and not to the current one, so
  // repeated calls during a drag do not add up. The vertical part of delta is dropped.
  Matrix m = start;
  m.Translate({delta.x, 0.0f, delta.z});
  SetXform(m);
}

void DeckStairs::RotateAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                             float /*baseAngle*/, float deltaAngle) {
  // As with moving, a selected deck turns its stairs itself; doing it here too would apply the
  // turn twice. Of the turned matrix only the new position counts, since SetXform ignores the
  // rest.
  if (Deck* deck = ResolveDeck(); deck && deck->IsSelected()) return;
  SetXform(PlacementTurnedAboutY(start, center, deltaAngle));
}

void DeckStairs::TransformShape(const Matrix& matrix) {
  // The railing sides change places on every call, so applying a mirroring twice brings back the
  // original sides.
  std::swap(LeftRailing, RightRailing);
  Matrix m = GetXform();
  m.Multiply(matrix);
  SetXform(m);
}

Object* DeckStairs::GetHost() { return ResolveDeck(); }

Point3 DeckStairs::SnapPoint(const Point3& point, SnapEngine* snap) {
  Deck* deck = ResolveDeck();
  if (!deck) return point;
  DeckEdgeRef ref;
  // Without a deck, or when the deck has no edge to offer, the point comes back unchanged;
  // otherwise it is replaced by the attach point on the current deck's edge.
  if (deck->FindNearestEdge(point, &ref, snap) >= kStairsFar) return point;
  return ref.Pos;
}

ControlCreator& GetCreatorDeckStairs() {
  // Made on the first call and kept for the rest of the program, so the returned reference stays
  // valid and every caller gets the same creator.
  static KindCreator<DeckStairs> creator("DeckStairs");
  return creator;
}

}  // namespace caldrix
