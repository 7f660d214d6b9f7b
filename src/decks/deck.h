#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decks/deckedgeref.h"
#include "decks/railedoutline.h"
#include "decks/railingstyle.h"
#include "foundation/math/box3.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "models/accenthost.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class Bsp2D;
class ControlCreator;
class Model;
class ModelPart;
class SnapEngine;
class Texture;

// A raised wooden deck drawn as an outline in plan (holes allowed) at an elevation. Every
// constructive detail (boards, fascia band, skirting, joists, beams, posts and footings, the
// railing settings, six surface materials) comes from the deck's style record, which the deck
// carries whole and exchanges with ".sty" style files. Each edge has railing when data value
// 0 of the outline point that starts it is above 0. Every change marks the deck dirty and the
// update pass rebuilds its model through the DeckBuilder. UI thread only.
class Deck : public RailedOutline {
 public:
  static constexpr int32_t TypeId = kDeckTypeId;
  static constexpr int32_t kVersion = 202;
  static constexpr int32_t kStyleVersion = 202;
  static constexpr int32_t kLabelText = 6439;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kStyleRow = 13;
  static constexpr int32_t kElevationRow = 14;
  static constexpr int32_t kBoardDirRow = 15;
  static constexpr int32_t kToggleRailingRow = 16;
  static constexpr int32_t kSaveStyleRow = 17;
  static constexpr int32_t kEditPointsRow = 18;
  static constexpr int32_t kShapeOptionsRow = 19;
  static constexpr int32_t kPointTypeRow = 20;
  static constexpr int32_t kDeckingLookRow = 22;
  static constexpr int32_t kDeckingAngleRow = 26;
  static constexpr int32_t kRailPostMaterialRow = 55;
  static constexpr int32_t kTopRailMaterialRow = 74;
  static constexpr int32_t kBottomRailMaterialRow = 90;
  static constexpr int32_t kFasciaMaterialRow = 112;
  static constexpr int32_t kSkirtingMaterialRow = 125;

  // The highest elevation; the post rows keep RailingLook's limits.
  static constexpr float kMaxElevation = 3600.0f;

  // Library paths.
  static constexpr std::string_view kDefaultTexture = "data\\deck_fence\\wood8.jpg";
  // The libraries the decking and the deck's other boards are chosen from, and the chooser's
  // string.
  static constexpr std::string_view kDeckingFolders =
      "#material,data\\deck_fence\\,data\\washes\\,data\\hatch\\";
  static constexpr uint32_t kDeckingChooserText = 5309;
  static constexpr std::string_view kSkirtingTexture =
      "data\\deck_fence\\lattice\\Vinyl Diamond Lattice1.dds";
  static constexpr std::string_view kDefaultBaluster = "data\\deck_fence\\baluster\\Metal5.cxm";
  static constexpr std::string_view kStyleFolder = "data\\deck_fence\\deck_style\\";
  static constexpr std::string_view kDefaultStyle =
      "data\\deck_fence\\deck_style\\Deck Style14.sty";
  static constexpr std::string_view kDefaultCap = "Pyramid1";

  explicit Deck(const ObjectRef& handle);
  ~Deck() override;

  // The creation template, built once.
  static void BuildPropTemplate();

  // A new deck through `points` of `types` (closed), with Style and Elevation from the
  // creation template, railing on every edge and the template's style file applied.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types);

  // ---- Style record --------------------------------------------------------------------
  // Appends the style record at the stream's position.
  void WriteStyle(PersistStream& stream) const override;
  // Reads a style record from the stream's position (keys in their fixed order; missing
  // keys take their defaults). Post size and spacing are kept within their rows' limits.
  void ReadStyle(PersistStream& stream) override;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  uint32_t GetUpdatePriority() override { return 0x10000000u; }
  void Draw() override;
  void QueueSnowBlocker() override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  Point3 GetPivot() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void Pick(PickRecord& pick) override;
  // Outline points inserted or deleted: the stairs re-attach by position at their next update.
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  // The materials list's lines: the decking by its plan area, the skirting by its area.
  void AddToMaterialList(MaterialList& list) override;
  // Accents lie flat on the walking surface, cut to the outline.
  bool GetAccentSurface(AccentSurfaceInfo& info) override;
  void AttachAccent(std::unique_ptr<AccentRef>& entry) override;
  void FindAccentRefs(const Object* accent, std::vector<AccentRef*>& out) override;
  void DetachAccent(Object* accent) override;
  bool HasAccents() override { return !accents_.Empty(); }

  // ---- Services for the builder ----------------------------------------------------------
  float GetFasciaDepth() const { return DefaultFascia ? 9.5f : FasciaHeight; }
  Model& model() { return *model_; }
  Model& railingHighlightModel() { return *highlightModel_; }
  // The plan area of the built decking's faces turned up (square inches).
  float GetDeckingArea();
  // The walking surface's height (TopHeight + 1).
  float GetSurfaceHeight() const { return surfaceHeight; }
  // The cap on the railing posts: "Pyramid1" with the default posts, none for the flush and
  // the plain entries (CapStyle 0 or 1), else the list's entry (its first outside the list).
  Model* GetPostCapModel() const;
  // The baluster model of the railings; null with the standard balusters.
  Model* GetBalusterModel() const;
  // The depth of one baluster across the railing: 1.5 with the standard balusters, else the
  // model's z extent, or BalusterWidth for a square model.
  float GetBalusterDepth() const;
  // The edge outline is rebuilt at its next use (the builder moved TopHeight).
  void ClearEdgeOutline() { edgeOutlineStale_ = true; }

  // ---- Attached stairs -----------------------------------------------------------------
  // Registers stairs that hang on this deck (once); the deck is marked for rebuild unless
  // either is in a live change.
  void AddStairs(Object& stairs);
  void RemoveStairs(Object& stairs);
  // The outer outline at TopHeight, closed, thinned to points at least 1 inch apart, with
  // vertex infos naming the outline points (by persistent id); rebuilt after every update.
  const Polyline& GetEdgeOutline();
  // The ground-plane distance from `point` to the nearest edge point (9999999 without an
  // outline). `ref` (may be null) gets this deck, that point (height 0), the id of the outline
  // point starting its edge and the fraction along that edge. With `snap` and snapping on,
  // the point is snapped first and the distance is measured in 3D.
  float FindNearestEdge(const Point3& point, DeckEdgeRef* ref, SnapEngine* snap);
  // Recomputes ref.Pos from its ID and Dist on the current outline; an edge id that no longer
  // exists re-attaches by position.
  void PlaceOnEdge(DeckEdgeRef& ref);
  // Every attached stairs forgets its edge id, so that it re-attaches by its position.
  void ResetStairsEdgeIds();
  // The live stairs of StairsList.
  std::vector<Object*> LiveStairs() const;

  // ---- Fields ---------------------------------------------------------------------------
  ViewMaterial DeckingLook;
  float Elevation = 0.0f;
  float BoardDir = 0.0f;
  // Written by the builder.
  float outlineTop = 0.0f;
  float TopHeight = 0.0f;
  float surfaceHeight = 0.0f;
  float railingLength = 0.0f;
  float skirtingArea = 0.0f;
  int32_t DeckEditMode = 0;
  bool AddPostsBeams = true;
  bool HideDecking = false;
  bool AddJoists = true;
  bool AddFootings = true;
  bool DefaultRailPosts = true;
  ObjectMaterial RailPostMaterial;
  // The railing's sizes, rails and balusters are RailingLook's; these are the deck's own.
  bool RailPostInside = false;
  float RailPostSpacing = 96.0f;
  bool DefaultTopRail = true;
  ObjectMaterial TopRailMaterial;
  bool DefaultBottomRail = true;
  ObjectMaterial BottomRailMaterial;
  bool AddSupportBlocks = true;
  bool DefaultFascia = true;
  ObjectMaterial FasciaMaterial;
  float FasciaHeight = 9.5f;
  bool AddSkirting = false;
  bool AutoSkirtingHeight = true;
  ObjectMaterial SkirtingMaterial;
  float SkirtingHeight = 36.0f;
  uint32_t SkirtingTrimColor = 0xFFFFFFFFu;
  bool AddSkirtingTrim = true;
  bool DefaultFrame = false;
  std::string FrameTexture{kDefaultTexture};
  std::vector<ObjectRef> StairsList;

 private:
  void UpdateEdgeOutline();

  void Rebuild();
  // The walking surface: the ray's crossing of the plane at TopHeight inside the outline.
  void PickSurface(PickRecord& pick);

  Polyline edgeOutline_;
  bool edgeOutlineStale_ = true;
  // The outline's clipper for accents, made on the first request after each rebuild.
  std::unique_ptr<Bsp2D> accentClipper_;
  AccentRefList accents_;
};

// The deck's factory and its creation template.
ControlCreator& GetCreatorDeck();

// `slot` as a board material of kind `ownerTypeId` (a deck or its stairs) from `folders` in the
// decking chooser (both options), with string `caption`, wearing `texture` when it loads.
void SetUpDeckingSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t base, uint32_t caption,
                      std::string_view folders, std::string_view texture);

// Reads and clamps a style value the way the loader does: a number that is not finite, or
// lies outside [minimum, maximum], is brought back into it (a non-finite value to minimum).
float ClampStyleValue(float value, float minimum, float maximum);

}  // namespace caldrix
