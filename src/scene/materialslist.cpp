#include "scene/materialslist.h"

#include <algorithm>
#include <mutex>

#include "objects/object.h"
#include "persist/datapaths.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

std::mutex& DescriberMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<std::string(std::string_view)>& Describer() {
  static std::function<std::string(std::string_view)> describer;
  return describer;
}

std::string DescribeTexture(std::string_view textureName) {
  if (textureName.empty()) return {};
  std::function<std::string(std::string_view)> describer;
  {
    std::lock_guard lock(DescriberMutex());
    describer = Describer();
  }
  return describer ? describer(textureName) : GetFileTitle(SplitResourcePath(textureName));
}

}  // namespace

void SetTextureDescriber(std::function<std::string(std::string_view)> describer) {
  std::lock_guard lock(DescriberMutex());
  Describer() = std::move(describer);
}

void MaterialList::AddItem(int32_t groupId, MaterialListItem item) {
  auto group = std::find_if(groups.begin(), groups.end(),
                            [groupId](const Group& g) { return g.groupId == groupId; });
  if (group == groups.end()) {
    groups.push_back({groupId, {}});
    group = groups.end() - 1;
  }
  // A line of the same caption and name (letter case aside) in the same unit takes the
  // quantity: ten plants of one kind are one line of 10, not ten lines of 1.
  auto same = std::find_if(group->items.begin(), group->items.end(), [&item](const auto& line) {
    return line.captionId == item.captionId && line.unitKind == item.unitKind &&
           platform::EqualsNoCase(line.name, item.name);
  });
  if (same != group->items.end()) {
    same->quantity += item.quantity;
    return;
  }
  group->items.push_back(std::move(item));
}

void MaterialList::AddMaterialListItem(Object& /*object*/, int32_t groupId, int32_t captionId,
                                       std::string_view textureName, float quantity,
                                       int32_t unitKind, float value) {
  if (!InProgress()) return;
  AddItem(groupId, {captionId, DescribeTexture(textureName), quantity, unitKind, value});
}

void MaterialList::AddMaterialListText(Object& /*object*/, int32_t groupId, int32_t captionId,
                                       std::string_view modelPath, float quantity, int32_t unitKind,
                                       float value) {
  if (!InProgress()) return;
  AddItem(groupId, {captionId, std::string(modelPath), quantity, unitKind, value});
}

void MaterialList::Sort() {
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.groupId < b.groupId; });
  for (Group& group : groups) {
    std::stable_sort(group.items.begin(), group.items.end(),
                     [](const MaterialListItem& a, const MaterialListItem& b) {
                       if (a.captionId != b.captionId) return a.captionId < b.captionId;
                       const int names = platform::CompareNoCase(a.name, b.name);
                       if (names != 0) return names < 0;
                       return a.unitKind < b.unitKind;
                     });
  }
}

void CompileMaterialsList(Scene& scene, uint32_t options, const PriceList& prices,
                          MaterialList& list) {
  scene.Host().BeginWaitCursor();
  list.Clear();
  list.prices_ = &prices;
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
      if (!includeHidden && scene.layers.IsValidIndex(object->layer) &&
          scene.layers.layers[static_cast<size_t>(object->layer)].hidden) {
        continue;
      }
      object->AddToMaterialList(list);
    }
  }
  list.Sort();
  list.prices_ = nullptr;
  scene.Host().EndWaitCursor();
}

bool CenterXLess(Object* a, Object* b) { return a->GetCenter().x < b->GetCenter().x; }

bool CenterZLess(Object* a, Object* b) { return a->GetCenter().z < b->GetCenter().z; }

}  // namespace caldrix
