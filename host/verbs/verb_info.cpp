// info: what the module says about itself.
#include "host/frame/host_output.h"
#include "host/verbs/project_file.h"
#include "host/verbs/record_json.h"
#include "host/verbs/verbs.h"

// Gathers the module's own texts, a new object's answers and the toolbar bitmap's size into one
// JSON object, written only once everything has been asked.
int RunInfo(LoadedModule& module, HostArgs& args) {
  args.Positional(0, 0);
  Json j = Json::object();
  WCHAR buf[256];
  UINT n = module.GetToolbarText(buf, 256);
  j["toolbarText"] = U8(buf);
  // The count is the text's length if that fits in 256, else 256: "Lumivane" gives 8.
  j["toolbarTextCount"] = n;
  n = module.GetDescription(buf, 256);
  j["description"] = U8(buf);
  j["descriptionCount"] = n;

  LoadedModule::Object object = module.Create();
  j["version"] = object->GetVersion();
  j["useDiv"] = object->UseDIV();
  int width = 0, height = 0;
  object->GetMinimumSize(width, height);
  j["minimumSize"] = {width, height};
  j["displayMode"] = object->GetDisplayMode();
  // The easing index the object stores (its text is the object's own business).
  int version = 0;
  // The object is stored to record bytes and read back as JSON just for this one key.
  j["easing"] = RecordToJson(StoreToBytes(*object), version)["m_nEasing"];

  HBITMAP bitmap = module.GetToolbarBitmap();
  if (bitmap) {
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof bm, &bm);
    j["bitmap"] = {{"width", bm.bmWidth}, {"height", bm.bmHeight}, {"bitsPerPixel", bm.bmBitsPixel}};
    // Each call hands out a new handle, which the caller must free.
    DeleteObject(bitmap);
  } else {
    j["bitmap"] = nullptr;
  }
  WriteOut(j.dump(2) + "\n");
  return 0;
}
