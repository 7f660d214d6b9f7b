#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the procedural tree family: the seed designer's factory, its creation page and its
// path-tracer source.
void RegisterTrees(CreatorRegistry& registry);

}  // namespace caldrix
