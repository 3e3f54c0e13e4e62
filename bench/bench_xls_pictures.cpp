// Opening workbooks whose pictures are as costly as the import accepts, through the grid bridge
// as File > Open > Excel does: every picture is placed, sized, decoded and drawn into its cell.
// Each case is built once into a folder (ZORVAN_BENCH_PICTURES, default /tmp/zorvan_bench_pictures)
// and reused, so that a second run under /usr/bin/time -v with --benchmark_filter=<case> gives
// the wall time and the peak memory of the import alone:
//   bench_xls_pictures                      (builds the files and times every case)
//   /usr/bin/time -v bench_xls_pictures --benchmark_filter=stored_near_limit
// The counter "refused" is 1 when the import refused the workbook with the engine's message.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "classlib/Bitmap.h"
#include "classlib/Jpeg.h"
#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavRivGridExcel.h"

namespace {

std::filesystem::path Folder() {
  const char* dir = std::getenv("ZORVAN_BENCH_PICTURES");
  std::filesystem::path path = dir && *dir ? dir : "/tmp/zorvan_bench_pictures";
  std::filesystem::create_directories(path);
  return path;
}

// A JPEG of a colour gradient (not one flat colour, which decodes faster than a photograph).
ByteArray JpegOf(int Width, int Height, bool Progressive) {
  TBitmap bitmap(Width, Height);
  TCanvas* canvas = bitmap.Canvas();
  for (int x = 0; x < Width; x += 16) {
    canvas->Brush()->SetColor(static_cast<TColor>(((x * 255 / Width) << 8) | (255 - x * 255 / Width)));
    canvas->FillRect(TRect{x, 0, std::min(Width, x + 16), Height});
  }
  TJPEGImage jpeg;
  jpeg.SetProgressiveEncoding(Progressive);
  jpeg.Assign(&bitmap);
  const std::string bytes = jpeg.SaveToBytes();
  return ByteArray(bytes.begin(), bytes.end());
}

struct TCase {
  const char* Name;
  int Count;           // pictures
  int AnchorW, AnchorH;  // each picture's cell box in pixels
  int StoredW, StoredH;  // each picture's stored image
  bool Progressive;      // stored as a progressive JPEG, which decodes whole whatever the scale
};

// The import's bounds: 8 million pixels a picture (its box or its stored image), 16 million in
// all. Each case sits just inside them; "many_stored" is the case the bounds must refuse or keep
// cheap: many small boxes showing one large stored image each.
const TCase kCases[] = {
    {"boxes_near_limit", 10, 1260, 1260, 8, 8, false},
    {"one_box_and_stored_near_limit", 1, 2800, 2800, 2800, 2800, false},
    {"stored_near_limit", 2, 200, 200, 2800, 2800, false},
    {"progressive_stored_near_limit", 2, 200, 200, 2800, 2800, true},
    {"many_stored", 10, 128, 40, 2800, 2800, false},
};

std::string BuildFile(const TCase& c) {
  const std::filesystem::path path = Folder() / (std::string(c.Name) + ".xls");
  if (std::filesystem::exists(path)) return path.string();
  const ByteArray jpeg = JpegOf(c.StoredW, c.StoredH, c.Progressive);
  TXLSFile book(nullptr);
  book.Connect();
  book.NewFile(1);
  Integer row = 2;
  for (int i = 0; i < c.Count; ++i) {
    const TImageProperties box = ImagePropertiesFromPixels(&book, row, 2, c.AnchorW, c.AnchorH, 0, 0);
    book.AddImage(jpeg, TXlsImgTypes::xli_Jpeg, box, TWbkAnchorType::at_MoveAndResize);
    row = box.Row2 + 2;
  }
  book.Save(true, path.string(), nullptr, nullptr, nullptr);
  return path.string();
}

void BM_ImportPictures(benchmark::State& state, const TCase* c) {
  const std::string path = BuildFile(*c);
  bool refused = false;
  for (auto _ : state) {
    std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
    std::unique_ptr<TRivGridExcelIO> io(New<TRivGridExcelIO>(nullptr));
    io->SetRivErodovOzar(grid.get());
    io->SetGridStartRow(0);
    io->SetGridStartCol(0);
    try {
      io->XLSImport(path);
    } catch (const EWorkbookTooLarge&) {
      refused = true;
    }
    benchmark::DoNotOptimize(grid->RowCount());
  }
  state.counters["refused"] = refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  for (const TCase& c : kCases)
    benchmark::RegisterBenchmark(c.Name, BM_ImportPictures, &c)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
