#pragma once

namespace caldrix {

class DesignFile;

// At start-up: of the recovery copies that runs which ended against the user's will left and
// the backups of runs that ended without closing (recoveryoffer.h), the newest is offered,
// with its message (a recovery copy's strings 10589 and 10590, a backup's 13953), its time and
// the question whether to open it; taken, it is opened into `design` (true). None is offered
// again. False when none was taken. UI thread.
bool OfferRecoveryCopies(DesignFile& design);

}  // namespace caldrix
