#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks/deck.h"
#include "decks/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {

// The decks family's registry, object table and stand-in scene services.
class DecksTest : public FamilyTest<RegisterDecks> {
 protected:
  // A deck over the closed outline through `points`, railing on every edge.
  Deck* MakeDeck(const std::vector<Point3>& points, float elevation) {
    auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
    deck->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                true);
    deck->outline.SetPointData(0, 1.0f, true);
    deck->Elevation = elevation;
    return deck;
  }

  // The bytes a stream writer gives for `write`.
  template <typename Write>
  static std::string Written(Write write) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      write(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  // A read stream over `text` as Written gave it, handed to `read`.
  template <typename Read>
  static void ReadFrom(const std::string& text, Read read) {
    DynMemStream stream;
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    read(persist);
  }
  // Reads the key lines `lines` with `read`.
  template <typename Read>
  static void ReadLines(const std::vector<std::string>& lines, Read read) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    read(persist);
  }
};

}  // namespace caldrix::test
