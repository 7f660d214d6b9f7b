#include "scene/commands/commandenv.h"

#include <algorithm>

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

CommandEnv& GetCommandEnv() { return installed ? *installed : BuiltIn(); }

void SetCommandEnv(CommandEnv* env) { installed = env; }

}  // namespace caldrix
