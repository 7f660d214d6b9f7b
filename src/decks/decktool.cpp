/*
 * Gives the outline tool what is particular to decks: the type's property template as settings,
 * and the drawn points with their types to start the new deck, refusing any other object.
 */
#include "decks/decktool.h"

#include "decks/deck.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddDeckTool::AddDeckTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Deck::TypeId,
                                 Deck::kPointTypeRow, 3, 0, true, 0}) {}

std::vector<Prop>& AddDeckTool::GetDefaultProps() { return GetPropTemplate(Deck::TypeId); }

bool AddDeckTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* deck = dynamic_cast<Deck*>(&made);
  if (!deck) return false;
  deck->InitFromPoints(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
