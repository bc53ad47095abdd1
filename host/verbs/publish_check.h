// What a publish must leave, checked around the object's own copying, which reports no failure:
// the page's files whole, every slide's picture copied, every address of the page answered by a
// file of exactly that name, and the wall's tiles written.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "afx/file_identity.h"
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
  // ending with a backslash) under the host context given to the object, each picture the file
  // the copy will open, and the wall's size, taken before the object is asked for its markup (its
  // style sheet makes the rows and the columns at least 1).
  PublishCheck(const CZentaraExtension& object, const CString& outFolder, const HostContext& context);

  // Before anything is written: Fail()s naming both when two different pictures would be
  // published at one path (paths compared without regard to letter case), or when a picture would
  // be published over the file that another slide shows.
  void RefuseCollisions() const;

  // A file the page needs, below outFolder (relative, Windows form, as the page's address names it)
  // and its size; -1 for any size.
  void Expect(const CString& relative, long long size);

  // The scroll library's two files, where the head links point, as the npm package has them.
  void ExpectScrollLibrary(const HostContext& context);

  // Once the object has copied its files: Fail()s naming every expected file missing or of another
  // size, every slide whose picture was not copied, every address of the page that no file
  // answers in exactly its letter case, and a wall published without its tiles although it has
  // some; else writes one warning line when the wall has no tiles by its settings. markup is the
  // object's markup as published.
  void Verify(const CString& markup) const;

  // Each published copy of a picture that exists on this side, once, with its source.
  std::vector<PublishedPicture> Pictures() const;
  // The files that the slides' pictures are: what publishing never writes.
  std::set<LvFileIdentity> Sources() const;

 private:
  // Where the object copies a picture for the slides that spell it one way.
  struct Place {
    CString text;             // the picture as the first of these slides names it
    CString sub;              // the sub-folder below the root, as the page's address names it ("" for none)
    CString name;             // the file name, as the page's address names it
    CString target;           // the whole path (Windows form); "" when the object passes it over
    std::vector<int> slides;  // 1-based, in order
  };
  // One picture file of the wall, however many slides show it and however they spell it.
  struct Picture {
    CString text;             // as the first slide that shows it names it
    bool found;               // whether the copy finds a file there
    LvFileIdentity identity;  // that file
    long long size;           // its size in bytes
    std::vector<int> slides;  // 1-based, in order
    std::vector<Place> places;
  };
  struct ExpectedFile {
    CString relative;
    long long size;
  };

  // spellingProblem(folder, relative): what keeps the page from finding the file at relative
  // below folder by that name; "" for nothing.
  std::vector<std::string> PictureProblems(
      const std::function<std::string(const CString& folder, const CString& relative)>& spellingProblem) const;

  CString m_outFolder, m_root;
  int m_slides, m_rows, m_columns;
  std::vector<Picture> m_pictures;
  std::vector<ExpectedFile> m_expected;
};

// Whether a slide's picture text is a web address by the object's own test, made on the text
// after its last backslash: "http:" or "https:" anywhere in it, in any letter case.
bool IsWebPicture(const CString& picture);

// The sub-folder the host's publish-folder list gives a file name, by the list's rule: the entry
// for the name's extension (the last such entry), in lower case; "" when none.
CString SubFolderFor(const CString& name, const std::vector<CString>& folders);

// "slide 3", "slides 2 and 5", "slides 1, 4 and 6".
std::string SlidesText(const std::vector<int>& slides);
