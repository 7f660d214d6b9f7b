#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "persist/objectref.h"
#include "render/textures/texture.h"
#include "walls/fencestyle.h"
#include "walls/fenceline.h"

namespace caldrix {

class ControlCreator;
class Model;
class PersistStream;
class SnapEngine;
struct FenceBuildContext;
struct FenceGateSpan;
struct GateAttachment;

// A wooden fence drawn as a line on the ground, open or closed (its last point on its first):
// posts at most the post spacing apart, rails and boards between them, laid from the library's
// fence parts in one texture. The look comes from a fence style file; every fence keeps its
// own copy of the style's values, so that a design opens the same when the file has changed
// or gone. Lengths are inches. UI thread only.
class Fence : public FenceLine {
 public:
  static constexpr int32_t TypeId = kFenceTypeId;
  static constexpr std::string_view kStyleFolder = "data\\deck_fence\\fence_style\\";
  static constexpr std::string_view kDefaultStyle =
      "data\\deck_fence\\fence_style\\fence style39.sty";
  static constexpr std::string_view kCustomStyleFolder = "deck_fence\\fence_style\\Custom\\";
  static constexpr std::string_view kWhiteTexture = "data\\default\\default_white.dds";
  static constexpr std::string_view kPostModel = "data\\deck_fence\\fence_model\\fence_post.cxm";
  static constexpr std::string_view kRailModel = "data\\deck_fence\\fence_model\\fence_rail.cxm";
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kStyleRow = 13;
  static constexpr int32_t kSteppedRow = 14;
  static constexpr int32_t kShadowBoxRow = 15;
  static constexpr int32_t kSwitchSidesRow = 16;
  static constexpr int32_t kEditPointsRow = 17;
  static constexpr int32_t kShapeOptionsRow = 18;
  static constexpr int32_t kCurveCommandsRow = 19;
  static constexpr int32_t kMoreGroupRow = 20;
  static constexpr int32_t kTextureRow = 21;
  static constexpr int32_t kRailStyleRow = 22;
  static constexpr int32_t kPostHeightRow = 23;
  static constexpr int32_t kPostSpacingRow = 24;
  static constexpr int32_t kRailOffsetRow = 25;
  static constexpr int32_t kElevationRow = 26;
  static constexpr int32_t kNumRailsRow = 27;
  static constexpr int32_t kCapRow = 28;
  static constexpr int32_t kBoardStyleRow = 29;
  static constexpr int32_t kBoardWidthRow = 30;
  static constexpr int32_t kBoardHeightRow = 31;
  static constexpr int32_t kBoardSpacingRow = 32;
  static constexpr int32_t kBoardOffsetRow = 33;
  static constexpr int32_t kSaveStyleRow = 34;
  static constexpr int32_t kInfoGroupRow = 35;
  static constexpr int32_t kLengthRow = 36;

  explicit Fence(const ObjectRef& handle);
  ~Fence() override;

  // ---- Creation and style (fence.cpp) ------------------------------------------------------
  // A fence through `points` (a closed one ends on its first point) with the creation
  // settings: style, elevation and the three layout switches; the style's texture is taken.
  void InitFromPoints(const std::vector<Point3>& points);
  // The same for other makers of fences (the landscape wizard): the current fence defaults
  // and `points` as the fence's path.
  static void InitFromDefaults(Fence& fence, const std::vector<Point3>& points) {
    fence.InitFromPoints(points);
  }
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // The post-cap names the style values index (loaded first).
  static const std::vector<std::string>& CapNames();
  // The thirteen style values at the stream's position; with `texture` the style's texture
  // becomes the fence's.
  void WriteStyleProps(PersistStream& stream) const;
  void ReadStyleProps(PersistStream& stream, bool texture);
  // The style file of the style path into the fence. False (after the message naming the
  // file) when it cannot be read; the fence then keeps its values.
  bool LoadStyle(bool texture);
  // Writes the fence's values as the style file `path`, which must lie in the user's custom
  // fence style folder; the fence names it only once it is written whole. False, after a
  // message, when the path lies elsewhere or the file cannot be written.
  bool SaveStyle(std::string_view path);
  // Sets the fence's texture from a data path.
  void SetTexture(const std::string& path);

  // ---- Gates (fencegates.cpp) ---------------------------------------------------------------
  // Where a gate of `gateSize` (model `modelSize`) hangs for `attachment`, which keeps half
  // the model's width and 8 more from the fence's ends (its dist may change for that). False
  // when its point or segment is gone.
  bool GetGatePlacement(GateAttachment& attachment, float gateHeight, float modelWidth,
                        float modelHeight, bool useFenceHeight, Matrix& placement);
  // The openings of the live gates.
  std::vector<FenceGateSpan> GateSpans();
  Texture* texture() const { return texture_.get(); }

  // ---- Properties (fenceprops.cpp) ---------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Object (fence.cpp) ------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Fence"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  // The fence's geometry from its outline and values (the outline's heights made first).
  bool Build();
  void AddToMaterialList(MaterialList& list) override;
  // A mirrored fence keeps its boards on the same side of its line.
  void TransformShape(const Matrix& matrix) override;

  // --- Settings (saved) ---
  FenceStyleProps look;     // the style values; look.texture is the style's texture
  std::string stylePath;    // the style file the values came from
  std::string texturePath;  // the fence's own texture
  bool stepped = false;
  bool switchSides = false;

 protected:
  void TakeCreationValues(const std::vector<Prop>& values) override;

 private:
  // Keeps rail offset and board height within what the posts and boards allow.
  void KeepConsistent();

  ResRef<Texture> texture_;
};

// The factory of Fence, for the family's registration.
ControlCreator& GetCreatorFence();

}  // namespace caldrix
