#pragma once

namespace caldrix {

// Writes the starter plan symbols and the default symbol; answers how many files failed.
int WritePlanSymbols();

}  // namespace caldrix
