#pragma once

namespace caldrix {

struct SubsystemHooks;

// The library thumbnail that the picture editor saved is rendered again through the preview
// cache (a plan symbol's as a symbol preview, any other as a picture preview).
void AttachPreviews(SubsystemHooks& hooks);

}  // namespace caldrix
