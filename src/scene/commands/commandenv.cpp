#include "scene/commands/commandenv.h"

#include <algorithm>
#include <cmath>

#include "objects/object.h"

namespace caldrix {

namespace {

CommandEnv* installed = nullptr;

BasicCommandEnv& BuiltIn() {
  static BasicCommandEnv env;
  return env;
}

}  // namespace

bool CommandEnv::PlaceOnHost(Object& copy, const Point3& attachPoint,
                             const std::vector<Object*>& hosts) {
  // Any distance: the copy belongs to one of the new objects made from its old host.
  constexpr float kAnyDistance = 9999999.0f;
  copy.PlaceOnHost(attachPoint, nullptr, kAnyDistance, false);
  Object* host = copy.HasHost() ? copy.GetHost() : nullptr;
  return host && std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

Point3 CommandEnv::SnapPointToGrid(const Point3& point, float step) {
  if (!(step > 0.0f)) return point;
  // std::round takes halves away from zero.
  return {std::round(point.x / step) * step, point.y, std::round(point.z / step) * step};
}

CommandEnv& GetCommandEnv() { return installed ? *installed : BuiltIn(); }

void SetCommandEnv(CommandEnv* env) { installed = env; }

}  // namespace caldrix
