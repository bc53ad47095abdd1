// What a publish must leave, checked around the object's own copying, which reports no failure:
// the page's files whole, every slide's picture copied, and the wall's tiles written.
#pragma once

#include <string>
#include <vector>

#include "extension/extension_object.h"
#include "host/verbs/host_context.h"

// A slide's picture and the place publishing copies it to (both Windows paths).
struct PublishedPicture {
  CString source;
  CString copy;
};

class PublishCheck {
 public:
  // The slides' pictures of object as they will be published into outFolder (Windows form,
  // ending with a backslash) under the host context given to the object, and the wall's size,
  // taken before the object is asked for its markup (its style sheet makes the rows and the
  // columns at least 1).
  PublishCheck(const CZentaraExtension& object, const CString& outFolder, const HostContext& context);

  // Before anything is written: Fail()s naming both files when two different pictures would be
  // published at one path (paths compared without regard to letter case).
  void RefuseCollisions() const;

  // A file the page needs (Windows form) and its size; -1 for any size.
  void Expect(const CString& path, long long size);

  // The scroll library's two files, where the head links point, as the npm package has them.
  void ExpectScrollLibrary(const CString& outFolder, const HostContext& context);

  // Once the object has copied its files: Fail()s naming every expected file missing or of another
  // size, every slide whose picture was not copied, and a wall published without its tiles
  // although it has some; else writes one warning line when the wall has no tiles by its settings.
  // markup is the object's markup as published.
  void Verify(const CString& markup) const;

  // The pictures that exist on this side and where the object copies them.
  std::vector<PublishedPicture> Pictures() const;

 private:
  // One picture file of the wall, however many slides show it.
  struct Picture {
    CString text;            // as the first slide that shows it names it
    CString target;          // where the object copies it (Windows form); "" when it passes it over
    std::vector<int> slides;  // 1-based, in order
  };
  struct ExpectedFile {
    CString path;
    long long size;
  };

  std::vector<std::string> PictureProblems() const;

  int m_slides, m_rows, m_columns;
  std::vector<Picture> m_pictures;
  std::vector<ExpectedFile> m_expected;
};

// The pictures publishing copies, where they go, each file once: every slide's picture that is a
// file here, unless its place would lie outside the publish root (the object passes those over).
std::vector<PublishedPicture> PublishedPictures(const CZentaraExtension& object, const CString& outFolder,
                                                const HostContext& context);

// Whether a slide's picture text is a web address by the object's own test, made on the text
// after its last backslash: "http:" or "https:" anywhere in it, in any letter case.
bool IsWebPicture(const CString& picture);

// The sub-folder the host's publish-folder list gives a file name, by the list's rule: the entry
// for the name's extension (the last such entry), in lower case; "" when none.
CString SubFolderFor(const CString& name, const std::vector<CString>& folders);

// "slide 3", "slides 2 and 5", "slides 1, 4 and 6".
std::string SlidesText(const std::vector<int>& slides);
