#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decks/railingstyle.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class Model;

// A kind drawn as an outline that carries a railing and a style file (decks, free railings):
// the outline placed by its matrix, the style file's path, the built model and the model that
// highlights the railing's edges, with the model's drawing passes, meshes, plan bounds and box.
// The kind writes and reads its own style record. UI thread only.
class RailedOutline : public Object, public RailingLook {
 public:
  // `modelName` and `highlightName` name the two models; `labelText` is the kind's name.
  RailedOutline(const ObjectRef& handle, const std::string& modelName,
                const std::string& highlightName, int32_t labelText);
  ~RailedOutline() override;

  // Appends the kind's style record at the stream's position.
  virtual void WriteStyle(PersistStream& stream) const = 0;
  // Reads the kind's style record from the stream's position.
  virtual void ReadStyle(PersistStream& stream) = 0;
  // Applies the style file named by Style; tells the user when it cannot be opened (the kind
  // keeps its values). False on failure.
  bool LoadStyle();
  // Writes the style record to `path` (UTF-16 with its mark, CR LF) through a replacement
  // file, so a failed write leaves any old file whole; Style takes the path only after
  // success. False, with the user told, when the file cannot be written.
  bool SaveStyleFile(std::string_view path);

  // Its style names come from the model lists, read on first use.
  bool SavesBesideOthers() const override { return false; }
  int32_t GetSurfaceDepth() override { return 3; }
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;

  // ---- Fields (saved) ----------------------------------------------------------------------
  std::string Style;
  Shape outline{0};

 protected:
  // Owned; each also holds a reference of its own while the kind lives, as the resource
  // registry expects of models in use.
  std::unique_ptr<Model> model_;
  std::unique_ptr<Model> highlightModel_;

 private:
  int32_t labelText_;
};

}  // namespace caldrix
