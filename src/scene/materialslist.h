#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Object;
class PriceList;
class Scene;

// One line of the materials list: what, how much, in which unit.
struct MaterialListItem {
  int32_t captionId = 0;  // string number of the line's caption
  std::string name;       // the material's description or the model's name
  float quantity = 0.0f;
  int32_t unitKind = 0;
  float value = 0.0f;
  friend bool operator==(const MaterialListItem&, const MaterialListItem&) = default;
};

// The design's materials list: the lines of every listed object, under groups named by
// string numbers. Objects add their lines from Object::AddToMaterialList while
// CompileMaterialsList runs; at any other time the adds do nothing. A line of the same caption,
// name (letter case aside) and unit as one already in its group adds its quantity to that one.
// The price list and the totals are the list window's. UI thread only.
class MaterialList {
 public:
  struct Group {
    int32_t groupId = 0;
    std::vector<MaterialListItem> items;
  };

  // A line named by the display text of a material's texture name (empty without one).
  void AddMaterialListItem(Object& object, int32_t groupId, int32_t captionId,
                           std::string_view textureName, float quantity, int32_t unitKind,
                           float value);
  // A line named by a model's source path.
  void AddMaterialListText(Object& object, int32_t groupId, int32_t captionId,
                           std::string_view modelPath, float quantity, int32_t unitKind,
                           float value);
  // Groups by number, lines by caption, then name (without regard to case), then unit.
  void Sort();
  void Clear() { groups.clear(); }
  bool InProgress() const { return prices_ != nullptr; }
  // The price list of the compilation under way, or null.
  const PriceList* prices() const { return prices_; }

  std::vector<Group> groups;

 private:
  friend void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                                   MaterialList& list);
  void AddItem(int32_t groupId, MaterialListItem item);
  const PriceList* prices_ = nullptr;
};

// Fills `list` for the whole design: every object in update order that may be listed
// (capability 0x20000) and is switched on for lists (advanced flag 0x1) adds its lines;
// objects on hidden layers only with bit 0 of `options` ("ML_Options"). Sorted afterwards.
void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                          MaterialList& list);

// The display text of a texture name, installed by the materials subsystem; without one the
// file title stands for it.
void SetTextureDescriber(std::function<std::string(std::string_view textureName)> describer);

// The orderings of the align and distribute commands: by the x, or the z, of the centres.
bool CenterXLess(Object* a, Object* b);
bool CenterZLess(Object* a, Object* b);

}  // namespace caldrix
