#include "app/grassloader.h"

#include "app/subsystemhooks.h"
#include "terrain/grassmap.h"

namespace caldrix {

void AttachGrass(SubsystemHooks& hooks) {
  hooks.createGrassMap = [](int quality) { CreateGrassMap(quality); };
  hooks.releaseSubsystems = [before = hooks.releaseSubsystems] {
    ReleaseGrassMap();
    if (before) before();
  };
}

}  // namespace caldrix
