#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/typeids.h"
#include "walls/hunggate.h"

namespace caldrix {

class ControlCreator;
class Fence;
class PanelFence;
class Model;
class SnapEngine;

// A garden gate from the library hung in a fence: the fence leaves an opening for it, places
// it in the opening on the ground, gives it its texture and, with "UseFenceHeight", its post
// height. A gate moved slides along its fence; its leaves ("gate_l" and "gate_r", or the whole
// model as one leaf) open by an angle about the opening's edges. UI thread only.
class FenceGate : public HungGate {
 public:
  static constexpr int32_t TypeId = kFenceGateTypeId;
  static constexpr std::string_view kDefaultModel = "data\\deck_fence\\gate\\gate10.cxm";
  static constexpr std::string_view kLibraryFolder = "data\\deck_fence\\gate\\";

  explicit FenceGate(const ObjectRef& handle);
  ~FenceGate() override;

  // ---- The gate and its fence (fencegate.cpp) -----------------------------------------------
  // Loads the library model of `path` and measures it; a size of 0 takes the model's.
  void SetModel(const std::string& path);
  void Attach(const GateAttachment& where) override;
  void AttachToNearestFence(const Point3& point, SnapEngine* snap, float maxDistance,
                            const std::vector<Fence*>* candidates);
  // The tool's settings: model, open angle and hinge side, the model's own size.
  void ApplyTemplateValues();
  void UpdateLeaves();
  void NegateOpenAngle() { openAngle = -openAngle; }

  // ---- Properties (fencegate.cpp) ---------------------------------------------------------
  static void BuildPropTemplate();
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object (fencegate.cpp) ---------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "FenceGate"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void AddToMaterialList(MaterialList& list) override;
  // Slides the gate along its fence to the point nearest the matrix's place.
  void SetXform(const Matrix& xform) override;
  // The fence was mirrored: the gate opens the other way.
  void OnHostTransformed(const Matrix& matrix) override;
  void TransformShape(const Matrix& matrix) override;

  // --- Derived from the model ---
  float modelWidth = 1.0f;
  float modelHeight = 1.0f;
  Matrix leftRest;
  Matrix rightRest;
  bool hasLeaves = false;

  Model* model() { return model_; }

 protected:
  FenceLine* HostFenceLine() const override;
  const HungGateLook& Look() const override;
  Model* GateModel() override { return model_; }

 private:
  void TakeFenceTexture(Fence& fence);
  void Place(const Matrix& xform);

  Model* model_ = nullptr;
};

// The factory of FenceGate, for the family's registration.
ControlCreator& GetCreatorFenceGate();

}  // namespace caldrix
