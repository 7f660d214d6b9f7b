#include "accessories/registertypes.h"

#include "accessories/accessory.h"
#include "objects/creatorregistry.h"

namespace caldrix {

void RegisterAccessories(CreatorRegistry& registry) {
  registry.AttachFactory(Accessory::TypeId, &GetCreatorAccessory());
}

}  // namespace caldrix
