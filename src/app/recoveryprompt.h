#pragma once

namespace caldrix {

class DesignFile;

// At start-up: the recovery copies that runs which ended against the user's will left
// (recoveryoffer.h) are offered one by one, newest first, each with its recovery message
// (strings 10589 and 10590) and the question whether to open it. The first one the user
// takes is opened into `design` (true); the others are not offered again. False when none
// was taken. UI thread.
bool OfferRecoveryCopies(DesignFile& design);

}  // namespace caldrix
