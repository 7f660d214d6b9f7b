/*
 * Compiles the materials list of a design and keeps its lines merged, priced, sorted and totalled.
 * CompileMaterialsList opens the compile state and asks the eligible objects for their lines;
 * these come back through the two public add methods, which meet in AddItem. There a line is
 * either added to an existing one or created with its price, using indexes that hold positions in
 * the group and item vectors. Nothing may reorder those vectors while the indexes are in use, so
 * sorting waits until they are cleared, and totals come last.
 */
#include "scene/materialslist.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "objects/resourcedisplayname.h"
#include "persist/datapaths.h"
#include "platform/text.h"
#include "scene/pricelist.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// "ML_Options": item names carry the manufacturer and the product.
constexpr uint32_t kItemInformation = 2;
// Quantities and prices closer than this sort as equal.
constexpr double kSameAmount = 0.00001;

std::mutex& DescriberMutex() {
  static std::mutex mutex;
  return mutex;
}

// Returns a reference to the shared function, so callers hold DescriberMutex while they read or
// replace it.
std::function<std::string(std::string_view)>& Describer() {
  static std::function<std::string(std::string_view)> describer;
  return describer;
}

std::string DescribeTexture(std::string_view textureName) {
  if (textureName.empty()) return {};
  std::function<std::string(std::string_view)> describer;
  {
    // The function is copied under the lock and called after it is released, so a describer that
    // itself calls SetTextureDescriber does not deadlock.
    std::lock_guard lock(DescriberMutex());
    describer = Describer();
  }
  return describer ? describer(textureName) : GetFileTitle(SplitResourcePath(textureName));
}

// The tab keeps the two parts apart: without it, category "ab" with key "c" and category "a" with
// key "bc" would give the same index key. Both parts are folded so that lookups ignore letter
// case, as Find does.
std::string LineKey(std::string_view category, std::string_view key) {
  return platform::NoCaseKey(category) + '\t' + platform::NoCaseKey(key);
}

// -1, 0 or 1 as `a` is less than, about equal to or more than `b`.
int CompareAmounts(double a, double b) {
  if (std::fabs(a - b) < kSameAmount) return 0;
  return a < b ? -1 : 1;
}

bool ItemLess(const MaterialListItem& a, const MaterialListItem& b) {
  // A nonzero comparison decides at once; equal texts fall through to the unit, then to the
  // amounts.
  if (const int text = platform::CompareNoCase(a.ShownDescription(), b.ShownDescription()))
    return text < 0;
  if (a.unitKind != b.unitKind) return a.unitKind < b.unitKind;
  if (const int c = CompareAmounts(a.quantity, b.quantity)) return c < 0;
  if (const int c = CompareAmounts(a.unitPrice, b.unitPrice)) return c < 0;
  return CompareAmounts(a.total, b.total) < 0;
}

}  // namespace

void SetTextureDescriber(std::function<std::string(std::string_view)> describer) {
  std::lock_guard lock(DescriberMutex());
  Describer() = std::move(describer);
}

std::string BuildItemName(std::string_view source, uint32_t options) {
  std::string manufacturer, plainName;
  const std::string name = GetResourceDisplayName(source, &manufacturer, &plainName);
  // For a plain name "Oak chair", a manufacturer M and a display name "C12", the result with item
  // information is "Oak chair - M 'C12'". When plain and display name match, the name is given
  // once: "M 'C12'". Without the option or a manufacturer it is just the plain name, which may be
  // empty.
  if (name.empty() || manufacturer.empty() || !(options & kItemInformation)) return plainName;
  if (platform::EqualsNoCase(plainName, name)) return manufacturer + " '" + name + "'";
  return plainName + " - " + manufacturer + " '" + name + "'";
}

MaterialListItem MaterialList::MakeItem(int32_t categoryId, int32_t typeId,
                                        std::string_view source, float quantity,
                                        int32_t unitKind, int32_t variantId, uint32_t options) {
  MaterialListItem item;
  item.category = GetResString(static_cast<uint32_t>(categoryId));
  item.typeText = GetResString(static_cast<uint32_t>(typeId));
  if (variantId != 0) item.variantText = GetResString(static_cast<uint32_t>(variantId));
  item.source = source;
  item.quantity = quantity;
  item.unitKind = unitKind;
  item.captionId = typeId;
  item.variantId = variantId;
  item.displayName = GetResourceDisplayName(source, &item.manufacturer);
  // The key grows in steps: type "Wall", item name "Brick" and variant "Left" give "Wall (Brick) -
  // Left". Price list entries and merged lines are matched by this text, so a change to its form
  // stops existing price entries from being found.
  item.key = item.typeText;
  if (!item.displayName.empty()) {
    const std::string name = BuildItemName(source, options);
    if (!name.empty()) item.key += " (" + name + ")";
  }
  if (variantId != 0) item.key += " - " + item.variantText;
  return item;
}

// A null result with a group set means that the category exists but lacks the key. The pointers
// lead into the vectors, so they must not be kept across adding, sorting or clearing.
MaterialListItem* MaterialList::Find(std::string_view category, std::string_view key,
                                     Group** group) {
  if (group) *group = nullptr;
  for (Group& g : groups) {
    if (!platform::EqualsNoCase(g.name, category)) continue;
    if (group) *group = &g;
    for (MaterialListItem& item : g.items) {
      if (platform::EqualsNoCase(item.key, key)) return &item;
    }
    return nullptr;
  }
  return nullptr;
}

void MaterialList::AddItem(int32_t categoryId, int32_t typeId, std::string_view source,
                           float quantity, int32_t unitKind, int32_t variantId) {
  // Made with quantity 0 because at first just its category and key are needed; the real amount is
  // added to the line found, or set below on a new one.
  MaterialListItem candidate =
      MakeItem(categoryId, typeId, source, 0.0f, unitKind, variantId, options_);
  const std::string lineKey = LineKey(candidate.category, candidate.key);
  if (auto found = lineIndex_.find(lineKey); found != lineIndex_.end()) {
    groups[found->second.first].items[found->second.second].quantity += quantity;
    return;
  }
  const std::string groupKey = platform::NoCaseKey(candidate.category);
  auto group = groupIndex_.find(groupKey);
  if (group == groupIndex_.end()) {
    // The group keeps the category spelling of the first line that needed it. Its position goes
    // into the index straight after the push, hence size() - 1.
    groups.push_back({candidate.category, {}, 0.0, categoryId});
    group = groupIndex_.emplace(groupKey, groups.size() - 1).first;
  }
  candidate.customDescription = candidate.key;
  // Prices are looked up for new lines alone; later quantities of the same key join a line that
  // already has its price. An entry with an empty description still gives its price, and the key
  // stays as the description.
  if (auto price = priceIndex_.find(lineKey); price != priceIndex_.end()) {
    const PriceList::Entry& entry = prices_->entries[price->second];
    if (!entry[PriceList::kDescription].empty())
      candidate.customDescription = entry[PriceList::kDescription];
    candidate.unitPrice = PriceList::PriceValue(entry[PriceList::kPrice]);
  }
  candidate.quantity = quantity;
  std::vector<MaterialListItem>& items = groups[group->second].items;
  // Recorded before the push, when items.size() is the position the new line is about to take.
  lineIndex_.emplace(lineKey, std::make_pair(group->second, items.size()));
  items.push_back(std::move(candidate));
}

void MaterialList::AddMaterialListItem(Object& /*object*/, int32_t groupId, int32_t captionId,
                                       std::string_view textureName, float quantity,
                                       int32_t unitKind, int32_t variantId) {
  if (!InProgress()) return;
  AddItem(groupId, captionId, DescribeTexture(textureName), quantity, unitKind, variantId);
}

void MaterialList::AddMaterialListText(Object& /*object*/, int32_t groupId, int32_t captionId,
                                       std::string_view modelPath, float quantity,
                                       int32_t unitKind, int32_t variantId) {
  if (!InProgress()) return;
  AddItem(groupId, captionId, modelPath, quantity, unitKind, variantId);
}

void MaterialList::ComputeTotals() {
  total = 0.0;
  for (Group& group : groups) {
    group.subtotal = 0.0;
    for (MaterialListItem& item : group.items) {
      // Prices are per display unit while quantities are kept in internal ones, so the conversion
      // comes first: a quantity that converts to 3 at a price of 2.5 makes 7.5. Sums restart from
      // zero, so this can run again after a price is edited.
      item.total = ToDisplayUnits(item.unitKind, item.quantity) * item.unitPrice;
      group.subtotal += item.total;
    }
    total += group.subtotal;
  }
}

void MaterialList::Sort() {
  // Stable sorting leaves groups whose names compare equal in the order they were added.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return platform::CompareNoCase(a.name, b.name) < 0;
  });
  for (Group& group : groups) std::stable_sort(group.items.begin(), group.items.end(), ItemLess);
}

// Leaves the compile state and its indexes alone; CompileMaterialsList empties those itself.
void MaterialList::Clear() {
  groups.clear();
  total = 0.0;
  modified = false;
}

void MergeIntoPriceList(PriceList& prices, const MaterialList& list) {
  for (const MaterialList::Group& group : list.groups) {
    for (const MaterialListItem& item : group.items)
      prices.SetPriceEntry(group.name, item.key, item.ShownDescription(), item.unitPrice);
  }
}

void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                          MaterialList& list) {
  scene.Host().BeginWaitCursor();
  list.Clear();
  list.compiling_ = true;
  list.options_ = options;
  list.prices_ = &prices;
  // The first entry of a category and key wins, as a search from the start would find it.
  for (size_t i = 0; i < prices.entries.size(); ++i) {
    const PriceList::Entry& entry = prices.entries[i];
    // Entries with too few fields are left out, which lets AddItem read the description and price
    // fields without checking the size.
    if (entry.size() >= PriceList::kFields)
      list.priceIndex_.emplace(LineKey(entry[PriceList::kCategory], entry[PriceList::kKey]), i);
  }
  const bool includeHidden = (options & 1) != 0;
  {
    ObjectListBatch batch(scene.Objects());
    const std::vector<Object*>& order = scene.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      if (!(object->flags & Object::kCapMaterialsList) ||
          !(object->advFlags & Object::kAdvMaterialsList)) {
        continue;
      }
      // An object whose layer index is not valid counts as visible and is listed.
      if (!includeHidden && scene.layers.IsValidIndex(object->layer) &&
          scene.layers.layers[static_cast<size_t>(object->layer)].hidden) {
        continue;
      }
      object->AddToMaterialList(list);
    }
  }
  // From here the add methods ignore calls again. The price pointer is dropped because the list
  // may outlive the price list it was compiled with, and the indexes because Sort is about to move
  // the lines they point at.
  list.compiling_ = false;
  list.prices_ = nullptr;
  list.lineIndex_.clear();
  list.groupIndex_.clear();
  list.priceIndex_.clear();
  list.Sort();
  list.ComputeTotals();
  scene.Host().EndWaitCursor();
}

// Strictly less, so objects with equal centres compare as equivalent, as the standard sorts
// require.
bool CenterXLess(Object* a, Object* b) { return a->GetCenter().x < b->GetCenter().x; }

bool CenterZLess(Object* a, Object* b) { return a->GetCenter().z < b->GetCenter().z; }

}  // namespace caldrix
