// The module in the resource chain, the host application object and the page picker's tree read
// back, for the editor's window tests.
#include "editor/tests/editor_ui_support.h"

#include <gtest/gtest.h>

#include <cstring>

// Supplies the sample site and prepares the process for the window tests. A gtest environment,
// registered during static initialisation, creates the application object and then loads the
// resource module before the first test, and frees the module after the last. TestApp and
// TestProfileKey build on the same two constants, so the key they name is the one the application
// object was given. The tree helpers work through window messages alone, and FindTreeItem reads
// each label through TreeItemText.
const wchar_t kTestSite[] =
    L"<?xml version=\"1.0\"?>\r\n"
    L"<site>\r\n"
    L"  <folder name=\"Products\">\r\n"
    L"    <page name=\"index\" url=\"./products/index.html\"/>\r\n"
    L"    <Folder name=\"Archive\"><page name=\"old\" url=\"./products/archive/old.html\"/></Folder>\r\n"
    L"  </folder>\r\n"
    L"  <PAGE name=\"Home\" url=\"./index.html\"/>\r\n"
    L"  <page name=\"Contact\" url=\"./contact.html\"/>\r\n"
    L"  <other name=\"Hidden\"><page name=\"Secret\" url=\"./secret.html\"/></other>\r\n"
    L"  <folder name=\"Blog\">\r\n"
    L"    <page name=\"Index\" url=\"./blog/index.html\"/>\r\n"
    L"    <page name=\"first\" url=\"./blog/first.html\"/>\r\n"
    L"  </folder>\r\n"
    L"</site>\r\n";

namespace {

const wchar_t kRegistryKey[] = L"LumivaneEditorTests";
const wchar_t kAppName[] = L"EditorUi";

class ModuleEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    TestApp();
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder.resize(folder.find_last_of(L'\\') + 1);
    m_module = LoadLibraryW((folder + L"Lumivane.uzex").c_str());
    // A fatal failure in a global SetUp makes gtest run no tests, but TearDown still runs, hence
    // its null check.
    ASSERT_NE(m_module, nullptr) << "Lumivane.uzex is not beside the test program";
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }

 private:
  HMODULE m_module = nullptr;
};

// gtest takes ownership of the environment. The comma expression only gives the registration a
// variable to initialise; SetUp itself waits for RUN_ALL_TESTS.
const bool kRegistered = (::testing::AddGlobalTestEnvironment(new ModuleEnvironment), true);

}  // namespace

void PrintTo(const CString& value, std::ostream* os) {
  *os << '"';
  for (int i = 0; i < value.GetLength(); ++i) {
    const wchar_t c = value[i];
    if (c >= 32 && c < 127) *os << static_cast<char>(c);
    else *os << "\\u" << std::hex << static_cast<int>(c) << std::dec;
  }
  *os << '"';
}

CWinApp& TestApp() {
  // Built on the first call and never deleted, so the reference holds until the process ends.
  static CWinApp* app = [] {
    auto* a = new CWinApp(kAppName);
    a->SetRegistryKey(kRegistryKey);
    return a;
  }();
  return *app;
}

CString TestProfileKey() {
  CString key;
  key.Format(L"Software\\%s\\%s", kRegistryKey, TestApp().m_pszProfileName);
  return key;
}

// The item has to be visible, with the folders above it expanded, or the message retrieves no
// rectangle.
RECT TreeItemScreenRect(HWND tree, HTREEITEM item) {
  RECT r = {};
  memcpy(&r, &item, sizeof item);  // the message takes the item in the rectangle
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  // The rectangle is converted as two points, its upper left and lower right corners.
  MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

CString TreeItemText(HWND tree, HTREEITEM item) {
  wchar_t text[260] = {};
  TVITEMW tvi = {};
  tvi.mask = TVIF_TEXT;
  tvi.hItem = item;
  tvi.pszText = text;
  tvi.cchTextMax = 260;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
  return CString(text);
}

HTREEITEM FindTreeItem(HWND tree, LPCWSTR text) {
  HTREEITEM item = TreeView_GetRoot(tree);
  while (item) {
    if (TreeItemText(tree, item).Compare(text) == 0) return item;
    HTREEITEM next = TreeView_GetChild(tree, item);
    // A leaf without a next sibling climbs until an ancestor has one: after "old" the walk passes
    // Archive and Products and goes on to Home. Climbing past the top item makes item null, which
    // ends both loops.
    while (!next && item) {
      next = TreeView_GetNextSibling(tree, item);
      if (!next) item = TreeView_GetParent(tree, item);
    }
    item = next;
  }
  return nullptr;
}
