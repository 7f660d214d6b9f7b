#pragma once

#include <filesystem>

namespace caldrix {

// The sample designs the program brings in its data folder ("data/samples/*.oyp").
inline constexpr const char* kSampleDesignFolder = "data/samples";

// Puts the program's sample designs into `targetFolder` (the user's sample folder, where the
// welcome screen's "open sample" looks), as an installation does: a design of that name
// already there, perhaps changed by the user, is kept. Each copy goes through a temporary file
// beside the target, so a failed copy leaves no half design. Returns how many were copied;
// failures are logged.
int InstallSampleDesigns(const std::filesystem::path& programFolder,
                         const std::filesystem::path& targetFolder);

}  // namespace caldrix
