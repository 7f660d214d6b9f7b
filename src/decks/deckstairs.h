#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decks/deckedgeref.h"
#include "foundation/math/box3.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "objects/object.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class Deck;
class Model;
class SnapEngine;
class Texture;

// A flight of stairs hanging on one outer edge of a deck and running down and outward from
// the deck's top to the ground, straight (StraightDeckStairsBuilder) or winding about an axis
// beside the edge (CurvedDeckStairsBuilder). The stairs remember the deck, the edge and the
// fraction along it, follow the edge when the deck changes, take their height from the deck
// (or the ground below, with AutoHeight) and borrow the deck's materials and railing style.
// When the deck no longer exists the stairs keep their last model and draw nothing. UI
// thread only.
class DeckStairs : public Object {
 public:
  static constexpr int32_t TypeId = kDeckStairsTypeId;
  static constexpr int32_t kVersion = 201;
  static constexpr int32_t kLabelText = 6441;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kWidthRow = 13;
  static constexpr int32_t kRiseRow = 14;
  static constexpr int32_t kRunRow = 15;
  static constexpr int32_t kAutoHeightRow = 16;
  static constexpr int32_t kHeightRow = 17;
  static constexpr int32_t kLeftRailingRow = 18;
  static constexpr int32_t kRightRailingRow = 19;
  static constexpr int32_t kAddSkirtingRow = 20;
  static constexpr int32_t kAddRisersRow = 21;
  static constexpr int32_t kSolidStringersRow = 22;
  static constexpr int32_t kCurvedGroupRow = 23;
  static constexpr int32_t kAddCurvedRow = 24;
  static constexpr int32_t kReverseCurveRow = 25;
  static constexpr int32_t kCurveRadiusRow = 26;
  static constexpr int32_t kWalkLineRow = 27;
  static constexpr int32_t kTreadGroupRow = 28;
  static constexpr int32_t kTreadUseDeckRow = 29;
  static constexpr int32_t kTreadMaterialRow = 30;
  static constexpr int32_t kHideGapLinesRow = 40;
  static constexpr int32_t kRoundNosingRow = 41;
  static constexpr int32_t kRiserGroupRow = 42;
  static constexpr int32_t kRiserUseDeckRow = 43;
  static constexpr int32_t kRiserMaterialRow = 44;
  static constexpr int32_t kStringerGroupRow = 54;
  static constexpr int32_t kStringerUseDeckRow = 55;
  static constexpr int32_t kStringerMaterialRow = 56;
  static constexpr int32_t kInfoGroupRow = 66;
  static constexpr int32_t kActualRiseRow = 67;
  static constexpr int32_t kStepCountRow = 68;

  // The limits of the number rows; loaded values are kept inside them, since a rise or run of
  // 0 would divide by nothing in the builders.
  static constexpr float kMinWidth = 12.0f;
  static constexpr float kMaxWidth = 24000.0f;
  static constexpr float kMinStep = 4.0f;
  static constexpr float kMaxStep = 36.0f;
  static constexpr float kMinHeight = 6.0f;
  static constexpr float kMaxHeight = 600.0f;
  static constexpr float kMinRadius = 12.0f;
  static constexpr float kMaxRadius = 720.0f;
  static constexpr float kMaxWalkLine = 720.0f;

  // Material kinds of the built meshes, by which ApplyMaterials dresses them.
  static constexpr int32_t kKindRailing = 26;
  static constexpr int32_t kKindDeckMain = 14;
  static constexpr int32_t kKindSkirting = 27;
  static constexpr int32_t kKindFascia = 28;
  static constexpr int32_t kKindTread = 30;
  static constexpr int32_t kKindRiser = 31;
  static constexpr int32_t kKindStringer = 32;

  explicit DeckStairs(const ObjectRef& handle);
  ~DeckStairs() override;

  // The creation template, built once.
  static void BuildPropTemplate();

  // ---- Deck -------------------------------------------------------------------------------
  // The deck the attachment names while it is a live deck; null otherwise.
  Deck* ResolveDeck() const;
  // Hangs the stairs on `ref`'s deck (nothing when that deck is not live), registering with
  // it; marks the stairs for rebuild when the deck or the position changed.
  void AttachTo(const DeckEdgeRef& ref);
  // Attaches to the deck whose nearest edge point lies nearest `point` (1/100 of each deck's
  // elevation added, so that a lower deck wins a near tie), among `candidates` or, when null,
  // every visible deck of the design; stays detached when none lies within `maxDistance`.
  void AttachToNearestDeck(const Point3& point, SnapEngine* snap, float maxDistance,
                           const std::vector<Deck*>* candidates);
  // Leaves the deck.
  void Detach();
  // New stairs take the creation template's values.
  void ApplyTemplateValues();
  // Dresses the built meshes with the slots their material kinds name (the deck's where the
  // stairs use the deck's materials).
  void ApplyMaterials();
  Texture* GetTreadTexture() const;
  Texture* GetRiserTexture() const;
  Texture* GetStringerTexture() const;

  // Splits the closed outline `points` around the stairs' position: the span of Width centred
  // on the point of the outline nearest Pos is cut out by inserting its two ends (flags of
  // the new points copied in `a`, 1 in `b`), and its start and end indices are appended to
  // `starts` and `ends` (earlier indices at or after an insertion move up). True, with the
  // whole outline as the span, when Width reaches the outline's length less 1.
  bool SplitDeckOutline(std::vector<Point3>& points, std::vector<uint8_t>& a,
                        std::vector<uint8_t>& b, std::vector<int32_t>& starts,
                        std::vector<int32_t>& ends) const;

  Model& model() { return *stairsModel_; }
  Model& railingModel() { return *railingModel_; }

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void MarkDirty(uint32_t bits) override;
  void OnRemovedFromScene() override;
  uint32_t GetUpdatePriority() override { return 0x11000000u; }
  int32_t GetSurfaceDepth() override { return 3; }
  void Draw() override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return placement; }
  void SetXform(const Matrix& xform) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void TransformShape(const Matrix& matrix) override;
  Point3 GetAttachPoint() override { return attachment.Pos; }
  Object* GetHost() override;
  // Copies and pastes: the stairs hang on the deck nearest `position`.
  void PlaceOnHost(const Point3& position, SnapEngine* snap, float maxDistance,
                   bool /*flag*/) override {
    AttachToNearestDeck(position, snap, maxDistance, nullptr);
  }
  Point3 SnapPoint(const Point3& point, SnapEngine* snap) override;
  void Pick(PickRecord& pick) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Fields -------------------------------------------------------------------------------
  Box3 bounds;
  DeckEdgeRef attachment{ObjectRef{}, {0.0f, 0.0f, 0.0f}, 0, 0.0f};
  Matrix placement;
  Matrix inversePlacement;
  float Width = 0.0f;
  float Rise = 0.0f;
  float ActualRise = 0.0f;
  float Run = 0.0f;
  bool AutoHeight = false;
  float Height = 0.0f;
  bool LeftRailing = false;
  bool RightRailing = false;
  int32_t StepCount = 0;
  float UsedHeight = 0.0f;
  Polyline TopEdge;
  std::vector<Polyline> StepLines;
  bool topEdgeClosed = false;
  bool TreadUseDeck = true;
  bool RiserUseDeck = true;
  bool StringerUseDeck = true;
  bool AddSkirting = false;
  bool HideGapLines = false;
  ObjectMaterial TreadMaterial;
  ObjectMaterial RiserMaterial;
  ObjectMaterial StringerMaterial;
  ObjectMaterial DrawnTreadMaterial;
  bool RoundNosing = true;
  float RailingLength = 0.0f;
  float SkirtingArea = 0.0f;
  bool AddCurved = false;
  bool ReverseCurveDir = false;
  float CurveRadius = 48.0f;
  float WalkLine = 12.0f;
  Polyline WalkLineGuide;
  Polyline RadiusGuide;
  bool SolidStringers = false;
  bool AddRisers = true;

 private:
  void ClampToRowLimits();
  void Rebuild(Deck& deck);

  std::unique_ptr<Model> stairsModel_;
  std::unique_ptr<Model> railingModel_;
  // Set while a loaded attachment is still to be resolved against the design's decks.
  bool findDeckAfterLoad_ = false;
  // The deck was lost: said once in the log until the stairs hang on a deck again.
  bool deckLostLogged_ = false;
};

// The stairs' factory and its creation template.
ControlCreator& GetCreatorDeckStairs();

}  // namespace caldrix
