#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "foundation/math/float4.h"
#include "foundation/math/pickrecord.h"
#include "objects/prop.h"
#include "persist/persiststream.h"
#include "photo/photoobject.h"
#include "photo/photostance.h"

namespace caldrix {

class ControlCreator;

// What a library model placed over the photograph adds to its 3D kind. Its place (the
// accessory's position) is a point of the photo frame, where its foot shows in the photograph;
// it stands, at its real size and turned by its angles, on the ground point the photo camera
// sees there (PhotoStance). The photo view shows it as the camera sees it, in the photo
// objects' order (a model lower in the frame over those behind it), and picks and frames what
// is drawn; the 3D views draw it on the ground. Its order is saved with it and changed by the
// order commands. UI thread only.
template <class Base>
class PhotoModel : public Base {
 public:
  using Base::Base;

  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetRenderPriority(uint32_t priority) override { renderPriority = priority; }

  // The accessory's update in the frame, then the model moved to the ground point.
  void Update() override {
    Base::Update();
    PlaceOnGround();
  }
  bool UsesFrameHooks() override { return true; }
  // The photo view's picture is made again when the lighting, the camera or the photo lights
  // changed since the last one.
  void LateUpdate() override { RefreshPicture(); }
  // The photo view: its picture; 3D views: the model on the ground; nothing above the horizon.
  void Draw() override {
    if (InPhotoView()) {
      stance_.DrawGroundShadow(*this);
      stance_.DrawInPlan(this->position);
      return;
    }
    if (!stance_.AboveHorizon()) DrawOnGround();
  }
  // The photo view has no plan shadows of models standing in the photograph.
  void QueuePlanShadows(PlanShadows& /*shadows*/) override {}
  Box3 GetBox3() override { return stance_.FrameBox(); }
  // The 3D views cull the model where it stands on the ground.
  Box3 GetRenderBox() override {
    return InPhotoView() || stance_.GroundBox().IsEmpty() ? stance_.FrameBox()
                                                          : stance_.GroundBox();
  }
  // The placement in the frame: what the photo view's tools move and turn.
  Matrix GetXform() override {
    Matrix m;
    this->BuildLocalMatrix(m);
    m.Translate({this->position.x, this->position.y + this->elevation, this->position.z});
    return m;
  }
  Box2 GetPlanBounds(RenderPass& pass) override { return stance_.PlanBounds(pass); }
  void Pick(PickRecord& pick) override {
    if (InPhotoView()) {
      stance_.PickInPlan(*this, pick, this->position);
    } else if (!stance_.AboveHorizon()) {
      Base::Pick(pick);
    }
  }
  void GetProps(std::vector<Prop>& props) override {
    Base::GetProps(props);
    stance_.AddHorizonNote(props);
  }

  const PhotoStance& stance() const { return stance_; }
  // The photo view's picture made now when it is out of date (the frame hook's work).
  void RefreshPicture() {
    stance_.Refresh(*this, [this] { DrawOnGround(); });
  }

  uint32_t renderPriority = PhotoObject::kDefaultRenderPriority;

 protected:
  // The model as the 3D kind draws it, where it stands on the ground.
  virtual void DrawOnGround() { Base::Draw(); }
  // The model stands where it is drawn now (a light's sources follow it).
  virtual void OnPlacedOnGround() {}
  // Moves the model from the frame to the ground point seen at its place; with no ground
  // point it stays in the frame, not drawn.
  void PlaceOnGround() {
    Model* model = this->model();
    if (!model || !model->Root()) {
      stance_.FindGround(this->position);
      stance_.SetGroundBox(Box3{}, this->position);
      stance_.Touch();
      return;
    }
    if (stance_.FindGround(this->position)) {
      Matrix m;
      this->BuildLocalMatrix(m);
      const Point3& g = stance_.Ground();
      m.Translate({g.x, this->elevation, g.z});
      model->Root()->SetLocalTransform(m);
      model->MarkDirty();
    }
    OnPlacedOnGround();
    stance_.SetGroundBox(model->GetBounds(), this->position);
    this->modelBox = this->renderBox = stance_.FrameBox();
    stance_.Touch();
    // A live change (a drag) gets no frame hooks: its picture follows at once.
    if (this->IsInChange()) RefreshPicture();
  }
  void SaveOrder(PersistStream& stream) { stream.WriteUInt("RenderPriority", renderPriority); }
  void LoadOrder(PersistStream& stream) { stream.ReadUInt("RenderPriority", renderPriority); }

  PhotoStance stance_;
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
