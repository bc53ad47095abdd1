// The benchmarks' site text.
#include "sitetree/bench/site_text.h"

#include <vector>

// Builds the text in one loop in which each pseudo-random roll opens a folder, closes the
// innermost one or writes a page, with path holding the open folders for both the indentation and
// the page URLs. Only pages count towards the end of the loop, so zero or fewer give an empty site
// element.
std::string SiteText(int pages) {
  unsigned seed = 12345;
  // Takes the high half of the state, as the low bits of such a generator repeat after short
  // periods.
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
      // With four folders open, rolls 0 to 7 also land here. Popping first gives the end tag its
      // start tag's indentation.
      path.pop_back();
      out += std::string((path.size() + 1) * 2, ' ') + "</folder>\r\n";
    } else {
      ++made;
      std::string folder;
      for (const std::string& p : path) folder += p;
      std::string name = "page-" + std::to_string(made);
      // Months run from 1 to 9 and days from 10 to 19, so the dates are valid without padding.
      out += indent + "<page name=\"" + name + "\" url=\"./" + folder + name + ".html\" title=\"Page " +
             std::to_string(made) + " of the site\" id=\"p" + std::to_string(made) + "\" modified=\"2024-0" +
             std::to_string(1 + next(9)) + "-1" + std::to_string(next(10)) + "\" />\r\n";
    }
  }
  // The last page may leave folders open; with two, the end tags are indented by 4, then 2.
  while (!path.empty()) {
    path.pop_back();
    out += std::string((path.size() + 1) * 2, ' ') + "</folder>\r\n";
  }
  return out + "</site>\r\n";
}
