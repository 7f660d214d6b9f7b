#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/overlay.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// A picture painted on the road (a wheelchair symbol, an arrow, a crossing ...): an overlay in
// every respect (keys, rectangle, drawing) whose picture comes from the road decal library. A
// new picture gives it that picture's library size; its size rows run from 3 to 36000 inches
// and it has no compass or known-distance rows. The materials list counts it under "Road".
// UI thread only.
class RoadDecal : public Overlay {
 public:
  static constexpr int32_t TypeId = kRoadDecalTypeId;
  static constexpr int32_t kDecalTitleRow = 96;
  static constexpr uint32_t kDecalNameText = 8302;
  static constexpr const char* kDecalFolder = "data\\road\\decal\\";
  static constexpr const char* kDecalPicture = "data\\road\\decal\\Wheelchair2.jpg";
  static constexpr float kMinDecalSide = 3.0f;
  static constexpr float kMaxDecalSide = 36000.0f;

  explicit RoadDecal(const ObjectRef& handle);

  static void BuildPropTemplate();
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "RoadDecal"; }
  void GetProps(std::vector<Prop>& props) override;
  // A new picture (not an undo, which brings its own size back) takes the picture's library
  // size, the length following the width by the picture's proportions with Aspect.
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // "Road Decal", one per decal; decals of one picture add up.
  void AddToMaterialList(MaterialList& list) override;
};

ControlCreator& GetCreatorRoadDecal();

}  // namespace caldrix
