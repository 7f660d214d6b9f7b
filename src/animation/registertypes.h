#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the animated kinds to the program: the factory of Character, what it adds to
// path-traced pictures, its page over the character tool's settings and the character tool
// (the palette's "Postava" button), the animated object's factory, page and tool ("Animace")
// and the picture's ("Obrázek"). Called once at start-up, after the models library, before the tool manager is
// made. UI thread only.
void RegisterAnimation(CreatorRegistry& registry);

}  // namespace caldrix
