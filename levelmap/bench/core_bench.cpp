// Timings of the viewer's hot paths: the glyph table, a window repaint, a search and a jump to the
// next mark over a whole level, a level load, a printout,
// and the whole-map exports, the web page beside the PNG it holds: one level, and every demo level
// as --export-all writes them (with the gallery's index for the pages).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_history.h"
#include "export.h"
#include "finding.h"
#include "html_export.h"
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

// The benchmarks' own viewer, at program start before each.
Viewer viewer;

void drawWindowOnce(benchmark::State& state) {
  startViewer(viewer, {});
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      viewer.levelMap[r][c] = static_cast<MapCell>(r * 977 + c * 131);
  for (auto _ : state) drawWindow(viewer);
  state.SetItemsProcessed(state.iterations() * windowRows * windowColumns);
}
BENCHMARK(drawWindowOnce);

// loadLevel on a full-size file in a scratch folder; the page cache keeps it in memory.
// A search marks the cells of one value over the whole level; a kind's search takes the low
// byte only. The level has values of every kind, so both find some cells.
void searchLevel(benchmark::State& state, bool kindOnly) {
  startViewer(viewer, {});
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      viewer.levelMap[r][c] = static_cast<MapCell>(r * 977 + c * 131);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        markMatches(viewer.levelMap, viewer.marks, viewer.levelMap[10][40], kindOnly));
  state.SetItemsProcessed(state.iterations() * mapRows * mapColumns);
}
BENCHMARK_CAPTURE(searchLevel, cell, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchLevel, kind, true)->Unit(benchmark::kMicrosecond);

// A jump to the next mark at its longest: one marked cell, found from itself across the whole map
// and the wrap, then brought into view.
void jumpToNextMark(benchmark::State& state) {
  startViewer(viewer, {});
  viewer.marks[10][40] = markMatch;
  for (auto _ : state) {
    int row = 10;
    int column = 40;
    bool wrapped = false;
    findMarked(viewer.marks, markMatch | markChanged | markDiffers, 1, row, column, wrapped);
    showCell(viewer.mapView, row, column);
    benchmark::DoNotOptimize(viewer.mapView);
  }
}
BENCHMARK(jumpToNextMark)->Unit(benchmark::kMicrosecond);

void loadLevelFromFile(benchmark::State& state) {
  char folder[] = "/tmp/levelmap-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::FILE* file = std::fopen("worldal1.vt1", "wb");
  for (int i = 0; i < 2 * mapRows * mapColumns; ++i) std::fputc(i * 7, file);
  std::fclose(file);
  startViewer(viewer, {});
  for (auto _ : state) benchmark::DoNotOptimize(loadShownLevel(viewer));
  std::remove("worldal1.vt1");
  if (chdir("/") == 0) rmdir(folder);
}
BENCHMARK(loadLevelFromFile);

// Undo over a history of 10,000 puts, each timed step a whole undo and its redo; the target is
// under a millisecond a step.
void undoOverTenThousandSteps(benchmark::State& state) {
  static LevelMap map;
  static EditHistory history;
  clearMap(map);
  clearHistory(history);
  for (int i = 0; i < 10000; ++i)
    putCell(map, history, i / mapColumns % mapRows, i % mapColumns, static_cast<MapCell>(i + 1));
  CellRect touched;
  for (auto _ : state) {
    if (!undoStep(map, history, touched)) {
      while (redoStep(map, history, touched)) {
      }
      undoStep(map, history, touched);
    }
    benchmark::DoNotOptimize(touched);
  }
}
BENCHMARK(undoOverTenThousandSteps)->Unit(benchmark::kMicrosecond);

// A save of a whole level as W does it, its flushes to the disk and the backup's included, in a
// scratch folder.
void saveLevelWhole(benchmark::State& state) {
  char folder[] = "/tmp/levelmap-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  static std::uint8_t bytes[levelFileBytes];
  for (int i = 0; i < levelFileBytes; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::string level = std::string(folder) + "/worldal1.vt1";
  std::FILE* file = std::fopen(level.c_str(), "wb");
  std::fwrite(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  const LevelSave save = {bytes, levelFileBytes, bytes, levelFileBytes, true, false, true};
  for (auto _ : state) benchmark::DoNotOptimize(saveLevelFile(folder, "worldal1.vt1", save));
  std::remove(level.c_str());
  std::remove((level + "~").c_str());
  rmdir(folder);
}
BENCHMARK(saveLevelWhole)->Unit(benchmark::kMillisecond);

void printMapOnce(benchmark::State& state) {
  startViewer(viewer, {});
  for (auto _ : state) printMap(viewer.levelMap, viewer.levelId);
}
BENCHMARK(printMapOnce);

void fillBusyMap() {
  startViewer(viewer, {});
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      viewer.levelMap[r][c] = static_cast<MapCell>(r * 977 + c * 131);
}

PcFont font;

bool fontLoaded(benchmark::State& state) {
  char error[512];
  if (font.present[0x41] || loadPcFont(defaultFontPath, font, error, sizeof error)) return true;
  state.SkipWithError(error);
  return false;
}

// The bytes one export of a map writes, into memory.
std::size_t exportedBytes(const LevelMap& map, ExportFormat format, const ExportDetails& details) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  benchmark::DoNotOptimize(writeMap(map, format, font, out, details));
  std::fclose(out);
  std::free(buffer);
  return size;
}

// One export of a busy map into memory; its size is reported as a counter.
void exportOnce(benchmark::State& state, ExportFormat format) {
  if (!fontLoaded(state)) return;
  fillBusyMap();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = exportedBytes(viewer.levelMap, format, {});
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(exportOnce, png, ExportFormat::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportOnce, html, ExportFormat::html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportOnce, txt, ExportFormat::txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportOnce, ans, ExportFormat::ans)->Unit(benchmark::kMillisecond);

struct DemoLevel {
  LevelId id;
  char fileName[levelFileNameSize];
  LevelMap map;
};
DemoLevel demoLevels[galleryCapacity];
int demoLevelCount = -1;

// The demo levels that the build wrote, read once.
bool demoLevelsLoaded(benchmark::State& state) {
  if (demoLevelCount < 0) {
    demoLevelCount = 0;
    for (const char episode : {'1', '2', '3'})
      for (const char level : {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C'}) {
        DemoLevel& demo = demoLevels[demoLevelCount];
        demo.id = {episode, level};
        nameLevelFile(demo.id, demo.fileName);
        if (loadLevel(LEVELMAP_DEMO_DIR, demo.fileName, demo.map).opened) ++demoLevelCount;
      }
  }
  if (demoLevelCount > 0) return true;
  state.SkipWithError("no demo levels in " LEVELMAP_DEMO_DIR);
  return false;
}

ExportDetails demoDetails(const DemoLevel& demo, Gallery* gallery) {
  ExportDetails details;
  details.level = demo.id;
  details.levelFileName = demo.fileName;
  details.levelsFolderName = "demo";
  details.gallery = gallery;
  return details;
}

// The first demo level, the one the viewer starts on.
void exportDemoLevel(benchmark::State& state, ExportFormat format) {
  if (!fontLoaded(state) || !demoLevelsLoaded(state)) return;
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = exportedBytes(demoLevels[0].map, format, demoDetails(demoLevels[0], nullptr));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(exportDemoLevel, png, ExportFormat::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportDemoLevel, html, ExportFormat::html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportDemoLevel, txt, ExportFormat::txt)->Unit(benchmark::kMillisecond);

// Every demo level as --export-all writes it, into memory: the pages keep their pictures for the
// gallery, whose index follows them.
void exportAllDemoLevels(benchmark::State& state, ExportFormat format) {
  if (!fontLoaded(state) || !demoLevelsLoaded(state)) return;
  static Gallery gallery;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    Gallery* kept = format == ExportFormat::html ? &gallery : nullptr;
    for (int i = 0; i < demoLevelCount; ++i)
      bytes += exportedBytes(demoLevels[i].map, format, demoDetails(demoLevels[i], kept));
    if (kept == nullptr) continue;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    benchmark::DoNotOptimize(writeGalleryIndex(gallery, "demo", out));
    std::fclose(out);
    std::free(buffer);
    bytes += size;
    freeGallery(gallery);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["levels"] = demoLevelCount;
}
BENCHMARK_CAPTURE(exportAllDemoLevels, png, ExportFormat::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportAllDemoLevels, html, ExportFormat::html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportAllDemoLevels, txt, ExportFormat::txt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
