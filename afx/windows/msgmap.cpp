// Message-map lookup: from a class's table to its bases'.
#include "afx/windows/msgmap.h"

// Resolves a message to a handler by searching static tables linked through base-class functions.
// The walk starts at the virtual GetMessageMap, so the most derived class's rows are tried first
// and win over a base's.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfnCall; ++e) {
      // Both ends of the ID range count: a row for 100 to 110 takes 100 and 110, a 0, 0 row just
      // ID 0.
      if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::DispatchMessageMap(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam,
                                    LRESULT* pResult) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(nMessage, nCode, nID);
  return entry ? entry->pfnCall(this, wParam, lParam, pResult) : FALSE;
}
