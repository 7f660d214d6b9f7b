// The program the process tests start. Usage: processhelper <report> <exit code> [sleep ms]
// [arguments...]. It writes to <report>, one per line: its working folder, the descriptors
// above 2 it found open, then every argument it was given from the first on; then it sleeps
// and ends with <exit code>.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  std::FILE* report = std::fopen(argv[1], "w");
  if (!report) return 101;
  std::fprintf(report, "%s\n", std::filesystem::current_path().c_str());
  std::string open;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > 2 && fd != dirfd(folder) && fd != fileno(report)) open += std::to_string(fd) + " ";
    }
    closedir(folder);
  }
  std::fprintf(report, "fds: %s\n", open.c_str());
  for (int i = 1; i < argc; ++i) std::fprintf(report, "%s\n", argv[i]);
  std::fclose(report);
  if (argc > 3) usleep(static_cast<useconds_t>(std::atoi(argv[3])) * 1000);
  return std::atoi(argv[2]);
}
