#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace caldrix {

// The application's interned texts of the library descriptions (names, categories, column
// names, values): each text is stored once and named by its index. Index 0 is the empty
// text. Texts compare exactly (case included) and are never removed. UI thread only.
class ResourceTags {
 public:
  ResourceTags();
  ResourceTags(const ResourceTags&) = delete;
  ResourceTags& operator=(const ResourceTags&) = delete;

  // The index of `text`, added when new; 0 for an empty text.
  int32_t Intern(std::string_view text);
  // The text of `tag`; the empty text for 0 and for an index that was never issued.
  const std::string& Name(int32_t tag) const;
  int32_t Count() const { return static_cast<int32_t>(texts_.size()); }

 private:
  std::vector<std::string> texts_;
  std::unordered_map<std::string, int32_t> index_;
};

// The position of the first tag in `tags` whose text equals `text` without regard to case;
// -1 when none does.
int32_t FindResourceTag(const ResourceTags& names, const std::vector<int32_t>& tags,
                        std::string_view text);

// The application's tags, or null before it installs them.
ResourceTags* GetResourceTags();
// Not owned; null uninstalls.
void SetResourceTags(ResourceTags* tags);

}  // namespace caldrix
