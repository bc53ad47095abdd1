// Where a project's relative pictures are found: from the project file's folder, as page builders
// and HTML resolve a relative path from the document, so that a project publishes alike from
// whichever folder the command runs in. A project whose pictures lie only beside the caller, as
// they were looked up before, still publishes, with a warning saying where they were found; when
// both folders hold a picture of that name as different files, the caller's is published, as
// before, and the warning names both.
//
// The object is told through its own SetAssetFileName, the host's way of renaming a slide's
// picture: each relative picture that is found from the project's folder only (or as the same
// file from both) is named through that folder ("walls\pics\a.png" for pics\a.png of
// walls\b.lvp) for as long as the ProjectPictures lives, and the
// slides are put back exactly as they were when it goes, so that a project saved afterwards
// (edit) keeps what the sheet gave it. The markup is the same either way: it names a picture by
// its file name alone.
#pragma once

#include <string>

#include "extension/extension_object.h"

class ProjectPictures {
 public:
  // Resolves object's relative file pictures for the project file at projectPath (as the user
  // gave it, taken from the current folder, the caller's, which it must be while this lives).
  ProjectPictures(CZentaraExtension& object, const CString& projectPath);
  ~ProjectPictures();
  // Once the wall is published: one warning line on standard error for the pictures found from
  // the caller's folder only, and one for those both folders hold as different files. A publish
  // that fails says its one line alone.
  void Warn() const;
  ProjectPictures(const ProjectPictures&) = delete;
  ProjectPictures& operator=(const ProjectPictures&) = delete;

 private:
  CZentaraExtension& m_object;
  CStringArray m_slides;  // as they were
  std::string m_warnings;
};
