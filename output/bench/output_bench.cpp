// How the wall's markup and style sheet grow with the size of the wall, and how the markup of the
// largest wall compares with the least work that makes as many characters: appending the same
// pieces to a buffer that already holds enough room.
//
//   ./lumivane bench [benchmark options]    (native build; e.g. --benchmark_filter=Html)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "extension/extension_object.h"
#include "output/style_values.h"

namespace {

const int kSizes[][2] = {{4, 6}, {10, 10}, {25, 25}, {50, 50}, {75, 75}, {99, 99}};

// A wall of rows x columns with six slides, two of them linked, and a title and a subtitle.
void MakeWall(CZentaraExtension& e, int rows, int columns) {
  e.m_nRows = rows;
  e.m_nColumns = columns;
  e.m_strTitle = _T("Lumivane");
  e.m_strSubtitle = _T("Pictures in motion");
  CStringArray folders;
  folders.Add(_T("png|images"));
  e.SetPublishFolders(folders);
  for (int s = 1; s <= 6; ++s)
    e.m_arrSlides.Add(_T("C:\\pictures\\sample-") + FormatInt(s) + _T(".png") +
                      (s % 3 == 0 ? CString(_T("|page-") + FormatInt(s) + _T(".html|_self")) : CString()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& size : kSizes) b->Args({size[0], size[1]});
}

void BM_GetHtml(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t length = 0;
  for (auto _ : state) {
    CString html = e.GetHtml(nullptr);
    length = static_cast<size_t>(html.GetLength());
    benchmark::DoNotOptimize(html);
  }
  state.counters["chars"] = static_cast<double>(length);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length * sizeof(WCHAR)));
}
BENCHMARK(BM_GetHtml)->Apply(Sizes);

void BM_GetCSS(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t length = 0;
  for (auto _ : state) {
    CString css = e.GetCSS();
    length = static_cast<size_t>(css.GetLength());
    benchmark::DoNotOptimize(css);
  }
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_GetCSS)->Apply(Sizes);

// The floor for the largest wall: its markup's lines appended, one by one, to a buffer that was
// given room for all of them beforehand.
void BM_AppendPreallocated(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  const CString html = e.GetHtml(nullptr);
  std::vector<CString> pieces;
  for (int start = 0; start < html.GetLength();) {
    int end = html.Find(_T("\r\n"), start);
    end = end < 0 ? html.GetLength() : end + 2;
    pieces.push_back(html.Mid(start, end - start));
    start = end;
  }
  for (auto _ : state) {
    CString out;
    out.Preallocate(html.GetLength());
    for (const CString& piece : pieces) out += piece;
    benchmark::DoNotOptimize(out);
  }
  state.counters["chars"] = static_cast<double>(html.GetLength());
}
BENCHMARK(BM_AppendPreallocated);

// Keeps the mean real time of every run, for the ratio printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto markup = reporter.times.find("BM_GetHtml/99/99");
  const auto floor = reporter.times.find("BM_AppendPreallocated");
  if (markup != reporter.times.end() && floor != reporter.times.end() && floor->second > 0)
    std::printf("\nMarkup of the 99 x 99 wall: %.2f times the time of appending its characters to a preallocated buffer\n",
                markup->second / floor->second);
  benchmark::Shutdown();
  return 0;
}
