// One light profile (".ies", LM-63 text) as a light's profile file is read: whatever the text
// says, the reading ends with a status, reads the same a second time, and a profile that reads
// has rising angles, candela for every pair of them and a picture of finite values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzzsupport.h"
#include "lights/iesprofile.h"
#include "render/textures/scratchimage.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  IesProfile first;
  const IesStatus status = ReadIesProfile(text, first);
  IesProfile second;
  fuzz::Require(ReadIesProfile(text, second) == status, "a profile reads the same twice");
  fuzz::Require(first.vertical == second.vertical && first.horizontal == second.horizontal &&
                    first.candela == second.candela,
                "a profile's values read the same twice");
  if (status != IesStatus::kOk) return 0;
  fuzz::Require(!first.vertical.empty() && !first.horizontal.empty(), "angles were read");
  fuzz::Require(first.candela.size() == first.vertical.size() * first.horizontal.size(),
                "a candela for every pair of angles");
  for (size_t i = 1; i < first.vertical.size(); ++i)
    fuzz::Require(first.vertical[i] >= first.vertical[i - 1], "vertical angles rise");
  for (size_t i = 1; i < first.horizontal.size(); ++i)
    fuzz::Require(first.horizontal[i] >= first.horizontal[i - 1], "horizontal angles rise");
  fuzz::Require(std::isfinite(first.maxCandela), "a finite brightest direction");
  for (float v : {0.0f, 45.0f, 90.0f, 180.0f})
    for (float h : {0.0f, 90.0f, 270.0f})
      fuzz::Require(std::isfinite(first.Sample(v, h)), "a finite sample");
  ScratchImage picture;
  fuzz::Require(MakeIesProfilePicture(first, picture, 16, 8), "a profile that reads has a picture");
  return 0;
}
