/*
 * Connects the snow and grass maps to the start-up hooks; release frees grass, then snow, then
 * runs the release hook that was set before.
 */
#include "app/grassloader.h"

#include "app/subsystemhooks.h"
#include "environment/snowmap.h"
#include "terrain/grassmap.h"

namespace caldrix {

void AttachGrass(SubsystemHooks& hooks) {
  hooks.createSnowMap = [] { CreateSnowMap(); };
  hooks.createGrassMap = [](int quality) { CreateGrassMap(quality); };
  hooks.releaseSubsystems = [before = hooks.releaseSubsystems] {
    ReleaseGrassMap();
    ReleaseSnowMap();
    if (before) before();
  };
}

}  // namespace caldrix
