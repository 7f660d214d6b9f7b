/*
 * Gives the program's version and build as numbers and text from the build's macros; the display
 * line is built on ProgramVersionText, so both texts show the number in one format.
 */
#include "app/version.h"

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"

namespace caldrix {

namespace {

constexpr uint32_t kVersionLineText = 1807;

}  // namespace

int ProgramVersionMajor() { return CALDRIX_VERSION_MAJOR; }

int ProgramRelease() { return CALDRIX_VERSION_MINOR; }

std::string ProgramVersionText() {
  return StringPrintf("%d.%02d", ProgramVersionMajor(), ProgramRelease());
}

std::string ProgramVersionLine() {
  return FillTextPlaceholder(GetResString(kVersionLineText), ProgramVersionText());
}

std::string ProgramBuildText() { return CALDRIX_BUILD; }

}  // namespace caldrix
