/*
 * Limits the railing tool to decks, by type id.
 */
#include "decks/deckrailingtool.h"

#include "decks/deck.h"

namespace caldrix {

bool DeckRailingTool::AcceptsType(int32_t typeId) { return typeId == Deck::TypeId; }

}  // namespace caldrix
