// Timings of the viewer's hot paths: the glyph table, a window repaint, a level load, a printout,
// and the whole-map exports.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "export.h"
#include "level_map.h"
#include "map_writers.h"
#include "printout.h"
#include "viewer.h"

namespace {

void cellGlyphAllValues(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (unsigned cell = 0; cell < 65536; ++cell) sum += cellGlyph(static_cast<MapCell>(cell));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(cellGlyphAllValues);

void drawWindowOnce(benchmark::State& state) {
  resetViewer();
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      viewer.levelMap[r][c] = static_cast<MapCell>(r * 977 + c * 131);
  for (auto _ : state) drawWindow();
  state.SetItemsProcessed(state.iterations() * windowRows * windowColumns);
}
BENCHMARK(drawWindowOnce);

// loadLevel on a full-size file in a scratch folder; the page cache keeps it in memory.
void loadLevelFromFile(benchmark::State& state) {
  char folder[] = "/tmp/levelmap-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::FILE* file = std::fopen("worldal1.vt1", "wb");
  for (int i = 0; i < 2 * mapRows * mapColumns; ++i) std::fputc(i * 7, file);
  std::fclose(file);
  resetViewer();
  for (auto _ : state) benchmark::DoNotOptimize(loadShownLevel());
  std::remove("worldal1.vt1");
  if (chdir("/") == 0) rmdir(folder);
}
BENCHMARK(loadLevelFromFile);

void printMapOnce(benchmark::State& state) {
  resetViewer();
  for (auto _ : state) printMap(viewer.levelMap, viewer.levelId);
}
BENCHMARK(printMapOnce);

void fillBusyMap() {
  resetViewer();
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      viewer.levelMap[r][c] = static_cast<MapCell>(r * 977 + c * 131);
}

// One export of a busy map into memory; the PNG's size is reported as a counter.
void exportOnce(benchmark::State& state, ExportFormat format) {
  static PcFont font;
  char error[512];
  if (format == ExportFormat::png && !loadPcFont(defaultFontPath, font, error, sizeof error)) {
    state.SkipWithError(error);
    return;
  }
  fillBusyMap();
  std::size_t bytes = 0;
  for (auto _ : state) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    benchmark::DoNotOptimize(writeMap(viewer.levelMap, format, font, out));
    std::fclose(out);
    bytes = size;
    std::free(buffer);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(exportOnce, png, ExportFormat::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportOnce, txt, ExportFormat::txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportOnce, ans, ExportFormat::ans)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
