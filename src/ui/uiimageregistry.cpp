/*
 * Keeps registered pictures in one process-wide map, created on first use and keyed by a counter
 * that only goes up. A pointer from Find leads into the map: later registrations leave it valid,
 * releasing its number does not.
 */
#include "ui/uiimageregistry.h"

#include <map>

namespace caldrix {

namespace {

struct Registry {
  std::map<int, platform::Image> images;
  int next = 1;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

int UiImageRegistry::Register(const platform::Image& image) {
  Registry& registry = GetRegistry();
  const int number = registry.next++;
  registry.images.emplace(number, image);
  return number;
}

const platform::Image* UiImageRegistry::Find(int number) {
  const Registry& registry = GetRegistry();
  const auto found = registry.images.find(number);
  return found == registry.images.end() ? nullptr : &found->second;
}

void UiImageRegistry::Release(int number) { GetRegistry().images.erase(number); }

}  // namespace caldrix
