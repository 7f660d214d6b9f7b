/*
 * Connects the deck, railing and deck stairs types to the rest of the program in one call. Each
 * type gets a source for path-traced pictures, an object factory in the registry and a creation
 * page, and four tools are attached by their index. Tools and pages are made later, when the
 * lambdas are called.
 */
#include "decks/registertypes.h"

#include <memory>
#include <vector>

#include "decks/deck.h"
#include "decks/deckpage.h"
#include "decks/deckrailingtool.h"
#include "decks/deckstairs.h"
#include "decks/deckstairspage.h"
#include "decks/deckstairstool.h"
#include "decks/decktool.h"
#include "decks/railing.h"
#include "decks/railingpage.h"
#include "decks/railingtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterDecks(CreatorRegistry& registry) {
  // Path-traced pictures show the boards, railings and flights as the view does: stairs of a
  // deleted deck (kept for its undo) are gone with it.
  RegisterPtObjectSource(Deck::TypeId, MakeModelsPtSource());
  RegisterPtObjectSource(Railing::TypeId, MakeModelsPtSource());
  RegisterPtObjectSource(DeckStairs::TypeId,
                         MakeModelsPtSource([](Object& object, std::vector<Model*>& models) {
                           auto* stairs = dynamic_cast<DeckStairs*>(&object);
                           const Deck* deck = stairs ? stairs->ResolveDeck() : nullptr;
                           // A set deck implies set stairs, as the deck was resolved through them.
                           // This one test therefore covers an object of another type, a deck that
                           // does not resolve and one removed from the scene; in each case the
                           // model list stays as it came.
                           if (deck && (deck->flags & Object::kRemovedFromScene) == 0)
                             models.push_back(&stairs->model());
                         }));
  registry.AttachFactory(Deck::TypeId, &GetCreatorDeck());
  registry.AttachFactory(DeckStairs::TypeId, &GetCreatorDeckStairs());
  registry.AttachFactory(Railing::TypeId, &GetCreatorRailing());
  AttachToolFactory(AddRailingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRailingTool>(index);
  });
  // A page is handed over as a bare pointer with no hold kept here, unlike the tools, whose
  // unique_ptr makes the caller the owner.
  AttachCreationPage(Railing::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RailingPropDlg(props, typeId);
  });
  AttachToolFactory(AddDeckTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddDeckTool>(index);
  });
  AttachToolFactory(DeckRailingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<DeckRailingTool>(index);
  });
  AttachToolFactory(AddDeckStairsTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddDeckStairsTool>(index);
  });
  AttachCreationPage(DeckStairs::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new DeckStairsPropDlg(props, typeId);
  });
  AttachCreationPage(Deck::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new DeckPropDlg(props, typeId);
  });
}

}  // namespace caldrix
