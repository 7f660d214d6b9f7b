#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "objects/cmd.h"

namespace caldrix {

class LayerTable;
class Object;
class Scene;

// Inserts prepared objects (paste, design import, the insertion wizards) as the selection.
// Layered objects go to the scene layer named like their source layer (created by Do when the
// design has none, removed again by Undo) or, without a source table, to the current layer.
// Hidden or locked layers and kinds of the new objects are opened by Do and closed again by
// Undo, which leaves every layer flag as it was before the paste; a layer that only counts as
// locked because inactive layers are blocked has no flag to open. The user is told once, at
// construction. A given transform is applied at the first Do only. Owns the objects while
// they are not in the scene.
class PasteCmd : public Cmd {
 public:
  // String 57637 "Vložit"; 1715 when the paste carries a transform.
  static constexpr int32_t kPasteStringId = 57637;
  static constexpr int32_t kPlacedPasteStringId = 1715;

  // `objects`: created, not in the scene. `sourceLayers`: the layer table the objects were
  // saved with, or null. `transform`: applied once, or null.
  PasteCmd(Scene& scene, const std::vector<Object*>& previousSelection,
           const std::vector<Object*>& objects, const LayerTable* sourceLayers,
           const Matrix* transform, int32_t stringId);
  ~PasteCmd() override;

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& objects() const { return objects_; }
  const std::vector<std::string>& newLayerNames() const { return newLayerNames_; }
  bool done() const { return done_; }

 private:
  Scene& scene_;
  bool done_ = false;
  std::vector<Object*> previousSelection_;
  std::vector<Object*> objects_;
  std::vector<uint32_t> showHideAfter_;
  std::vector<uint32_t> showHideBefore_;
  std::vector<int32_t> lockedLayers_;
  std::vector<int32_t> hiddenLayers_;
  std::vector<std::string> newLayerNames_;
  bool transformPending_ = false;
  Matrix transform_;
};

}  // namespace caldrix
