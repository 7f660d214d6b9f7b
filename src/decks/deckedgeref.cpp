/*
 * Saves a deck edge attachment and reads it back key by key in the same order, with the numbers
 * passed through checks for infinity and NaN.
 */
#include "decks/deckedgeref.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

// A missing key and a value that parses to infinity or NaN both give 0.
float ReadDist(PersistStream& stream) {
  if (!stream.ReadValue("Dist")) return 0.0f;
  const double value = ParseCDouble(stream.value());
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

}  // namespace

void DeckEdgeRef::Save(PersistStream& stream) const {
  stream.WriteObjectRef(deck);
  stream.WriteInt("ID", ID);
  stream.WriteFloat("Dist", Dist);
  stream.WriteString("Pos", FormatFloatShort(Pos.x) + "," + FormatFloatShort(Pos.y) + "," +
                                FormatFloatShort(Pos.z));
}

void DeckEdgeRef::Load(PersistStream& stream) {
  deck = stream.ReadObjectRef();
  ID = 0;
  stream.ReadInt("ID", ID);
  Dist = ReadDist(stream);
  if (stream.ReadValue("Pos")) {
    // Parts left out stay 0 and parts after the third are ignored: "12,5" gives {12, 5, 0}.
    std::vector<std::string> parts;
    SplitString(stream.value(), parts, ',');
    float values[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3 && i < parts.size(); ++i) {
      const double v = ParseCDouble(parts[i]);
      values[i] = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    Pos = {values[0], values[1], values[2]};
  } else {
    Pos.x = 0.0f;
    Pos.z = 0.0f;
  }
}

}  // namespace caldrix
