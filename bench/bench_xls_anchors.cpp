// Comment boxes keep their place on the sheet: a load notes where each one lies, and every row
// or column edit puts each back there, by the row heights and column widths above and left of
// it. With 10,000 of them at rows 60,000 and below, a load, one row insert and one row-height
// change must each cost about one pass over the sheet's rows, not one for every box.
// The workbook is built once into ZORVAN_BENCH_ANCHORS (default /tmp/zorvan_bench_anchors.xls).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "classlib/Streams.h"
#include "xls/vavBiffAdapter.h"

namespace {

constexpr Integer kComments = 10'000;
constexpr Integer kFirstRow = 60'001;  // 1-based
constexpr Integer kCommentsPerRow = 2;

std::string FileBytes() {
  const char* env = std::getenv("ZORVAN_BENCH_ANCHORS");
  const std::filesystem::path path = env && *env ? env : "/tmp/zorvan_bench_anchors.xls";
  if (!std::filesystem::exists(path)) {
    TXLSFile book(nullptr);
    book.Connect();
    book.NewFile(1);
    // Row heights of their own here and there, so that the sums are not all of defaults.
    for (Integer r = 1; r < kFirstRow; r += 97) book.SetRowHeight(r, 300 + r % 200);
    for (Integer i = 0; i < kComments; ++i)
      book.SetCellComment(kFirstRow + i / kCommentsPerRow, 2 + 3 * (i % kCommentsPerRow), u"note", TImageProperties{});
    book.Save(true, path.string(), nullptr, nullptr, nullptr);
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<TXLSFile> Loaded(const std::string& Bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
  stream.SetPosition(0);
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->LoadFromStream(&stream);
  return book;
}

void BM_LoadCommentsFarDown(benchmark::State& state) {
  const std::string bytes = FileBytes();
  for (auto _ : state) benchmark::DoNotOptimize(Loaded(bytes));
}

void BM_RowInsertAboveCommentsFarDown(benchmark::State& state) {
  auto book = Loaded(FileBytes());
  for (auto _ : state) book->InsertAndCopyRows(1, 1, 1, 1, false);
}

void BM_RowHeightAboveCommentsFarDown(benchmark::State& state) {
  auto book = Loaded(FileBytes());
  Integer height = 300;
  for (auto _ : state) book->SetRowHeight(5, height = 600 - height);
}

}  // namespace

BENCHMARK(BM_LoadCommentsFarDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowInsertAboveCommentsFarDown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowHeightAboveCommentsFarDown)->Unit(benchmark::kMillisecond)->Iterations(5);
