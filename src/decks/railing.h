#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decks/railedoutline.h"
#include "decks/railingstyle.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Model;

// A free-standing railing along an open or closed line drawn by the user: posts no farther
// apart than the post spacing, caps and base trims, top and bottom rails and balusters, all
// from one railing style record. Data slot 0 of each outline point is its height above what
// lies below (or absolute, with the absolute-height option). Every change marks the railing
// dirty and the update pass rebuilds its models through the RailingTrimBuilder. UI thread only.
class Railing : public RailedOutline, public RailingTextures {
 public:
  static constexpr int32_t TypeId = kRailingTypeId;
  static constexpr int32_t kVersion = 101;
  static constexpr int32_t kLabelText = 9653;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kStyleRow = 13;
  static constexpr int32_t kClosedRow = 14;
  static constexpr int32_t kSteppedRow = 15;
  static constexpr int32_t kSwitchSidesRow = 16;
  static constexpr int32_t kConstantSlopeRow = 17;
  static constexpr int32_t kSaveStyleRow = 18;
  static constexpr int32_t kHeightRow = 19;
  static constexpr int32_t kEditPointsRow = 20;
  static constexpr int32_t kShapeOptionsRow = 21;
  static constexpr int32_t kPointTypeRow = 22;

  static constexpr float kMaxHeight = 3600.0f;

  static constexpr std::string_view kStyleFolder = "data\\deck_fence\\railing_style\\";
  static constexpr std::string_view kDefaultStyle =
      "data\\deck_fence\\railing_style\\Railing Style4.sty";

  explicit Railing(const ObjectRef& handle);

  // A new railing through `points` (two at least), with Style and Stepped from the creation
  // template and that style file applied.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed);

  // ---- Style record ------------------------------------------------------------------------
  // The railing's values as a record: cap and trim by name, textures by path.
  void WriteStyle(PersistStream& stream) const override;
  // Reads a record; post size and spacing are kept within their rows' limits (a spacing of 0
  // would split without end).
  void ReadStyle(PersistStream& stream) override;

  // ---- Object ------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void Pick(PickRecord& pick) override;
  // One line: the railing's length, described by its rail profiles and balusters.
  void AddToMaterialList(MaterialList& list) override;

  Model& railModel() { return *model_; }
  Model& selModel() { return *highlightModel_; }

  // ---- Fields ------------------------------------------------------------------------------
  float totalLength = 0.0f;
  bool Stepped = false;
  bool SwitchSides = false;
  bool ConstantSlope = true;
  int32_t legacyVersion = 0;
  // The look's fields are RailingLook's and RailingTextures' (the bottom rail sits at 0).
  float RailPostSpacing = 96.0f;

 private:
  void SetupOutline();
};

// The railing's factory and its creation template.
ControlCreator& GetCreatorRailing();

}  // namespace caldrix
