#pragma once

#include <cstddef>
#include <vector>

namespace caldrix {

class Object;
class PersistStream;

// Below this many objects a design's block is written on the calling thread alone: handing
// the work out costs more than it saves (measured: a design of 1,000 objects saves in about
// a millisecond either way).
inline constexpr size_t kSideBySideMinObjects = 4096;
// Objects formatted together into one piece of text.
inline constexpr size_t kSideBySideChunk = 512;

// Writes the [SceneObjects] block exactly as WriteObjectBlock writes it, byte for byte, for a
// stream that stores its lines as UTF-16LE (a design file). A large block has its objects
// formatted side by side, a chunk of them at a time into memory of their own, while the chunks
// already formatted go to the stream in order; the calling thread writes them and takes its
// share of the formatting. Objects whose kind cannot save beside others
// (Object::SavesBesideOthers) are saved on the calling thread while no other save runs.
// An entry any chunk refuses fails `stream` as WriteObjectBlock's would; once the underlying
// stream refuses bytes, no further chunk is formatted. Small blocks, streams that collect
// custom data (their path map is one for the whole save) and a process with one processor
// take WriteObjectBlock itself. `sideBySide` false always does: the recovery copy of a
// crashed program starts no threads.
void WriteDesignObjectBlock(PersistStream& stream, const std::vector<Object*>& objects,
                            bool sideBySide);

namespace detail {
// The side-by-side writer itself, whatever the size, `chunkObjects` objects to a chunk.
void WriteObjectBlockInChunks(PersistStream& stream, const std::vector<Object*>& objects,
                              size_t chunkObjects);
}  // namespace detail

}  // namespace caldrix
