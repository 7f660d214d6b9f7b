#include "persist/filemgr.h"

namespace caldrix {

FileMgr::~FileMgr() = default;

std::string FileMgr::GetRealPath(std::string_view) { return {}; }

bool FileMgr::RedirectToOverlay(std::string_view, std::string&) { return false; }

}  // namespace caldrix
