// edit: the property sheet of a project's tile wall, as the host shows it when the user asks to
// edit the wall. A host main window is opened, the object is given its context and the
// breakpoint, and its Properties command runs from the host's main loop with that window as
// the sheet's parent. The project file is written again only when the object's record changed
// (so Cancel leaves it byte for byte as it was), and with --publish the changed wall is
// published as the publish verb does. With --again the sheet opens again after each OK, until
// Cancel (the live preview's editing: each save is published by the preview).
//
// Anything else may save the project while its sheet is open (new, another edit, a copy put
// back). Each sheet opens on the file as it is on disk then, and OK that would replace a file
// whose bytes have changed since asks first: overwrite it, or keep the file on disk. A file that
// no longer loads when the sheet opens again is said so, and the sheet keeps the values it had.
//
// The system's file dialogs (Browse..., Shift+Add) move the process into the folder they end in.
// So the paths the verb uses after the sheet (the project, OUTDIR, --jquery) are made full while
// the caller's folder is still the current one (the project and the --site text are read before
// the sheet opens), and that folder is made the current one again when Properties returns. The
// slides keep what the file dialog gave (a full path); their relative pictures are found from the
// project's folder when the wall is published, as publish finds them (project_pictures.h).
#include "host/verbs/verbs.h"

#include <vector>

#include "afx/windows/message_box.h"
#include "afx/windows/message_loop.h"
#include "afx/windows/wnd.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/host_context.h"
#include "host/verbs/project_file.h"
#include "host/verbs/project_pictures.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/sheet_choice.h"
#include "host/verbs/verbs.h"

namespace {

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

// The project file on disk: its bytes, or none when it cannot be read (gone, a folder now).
struct ProjectOnDisk {
  bool read = false;
  std::vector<BYTE> bytes;
  bool operator==(const ProjectOnDisk& other) const { return read == other.read && bytes == other.bytes; }
  bool operator!=(const ProjectOnDisk& other) const { return !(*this == other); }
};

ProjectOnDisk ReadProject(const HostFile& project) {
  ProjectOnDisk disk;
  try {
    disk.bytes = ReadWholeFile(project);
    disk.read = true;
  } catch (const HostError&) {
  }
  return disk;
}

// Whether the user lets OK write the sheet's values over a project that changed on disk while the
// sheet was open; keeping the file on disk is the default.
bool OverwriteChangedProject(const CString& path) {
  const std::string text = U8(path) +
                           " has changed on disk since the sheet was opened.\n\n"
                           "Write the sheet's values over it? No keeps the file as it is on disk.";
  return AfxMessageBox(StringFromUtf8(text), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// The sheet's next opening, on the project as it is on disk now; what it opens on. A file that no
// longer loads is said so, on standard error and in a message box, and the object keeps its values.
ProjectOnDisk OpenAgain(LoadedModule& module, CZentaraExtension& object, const HostFile& project, const CString& path,
                        int breakpoint) {
  const ProjectOnDisk disk = ReadProject(project);
  try {
    if (!disk.read) ReadWholeFile(project);  // fails, naming what is wrong
    ReloadProjectInto(module, object, disk.bytes, path);
    object.LoadBreakpointData(breakpoint, 0);
  } catch (const HostError& e) {
    const std::string why = e.message + "; the sheet keeps the values it had";
    WriteErr("lumivane: warning: " + why + "\n");
    AfxMessageBox(StringFromUtf8(why + "."), MB_OK | MB_ICONWARNING);
  }
  return disk;
}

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
  bool publish = args.TakePathOption("--publish", publishFolder);
  bool again = args.TakeFlag("--again");
  const CString path = args.Positional(1, 1)[0];
  if (!HasDisplay()) Fail("edit: the property sheet needs a display, and DISPLAY is not set");
  const HostFile project = HostFile::At(FullPath(HostPath(path)));
  const CString outFolder = publish ? AsFolder(FullPath(HostPath(publishFolder))) : CString();
  options.jquery = HostFile::At(FullPath(options.jquery.Path()));

  ProjectOnDisk opened;                           // the file as the sheet opens on it
  opened.bytes = LoadProjectInto(*object, path);  // before the sheet: still from the caller's folder
  opened.read = true;
  object->LoadBreakpointData(breakpoint, 0);
  for (bool first = true;; first = false) {
    if (!first) opened = OpenAgain(module, *object, project, path, breakpoint);
    std::vector<BYTE> before = StoreToBytes(*object);
    const bool choseOk = ShowPropertiesFromMainLoop(*object);
    std::vector<BYTE> after = StoreToBytes(*object);
    if (after == before) {
      WriteOut("No change: " + U8(path) + " left as it was\n");
    } else if (ReadProject(project) != opened && !OverwriteChangedProject(path)) {
      WriteOut("Kept " + U8(path) + " as it is on disk: it changed while the sheet was open\n");
    } else {
      WriteWholeFile(project, after);
      WriteOut("Saved " + U8(path) + "\n");
      if (publish) {
        const ProjectPictures pictures(*object, path);  // the caller's folder is the current one again
        CString index = PublishPage(*object, outFolder, options);
        pictures.Warn();
        WriteOut("Published " + DisplayPath(index) + "\n");
      }
    }
    if (!again || !choseOk) break;
  }
  return 0;
}
