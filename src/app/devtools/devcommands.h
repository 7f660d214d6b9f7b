#pragma once

#include <string>
#include <vector>

namespace caldrix {

class DesignFile;
struct Box3;
struct LibrarySweep;
struct NumberedSeed;

// The frame's developer commands (the "TEST" menu of -testmenu): the library sweeps with their
// questions and dialogs, the thumbnail regeneration and the forced crash. Each runs modally on
// the UI thread and returns once done; a cancelled question leaves everything as it was.

// A grid sweep: asks to save changes, starts a fresh test design, asks for the item range
// when the sweep has a dialog, and fills the design. False when cancelled.
// `bounds` grows by the objects made.
bool RunLibrarySweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds);
// The accessory library in width-packed rows over a 1500-foot lot, after the category is
// chosen.
bool RunAccessorySweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds);
// The tree seeds grown in every season, young and at three years, after their number range
// is chosen (a range wider than 20 asks first), over a 2100-foot lot.
bool RunTreeSeedSweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds);
// The range dialog's line: how many seeds there are and their first and last numbers.
std::string DescribeSeedNumbers(const std::vector<NumberedSeed>& seeds);
// The categories of the accessory library's descriptions, first use first, compared without
// regard to case; excluded rows are passed over.
std::vector<std::string> CollectAccessoryCategories();

// The thumbnails to render again: every picture of the texture folders, or every model,
// seed, symbol, light profile and outline of the model folders, in library order.
std::vector<std::string> ListTexturePreviewItems();
std::vector<std::string> ListModelPreviewItems();
// Deletes each item's thumbnail file and has the preview cache render it again; returns how
// many came out.
int RenderPreviews(const std::vector<std::string>& items);
// The two commands: confirmation, the renders, and the closing message.
void RenderAllTexturePreviews();
void RenderAllModelPreviews();

// Asks, then ends the program through the fatal-error path (log line, recovery copy of the
// changed design, crash report). Returns when the user declines.
void RunCrashTest(DesignFile& design);

}  // namespace caldrix
