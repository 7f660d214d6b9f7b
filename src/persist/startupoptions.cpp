/*
 * Keeps the run's options in one static object, built on first use and replaced whole by the
 * setter.
 */
#include "persist/startupoptions.h"

namespace caldrix {

namespace {

StartupOptions& Options() {
  static StartupOptions options;
  return options;
}

}  // namespace

const StartupOptions& GetStartupOptions() { return Options(); }

void SetStartupOptions(const StartupOptions& options) { Options() = options; }

}  // namespace caldrix
