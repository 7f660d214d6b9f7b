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

DeckStairs* AddDeckStairsTool::preview() const { return static_cast<DeckStairs*>(preview_); }

bool AddDeckStairsTool::ReadyToPlace() { return preview() && preview()->ResolveDeck(); }

int32_t AddDeckStairsTool::GetObjectTypeId() { return DeckStairs::TypeId; }

std::vector<Prop>& AddDeckStairsTool::GetDefaultProps() {
  return GetPropTemplate(DeckStairs::TypeId);
}

bool AddDeckStairsTool::Activate() {
  if (!CheckHostObjects({Deck::TypeId}, {kDeckNameText})) return false;
  return CreateTool::Activate();
}

void AddDeckStairsTool::ApplySettings(Object& preview) {
  static_cast<DeckStairs&>(preview).ApplyTemplateValues();
}

void AddDeckStairsTool::PlaceAtCursor() {
  View* v = view();
  Scene* s = scene();
  DeckStairs* stairs = preview();
  if (!v || !s || !stairs) return;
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
    stairs->AttachTo(ref);
    return;
  }
  PickRecord ground(start, end, kGroundPickMask);
  ground.skipObject = preview_;
  s->RayTest(ground);
  if (!ground.hit) return;
  stairs->AttachToNearestDeck(ground.hitPoint, &snap_, 9999999.0f, nullptr);
}

}  // namespace caldrix
