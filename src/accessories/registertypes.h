#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the accessory family to the program: the factory of Accessory, its page over the
// accessory tool's settings, what accessories add to path-traced pictures, the model questions of
// placing (surface sticking, connection points) and the accessory tool (the palette's accessory
// button and the Add menu's entry). Called once at start-up, after the models library, before the
// tool manager is made. UI thread only.
void RegisterAccessories(CreatorRegistry& registry);

}  // namespace caldrix
