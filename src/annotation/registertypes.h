#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the plan annotations to the program: the dimension and label factories, their
// creation tools (the "Detaily výkresu" palette's buttons) and their tool pages. Called once at
// start-up, after the other families, before the tool manager is made. UI thread only.
void RegisterAnnotation(CreatorRegistry& registry);

// The program's arrow-head library: made empty at start-up, released at exit.
void CreateArrowShapes();
void ReleaseArrowShapes();

}  // namespace caldrix
