// site: how an object sees a site-structure text. The text goes to SetSiteStructure of a new
// object; the tree it built is printed as JSON, or with --find the node that FindByName gives.
//
// FindByName and the child walk are members of the tree, not virtual operations of the object,
// so the host links the module's library of them and runs it over the object's own tree.
// A text of nested tags can make a tree a million levels deep: the JSON is written without
// recursion, on one line (indentation would grow with the square of the depth).
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/verbs/record_json.h"
#include "host/verbs/site_option.h"
#include "host/verbs/verbs.h"

namespace {

void AppendString(std::string& out, const CString& s) { out += Json(U8(s)).dump(); }

// A node's own fields, up to the opening of its children's array.
void AppendHead(std::string& out, const CSiteNode& node) {
  out += "{\"tag\":";
  AppendString(out, node.m_strTag);
  out += ",\"attributeText\":";
  AppendString(out, node.m_strAttributeText);
  out += ",\"attributes\":{";
  CString key, value;
  bool first = true;
  for (POSITION pos = node.m_mapAttributes.GetStartPosition(); pos; first = false) {
    node.m_mapAttributes.GetNextAssoc(pos, key, value);
    if (!first) out += ',';
    AppendString(out, key);
    out += ':';
    AppendString(out, value);
  }
  out += "},\"text\":";
  AppendString(out, node.m_strText);
  out += ",\"children\":[";
}

// Written out in pieces of about this size, so that the JSON of a large tree is never held whole.
const size_t kJsonPiece = 1 << 16;

// Writes the node and its subtree, in document order; the nodes whose children are being written
// are kept in a list of our own, each walking its children with its own cursor.
void WriteNodeJson(CSiteStructure& site, CSiteNode* top) {
  std::string out;
  std::vector<CSiteNode*> open;
  AppendHead(out, *top);
  open.push_back(top);
  CSiteNode* child = site.GetFirstChild(top);
  bool first = true;
  while (!open.empty()) {
    if (child) {
      if (!first) out += ',';
      AppendHead(out, *child);
      if (out.size() >= kJsonPiece) {
        WriteOut(out);
        out.clear();
      }
      open.push_back(child);
      child = site.GetFirstChild(child);
      first = true;
    } else {
      out += "]}";
      open.pop_back();
      if (!open.empty()) child = site.GetNextChild(open.back());
      first = false;
    }
  }
  WriteOut(out);
}

CString DecodeUtf16(const std::vector<BYTE>& bytes, bool bigEndian) {
  CString::Storage text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<WCHAR>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8));
  return CString(std::move(text));
}

}  // namespace

CString ReadSiteText(const CString& userPath) {
  std::vector<BYTE> bytes = ReadWholeFile(HostFile::Named(userPath));
  bool little = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  bool big = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
  if (little || big) {
    if (bytes.size() % 2) Fail(U8(userPath) + ": a UTF-16 text must have an even number of bytes");
    return ReadingFile(U8(userPath), [&] { return DecodeUtf16(bytes, big); });
  }
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  return ReadingFile(U8(userPath),
                     [&] { return StringFromUtf8(std::string(bytes.begin() + static_cast<long>(skip), bytes.end())); });
}

void ApplySiteOption(HostArgs& args, CZentaraExtension& object) {
  CString path;
  if (!args.TakePathOption("--site", path)) return;
  CString text = ReadSiteText(path);
  ReadingFile(U8(path), [&] { object.SetSiteStructure(text); });
}

int RunSite(LoadedModule& module, HostArgs& args) {
  CString name;
  bool find = args.TakeOption("--find", name);
  CString path = args.Positional(1, 1)[0];
  CString text = ReadSiteText(path);
  LoadedModule::Object object = module.Create();
  ReadingFile(U8(path), [&] {
    // The host hands the text over as a C string: it ends at a U+0000, if it holds one. The
    // object keeps its own copy, so the host's goes before the JSON is made.
    object->SetSiteStructure(text);
    text = CString();
    CSiteStructure& site = object->m_siteStructure;
    CSiteNode* node = find ? site.FindByName(name) : &site.m_root;
    if (node)
      WriteNodeJson(site, node);
    else
      WriteOut("null");
  });
  WriteOut("\n");
  return 0;
}
