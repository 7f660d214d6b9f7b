// Writing and reading a persist stream of N keys in memory (UTF-16 lines, as designs are
// stored): the typical mix of an object's keys, integers, floats, texts and a level-prefixed
// key per record. Throughput is in bytes of stream text per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "persist/dynmemstream.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

// Times PersistStream over generated records, in memory and through a file, and blobs on their
// own. The record cases share WriteRecords and ReadRecords, which must name the same keys in the
// same order. The two in-memory record cases check one round trip before timing, while the file
// and blob cases check every iteration inside the timed loop.
constexpr int kKeysPerRecord = 5;

// Four of the five keys come straight from these fields, with x and y sharing one key. The fifth,
// the height, is not stored but derived as y * 0.5 on both sides.
struct Record {
  int32_t index;
  float x, y;
  std::string name;
  uint32_t flags;
};

// The fixed seed gives each run the same sequence of random numbers, so results stay comparable.
// The division rounds down: 1000 keys make 200 records, and fewer than 5 make none.
std::vector<Record> MakeRecords(int keys) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<float> coordinate(-5000.0f, 5000.0f);
  std::vector<Record> records(static_cast<size_t>(keys / kKeysPerRecord));
  for (size_t i = 0; i < records.size(); ++i)
    records[i] = {static_cast<int32_t>(i), coordinate(random), coordinate(random),
                  "Rostlina č. " + std::to_string(random() % 1000),
                  static_cast<uint32_t>(random())};
  return records;
}

void WriteRecords(DataStream& stream, const std::vector<Record>& records) {
  PersistStream out(&stream, PersistStream::kWrite);
  for (const Record& r : records) {
    out.WriteInt("Index", r.index);
    out.WriteVec2("Pos", r.x, r.y);
    out.WriteString("Name", r.name);
    out.WriteUInt("Flags", r.flags);
    out.WriteFloat("Height", r.y * 0.5f, 101);
  }
}

// Reads the records back from the stream's position; false when any value differs from
// what was written.
bool ReadRecords(DataStream& stream, const std::vector<Record>& records) {
  PersistStream in(&stream, PersistStream::kRead);
  // A mismatch does not end the loop, so the remaining records are still read and the work per
  // call stays the same.
  bool same = true;
  std::string name;
  for (const Record& r : records) {
    // Written indices start at 0, so -1 cannot pass for a value that was read.
    int32_t index = -1;
    float x = 0, y = 0, height = 0;
    uint32_t flags = 0;
    in.ReadInt("Index", index);
    in.ReadVec2("Pos", x, y);
    in.ReadString("Name", name);
    in.ReadUInt("Flags", flags);
    in.ReadFloat("Height", height, 101);
    // Floats pass through text, so they are compared with a tolerance. Near 5000 neighbouring
    // floats lie about 0.00049 apart, which lets x be off by two such steps at most.
    same = same && index == r.index && name == r.name && flags == r.flags &&
           std::abs(x - r.x) < 1e-3f && std::abs(height - r.y * 0.5f) < 1e-3f;
  }
  return same;
}

void BM_PersistWrite(benchmark::State& state) {
  std::vector<Record> records = MakeRecords(static_cast<int>(state.range(0)));
  DynMemStream check;
  WriteRecords(check, records);
  check.Seek(0);
  // No return is needed here, because the benchmark loop runs no iterations once an error is set.
  if (!ReadRecords(check, records)) state.SkipWithError("written keys do not read back");
  for (auto _ : state) {
    // A fresh stream for each iteration puts the growth of its buffer into the measured time.
    DynMemStream stream;
    WriteRecords(stream, records);
    benchmark::DoNotOptimize(stream.bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(check.Size()));
  state.counters["keys"] = static_cast<double>(records.size() * kKeysPerRecord);
}
BENCHMARK(BM_PersistWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PersistRead(benchmark::State& state) {
  std::vector<Record> records = MakeRecords(static_cast<int>(state.range(0)));
  DynMemStream stream;
  WriteRecords(stream, records);
  stream.Seek(0);
  if (!ReadRecords(stream, records)) state.SkipWithError("written keys do not read back");
  for (auto _ : state) {
    // The previous read left the position behind the last record, so each pass has to rewind
    // first.
    stream.Seek(0);
    benchmark::DoNotOptimize(ReadRecords(stream, records));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.Size()));
  state.counters["keys"] = static_cast<double>(records.size() * kKeysPerRecord);
}
BENCHMARK(BM_PersistRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same through a file: written with its byte-order mark, read with detection.
void BM_PersistFile(benchmark::State& state) {
  std::vector<Record> records = MakeRecords(static_cast<int>(state.range(0)));
  std::filesystem::path native =
      std::filesystem::temp_directory_path() / "caldrix_persist_bench.txt";
  std::string path = PortableFromNative(native);
  uint64_t size = 0;
  for (auto _ : state) {
    {
      // The inner block destroys the writer before the same path is opened for reading.
      FileStream out;
      if (!out.Open(path, FileStream::kCreate, TextMode::kDetect)) {
        state.SkipWithError("cannot create the file");
        // Inside the loop an error does not stop the iteration by itself, hence the break. The
        // file removal below still runs.
        break;
      }
      WriteRecords(out, records);
    }
    FileStream in;
    in.Open(path, FileStream::kRead, TextMode::kDetect);
    size = in.Size();
    if (!ReadRecords(in, records)) {
      state.SkipWithError("written keys do not read back");
      break;
    }
  }
  std::filesystem::remove(native);
  // Doubled because each iteration both writes and reads the whole file.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size) * 2);
  state.counters["keys"] = static_cast<double>(records.size() * kKeysPerRecord);
}
BENCHMARK(BM_PersistFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// Blobs: hex lines with and without compression.
void BM_PersistBlob(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
  // Values stay within 0 to 15, so the upper four bits of each byte are zero, which leaves
  // redundancy for compression.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random() % 16);
  for (auto _ : state) {
    DynMemStream stream;
    PersistStream out(&stream, PersistStream::kWrite);
    out.WriteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0);
    PersistStream in(&stream, PersistStream::kRead);
    std::vector<uint8_t> back;
    if (in.ReadBlob(back) != bytes.size() || back != bytes) {
      state.SkipWithError("blob does not read back");
      break;
    }
  }
  // Counts the blob's raw bytes, not the stream's text, and counts them once although each
  // iteration writes and reads them.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PersistBlob)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
