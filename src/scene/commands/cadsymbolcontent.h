#pragma once

#include <vector>

namespace caldrix {

class Object;

// What the symbol break needs of a plan symbol: whether it shows a picture (then it is
// copied whole) and the objects it is made of. The plan symbol kind implements it.
class CadSymbolContent {
 public:
  virtual ~CadSymbolContent() = default;
  virtual bool ShowsPicture() = 0;
  // The symbol's own part objects (not in the scene; the symbol owns them).
  virtual const std::vector<Object*>& SymbolParts() = 0;
};

}  // namespace caldrix
