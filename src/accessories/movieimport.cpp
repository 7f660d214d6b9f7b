/*
 * Checks a movie by opening it; `errorCode` may be null and is set only on failure.
 */
#include "accessories/movieimport.h"

#include "materials/movieplayer.h"

namespace caldrix {

bool IsValidMovieFile(const std::string& path, int32_t* errorCode) {
  MoviePlayer check({});
  if (check.Open(path)) return true;
  if (errorCode) *errorCode = check.lastError();
  return false;
}

}  // namespace caldrix
