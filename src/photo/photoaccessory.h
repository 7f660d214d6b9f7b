#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "objects/prop.h"
#include "persist/persiststream.h"
#include "photo/photoobject.h"

namespace caldrix {

class ControlCreator;

// What a library model placed over the photograph adds to its 3D kind: it is drawn in the
// photo objects' order (over the areas and pictures, under the masks), and that place is
// saved with it and changed by the order commands. UI thread only.
template <class Base>
class PhotoModel : public Base {
 public:
  using Base::Base;

  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetRenderPriority(uint32_t priority) override { renderPriority = priority; }

  uint32_t renderPriority = PhotoObject::kDefaultRenderPriority;

 protected:
  void SaveOrder(PersistStream& stream) { stream.WriteUInt("RenderPriority", renderPriority); }
  void LoadOrder(PersistStream& stream) { stream.ReadUInt("RenderPriority", renderPriority); }
};

// A library model (a bench, a pot, a bird bath) standing on the photograph's ground, chosen
// from the accessory library and placed, sized and turned as any accessory. In the plan view
// it is lit by the photograph's day or night lighting. UI thread only.
class PhotoAccessory : public PhotoModel<Accessory> {
 public:
  static constexpr int32_t TypeId = kPhotoAccessoryTypeId;
  static constexpr uint32_t kNameText = 19283;
  static constexpr int32_t kVersion = 100;

  explicit PhotoAccessory(const ObjectRef& handle);

  static void BuildPropTemplate();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoAccessory"; }
  // The accessory's keys, then "PhotoAccessoryVersion" and "RenderPriority".
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
};

ControlCreator& GetCreatorPhotoAccessory();

}  // namespace caldrix
