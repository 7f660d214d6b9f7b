#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "materials/custommateriallist.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "walls/hunggate.h"

namespace caldrix {

class ControlCreator;
class Model;
class PanelFence;
class SnapEngine;

// A gate from the panel gate library hung in a panel fence: the fence leaves an opening of the
// gate's width and one post for it; the gate stands in it on the ground (leaning with it when
// the fence is not stepped), takes the fence's panel height unless told otherwise, keeps its
// model's own materials (replaceable per gate) and opens its leaves ("gate", or "gate_l" and
// "gate_r"; a model without them turns as a whole about its left edge) by an angle. A gate
// moved slides along its fence. UI thread only.
class PanelFenceGate : public HungGate {
 public:
  static constexpr int32_t TypeId = kPanelFenceGateTypeId;
  static constexpr std::string_view kLibraryFolder = "data\\panelfence\\gate\\";
  static constexpr std::string_view kDefaultModel = "data\\panelfence\\gate\\Fence13 Gate1.cxm";
  static constexpr int32_t kNameText = 8340;
  // The page's button of the model's materials.
  static constexpr int32_t kMaterialsCommand = 19;

  explicit PanelFenceGate(const ObjectRef& handle);
  ~PanelFenceGate() override;

  // ---- The gate and its fence ----------------------------------------------------------------
  // Loads the library model of `path` (the default model standing in for a missing file),
  // centres it and finds its leaves; a size of 0 takes the model's.
  void SetModel(const std::string& path);
  std::string ModelPath() const { return modelPath; }
  PanelFence* GetHostFence() const { return attachment.GetPanelFence(); }
  void Attach(const GateAttachment& where) override;
  void AttachToNearestFence(const Point3& point, SnapEngine* snap, float maxDistance,
                            const std::vector<PanelFence*>* candidates);
  // Places the gate in its fence's opening and swings its leaves.
  void PlaceOnFence();
  // The tool's settings: model, open angle and hinge side, the model's own size.
  void ApplyTemplateValues();
  void OnModelFileChanged(const std::string& path) override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;

  // ---- Properties --------------------------------------------------------------------------
  static void BuildPropTemplate();
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object ------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PanelFenceGate"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void AddToMaterialList(MaterialList& list) override;
  // Slides the gate along its fence to the point nearest the matrix's place.
  void SetXform(const Matrix& xform) override;
  // Mirrored alone: the hinge goes to the other side.
  void TransformShape(const Matrix& matrix) override;

  // --- Settings (saved) ---
  CustomMaterialList customMaterials;

  // --- Derived from the model ---
  float modelWidth = 1.0f;
  float modelHeight = 1.0f;
  float leafOffset = 0.0f;  // from the model's left edge to its leaves' left edge
  int32_t leafCount = 0;    // 0: the whole model swings; 1: "gate"; 2: "gate_l" and "gate_r"
  Matrix centring;
  Matrix leftRest;   // "gate" or "gate_l": its local times its parent's world at rest
  Matrix rightRest;  // "gate_r"

  Model* model() { return model_.get(); }

 protected:
  FenceLine* HostFenceLine() const override;
  const HungGateLook& Look() const override;
  Model* GateModel() override { return model_.get(); }

 private:
  void FindLeaves();
  // The root part's transform: the centring, then `placement`.
  void Place(const Matrix& placement);
  bool Placement(Matrix& placement);

  ResRef<Model> model_;
  // The inverse of each leaf's parent's world at rest: a leaf's swing is made in the model's
  // centred space and carried back into its parent's.
  Matrix leftParentInverse_;
  Matrix rightParentInverse_;
};

// The factory of PanelFenceGate, for the family's registration.
ControlCreator& GetCreatorPanelFenceGate();

}  // namespace caldrix
