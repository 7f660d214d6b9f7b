#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/objectmaterial.h"

namespace caldrix {

class MaterialList;
class Model;
class ModelProvider;
class Object;
class PersistStream;
class Shape;
struct Prop;
class PropExtra;

// The row ids one water kind gives its rock border (each kind has its own numbering) and the
// text of its "Edit Border" toggle.
struct RockEdgingRows {
  int32_t group = 0;
  int32_t add = 0;
  int32_t material = 0;
  int32_t divider = 0;
  int32_t smooth = 0;
  int32_t size = 0;
  int32_t editBorder = 0;
  uint32_t editBorderText = 0;
  const char* owner = "";
};

// The ring of rocks a pond or stream lays along the outline edges whose rock flag (data slot
// 0 of the point that starts the edge) is on: its settings, its rock model rebuilt on every
// update, and the totals the materials list shows. UI thread only.
class RockEdging {
 public:
  static constexpr const char* kTexture = "data\\rock\\rock174.jpg";
  static constexpr const char* kTextureFolders = "#material,data\\rock\\";
  static constexpr float kMinSize = 3.0f;
  static constexpr float kMaxSize = 60.0f;
  static constexpr int32_t kFlagSlot = 0;

  RockEdging(int32_t ownerTypeId, const RockEdgingRows& rows, float defaultSize);
  ~RockEdging();
  RockEdging(const RockEdging&) = delete;
  RockEdging& operator=(const RockEdging&) = delete;

  // Clears the model and, when the border is on, lines the flagged runs of `outline`.
  void Build(const Shape& outline);
  // Refills the built rocks from the material, without a rebuild.
  void ApplyMaterial();
  // The rocks' box when it is valid and not flat; the empty box otherwise.
  Box3 Bounds() const;
  // A library texture changed on disk: the rock material takes it again at its real size.
  bool RefreshTexture(std::string_view textureName);

  // The group, check, material, divider, smooth and size rows; the "Edit Border" toggle on an
  // object page.
  static void AppendTemplateRows(std::vector<Prop>& props, const RockEdgingRows& rows,
                                 int32_t ownerTypeId, float size);
  void AppendObjectRows(std::vector<Prop>& props) const;
  // The rows this border answers; false for any other id.
  bool SetProp(int32_t id, const std::string& value, PropExtra* extra);
  bool GetProp(int32_t id, std::string& value, PropExtra* extra) const;
  // The creation settings: the material, size, smoothness and (unless `keepEnabled`) the
  // border switch; a missing row keeps the current value.
  void ApplyValues(const std::vector<Prop>& values, bool keepEnabled);
  // The two materials-list lines (length and volume), only when some edge carries rocks.
  void AddToMaterialList(MaterialList& list, Object& owner) const;

  // Key helpers for the owners' own key order.
  void SaveMaterial(PersistStream& stream) const;
  void LoadMaterial(PersistStream& stream);

  Model& model() { return *model_; }
  const Model& model() const { return *model_; }
  const RockEdgingRows& rows() const { return rows_; }

  // --- Settings (saved by the owner) ---
  bool enabled = true;
  float size = 18.0f;
  bool smooth = false;
  ObjectMaterial material;

  // --- Derived by the last build ---
  float length = 0.0f;
  float volume = 0.0f;
  // The library rows the build reads; the program's model cache when null.
  ModelProvider* models = nullptr;

 private:
  RockEdgingRows rows_;
  std::unique_ptr<Model> model_;
};

}  // namespace caldrix
