#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace caldrix::platform {

// Where the program finds its own files and keeps the user's. Company and application
// names may hold "\" or "/" to name nested folders ("Caldrix\Photo"); empty, "." and ".."
// parts are dropped. None of these consult the
// current working folder, and none create anything: callers make the folders they write to.
// Environment variables are read at each call, so tests can point HOME and the XDG
// variables at a private folder.

// The file of the running program (from /proc/self/exe, links resolved); empty when the
// system does not say.
std::filesystem::path ExecutablePath();

// The program folder for a program file at `executable`: the folder that holds "default.ini"
// (the installation constants) and the data library. An installed program at
// <prefix>/bin/caldrix has it in <prefix>/share/caldrix; during development it is the source
// tree: among the program file's folder and its parents, the nearest that holds both, or
// that is a build tree naming its source tree in a "caldrix-source-folder" file (so a build
// folder outside the checkout works too). Nothing when neither is found.
std::optional<std::filesystem::path> FindProgramFolder(const std::filesystem::path& executable);

// The running program's folder: the one given to SetProgramFolder, else FindProgramFolder of
// ExecutablePath (looked up once). Thread-safe.
std::optional<std::filesystem::path> ProgramFolder();

// Overrides the program folder for the rest of the run (tests, or a start-up switch); an
// empty path returns to the folder found from the program file.
void SetProgramFolder(const std::filesystem::path& folder);
// Counts the calls of SetProgramFolder, so that what is derived from ProgramFolder can be
// kept until the folder changes. Thread-safe and free of locks.
uint64_t ProgramFolderChanges();

// The user's home folder: $HOME, else the account's entry in the user database.
std::filesystem::path HomeFolder();

// The user-data folder: $XDG_DATA_HOME/<company>/<app>, where $XDG_DATA_HOME defaults to
// ~/.local/share (an unset, empty or relative value counts as unset, as XDG prescribes).
std::filesystem::path UserDataFolder(std::string_view company, std::string_view app);

// The user's cache folder for files the program can always make again:
// $XDG_CACHE_HOME/<company>/<app>, where $XDG_CACHE_HOME defaults to ~/.cache.
std::filesystem::path UserCacheFolder(std::string_view company, std::string_view app);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR from the
// user-dirs.dirs file in the configuration folder, else ~/Documents.
std::filesystem::path DocumentsFolder();
// The same for the user's pictures, music and desktop folders (XDG_PICTURES_DIR,
// XDG_MUSIC_DIR, XDG_DESKTOP_DIR; ~/Pictures, ~/Music, ~/Desktop).
std::filesystem::path PicturesFolder();
std::filesystem::path MusicFolder();
std::filesystem::path DesktopFolder();

// The settings (profile) file: $XDG_CONFIG_HOME/<company>/<app>.ini, where
// $XDG_CONFIG_HOME defaults to ~/.config.
std::filesystem::path SettingsFilePath(std::string_view company, std::string_view app);

}  // namespace caldrix::platform
