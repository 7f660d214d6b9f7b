#pragma once

namespace caldrix {

// Gives the property panel the formatted text row. Call once at start-up, before the object
// families register; UnregisterPlan undoes it.
void RegisterPlan();
void UnregisterPlan();

}  // namespace caldrix
