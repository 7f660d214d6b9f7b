/*
 * Holds one program-wide set of application callbacks and forwards clock, step and clip requests
 * to it, answering zero or null while the matching callback is empty.
 */
#include "animation/animservices.h"

#include <utility>

namespace caldrix {

namespace {

AnimServices& Installed() {
  static AnimServices services;
  return services;
}

}  // namespace

void SetAnimServices(AnimServices services) { Installed() = std::move(services); }

float AnimationClock() { return Installed().clock ? Installed().clock() : 0.0f; }

float AnimationStep() { return Installed().step ? Installed().step() : 0.0f; }

Anim* GetAnim(std::string_view path) {
  return Installed().getAnim ? Installed().getAnim(path) : nullptr;
}

}  // namespace caldrix
