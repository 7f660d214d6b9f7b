#include "objects/resourcetags.h"

#include "platform/text.h"

namespace caldrix {

namespace {
ResourceTags* installedTags = nullptr;
}

ResourceTags* GetResourceTags() { return installedTags; }

void SetResourceTags(ResourceTags* tags) { installedTags = tags; }

ResourceTags::ResourceTags() { texts_.emplace_back(); }

int32_t ResourceTags::Intern(std::string_view text) {
  if (text.empty()) return 0;
  std::string key(text);
  auto found = index_.find(key);
  if (found != index_.end()) return found->second;
  const int32_t tag = static_cast<int32_t>(texts_.size());
  texts_.push_back(key);
  index_.emplace(std::move(key), tag);
  return tag;
}

const std::string& ResourceTags::Name(int32_t tag) const {
  if (tag < 0 || tag >= Count()) return texts_[0];
  return texts_[tag];
}

int32_t FindResourceTag(const ResourceTags& names, const std::vector<int32_t>& tags,
                        std::string_view text) {
  for (size_t i = 0; i < tags.size(); ++i) {
    if (platform::EqualsNoCase(names.Name(tags[i]), text)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace caldrix
