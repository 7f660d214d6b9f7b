#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace caldrix::platform {

// Opens `target` in the desktop's program for it, without waiting: an "http://" or
// "https://" address in the web browser, or a local file that lies in one of the
// documentation folders (SetDocumentationFolders: the program's help). Anything else is
// refused with false: another scheme ("file:", "mailto:", a handler some program
// registered) or any other file could make the desktop start a program the text chose, and
// the targets come from texts the user did not write (start-up messages, help pages, links).
// Also false when the desktop could not hand it on (no handler, no desktop session). UI thread.
bool OpenWithDesktop(std::string_view target);
// The files and folders whose files OpenWithDesktop opens (links followed); replaces the
// earlier list.
void SetDocumentationFolders(std::vector<std::filesystem::path> folders);

// Opens a file that the program wrote for the user (an export, a picture, a page it made) in
// the desktop's program for the file's type, without waiting. Only a regular file that no one
// may execute and that is no desktop launcher (".desktop") is handed on: false otherwise, and
// when the desktop could not hand it on. UI thread.
bool OpenFileWithDesktop(const std::filesystem::path& file);
// Shows `folder` in the desktop's file manager, without waiting; false for anything that is
// not a folder and when the desktop could not hand it on. UI thread.
bool OpenFolderWithDesktop(const std::filesystem::path& folder);

}  // namespace caldrix::platform
