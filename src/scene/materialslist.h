#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace caldrix {

class Object;
class PriceList;
class Scene;

// One line of the materials list: what (its category, type and variant texts and its
// source), how much in which unit, its price and the description shown for it. The key names
// the line within its category; the custom description is what the user or a price list made
// of it (the key until then).
struct MaterialListItem {
  std::string category;
  std::string typeText;
  std::string variantText;  // empty without a variant
  // What the line is made of: a library file's data path, a texture description beginning
  // with "*", or plain text; may be empty.
  std::string source;
  std::string displayName;   // GetResourceDisplayName of the source
  std::string manufacturer;  // as GetResourceDisplayName found it; usually empty
  float quantity = 0.0f;     // internal units (inches, square inches, a count)
  int32_t unitKind = 0;      // 0 count, 1 length, 9 area ... (FormatUnitValue)
  double unitPrice = 0.0;    // per display unit
  double total = 0.0;        // set by ComputeTotals
  std::string key;
  std::string customDescription;
  // The string numbers the line was made from.
  int32_t captionId = 0;
  int32_t variantId = 0;

  // The description the list shows and exports: the custom one when set, else the key.
  const std::string& ShownDescription() const {
    return customDescription.empty() ? key : customDescription;
  }
  friend bool operator==(const MaterialListItem&, const MaterialListItem&) = default;
};

struct MaterialListGroup {
  std::string name;  // the category
  std::vector<MaterialListItem> items;
  double subtotal = 0.0;
  int32_t groupId = 0;  // the category's string number
  friend bool operator==(const MaterialListGroup&, const MaterialListGroup&) = default;
};

// The design's materials list: the lines of every listed object, grouped by category.
// Objects add their lines from Object::AddToMaterialList while CompileMaterialsList runs; at
// any other time the adds do nothing. Lines of one category and key (letter case aside: the
// same type, item name and variant) are one line of their summed quantities. A new line takes
// its description and unit price from the design's price list. UI thread only.
class MaterialList {
 public:
  using Group = MaterialListGroup;

  // A line whose source is the display text of a material's texture name (empty without one).
  void AddMaterialListItem(Object& object, int32_t groupId, int32_t captionId,
                           std::string_view textureName, float quantity, int32_t unitKind,
                           int32_t variantId);
  // A line whose source is a model's (or any library file's) path, or plain text.
  void AddMaterialListText(Object& object, int32_t groupId, int32_t captionId,
                           std::string_view modelPath, float quantity, int32_t unitKind,
                           int32_t variantId);

  // A new line of these string numbers and source, with its key: the type text, the item
  // name in brackets (when the source names one), " - " and the variant text (when given).
  // `options` are those of "ML_Options" (see BuildItemName).
  static MaterialListItem MakeItem(int32_t categoryId, int32_t typeId, std::string_view source,
                                   float quantity, int32_t unitKind, int32_t variantId,
                                   uint32_t options);
  // The line of `key` in the group named `category` (both letter case aside), or null;
  // `group` (when given) receives the group, or null.
  MaterialListItem* Find(std::string_view category, std::string_view key,
                         Group** group = nullptr);
  // Every line's total (its quantity in display units times its unit price), every group's
  // subtotal and the list's total.
  void ComputeTotals();
  // Groups by name; lines by the description shown, then unit, quantity, unit price and
  // total (letter case aside; numbers closer than 0.00001 count as equal).
  void Sort();
  void Clear();
  bool InProgress() const { return compiling_; }

  std::vector<Group> groups;
  double total = 0.0;
  // Set when the user changed a description or a price, or loaded a price list.
  bool modified = false;

 private:
  friend void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                                   MaterialList& list);
  void AddItem(int32_t categoryId, int32_t typeId, std::string_view source, float quantity,
               int32_t unitKind, int32_t variantId);

  // While compiling: the price list, "ML_Options", and the lines and prices by category and
  // key, so that adding stays fast however long the list grows.
  bool compiling_ = false;
  uint32_t options_ = 0;
  const PriceList* prices_ = nullptr;
  std::unordered_map<std::string, std::pair<size_t, size_t>> lineIndex_;
  std::unordered_map<std::string, size_t> groupIndex_;
  std::unordered_map<std::string, size_t> priceIndex_;
};

// The name of a source inside keys and other lists: its plain name; with bit 1 of `options`
// ("ML_Options": item information) and a manufacturer found, the manufacturer and the
// product name in quotes.
std::string BuildItemName(std::string_view source, uint32_t options);

// Sets the description and unit price of every line of `list`, in list order, in `prices`
// (adding the entries it lacks), so that the next compile finds them.
void MergeIntoPriceList(PriceList& prices, const MaterialList& list);

// Fills `list` for the whole design: every object in update order that may be listed
// (capability 0x20000) and is switched on for lists (advanced flag 0x1) adds its lines;
// objects on hidden layers only with bit 0 of `options` ("ML_Options"). Sorted and totalled
// afterwards; the modified flag is cleared.
void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                          MaterialList& list);

// The display text of a texture name, installed by the materials subsystem; without one the
// file title stands for it.
void SetTextureDescriber(std::function<std::string(std::string_view textureName)> describer);

// The orderings of the align and distribute commands: by the x, or the z, of the centres.
bool CenterXLess(Object* a, Object* b);
bool CenterZLess(Object* a, Object* b);

}  // namespace caldrix
