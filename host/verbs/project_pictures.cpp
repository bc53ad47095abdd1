// A project's relative pictures, found from the project file's folder.
#include "host/verbs/project_pictures.h"

#include <map>
#include <string>
#include <vector>

#include "afx/file_ops.h"
#include "extension/slide_entry.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/publish_check.h"

namespace {

// A picture that names a file by a path relative to the current folder: not empty, no web
// address, neither on a drive ("C:...") nor from the top of one ("\..." or "/...").
bool IsRelativeFile(const CString& picture) {
  if (picture.IsEmpty() || IsWebPicture(picture)) return false;
  if (picture[0] == '\\' || picture[0] == '/') return false;
  return !(picture.GetLength() >= 2 && picture[1] == ':');
}

CString WithSeparator(const CString& folder) {
  return !folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\' ? folder : folder + _T("\\");
}

bool IsFile(const CString& path) { return AfxGetPathKind(path) == LvPathKind::file; }

// Whether two paths of files name one file (a link, a hard link, another spelling of one path).
bool OneFile(const CString& a, const CString& b) {
  LvFileIdentity x, y;
  return AfxGetFileIdentity(a, x) && AfxGetFileIdentity(b, y) && x == y;
}

// One relative picture of the wall, however many slides show it.
struct Picture {
  std::vector<int> slides;          // 1-based, in order
  CString fromCaller, fromProject;  // its paths from the current folder, as found there and in the project's
};

std::string Listed(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

ProjectPictures::ProjectPictures(CZentaraExtension& object, const CString& projectPath) : m_object(object) {
  m_slides.Copy(object.m_arrSlides);
  // The project's folder as the user named it, so that a found picture is named from the
  // caller's folder as the user would name it ("walls\pics\a.png"), in messages too.
  const CString given = AfxParentFolder(HostPath(projectPath));
  if (given.IsEmpty()) return;  // the project lies in the current folder: nothing to choose
  const CString caller = WithSeparator(FullPath(_T("."))), project = WithSeparator(FullPath(given));
  CString a = caller, b = project;
  if (a.MakeLower() == b.MakeLower()) return;

  std::map<CString, Picture> pictures;  // by the text the slides give
  std::vector<CString> order;
  for (int i = 0; i < object.m_arrSlides.GetSize(); ++i) {
    const CString picture = SlideEntry::ImageOf(object.m_arrSlides[i]);
    if (!IsRelativeFile(picture)) continue;
    Picture& p = pictures[picture];
    if (p.slides.empty()) {
      order.push_back(picture);
      p.fromCaller = picture;
      p.fromProject = WithSeparator(given) + picture;
    }
    p.slides.push_back(i + 1);
  }
  std::vector<std::string> callerOnly, twoFiles;
  for (const CString& text : order) {
    const Picture& p = pictures[text];
    const bool inCaller = IsFile(p.fromCaller), inProject = IsFile(p.fromProject);
    if (inProject && (!inCaller || OneFile(p.fromCaller, p.fromProject))) {
      for (int slide : p.slides) object.SetAssetFileName(slide - 1, p.fromProject);
    } else if (inCaller && inProject) {
      twoFiles.push_back(DisplayPath(p.fromCaller) + " rather than " + DisplayPath(p.fromProject) + " (" +
                         SlidesText(p.slides) + ")");
    } else if (inCaller) {
      callerOnly.push_back(U8(text) + " (" + SlidesText(p.slides) + ")");
    }
  }
  const std::string folders =
      "the current folder, " + DisplayPath(caller) + ", not from the project's, " + DisplayPath(project);
  if (!callerOnly.empty())
    m_warnings += "lumivane: warning: pictures found from " + folders + ": " + Listed(callerOnly) +
                  "; relative pictures are looked up from the project's folder first\n";
  if (!twoFiles.empty())
    m_warnings +=
        "lumivane: warning: pictures that both the current folder and the project's hold as different files, "
        "published from " +
        folders + ": " + Listed(twoFiles) + "\n";
}

ProjectPictures::~ProjectPictures() { m_object.m_arrSlides.Copy(m_slides); }

void ProjectPictures::Warn() const {
  if (!m_warnings.empty()) WriteErr(m_warnings);
}
