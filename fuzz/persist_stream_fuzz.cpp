// The persist stream as a design or clipboard block is read: the typed values in the order a
// writer stores them, keys of a higher level stepped over, blobs and hex lines, then a search
// for a key that is not there and the raw lines to the end. Text is detected from the first
// bytes, so UTF-16LE and 8-bit inputs both reach the line readers. Each input is read twice:
// from memory, as clipboard blocks and undo data are, and from a file, as designs are; the
// two line readers differ (a memory block skips lines that begin with NUL, a file reads them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "fuzzsupport.h"
#include "persist/filestream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"

using namespace caldrix;

namespace {

void ReadRecord(DataStream& stream) {
  PersistStream in(&stream, PersistStream::kRead);

  in.ReadFileVersion();
  int32_t count = 0;
  uint32_t flags = 0;
  float scale = 1.0f, x = 0, y = 0, z = 0, w = 0;
  std::string text;
  Matrix matrix;
  in.ReadInt("Count", count);
  in.ReadUInt("Flags", flags);
  in.ReadFloat("Scale", scale, 100);  // written at level 101: stepped over
  in.ReadFloat("Scale", scale, 101);
  in.ReadVec2("Offset", x, y);
  in.ReadVec4("Color", x, y, z, w);
  in.ReadString("Name", text, "none");
  in.ReadText("Notes", text);
  in.ReadXform(matrix);
  in.ReadString("Texture", text);
  in.ReadObjectRef();

  std::vector<uint8_t> bytes;
  const uint32_t packed = in.ReadBlob(bytes);
  fuzz::Require(packed == bytes.size() || packed == 0, "a read blob has the size it reports");
  in.ReadBlob(bytes, 300);
  uint32_t hexCount = 0;
  if (in.ReadUInt("HexBytes", hexCount)) {
    // Counts come from the file; the reader must check them against what remains.
    const uint32_t read = in.ReadHexLines(bytes, hexCount);
    fuzz::Require(read == 0 || read == bytes.size(), "hex lines fill what they report");
  }
  std::string value;
  in.Read("Tail", value);
  in.SetSeekNextKey(true);
  in.ReadBlob(bytes);
  in.SeekKey("NoSuchKey");

  std::string line;
  const uint64_t size = stream.Size();
  while (stream.Tell() < size) {
    const uint64_t before = stream.Tell();
    stream.ReadLine(line, PersistStream::kLineCapacity);
    fuzz::Require(stream.Tell() > before, "every line read moves the stream on");
  }
  fuzz::Require(stream.Tell() == size, "the lines end at the end of the stream");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  static const std::string file = PortableFromNative(fuzz::PrivateFolder() / "files" / "record");
  (void)ready;

  MemStream memory;
  memory.Attach(static_cast<const void*>(data), size, TextMode::kDetect);
  ReadRecord(memory);

  fuzz::PutFile("record", data, size);
  FileStream stream;
  fuzz::Require(stream.Open(file, FileStream::kRead, TextMode::kDetect), "the input file opens");
  ReadRecord(stream);
  return 0;
}
