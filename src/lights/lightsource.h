#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "lights/lightemitter.h"
#include "materials/material.h"
#include "objects/prop.h"
#include "objects/resref.h"

namespace caldrix {

class Mesh;
class Model;
class Object;
class PersistStream;
class PtScene;
class Texture;

// The light-source part of every lit object that shows a library model (the garden light,
// the street light): the settings the user edits, their keys in the design file, their rows
// on the page, the light defaults a library model brings, and the emitters built from the
// model's "fx_lt_" / "fx_light_" marker parts that light the scene. A plain record the owner
// holds as a member. UI thread only.
class LightSource {
 public:
  // Property ids of the light rows.
  static constexpr int32_t kBrightnessId = 100;
  static constexpr int32_t kOnTimeId = 101;
  static constexpr int32_t kBeamAngleId = 102;
  static constexpr int32_t kPenumbraId = 103;
  static constexpr int32_t kCastShadowsId = 104;
  static constexpr int32_t kSetRangeId = 105;
  static constexpr int32_t kRangeId = 106;
  static constexpr int32_t kProfileGroupId = 107;
  static constexpr int32_t kUseIesId = 108;
  static constexpr int32_t kIesPathId = 109;
  static constexpr int32_t kColourGroupId = 110;
  static constexpr int32_t kTemperatureId = 111;
  static constexpr int32_t kColorId = 112;
  static constexpr int32_t kEffectId = 113;
  static constexpr int32_t kEffectSpeedId = 114;
  static constexpr int32_t kEffectOffsetId = 115;
  static constexpr float kMaxBeamAngle = 160.0f;
  static constexpr const char* kDefaultProfile = "data\\light\\profile\\Light Profile14.dds";
  // The light-profile row's control kind.
  static constexpr int32_t kIesRowType = 26;
  // Extra-value slots of the model row that carry the light values of the old model.
  static constexpr size_t kColourSlot = 10;
  static constexpr size_t kRangeSlot = 11;
  static constexpr size_t kAngleSlot = 12;

  LightSource();
  ~LightSource();
  LightSource(const LightSource&) = delete;
  LightSource& operator=(const LightSource&) = delete;

  // Binds the owner, drops the runtime lists and takes every setting from `props` (the
  // defaults where a row is missing). Runs at placement and before every load.
  void Setup(Object* owner, const std::vector<Prop>& props);
  // The light keys after the owner's own keys.
  void Save(PersistStream& stream) const;
  // Reads the keys; a missing key keeps the setting Setup gave. `layout` 14 or less: a file
  // from before brightness and effects (the range is then always the set one).
  void Load(PersistStream& stream, int32_t layout);

  // Appends the light rows with their template values; `headingName` is the group headings'
  // unit text.
  static void AddPropTemplate(std::vector<Prop>& props, const std::string& headingName,
                              int32_t profileTypeId);
  // Appends the rows with the current values (and the penumbra row after the beam angle).
  void GetProps(std::vector<Prop>& props, const std::string& ownerTypeName,
                int32_t ownerTypeId) const;
  // True when `id` is a light setting (100..115 but the two headings) and was taken. The
  // colour row's value is the panel's ARGB (blue lowest), the setting red lowest.
  bool SetProp(int32_t id, const std::string& value, PropExtra* extra);
  void GetProp(int32_t id, std::string& value, PropExtra* extra) const;

  // The light defaults of a library model's description: "_Color" (three integers),
  // "_Range" (clamped to 4..1200), "_Angle", "_FixtureShadows"; each output written only when
  // its column is there and not empty. Outputs may be null.
  static void ReadLightDefaults(std::string_view modelPath, uint32_t* colour, float* range,
                                float* angle, bool* fixtureShadows);
  void ReadFixtureShadows(std::string_view modelPath);
  // An undone model change: the colour, range and angle that went with the other model.
  void ApplyModelExtra(const PropExtra* extra, std::string_view modelPath);
  // The model row's getter stores the current colour, range and angle into `extra`.
  void StoreModelExtra(PropExtra& extra) const;

  // Drops everything that points into the owner's model instance; called before the owner
  // takes another instance (the old one's meshes go with it).
  void ForgetModelParts();
  // Rebuilds the emitters and glass list from the owner's placed model. A model of another
  // source path than the last first applies its light defaults.
  void Update(Model* model);
  // Sets the glass and queues one light per visible emitter when `lit`.
  void Draw(bool lit);

  // The path tracer's lights: one per emitter when `lit` (and the glass glows), none and the
  // glass as it is otherwise.
  void AddToPathTracer(PtScene& scene, bool lit);
  // The owner's path-tracer lights at the hour of the pass (the design's hour outside one).
  void AddToPathTracerAtPassHour(PtScene& scene);
  // Lit in the current pass: a 3D pass at an hour the switching mode lights.
  bool IsLitInCurrentPass() const;
  // Whether the fixture is drawn into the pass: spot-shadow passes take it only when it shades
  // its own light.
  bool DrawsFixtureInCurrentPass() const;

  // Light and display colour now (the animation clock, the pass's light scale); black when
  // the light is blinked off.
  void GetCurrentColor(Point3& light, Point3& display) const;
  // Lit: the glass glows in `display`; not lit: its own material comes back.
  void SetGlassColor(bool lit, const Point3& display);
  float EffectiveRange() const;
  // Appends the selected light's cone or range outlines.
  void AddOutlines(std::vector<OutlineVertex>& out) const;

  // ---- Settings ----
  uint32_t color = 0xFFFFFFFFu;  // red in the lowest byte, alpha in the top
  float brightness = 300.0f;     // lumens
  float temperature = 6500.0f;   // kelvin
  float range = 36.0f;           // inches, with setRange
  float penumbraPercent = 100.0f;
  float beamAngle = 90.0f;  // degrees, the full cone
  bool castShadows = false;
  bool fixtureShadows = false;
  bool setRange = false;
  int32_t onTime = 2;
  int32_t effect = 0;
  float effectSpeed = 100.0f;
  float effectOffset = 0.0f;
  bool useIes = false;
  std::string iesPath;

  // ---- Runtime ----
  Object* owner = nullptr;
  std::string modelPath;
  std::vector<std::unique_ptr<LightEmitter>> emitters;
  Box3 bounds;

 private:
  struct GlassEntry {
    Mesh* mesh;
    Material saved;
  };
  void BuildEmitters();
  void AddEmitters(const std::string& name, const Point3& position, const Point3& direction,
                   const Matrix& root);

  std::vector<GlassEntry> glass_;
  Point3 lastGlass_{-1, -1, -1};
  ResRef<Texture> profile_;
};

}  // namespace caldrix
