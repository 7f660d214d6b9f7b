/*
 * Holds the one installed services pointer, null until set, so callers must test it.
 */
#include "objects/geometryservices.h"

namespace caldrix {

namespace {
GeometryServices* installedGeometry = nullptr;
}

GeometryServices* GetGeometryServices() { return installedGeometry; }

void SetGeometryServices(GeometryServices* services) { installedGeometry = services; }

}  // namespace caldrix
