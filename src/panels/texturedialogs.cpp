/*
 * Keeps one process-wide, non-owning pointer, null until set; each call to the setter replaces it.
 */
#include "panels/texturedialogs.h"

namespace caldrix {

namespace {
TextureDialogs* gDialogs = nullptr;
}  // namespace

TextureDialogs* GetTextureDialogs() { return gDialogs; }

void SetTextureDialogs(TextureDialogs* dialogs) { gDialogs = dialogs; }

}  // namespace caldrix
