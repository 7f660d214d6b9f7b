#pragma once

#include <functional>
#include <string_view>

namespace caldrix {

class Anim;

// What clips need of the application, installed by it at start-up. UI thread only.
struct AnimServices {
  // The clock every clip plays by (seconds): the application's animation clock, which
  // stands still while the program is paused.
  std::function<float()> clock;
  // The shared clip of a data path from the application's animation cache, loaded on first
  // use (the default clip in place of one that cannot be read).
  std::function<Anim*(std::string_view path)> getAnim;
  // How far the animation clock moved in this frame (seconds).
  std::function<float()> step;
};

void SetAnimServices(AnimServices services);
// 0 until the application installs its clock.
float AnimationClock();
// 0 until the application installs its clock.
float AnimationStep();
// Null until the application installs its cache.
Anim* GetAnim(std::string_view path);

}  // namespace caldrix
