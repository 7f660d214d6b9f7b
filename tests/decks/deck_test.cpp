#include "decks/deck.h"

#include <gtest/gtest.h>

#include "decks/decksfixture.h"

namespace caldrix::test {
namespace {

class DeckTest : public DecksTest {};

TEST_F(DeckTest, Constructs) {
  Deck* deck = MakeDeck({{0, 0, 0}, {240, 0, 0}, {240, 0, 120}, {0, 0, 120}}, 24);
  ASSERT_NE(deck, nullptr);
  delete deck;
}

}  // namespace
}  // namespace caldrix::test
