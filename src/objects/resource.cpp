#include "objects/resource.h"

namespace caldrix {

Resource::~Resource() = default;

}  // namespace caldrix
