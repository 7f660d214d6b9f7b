#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "materials/custommateriallist.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "walls/fenceline.h"

namespace caldrix {

class ControlCreator;
class Model;
struct FenceGateSpan;

// A fence of library panels drawn as a line on the ground, open or closed (its last point on
// its first): one model holding a panel with its start and end posts ("post_a", "post_b") is
// repeated along the line, neighbouring panels sharing a post, the last one of a run cut to
// length; panels follow the slope or, stepped, stand level at the highest ground under them.
// Panel gates hang in it; the model's materials can be replaced per fence. Lengths are
// inches. UI thread only.
class PanelFence : public FenceLine {
 public:
  static constexpr int32_t TypeId = kPanelFenceTypeId;
  static constexpr std::string_view kLibraryFolder = "data\\panelfence\\";
  static constexpr std::string_view kDefaultModel = "data\\panelfence\\Fence01.cxm";
  static constexpr int32_t kNameText = 8339;
  static constexpr float kMinWidth = 24.0f;
  static constexpr float kMaxWidth = 144.0f;
  static constexpr float kMinHeight = 12.0f;
  static constexpr float kMaxHeight = 240.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kModelGroupRow = 12;
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kOptionsGroupRow = 14;
  static constexpr int32_t kWidthRow = 15;
  static constexpr int32_t kHeightRow = 16;
  static constexpr int32_t kElevationRow = 17;
  static constexpr int32_t kSteppedRow = 18;
  static constexpr int32_t kEditPointsRow = 19;
  static constexpr int32_t kShapeOptionsRow = 20;
  static constexpr int32_t kCurveCommandsRow = 21;
  static constexpr int32_t kInfoGroupRow = 22;
  static constexpr int32_t kLengthRow = 23;
  static constexpr int32_t kMaterialsCommand = 24;

  explicit PanelFence(const ObjectRef& handle);
  ~PanelFence() override;

  // ---- Creation and model (panelfence.cpp) -------------------------------------------------
  // A fence through `points` (a closed one ends on its first point) with the creation
  // settings: model, elevation and stepping; the model's own panel size.
  void InitFromPoints(const std::vector<Point3>& points);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Loads the library model of `path` (the default model standing in for a missing file) and
  // makes the panel copy: `width` between post centres, `height` high (0: the model's own),
  // its start post's centre on x = 0, its bottom on y = 0; measures the post width.
  void SetModel(const std::string& path);
  std::string ModelPath() const;
  void OnModelFileChanged(const std::string& path) override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;

  // ---- Gates (panelfencegate.cpp) ----------------------------------------------------------
  // Where a gate `gateWidth` wide and `gateHeight` high (its model `modelWidth` by
  // `modelHeight`) hangs for `attachment`, its centre kept half its width and 2 more from the
  // segment's ends (its dist may change for that). False when its point or segment is gone.
  bool GetGatePlacement(GateAttachment& attachment, float gateWidth, float gateHeight,
                        float modelWidth, float modelHeight, bool useFenceHeight,
                        Matrix& placement);
  // The openings of the live gates hung here whose point is still there.
  std::vector<FenceGateSpan> GateSpans();

  // ---- Properties (panelfenceprops.cpp) ----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object (panelfence.cpp) -------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PanelFence"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  // The panels from the outline and values (the outline's heights made first).
  void Build();
  void AddToMaterialList(MaterialList& list) override;

  // --- Settings (saved) ---
  float width = 0.0f;   // between post centres; 0 until a model gave its own
  float height = 0.0f;  // panel height; 0 until a model gave its own
  bool stepped = true;
  CustomMaterialList customMaterials;

  // --- Derived ---
  float modelHeight = 1.0f;  // the library model's own height
  float postWidth = 0.0f;    // the start post's width, scaled with the panel

  Model* panelModel() { return panel_.get(); }
  Model* sourceModel() { return source_.get(); }

 protected:
  void TakeCreationValues(const std::vector<Prop>& values) override;

 private:
  void RebuildMaterials(Model& model);

  std::string modelPath_;
  ResRef<Model> source_;
  ResRef<Model> panel_;
};

// The factory of PanelFence, for the family's registration.
ControlCreator& GetCreatorPanelFence();

}  // namespace caldrix
