#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the plan's drawn outlines to the program: the factories of the outline, its eight
// named kinds, the revision cloud and the lot boundary, their creation tools, and the pages
// those tools show. Called once at start-up, before the tool manager is made. UI thread
// only.
void RegisterDrawing(CreatorRegistry& registry);

}  // namespace caldrix
