// The frame of the stand-in host's programs: set-up, the command line, and failures reported.
#include "host/frame/host_program.h"

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace {

std::vector<CString> CommandLine(int argc, char** argv) {
  std::vector<CString> args;
#ifdef _WIN32
  (void)argc; (void)argv;
  int n = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; i < n; ++i) args.emplace_back(wargv[i]);
  LocalFree(wargv);
#else
  for (int i = 1; i < argc; ++i) args.push_back(StringFromUtf8(argv[i]));
#endif
  return args;
}

}  // namespace

int RunHostProgram(int argc, char** argv, int (*work)(const std::vector<CString>& args, HostArgs& rSubject)) {
#ifdef _WIN32
  // Exact bytes out: the texts carry their own CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  InstallMemoryReserve();
  CWinApp app(_T("Lumivane Host"));
  app.SetRegistryKey(_T("Lumivane Stand-in Host"));

  const std::vector<CString> args = CommandLine(argc, argv);
  HostArgs subject({});
  try {
    return work(args, subject);
  } catch (HostError& e) {
    WriteErr("lumivane: " + e.message + "\n");
    return 1;
  } catch (CMemoryException* e) {
    e->Delete();
  } catch (CException* e) {
    WriteErr("lumivane: " + U8(e->GetMessageText()) + "\n");
    e->Delete();
    return 1;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Memory ran out where no file was being read: the file the work is on is named.
  WriteErr("lumivane: " + (subject.Subject().IsEmpty() ? std::string() : U8(subject.Subject()) + ": ") + "not enough memory\n");
  return 1;
}
