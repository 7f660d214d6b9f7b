#pragma once

namespace caldrix {

class CreatorRegistry;

// Gives the property panel the formatted text row. Call once at start-up, before the object
// families register; UnregisterPlan undoes it.
void RegisterPlan();
void UnregisterPlan();

// Attaches the factories of the plan drawing kinds (the plan text), which kinds of later
// families build on: call it before those families register.
void RegisterPlanKinds(CreatorRegistry& registry);

}  // namespace caldrix
