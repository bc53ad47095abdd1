// edit: the property sheet of a project's tile wall, as the host shows it when the user asks to
// edit the wall. A host main window is opened, the object is given its context and the
// breakpoint, and its Properties command runs from the host's main loop with that window as
// the sheet's parent. The project file is written again only when the object's record changed
// (so Cancel leaves it byte for byte as it was), and with --publish the changed wall is
// published as the publish verb does. With --again the sheet opens again after each OK, until
// Cancel (the live preview's editing: each save is published by the preview).
//
// The system's file dialogs (Browse..., Shift+Add) move the process into the folder they end in.
// So the paths the verb uses after the sheet (the project, OUTDIR, --jquery) are made full while
// the caller's folder is still the current one (the project and the --site text are read before
// the sheet opens), and that folder is made the current one again when Properties returns, since
// the slides' relative pictures are found from it when the wall is published.
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/verbs.h"

#include <vector>

#include "afx/windows/message_loop.h"
#include "afx/windows/wnd.h"
#include "host/verbs/host_context.h"
#include "host/verbs/project_file.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/sheet_choice.h"

namespace {

const char kUsage[] =
    "lumivane edit FILE [--site SITEFILE] [--breakpoint N] [--publish OUTDIR] [--again] [--height PX] [--jquery FILE] "
    "[--folders LIST] [--root DIR] [--shared PREFIX]";

const UINT WM_HOST_EDIT = WM_APP + 1;

// The process's current folder when made, made the current one again when it goes.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() {
    DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    m_folder.resize(length + 1, L'\0');
    if (length == 0 || ::GetCurrentDirectoryW(length + 1, m_folder.data()) == 0) m_folder.clear();
  }
  ~KeepCurrentFolder() {
    if (!m_folder.empty()) ::SetCurrentDirectoryW(m_folder.data());
  }
  KeepCurrentFolder(const KeepCurrentFolder&) = delete;
  KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

 private:
  std::vector<WCHAR> m_folder;
};

// A path the user gave (this system's form) as a full path of the same form, taken from the
// current folder; empty stays empty.
CString FullUserPath(const CString& userPath) {
  return userPath.IsEmpty() ? userPath : StringFromUtf8(DisplayPath(HostPath(userPath)));
}

// The host's main window: when its message loop runs, it shows the object's property sheet
// over itself, then closes, which ends the loop.
class CHostMainWindow : public CWnd {
 public:
  explicit CHostMainWindow(CZentaraExtension& object) : m_object(object) {}
  ~CHostMainWindow() override {
    if (m_hWnd) DestroyWindow();
  }

  BOOL CreateMain() {
    LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_APPWORKSPACE));
    return CreateEx(0, cls, L"Lumivane Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 740, nullptr, nullptr);
  }

 protected:
  LRESULT OnEdit(WPARAM, LPARAM) {
    {
      KeepCurrentFolder callersFolder;
      m_object.Properties(m_hWnd);
    }
    DestroyWindow();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  CZentaraExtension& m_object;
};

BEGIN_MESSAGE_MAP(CHostMainWindow, CWnd)
  ON_MESSAGE(WM_HOST_EDIT, &CHostMainWindow::OnEdit)
END_MESSAGE_MAP()

bool HasDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0; }

// Whether the user chose OK.
bool ShowPropertiesFromMainLoop(CZentaraExtension& object) {
  CHostMainWindow main(object);
  if (!main.CreateMain()) Fail("edit: the host's main window could not be made");
  CSheetChoiceWatch choice(main.m_hWnd);
  main.PostMessage(WM_HOST_EDIT);
  AfxRunMessageLoop(main.m_hWnd);
  return choice.ChoseOk();
}

}  // namespace

int RunEdit(LoadedModule& module, HostArgs& args) {
  PublishOptions options;
  LoadedModule::Object object = CreateForPublishing(module, args, options);
  int breakpoint = kBaseBreakpoint;
  args.TakeIntOption("--breakpoint", breakpoint);
  CString publishFolder;
  bool publish = args.TakeOption("--publish", publishFolder);
  bool again = args.TakeFlag("--again");
  const CString path = args.Positional(1, 1, kUsage)[0];
  if (!HasDisplay()) Fail("edit: the property sheet needs a display, and DISPLAY is not set");
  const CString project = FullUserPath(path);
  const CString outFolder = FolderPath(FullUserPath(publishFolder));
  options.jquery = FullUserPath(options.jquery);

  LoadProjectInto(*object, path);  // before the sheet: still from the caller's folder
  object->LoadBreakpointData(breakpoint, 0);
  bool choseOk = false;
  do {
    std::vector<BYTE> before = StoreToBytes(*object);
    choseOk = ShowPropertiesFromMainLoop(*object);
    std::vector<BYTE> after = StoreToBytes(*object);
    if (after == before) {
      WriteOut("No change: " + U8(path) + " left as it was\n");
      continue;
    }
    WriteWholeFile(project, after);
    WriteOut("Saved " + U8(path) + "\n");
    if (publish) {
      CString index = PublishPage(*object, outFolder, options);
      WriteOut("Published " + DisplayPath(index) + "\n");
    }
  } while (again && choseOk);
  return 0;
}
