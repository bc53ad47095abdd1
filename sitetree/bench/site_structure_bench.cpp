// How fast the site-structure text is parsed: CSiteStructure::Parse of generated site texts of
// 1 000, 10 000 and 100 000 pages, beside pugixml building its DOM from the same texts in the same
// run. Throughput is the text's size in UTF-8 bytes over the time, for every parser alike, so the
// ratios printed at the end are ratios of times. A text that puts many attributes in one tag shows
// that the work stays linear when the text is hostile. At the end, the heap that one parsed text
// holds, for both parsers, beside the size of the text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "sitetree/site_structure.h"

namespace {

// A project's page tree as the host writes it: a declaration, the site element, folders nested up
// to four deep holding pages and further folders, two spaces of indentation per level, CR LF.
std::string SiteText(int pages) {
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<site name=\"Example site\" version=\"17\">\r\n";
  int made = 0, folders = 0;
  std::vector<std::string> path;  // folder names from the top down
  while (made < pages) {
    std::string indent((path.size() + 1) * 2, ' ');
    unsigned roll = next(100);
    if (roll < 8 && path.size() < 4) {
      std::string name = "Folder " + std::to_string(++folders);
      out += indent + "<folder name=\"" + name + "\" id=\"f" + std::to_string(folders) + "\" expanded=\"" +
             std::to_string(next(2)) + "\">\r\n";
      path.push_back("folder-" + std::to_string(folders) + "/");
    } else if (roll < 14 && !path.empty()) {
      path.pop_back();
      out += std::string((path.size() + 1) * 2, ' ') + "</folder>\r\n";
    } else {
      ++made;
      std::string folder;
      for (const std::string& p : path) folder += p;
      std::string name = "page-" + std::to_string(made);
      out += indent + "<page name=\"" + name + "\" url=\"./" + folder + name + ".html\" title=\"Page " +
             std::to_string(made) + " of the site\" id=\"p" + std::to_string(made) + "\" modified=\"2024-0" +
             std::to_string(1 + next(9)) + "-1" + std::to_string(next(10)) + "\" />\r\n";
    }
  }
  while (!path.empty()) {
    path.pop_back();
    out += std::string((path.size() + 1) * 2, ' ') + "</folder>\r\n";
  }
  return out + "</site>\r\n";
}

// One tag with n attributes: the map of one node takes them all.
std::string ManyAttributes(int n) {
  std::string out = "<site><page";
  for (int i = 0; i < n; ++i) out += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return out + " /></site>";
}

struct Text {
  std::string utf8;
  std::u16string utf16le;  // the same text as the host hands it over
};

const Text& TextFor(const std::string& kind, int n) {
  static std::map<std::pair<std::string, int>, Text> cache;
  Text& t = cache[{kind, n}];
  if (t.utf8.empty()) {
    t.utf8 = kind == "site" ? SiteText(n) : ManyAttributes(n);
    CString wide = StringFromUtf8(t.utf8);
    t.utf16le.assign(wide.GetString(), static_cast<size_t>(wide.GetLength()));
  }
  return t;
}

void Ours(benchmark::State& state, const std::string& kind) {
  const Text& text = TextFor(kind, static_cast<int>(state.range(0)));
  CString source(text.utf16le.c_str());
  CSiteStructure site;
  for (auto _ : state) {
    site.Parse(source);
    benchmark::DoNotOptimize(site.m_root.m_listChildren.GetCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.utf8.size()));
}

void Pugi(benchmark::State& state, const std::string& kind, bool fromUtf16) {
  const Text& text = TextFor(kind, static_cast<int>(state.range(0)));
  pugi::xml_document doc;
  for (auto _ : state) {
    pugi::xml_parse_result r =
        fromUtf16 ? doc.load_buffer(text.utf16le.data(), text.utf16le.size() * 2, pugi::parse_default, pugi::encoding_utf16_le)
                  : doc.load_buffer(text.utf8.data(), text.utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) state.SkipWithError("pugixml refused the text");
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.utf8.size()));
}

// Giving the tree of a parsed text back (the first thing the next Parse does), beside the parse.
void BM_SiteClear(benchmark::State& state) {
  const Text& text = TextFor("site", static_cast<int>(state.range(0)));
  CString source(text.utf16le.c_str());
  CSiteStructure site;
  for (auto _ : state) {
    state.PauseTiming();
    site.Parse(source);
    state.ResumeTiming();
    site.Clear();
    benchmark::DoNotOptimize(site.m_root.m_listChildren.GetCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.utf8.size()));
}

void BM_SiteParse(benchmark::State& s) { Ours(s, "site"); }
void BM_PugixmlUtf8(benchmark::State& s) { Pugi(s, "site", false); }
void BM_PugixmlUtf16(benchmark::State& s) { Pugi(s, "site", true); }
void BM_SiteParseManyAttributes(benchmark::State& s) { Ours(s, "attributes"); }

// Five repetitions each, of which the median counts: single runs vary with the allocator's state
// and whatever else the machine is doing. The repetitions of all benchmarks are interleaved in a
// random order (unless the command line says otherwise), so a busy moment of the machine falls
// on every parser alike.
#define LV_SIZES(b) b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
LV_SIZES(BENCHMARK(BM_SiteParse));
LV_SIZES(BENCHMARK(BM_PugixmlUtf8));
LV_SIZES(BENCHMARK(BM_PugixmlUtf16));
LV_SIZES(BENCHMARK(BM_SiteParseManyAttributes));
// Clearing takes so little beside the parse before it that the benchmark's own choice of a count
// would parse for ever: a fixed count of parses.
LV_SIZES(BENCHMARK(BM_SiteClear)->Iterations(20));

// Keeps each benchmark's median throughput (or its only run's), for the table of ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      bool cv = run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv";
      if (run.error_occurred || !(single || median || cv)) continue;
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      if (cv) spread[name] = it->second.value;
      else mbps[name] = it->second.value / 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> mbps;
  std::map<std::string, double> spread;  // coefficient of variation over the repetitions
};

// Bytes of the heap in use: the allocator's own count, its bookkeeping included, of small blocks
// and of the large ones it maps one by one.
size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap that one parsed text holds: the tree with its copy of the text (ours), the document
// with its buffer (pugixml, given the UTF-16 text).
struct Held {
  double ours, pugi;
};

Held HeapHeld(int pages) {
  const Text& text = TextFor("site", pages);
  CString source(text.utf16le.c_str());
  Held held;
  size_t before = HeapInUse();
  auto site = std::make_unique<CSiteStructure>();
  site->Parse(source);
  held.ours = static_cast<double>(HeapInUse() - before);
  site.reset();
  before = HeapInUse();
  auto doc = std::make_unique<pugi::xml_document>();
  doc->load_buffer(text.utf16le.data(), text.utf16le.size() * 2, pugi::parse_default, pugi::encoding_utf16_le);
  held.pugi = static_cast<double>(HeapInUse() - before);
  return held;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool chosen = false;
  for (int i = 1; i < argc; ++i) chosen = chosen || std::strstr(argv[i], "--benchmark_enable_random_interleaving") == argv[i];
  if (!chosen) args.push_back(interleave);
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto get = [&](const char* name, int n) {
    auto it = reporter.mbps.find(std::string(name) + "/" + std::to_string(n));
    return it == reporter.mbps.end() ? 0.0 : it->second;
  };
  // The spread of a ratio of two medians: the two coefficients of variation taken together.
  auto spread = [&](const char* a, const char* b, int n) {
    auto cv = [&](const char* name) {
      auto it = reporter.spread.find(std::string(name) + "/" + std::to_string(n));
      return it == reporter.spread.end() ? 0.0 : it->second;
    };
    return 100.0 * std::sqrt(cv(a) * cv(a) + cv(b) * cv(b));
  };
  std::printf("\n%8s %12s %12s %12s %10s %10s %18s\n", "pages", "Parse MB/s", "pugi8 MB/s", "pugi16 MB/s", "of pugi8",
              "of pugi16", "time of pugi16");
  for (int n : {1000, 10000, 100000}) {
    double ours = get("BM_SiteParse", n), p8 = get("BM_PugixmlUtf8", n), p16 = get("BM_PugixmlUtf16", n);
    if (ours <= 0 || p8 <= 0 || p16 <= 0) continue;
    std::printf("%8d %12.1f %12.1f %12.1f %10.2f %10.2f %10.2fx +-%3.0f%%\n", n, ours, p8, p16, ours / p8, ours / p16,
                p16 / ours, spread("BM_SiteParse", "BM_PugixmlUtf16", n));
  }

  std::printf("\n%8s %10s %10s %10s %10s %10s %10s\n", "pages", "text MB", "heap MB", "of text", "B a page", "pugi MB",
              "of text");
  for (int n : {1000, 10000, 100000}) {
    Held held = HeapHeld(n);
    double size = static_cast<double>(TextFor("site", n).utf8.size());
    std::printf("%8d %10.2f %10.2f %10.2f %10.0f %10.2f %10.2f\n", n, size / 1e6, held.ours / 1e6, held.ours / size,
                held.ours / n, held.pugi / 1e6, held.pugi / size);
  }
  // Throughput at 100 000 pages against 1 000, for each parser: how the work grows once the tree
  // outgrows the caches.
  const double ours1 = get("BM_SiteParse", 1000), ours100 = get("BM_SiteParse", 100000);
  const double pugi1 = get("BM_PugixmlUtf16", 1000), pugi100 = get("BM_PugixmlUtf16", 100000);
  if (ours1 > 0 && ours100 > 0 && pugi1 > 0 && pugi100 > 0)
    std::printf("\nthroughput at 100 000 pages against 1 000: Parse %.2f, pugixml from UTF-16 %.2f\n", ours100 / ours1,
                pugi100 / pugi1);
  std::printf("\n%8s %22s\n", "pages", "Clear, share of Parse");
  for (int n : {1000, 10000, 100000}) {
    double parse = get("BM_SiteParse", n), clear = get("BM_SiteClear", n);
    if (parse > 0 && clear > 0) std::printf("%8d %21.1f%%\n", n, 100.0 * parse / clear);
  }

  double a = get("BM_SiteParseManyAttributes", 1000), b = get("BM_SiteParseManyAttributes", 100000);
  if (a > 0 && b > 0)
    std::printf("\none tag of 100 000 attributes against one of 1 000: %.2f of the throughput\n", b / a);
  return 0;
}
