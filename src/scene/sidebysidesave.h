#pragma once

#include <cstddef>
#include <vector>

namespace caldrix {

class Object;
class PersistStream;

// Below this many objects a design's block is written on the calling thread alone: handing
// the work out gains nothing there. Measured on three processors, medians of five: at 1,000
// objects the save waited as long either way for 60 % more processor time in all; at 10,000
// the save alone waited 47-49 ms against 63-74 ms side by side (its floor 38-55 ms) and took
// 24 ms of processor time against 31; at 30,000 the waits were alike (97-180 ms against
// 110-120) for 15-40 % more processor time; at 100,000 side by side waited 305 ms against
// 370-530 for 10 % more.
inline constexpr size_t kSideBySideMinObjects = 32768;
// Objects formatted together into one piece of text.
inline constexpr size_t kSideBySideChunk = 512;
// The room a chunk's text takes at first, per object (UTF-16: a typical plant's lines take 1-2
// KB): enough that its block seldom grows, for growing copies what it holds and touches fresh
// pages twice (measured at 1e4 objects: a fifth of the save's processor time went to that).
// The part never written to costs no memory.
inline constexpr size_t kSideBySideBytesPerObject = 4096;
// Threads that take part, the saving thread among them. The one thread that writes the file
// sets the pace: two formatting beside it keep it busy (1e5 objects: the saving thread's own
// time 212 ms on one thread, about 85 ms on three); more only wait for it, and their waiting
// costs processor time (measured: 35-50 % more in all on six, 3 % on three).
inline constexpr int kSideBySideThreads = 3;

// Writes the [SceneObjects] block exactly as WriteObjectBlock writes it, byte for byte, for a
// stream that stores its lines as UTF-16LE (a design file). A large block has its objects
// formatted side by side, a chunk of them at a time into memory of their own, while the chunks
// already formatted go to the stream in order; the calling thread writes them and takes its
// share of the formatting. Objects whose kind cannot save beside others
// (Object::SavesBesideOthers) are saved on the calling thread while no other save runs. At
// most kSideBySideThreads threads take part.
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
