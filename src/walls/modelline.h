#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class Model;
class PersistStream;

// A kind drawn as a line whose look is one model it builds (edgings, rock borders,
// guardrails): the drawn line, placed by its matrix, and the model with its drawing passes,
// meshes, plan bounds and box; picks hit the line as well as the model. UI thread only.
class ModelLine : public Object {
 public:
  // `modelName` names the built model; `nameText` is the kind's name in the string table.
  ModelLine(const ObjectRef& handle, const char* modelName, int32_t nameText);
  ~ModelLine() override;

  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  // One object that stands on surfaces.
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  // The model's box, or the line's while the model is empty.
  Box3 GetBox3() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The line is closed: its first curve says so.
  bool IsClosed() const;

  // The line where a file keeps it, after the kind's own keys: its curves read anew, holes
  // dropped.
  void LoadLine(PersistStream& stream);

  Model& model() { return *model_; }

  // --- Settings (saved) ---
  Shape outline{0};

 protected:
  std::unique_ptr<Model> model_;

 private:
  int32_t nameText_ = 0;
};

}  // namespace caldrix
