// How the wall's markup and style sheet grow with the size of the wall, how the markup of the
// largest wall compares with the least work that makes as many characters (appending the same
// pieces to a buffer that already holds enough room), and what the host's publishing does with
// that markup afterwards: each placeholder pass, the UTF-8 conversion, and the whole road from
// the object's call to the bytes in a file, each beside the markup's own time.
//
//   ./lumivane bench output [benchmark options]    (native build; e.g. --benchmark_filter=Html)
//
// Every benchmark runs five times unless --benchmark_repetitions says otherwise, the runs of all
// of them interleaved in a random order; the ratios at the end compare the medians, with the
// lowest and highest ratio of runs of the same turn beside them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "afx/file_ops.h"
#include "extension/extension_object.h"
#include "host/frame/host_output.h"
#include "host/placeholders/placeholders.h"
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

// The host's publishing road for the largest wall's markup, step by step.
CString LargestMarkup() {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  return e.GetHtml(nullptr);
}

// One placeholder pass over the markup as the host makes it, on a fresh copy of the text each
// time (the copy is not timed). The copy keeps its buffer from one run to the next, as a host
// that publishes page after page keeps its memory.
void ReplacePass(benchmark::State& state, LPCWSTR placeholder, LPCWSTR value) {
  const CString html = LargestMarkup();
  int matches = 0;
  CString text;
  for (auto _ : state) {
    state.PauseTiming();
    text = html;
    state.ResumeTiming();
    matches = text.Replace(placeholder, value);
    benchmark::DoNotOptimize(text);
  }
  state.counters["chars"] = static_cast<double>(html.GetLength());
  state.counters["matches"] = matches;
}
void BM_ReplaceId(benchmark::State& state) { ReplacePass(state, _T("$ID$"), _T("lumivane-1")); }
BENCHMARK(BM_ReplaceId);
void BM_ReplaceHeight(benchmark::State& state) { ReplacePass(state, _T("$HEIGHT$"), _T("600")); }
BENCHMARK(BM_ReplaceHeight);

// Both placeholders as the host fills them: a fresh result of the object's call each time (made
// outside the timing), handed over whole, as the publishing road does. The markup leaves room for
// the element ids, so the pass works in the markup's own buffer, on the pages the markup has just
// written: it asks the allocator for nothing and touches no page the process had not touched.
void BM_FillPlaceholders(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  size_t length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CString html = e.GetHtml(nullptr);
    state.ResumeTiming();
    CString filled = FillPlaceholders(std::move(html), 1, 600);
    length = static_cast<size_t>(filled.GetLength());
    benchmark::DoNotOptimize(filled);
  }
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_FillPlaceholders);

// The markup on memory the process has not touched yet, as in a process that publishes once: the
// allocator gives its freed memory back to the system before each run (outside the timing), so the
// markup's buffer comes as new pages again.
void BM_GetHtmlNewPages(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
    CString html = e.GetHtml(nullptr);
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_GetHtmlNewPages);

void BM_Utf8(benchmark::State& state) {
  const CString html = FillPlaceholders(LargestMarkup(), 1, 600);
  for (auto _ : state) {
    std::string utf8 = Utf8FromString(html);
    benchmark::DoNotOptimize(utf8);
  }
  state.counters["chars"] = static_cast<double>(html.GetLength());
}
BENCHMARK(BM_Utf8);

// The output verb's road: the object's call, and its text written in UTF-8 a block at a time to
// the standard output (here a file that stays open, as when the output goes to a file).
void BM_OutputHtml(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  FILE* out = std::tmpfile();
  if (!out) {
    state.SkipWithError("no temporary file");
    return;
  }
  for (auto _ : state) {
    std::rewind(out);
    WriteUtf8(e.GetHtml(nullptr), out);
    std::fflush(out);
  }
  std::fclose(out);
}
BENCHMARK(BM_OutputHtml);

// The publish verb's road for the markup: the object's call, both placeholders, UTF-8, and a new
// file written beside the old one and put in its place. Making a new file of a megabyte costs the
// file system far more than the rest, so this one is shown, not held to the markup's time.
void BM_PublishMarkup(benchmark::State& state) {
  CZentaraExtension e;
  MakeWall(e, 99, 99);
  char folder[] = "/tmp/lv-output-bench.XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const CString path = StringFromUtf8(std::string("Z:") + folder + "/index.html");
  for (auto _ : state) {
    std::string utf8 = Utf8FromString(FillPlaceholders(e.GetHtml(nullptr), 1, 600));
    AfxReplaceFile(path, utf8.data(), utf8.size());
  }
  std::string native = std::string(folder) + "/index.html";
  std::remove(native.c_str());
  std::remove(folder);
}
BENCHMARK(BM_PublishMarkup);

// Keeps the real time of every run of every benchmark, for the ratios printed at the end, and
// shows the aggregates of those that ran more than once (each run on its own when one ran once).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  std::map<std::string, std::vector<double>> times;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratio of the medians, and the lowest and highest ratio of the runs taken in the same turn
// (the runs of the benchmarks are interleaved, so the k-th runs of two of them ran close together).
void PrintRatio(const std::map<std::string, std::vector<double>>& times, const char* name, const char* base, const char* what) {
  const auto a = times.find(name);
  const auto b = times.find(base);
  if (a == times.end() || b == times.end() || a->second.empty() || a->second.size() != b->second.size()) return;
  std::vector<double> ratios;
  for (size_t k = 0; k < a->second.size(); ++k) ratios.push_back(a->second[k] / b->second[k]);
  std::printf("  %-52s %6.2f  (per turn %.2f to %.2f)\n", what, Median(a->second) / Median(b->second),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i) repetitions = repetitions || std::strstr(argv[i], "--benchmark_repetitions") == argv[i];
  char fiveRuns[] = "--benchmark_repetitions=5";
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitions) args.push_back(fiveRuns);
  args.push_back(interleaved);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  const auto markup = t.find("BM_GetHtml/99/99");
  const auto floor = t.find("BM_AppendPreallocated");
  if (markup != t.end() && floor != t.end() && !floor->second.empty())
    std::printf("\nMarkup of the 99 x 99 wall: %.2f times the time of appending its characters to a preallocated buffer\n",
                Median(markup->second) / Median(floor->second));
  std::printf("\nThe 99 x 99 wall, times the time of its markup (GetHtml), medians:\n");
  PrintRatio(t, "BM_FillPlaceholders", "BM_GetHtml/99/99", "both placeholders, on a fresh markup each time");
  PrintRatio(t, "BM_GetHtmlNewPages", "BM_GetHtml/99/99", "the markup itself on new pages, as a process's first");
  PrintRatio(t, "BM_ReplaceId", "BM_GetHtml/99/99", "placeholder pass $ID$");
  PrintRatio(t, "BM_ReplaceHeight", "BM_GetHtml/99/99", "placeholder pass $HEIGHT$");
  PrintRatio(t, "BM_Utf8", "BM_GetHtml/99/99", "UTF-8 conversion");
  PrintRatio(t, "BM_OutputHtml", "BM_GetHtml/99/99", "output html: markup, UTF-8, written out");
  PrintRatio(t, "BM_PublishMarkup", "BM_GetHtml/99/99", "publish: the same with placeholders, into a new file");
  benchmark::Shutdown();
  return 0;
}
