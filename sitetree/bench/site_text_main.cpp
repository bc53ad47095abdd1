// Writes the benchmarks' site text of PAGES pages to FILE, for the benchmark of whole processes.
//
//   lv_site_text PAGES FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sitetree/bench/site_text.h"

int main(int argc, char** argv) {
  const int pages = argc == 3 ? std::atoi(argv[1]) : 0;
  if (pages <= 0) {
    std::fprintf(stderr, "usage: lv_site_text PAGES FILE\n");
    return 2;
  }
  const std::string text = SiteText(pages);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "lv_site_text: %s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
