#include "decks/deckstairstool.h"

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "foundation/math/pickrecord.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

bool StairsDeckPickFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return object && object->IsKindOf(Deck::TypeId);
}

}  // namespace

AddDeckStairsTool::~AddDeckStairsTool() = default;

int32_t AddDeckStairsTool::GetObjectTypeId() { return DeckStairs::TypeId; }

std::vector<Prop>& AddDeckStairsTool::GetDefaultProps() {
  return GetPropTemplate(DeckStairs::TypeId);
}

bool AddDeckStairsTool::Activate() {
  if (!CheckHostObjects({Deck::TypeId}, {kDeckNameText})) return false;
  return CreateTool::Activate();
}

void AddDeckStairsTool::SetCursor() {
  SetCursorEntry(preview_ && preview_->ResolveDeck() ? kAttachedCursor : kDetachedCursor);
}

void AddDeckStairsTool::UpdatePreview() {
  if (!armed()) return;
  if (!preview_) {
    Scene* s = scene();
    ObjectTable* table = GetObjectTable();
    if (!s || !table) return;
    auto* stairs = dynamic_cast<DeckStairs*>(table->CreateObject(DeckStairs::TypeId));
    if (!stairs) return;
    preview_ = stairs;
    stairs->BeginChange();
    s->AddObject(stairs);
  }
  preview_->ApplyTemplateValues();
  PlaceAtCursor();
  SetCursor();
}

void AddDeckStairsTool::PlaceAtCursor() {
  View* v = view();
  Scene* s = scene();
  if (!v || !s || !preview_) return;
  Point3 start;
  Point3 end;
  v->GetPickRay(point_, start, end);
  PickRecord onDeck(start, end, kDeckPickMask);
  onDeck.filterCallback = &StairsDeckPickFilter;
  onDeck.skipObject = preview_;
  s->RayTest(onDeck);
  if (auto* deck = dynamic_cast<Deck*>(onDeck.hitObject); onDeck.hit && deck) {
    DeckEdgeRef ref;
    deck->FindNearestEdge(onDeck.hitPoint, &ref, &snap_);
    preview_->AttachTo(ref);
    return;
  }
  PickRecord ground(start, end, kGroundPickMask);
  ground.skipObject = preview_;
  s->RayTest(ground);
  if (!ground.hit) return;
  preview_->AttachToNearestDeck(ground.hitPoint, &snap_, 9999999.0f, nullptr);
}

void AddDeckStairsTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  if (!preview_) return;
  View* v = view();
  if (v && v->host().IsShuttingDown()) return;
  if (!(preview_->flags & Object::kRemovedFromScene)) {
    if (Scene* s = scene()) s->RemoveObject(preview_);
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(preview_);
  }
  preview_ = nullptr;
}

void AddDeckStairsTool::OnTick() {
  CreateTool::OnTick();
  if (preview_ && preview_->ResolveDeck()) preview_->Update();
}

void AddDeckStairsTool::Render() {
  if (preview_ && preview_->ResolveDeck()) preview_->Draw();
  CreateTool::Render();
}

bool AddDeckStairsTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) UpdatePreview();
  return true;
}

bool AddDeckStairsTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  UpdatePreview();
  if (!preview_ || !preview_->ResolveDeck()) return true;
  DeckStairs* made = preview_;
  // The creation command owns it from here.
  preview_ = nullptr;
  if (Scene* s = scene()) s->RemoveObject(made);
  made->EndChange();
  Commit(made, kCommandText);
  return true;
}

}  // namespace caldrix
