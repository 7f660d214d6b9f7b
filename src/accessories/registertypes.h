#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the accessory family to the program: the factory of Accessory. Called once at
// start-up, after the models library, before the tool manager is made. UI thread only.
void RegisterAccessories(CreatorRegistry& registry);

}  // namespace caldrix
