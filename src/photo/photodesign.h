#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "photo/photoobject.h"

namespace caldrix {

class ControlCreator;

// A whole 3D design placed over the photograph: the bytes of a design file, kept exactly as
// they were given, and the design's objects read from them, which this object updates and
// draws in place of the scene. The design keeps its real size; it is moved over the
// photograph and turned about its own origin. Bytes that are damaged give the objects that
// stand before the damage. UI thread only.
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
  // Where the design's origin lies over the photograph (y is ignored) and its turn about Y
  // (radians).
  Point3 position;
  float angle = 0.0f;
  // Whether design file bytes read whole (no bytes: an empty design, whole). Needs the object
  // table; the objects read to find out are discarded.
  static bool BytesReadWhole(std::string_view bytes);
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
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  void DrawSelectionGlow() override;
  Box3 GetBox3() override { return bounds_; }
  // The placement: a move and a turn about Y.
  Matrix GetXform() override;
  void SetXform(const Matrix& xform) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

 private:
  void ReleaseParts();
  void BuildParts();

  std::string designData_;
  std::vector<Object*> parts_;
  Box3 bounds_;
};

ControlCreator& GetCreatorPhotoDesign();

}  // namespace caldrix
