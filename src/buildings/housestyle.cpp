/*
 * Binds the house and fence style pickers to their folder, title and object type.
 */
#include "buildings/housestyle.h"

#include "buildings/building.h"
#include "walls/fence.h"

namespace caldrix {

HouseStyle::HouseStyle() : StylePicker(kFolder, kTitleString, Building::TypeId) {}

FenceStyle::FenceStyle() : StylePicker(kFolder, kTitleString, Fence::TypeId) {}

}  // namespace caldrix
