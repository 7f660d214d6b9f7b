#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches decks to the program: the deck's factory, the deck creation tool with its page and
// the deck railing tool. Called once at start-up, before the tool manager is made. UI thread
// only.
void RegisterDecks(CreatorRegistry& registry);

}  // namespace caldrix
