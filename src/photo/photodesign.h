#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "photo/photoobject.h"
#include "photo/photostance.h"

namespace caldrix {

class ControlCreator;

// A whole 3D design placed over the photograph: the bytes of a design file, kept exactly as
// they were given, and the design's objects read from them, which this object updates and
// draws in place of the scene. The design keeps its real size and stands on the ground: its
// origin on the ground point the photo camera sees at its place in the frame (PhotoStance),
// turned about that origin. The photo view shows it as the camera sees it, its ground left out
// (the photograph shows the ground); the 3D views draw it on the ground. Bytes that are
// damaged give the objects that stand before the damage. UI thread only.
class PhotoDesign : public PhotoObject {
 public:
  static constexpr int32_t TypeId = kPhotoDesignTypeId;
  static constexpr int32_t kNameText = 19284;
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kPositionXProp = 12;
  static constexpr int32_t kPositionZProp = 13;
  static constexpr int32_t kAngleProp = 14;
  static constexpr int32_t kEditProp = 15;
  static constexpr int32_t kVersion = 100;

  explicit PhotoDesign(const ObjectRef& handle);
  ~PhotoDesign() override;

  static void BuildPropTemplate();

  // The design file's bytes; the objects are read from them again at the next update.
  const std::string& DesignData() const { return designData_; }
  void SetDesignData(std::string bytes);
  // The design's place in the photo frame, where its origin shows on the photograph (y is
  // ignored), and its turn about Y on the ground (radians).
  Point3 position;
  float angle = 0.0f;
  // Whether design file bytes read whole (no bytes: an empty design, whole). Needs the object
  // table; the objects read to find out are discarded.
  static bool BytesReadWhole(std::string_view bytes);
  // What reading design file bytes gives: every object, some (damaged bytes), or nothing at
  // all from bytes that do not hold a design (empty bytes are an empty design, whole).
  enum class BytesState { kWhole, kPartial, kUnreadable };
  static BytesState CheckBytes(std::string_view bytes);
  // The objects read from the bytes, placed; current after Update.
  const std::vector<Object*>& Parts() const { return parts_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoDesign"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // Its page, with the edit of the design in the 3D design editor.
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // Objects of the design that ask for a rebuild later (a library part loaded after the
  // first build) are rebuilt at the next update pass.
  void PostUpdate() override;
  // The photo view's picture is made again when anything it shows changed.
  void LateUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  void DrawSelectionGlow() override;
  void QueuePlanShadows(PlanShadows& /*shadows*/) override {}
  // What the photo view shows of it (PhotoStance::FrameBox).
  Box3 GetBox3() override;
  // The 3D views cull it where it stands on the ground.
  Box3 GetRenderBox() override;
  Box2 GetPlanBounds(RenderPass& pass) override { return stance_.PlanBounds(pass); }
  // The bounds of its objects on the ground.
  const Box3& GroundBounds() const { return bounds_; }
  const PhotoStance& stance() const { return stance_; }
  // The photo view's picture made now when it is out of date (the frame hook's work).
  void RefreshPicture();
  // The placement: a move and a turn about Y.
  Matrix GetXform() override;
  void SetXform(const Matrix& xform) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

 private:
  void ReleaseParts();
  void BuildParts();
  void DrawParts();

  std::string designData_;
  std::vector<Object*> parts_;
  Box3 bounds_;
  PhotoStance stance_;
};

ControlCreator& GetCreatorPhotoDesign();

}  // namespace caldrix
