#include "decks/registertypes.h"

#include <memory>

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
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterDecks(CreatorRegistry& registry) {
  registry.AttachFactory(Deck::TypeId, &GetCreatorDeck());
  registry.AttachFactory(DeckStairs::TypeId, &GetCreatorDeckStairs());
  registry.AttachFactory(Railing::TypeId, &GetCreatorRailing());
  AttachToolFactory(AddRailingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRailingTool>(index);
  });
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
