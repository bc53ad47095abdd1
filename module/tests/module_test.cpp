// The module as the host meets it: loaded by path, five exports by name, objects made and freed on
// the module's side, and the layer's exceptions travelling from the layer through the module to here.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "extension/extension_object.h"
#include "module/module.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

class ModuleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifdef _WIN32
    handle = LoadLibraryW(_T(LV_MODULE_FILE));
#else
    handle = dlopen("./" LV_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
#endif
    ASSERT_NE(nullptr, handle);
  }
  static void TearDownTestSuite() {
    // Unloading takes the module out of the resource chain again.
    int before = AfxGetResourceChainCount();
#ifdef _WIN32
    EXPECT_TRUE(FreeLibrary(static_cast<HMODULE>(handle)));
#else
    EXPECT_EQ(0, dlclose(handle));
#endif
    EXPECT_EQ(before - 1, AfxGetResourceChainCount());
  }
  template <class T>
  static T Find(const char* name) {
#ifdef _WIN32
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
#else
    return reinterpret_cast<T>(dlsym(handle, name));
#endif
  }
  static void* handle;
};
void* ModuleTest::handle = nullptr;

}  // namespace

TEST_F(ModuleTest, TextExportsFollowTheCopyRule) {
  auto text = Find<PFN_GetToolbarText>("GetToolbarText");
  auto description = Find<PFN_GetDescription>("GetDescription");
  ASSERT_NE(nullptr, text);
  ASSERT_NE(nullptr, description);
  WCHAR buf[256];
  for (auto& c : buf) c = '#';
  EXPECT_EQ(0u, text(buf, 0));
  EXPECT_EQ('#', buf[0]);
  EXPECT_EQ(4u, text(buf, 4));
  EXPECT_EQ(CString(_T("Lum")), CString(buf));
  EXPECT_EQ(8u, text(buf, 8));
  EXPECT_EQ(CString(_T("Lumivan")), CString(buf));
  EXPECT_EQ(8u, text(buf, 9));
  EXPECT_EQ(CString(_T("Lumivane")), CString(buf));
  EXPECT_EQ(8u, text(buf, 256));
  EXPECT_EQ(56u, description(buf, 256));
  EXPECT_EQ(CString(_T("Implements an image grid with parallax scroll animations")), CString(buf));
  EXPECT_EQ(10u, description(buf, 10));
  EXPECT_EQ(CString(_T("Implement")), CString(buf));
}

TEST_F(ModuleTest, ToolbarBitmapIsAFreshSixteenPixelSquare) {
  auto bitmap = Find<PFN_GetToolbarBitmap>("GetToolbarBitmap");
  ASSERT_NE(nullptr, bitmap);
  HBITMAP a = bitmap(), b = bitmap();
  ASSERT_NE(nullptr, a);
  EXPECT_NE(a, b);  // each call hands out a new handle that the caller frees
  BITMAP bm = {};
  ASSERT_EQ(static_cast<int>(sizeof bm), GetObjectW(a, sizeof bm, &bm));
  EXPECT_EQ(16, bm.bmWidth);
  EXPECT_EQ(16, bm.bmHeight);
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  // The module joined the resource chain when it loaded.
  EXPECT_GE(AfxGetResourceChainCount(), 1);
}

TEST_F(ModuleTest, ObjectsAreMadeAndFreedByTheModule) {
  auto create = Find<PFN_CreateExtensionObject>("CreateExtensionObject");
  auto destroy = Find<PFN_DeleteExtensionObject>("DeleteExtensionObject");
  ASSERT_NE(nullptr, create);
  ASSERT_NE(nullptr, destroy);
  destroy(nullptr);  // ignored
  CZentaraExtension* a = create();
  CZentaraExtension* b = create();
  ASSERT_NE(nullptr, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(10, a->GetVersion());
  a->SetID(3);
  EXPECT_EQ(0, b->m_nID);
  destroy(a);
  destroy(b);
}

TEST_F(ModuleTest, ArchiveExceptionThrownInTheLayerReachesTheHostThroughTheModule) {
  auto create = Find<PFN_CreateExtensionObject>("CreateExtensionObject");
  auto destroy = Find<PFN_DeleteExtensionObject>("DeleteExtensionObject");
  CZentaraExtension* object = create();
  const BYTE cut[] = {100, 0, 0, 0, 1, 0};
  CMemFile file(cut, sizeof cut);
  CArchive ar(&file, CArchive::load);
  int cause = -1;
  try {
    object->Serialize(ar);  // the layer's CArchive throws; the module's Serialize lets it pass
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  } catch (...) {
    ADD_FAILURE() << "the exception arrived with another type";
  }
  EXPECT_EQ(CArchiveException::endOfFile, cause);
  EXPECT_EQ(0, object->m_nID);
  destroy(object);
}

namespace {
std::vector<BYTE> ReadAll(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return {};
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  if (!bytes.empty()) bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  return bytes;
}

// Leftovers of an earlier run must not pass for this run's files.
void RemoveFile(const CString& path) {
#ifdef _WIN32
  DeleteFileW(path);
#else
  std::string native;
  if (LvMapWindowsPath(path, native)) std::remove(native.c_str());
#endif
}
}  // namespace

TEST_F(ModuleTest, PublishingWritesTheScrollLibraryFromTheModulesResources) {
  auto create = Find<PFN_CreateExtensionObject>("CreateExtensionObject");
  auto destroy = Find<PFN_DeleteExtensionObject>("DeleteExtensionObject");
  CZentaraExtension* object = create();
  CStringArray folders;
  folders.Add(_T("css|css"));
  folders.Add(_T("js|js"));
  object->SetPublishFolders(folders);
  const CString site = _T("module-test-site\\");
  RemoveFile(site + _T("css\\locomotive-scroll.min.css"));
  RemoveFile(site + _T("js\\locomotive-scroll.min.js"));
  EXPECT_EQ(1, object->CopyFiles(site, _T("")));
  destroy(object);

  CString dist = CString(_T("Z:")) + StringFromUtf8(LV_SCROLL_DIST) + _T("/");
  dist.Replace('/', '\\');
  const struct { const WCHAR* published; const WCHAR* package; size_t size; } files[] = {
      {_T("css\\locomotive-scroll.min.css"), _T("locomotive-scroll.min.css"), 1367},
      {_T("js\\locomotive-scroll.min.js"), _T("locomotive-scroll.min.js"), 46929},
  };
  for (const auto& f : files) {
    std::vector<BYTE> published = ReadAll(site + f.published);
    EXPECT_EQ(f.size, published.size()) << Utf8FromString(f.published);
    EXPECT_TRUE(published == ReadAll(dist + f.package)) << Utf8FromString(f.published);
  }
}

// A long working life, as the host gives objects while a project is edited and published: each
// object is made, loaded from the record of the one before, given a site structure, switched
// between breakpoints, asked for everything it publishes, stored and freed. Under the sanitizer
// build the leak checker runs at the end of the process and fails it for any block left over.
TEST_F(ModuleTest, ThousandsOfObjectLivesLeaveTheRecordAsStored) {
  auto create = Find<PFN_CreateExtensionObject>("CreateExtensionObject");
  auto destroy = Find<PFN_DeleteExtensionObject>("DeleteExtensionObject");
  auto store = [](CZentaraExtension* object) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object->Serialize(ar);
    ar.Close();
    return file.Data();
  };
  CZentaraExtension* first = create();
  first->m_strTitle = _T("Gr\x00FC\x00DF" "e");
  first->m_arrSlides.Add(_T("C:\\pictures\\a.png|./products/index.html|_self"));
  first->m_arrSlides.Add(_T("https://example.com/b.png||"));
  first->m_mapBreakpoints.SetAt(_T("768"), _T("24|18|50vh|10px|200px|150px"));
  std::vector<BYTE> record = store(first);
  destroy(first);

  const CString site = _T("<site><folder name=\"Products\"><page name=\"index\" url=\"./products/index.html\"/>")
                       _T("</folder><page name=\"Home\" url=\"./index.html\"/></site>");
  CStringArray folders;
  folders.Add(_T("png|images"));
  for (int life = 0; life < 3000; ++life) {
    CZentaraExtension* object = create();
    ASSERT_NE(nullptr, object);
    {
      CMemFile file(record.data(), static_cast<UINT>(record.size()));
      CArchive ar(&file, CArchive::load);
      object->Serialize(ar);
    }
    object->SetID(life);
    object->SetSiteStructure(site);
    ASSERT_EQ(2, object->m_siteStructure.m_root.m_listChildren.GetCount());
    object->SetPublishFolders(folders);
    object->LoadBreakpointData(768, 0);
    object->GetHeaderHtml();
    object->GetHtml(_T("index.html"));
    object->GetCSS();
    object->GetBreakPointCSS(0, 600, 768, 0);
    object->GetDocumentReadyScript();
    CStringArray resources, fonts;
    object->IncludeResource(resources);
    object->IncludeFonts(fonts);
    object->SetAssetFileName(0, _T("C:\\pictures\\c.png"));
    object->SetAssetFileName(0, _T("C:\\pictures\\a.png"));
    object->SetSiteStructure(nullptr);
    object->SetID(0);
    object->LoadBreakpointData(0, 0);
    std::vector<BYTE> again = store(object);
    destroy(object);
    // Six fields now in the first slide; the rest of the record as it was loaded.
    if (life == 0) record = again;
    ASSERT_EQ(record, again) << "life " << life;
  }
}
