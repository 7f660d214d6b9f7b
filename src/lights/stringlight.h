#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "lights/cordlight.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MeshBuilder;
class Model;
class StringLightGeom;
struct StringLightConstants;

// One placed bulb of a string light (derived state, never saved).
struct StringLightBulb {
  Point3 position;
  Point3 direction;         // the body runs from the position along it; its length scales sticks
  float colour = 0.0f;      // colour index
  float timeOffset = 0.0f;  // seconds, added to the effect clock
  bool insideTube = false;  // a light inside a stick, without a body of its own
  bool glows = true;        // emits light
};

// The animation of a string light's bulbs: keyframes of 0.1 s at speed 100, one time offset
// per colour group, and how many colour groups the bulbs cycle through.
struct StringLightEffect {
  static constexpr int kMaxKeys = 150;
  int count = 1;
  std::array<float, kMaxKeys> keys{};
  bool interpolate = true;
  std::array<float, 5> groupOffsets{};
  int groups = 5;
};

// The effect of `bulbType` with `fxType` (changed to 9 or 10 for the stick types, and back to
// 0 from those for the others) and `numColors` (1..5).
StringLightEffect SetupStringLightEffect(int32_t bulbType, int32_t& fxType, int32_t numColors);
// The brightness factor (0..1) of a bulb with `timeOffset` at animation `clock` seconds and
// `speed` percent; `blend` false takes the next keyframe instead of a blend between two.
float StringLightEffectValue(const StringLightEffect& effect, float clock, float speed,
                             float timeOffset, bool blend = true);

// A string of decorative bulbs hung along a drawn cord: mini, C6, C7, C9 or globe bulbs,
// icicle strands, or tubes on sticks. The cord is the outline raised to a common level over
// the lowest ground under it; each rebuild makes the cord tube, places the bulbs and the lit
// segments through which the string lights its surroundings. The bulbs glow in their colours
// with the chosen effect while the string is lit: the renderer's string-light programs draw
// them, their light and their glow; the bulb meshes serve picking, the selection glow and the
// path tracer. Lengths in inches. UI thread only.
class StringLight : public CordLight {
 public:
  static constexpr int32_t TypeId = kStringLightTypeId;
  static constexpr int32_t kVersion = 101;
  static constexpr uint32_t kNameText = 10216;
  static constexpr int32_t kBulbTypes = 8;
  static constexpr int32_t kEffects = 9;
  static constexpr float kMinSpacing = 1.0f;
  static constexpr float kMaxSpacing = 60.0f;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kLengthRow = 13;
  static constexpr int32_t kProductRow = 14;
  static constexpr int32_t kBrightnessRow = 15;
  static constexpr int32_t kBeamAngleRow = 16;
  static constexpr int32_t kOnTimeRow = 17;
  static constexpr int32_t kCordColorRow = 18;
  static constexpr int32_t kElevationRow = 19;
  static constexpr int32_t kClosedRow = 20;
  static constexpr int32_t kShowCordRow = 21;
  static constexpr int32_t kStartRangeRow = 22;
  static constexpr int32_t kEndRangeRow = 23;
  static constexpr int32_t kLineStyleRow = 24;
  static constexpr int32_t kEditPointsRow = 25;
  static constexpr int32_t kShapeOptionsRow = 26;
  static constexpr int32_t kPointTypeRow = 27;
  static constexpr int32_t kHeightRow = 28;
  static constexpr int32_t kDirectionRow = 29;
  static constexpr int32_t kLightingGroupRow = 30;
  static constexpr int32_t kSpacingRow = 31;
  static constexpr int32_t kBulbTypeRow = 32;
  static constexpr int32_t kNumBulbLenRow = 33;
  static constexpr int32_t kBulbLengthRow = 34;  // 34 to 37
  static constexpr int32_t kNumColorsRow = 38;
  static constexpr int32_t kColorRow = 39;  // 39 to 43
  static constexpr int32_t kFxTypeRow = 44;
  static constexpr int32_t kFxSpeedRow = 45;
  static constexpr int32_t kFxOffsetRow = 46;

  explicit StringLight(const ObjectRef& handle);
  ~StringLight() override;

  // A new string light from the tool: one curve through `points` of `types`, each point
  // `height` above the base, lit downwards; the light settings from the tool's template.
  void InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, float height);
  // Keeps every value the geometry indexes or divides by within its row's limits.
  void ClampSettings();
  // Places the bulbs along `path` (the cord's points) into `bulbs` and the strand wires into
  // `builder`. Uses the program-wide random generator.
  void PlaceBulbs(MeshBuilder& builder, const std::vector<Point3>& path, bool closed);
  // The mean colour (0..1, gamma 2.2) of the glowing bulbs at animation `clock`; black
  // without any.
  Point3 GetLightColour(float clock) const;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "StringLight"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void DrawSelectionGlow() override;
  void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;

  Model& bulbModel() { return *bulbModel_; }

  // ---- Settings ---------------------------------------------------------------------------
  float spacing = 12.0f;
  int32_t bulbType = 4;
  int32_t fxType = 0;
  uint32_t cordColor = 0xFF000000u;  // red in the lowest byte
  int32_t numColors = 5;
  std::array<uint32_t, 5> colors{0xFFFFFFFFu, 0xFF0D0DEAu, 0xFFDE530Au, 0xFF1AF2FBu, 0xFF24D024u};
  int32_t numBulbLen = 2;
  std::array<std::array<float, 4>, 8> bulbLengths{};

  // ---- Derived ----------------------------------------------------------------------------
  StringLightEffect effect;
  std::vector<StringLightBulb> bulbs;

 private:
  // One mesh of bulbs that share a colour and an effect phase.
  struct BulbBatch {
    int32_t colour = 0;
    float timeOffset = 0.0f;
    bool stick = false;
    float shown = -1.0f;  // the emission the mesh's material carries
  };
  void AddBulb(const Point3& position, const Point3& direction, int32_t colour, float phase,
               bool glows, bool insideTube);
  void AddIcicleStrand(MeshBuilder& builder, const Point3& at, const Point3& along, int index);
  void AddStick(const Point3& at, int index);
  void BuildBulbMeshes();
  void SetBulbGlow(bool lit, float clock);
  // Queues the bulbs on the string-light shaders: their bodies always, their light and glow
  // while `lit`. Refills the bulb geometries after a rebuild.
  void DrawBulbs(bool lit);
  void FillBulbGeometry();
  void FillBulbConstants(StringLightConstants& constants, bool dividedByPi) const;
  // The light colour (linear, candela) of the segments now.
  Point3 SegmentColour(float clock) const;

  std::unique_ptr<Model> bulbModel_;
  std::vector<BulbBatch> batches_;
  // The bulbs' bodies and glows on the GPU; refilled at the first drawing after a rebuild.
  std::unique_ptr<StringLightGeom> bodyGeom_;
  std::unique_ptr<StringLightGeom> glowGeom_;
  bool bulbGeomStale_ = true;
};

ControlCreator& GetCreatorStringLight();

}  // namespace caldrix
