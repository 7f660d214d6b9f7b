#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "persist/keyvaluefile.h"

namespace caldrix {

class Effect;
class Model;
class ModelPart;
class Object;

// One effect definition: a key=value text file of "data\effect\" named by its file title.
struct EffectDef {
  std::string name;
  KeyValueFile keys;
};

// The library of effect definitions. Definitions are read from "data\effect\<name>.txt" the
// first time a name is asked for and kept (a missing file is remembered as missing too).
// UI thread only.
class EffectLib {
 public:
  // Makes and initialises an effect of a definition whose "Type" a later library builds
  // ("Sound" ...): placed at `point`, facing `direction`, owned by `owner` (may be null).
  using EffectMaker = Effect* (*)(const EffectDef& definition, const Point3& point,
                                  const Point3& direction, Object* owner);

  // The scene notification that fires were turned on: the owners of "Fire" definitions that
  // made nothing while fires were off make their fires now.
  static constexpr uint32_t kNotifyFiresOn = 3;

  // The definition called `name` (case ignored); null when there is none.
  static const EffectDef* Find(std::string_view name);
  // The definition's "Type"; empty when the definition or the key is missing.
  static std::string GetType(std::string_view name);
  // A new effect from the definition `name` at `point`, facing `direction` (world), owned by
  // `owner` (null: none), or null when the definition is missing or of no type this program
  // makes ("Particle" and "Fire" are made here, "Fire" only while the design setting
  // "FireEnabled" is on; other types by their registered makers). The caller files the effect in
  // the scene's list.
  static Effect* CreateEffect(std::string_view name, const Point3& point, const Point3& direction,
                              Object* owner);
  // Attaches the maker of the definitions of `type` (case ignored); a later call for the
  // same type replaces it.
  static void RegisterType(std::string_view type, EffectMaker maker);
  // Forgets every definition read (the data folders changed).
  static void Clear();
};

// Where a model places one effect: a part whose name begins "fx_".
struct EffectSetEntry {
  std::string name;  // the part name without "fx_"
  Point3 anchor;     // centre of the part's first mesh
  Point3 direction;  // unit normal of that mesh's first triangle
  ModelPart* part = nullptr;
  Matrix transform;
};

struct EffectSet {
  // Appends one entry per "fx_" part (hidden ones too) whose first mesh has a triangle, in
  // the coordinates of the model's placed root.
  static void Rebuild(Model& model, std::vector<EffectSetEntry>& out);
};

}  // namespace caldrix
