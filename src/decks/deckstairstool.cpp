/*
 * Turns the place under the cursor into an attachment for the preview stairs, with `snap_` handed
 * to whichever search is used.
 */
#include "decks/deckstairstool.h"

#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "view/viewhost.h"

namespace caldrix {

AddDeckStairsTool::AddDeckStairsTool(int toolIndex)
    : HostedKindTool(toolIndex, kCommandText, {{Deck::TypeId}, {kDeckNameText}}) {}

AddDeckStairsTool::~AddDeckStairsTool() = default;

void AddDeckStairsTool::PlaceAtCursor() {
  DeckStairs* stairs = preview();
  CursorHit hit;
  if (!stairs || !PickHostOrGround(Deck::TypeId, kDeckPickMask, kGroundPickMask, hit)) return;
  // A ground hit carries no host, so the cast gives null and the search for the nearest deck takes
  // over.
  if (auto* deck = dynamic_cast<Deck*>(hit.host)) {
    DeckEdgeRef ref;
    deck->FindNearestEdge(hit.point, &ref, &snap_);
    stairs->AttachTo(ref);
    return;
  }
  stairs->AttachToNearestDeck(hit.point, &snap_, 9999999.0f, nullptr);
}

}  // namespace caldrix
