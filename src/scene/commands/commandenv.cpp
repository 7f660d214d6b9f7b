#include "scene/commands/commandenv.h"

namespace caldrix {

namespace {

CommandEnv* installed = nullptr;

BasicCommandEnv& BuiltIn() {
  static BasicCommandEnv env;
  return env;
}

}  // namespace

CommandEnv& GetCommandEnv() { return installed ? *installed : BuiltIn(); }

void SetCommandEnv(CommandEnv* env) { installed = env; }

}  // namespace caldrix
