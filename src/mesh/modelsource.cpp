/*
 * Defines the virtual destructors of the three model interfaces.
 */
#include "mesh/modelsource.h"

namespace caldrix {

ModelPartSink::~ModelPartSink() = default;
ModelSource::~ModelSource() = default;
ModelProvider::~ModelProvider() = default;

}  // namespace caldrix
