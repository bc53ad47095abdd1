// The yardstick of the site verb's whole process: what a program would do with pugixml in its place.
// It reads a site text (UTF-8), turns it into UTF-16 by the same conversion as the host (the text
// an object is handed), builds pugixml's DOM from that UTF-16, finds the first element below the
// outer one whose "name" equals NAME without regard to the case of ASCII letters, depth first in document order, and
// prints its name and address, or null (also for a text without an element).
//
//   lv_site_pugixml FILE NAME
#include <strings.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "afx/afx.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lv_site_pugixml FILE NAME\n");
    return 2;
  }
  // The file in one read, into room of its size.
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  std::string bytes(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
  if (!file || !file.seekg(0) || !file.read(&bytes[0], static_cast<std::streamsize>(bytes.size()))) {
    std::fprintf(stderr, "lv_site_pugixml: %s: cannot be read\n", argv[1]);
    return 1;
  }
  CString text = StringFromUtf8(bytes);
  bytes = std::string();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.GetString(), static_cast<size_t>(text.GetLength()) * sizeof(WCHAR), pugi::parse_default,
                      pugi::encoding_utf16_le);
  // A text without an element is an empty tree, as it is for the site verb.
  if (!parsed && parsed.status != pugi::status_no_document_element) {
    std::fprintf(stderr, "lv_site_pugixml: %s: not a document pugixml reads\n", argv[1]);
    return 1;
  }
  text = CString();
  const char* name = argv[2];
  pugi::xml_node found = doc.document_element().find_node(
      [name](pugi::xml_node node) { return strcasecmp(node.attribute("name").value(), name) == 0; });
  if (!found) {
    std::printf("null\n");
    return 0;
  }
  std::printf("{\"name\":\"%s\",\"url\":\"%s\"}\n", found.attribute("name").value(), found.attribute("url").value());
  return 0;
}
