// The strip program's full-screen form, for a camera inside the light's box.
#if StripLight_QUAD
#include "fullscreen.glsl"
#endif
