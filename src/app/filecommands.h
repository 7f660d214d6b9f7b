#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

class DesignFile;

// The "Soubor" menu's design-file commands. They only order the steps, propose the file
// names and keep the remembered design folder; reading and writing belong to the
// DesignFile and the dialogs to filedialogs.h. Each answers whether it was carried out
// (false: cancelled, refused or failed), so the welcome screen can come back. A command that
// would replace the open design asks to save it first. UI thread only.

// The folder kind whose remembered folder ("LastDir_Scene") the design dialogs use.
inline constexpr int kDesignFolderKind = 5;
// "Váš návrh byl změněn.\nChcete uložit vaše změny?"
inline constexpr uint32_t kSaveChangesQuestion = 6205;

// The name Archive proposes for the design at `path`: its own folder and extension, with
// "_archive" (string 10257) added to the file name unless the name holds it already in any
// letter case.
std::string ArchiveProposedPath(std::string_view path);

// New (57600): the new-design template in place of the design.
bool NewDesignCommand(DesignFile& design);
// Open (57601) and Open sample (1014): a design chosen in the open or the sample dialog; one
// that cannot be read leaves the open design as it was.
bool OpenDesignCommand(DesignFile& design);
bool OpenSampleCommand(DesignFile& design);
// Save (57603): under the design's own name; through Save As when it has none (or when
// its file must not be written over, DesignFile::needsSaveAs).
bool SaveCommand(DesignFile& design);
// Save As (57604): the design under a chosen name, which it then carries. The dialog opens
// in the design's folder; a cancel puts the remembered design folder back as it was.
bool SaveAsCommand(DesignFile& design);
// Archive (950): a copy with the user's own files the design uses, under the proposed
// archive name; the design keeps its name, its modified state and the recent files.
bool ArchiveCommand(DesignFile& design);

}  // namespace caldrix
