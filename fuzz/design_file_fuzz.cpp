// A design file opened as the program opens one: the file (with the package of custom data a
// design may carry after its text) read into a freshly started program, every block through
// its real reader, with the kinds of objects this build registers.

#include <cstddef>
#include <cstdint>

#include "designsupport.h"
#include "persist/nativepath.h"
#include "scene/designfile.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  fuzz::DesignSession session;
  session.design().OpenDesign(PortableFromNative(fuzz::PutFile("design.oyp", data, size)), false,
                              false);
  return 0;
}
