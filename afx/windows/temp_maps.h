// Private to the layer: the wrappers that FromHandle makes for handles that no object of ours
// owns. Code written against the class library takes a pointer from FromHandle (the host's
// device context, the font a selection replaced, a parent window) and never frees it, so
// someone must: each thread keeps one table per wrapper type, keyed by handle, and
// AfxDeleteTempMaps empties them. A wrapper in these tables never owns its handle; it is
// detached before it is freed, so freeing it leaves the Win32 object alone.
#pragma once

#include <memory>
#include <unordered_map>

template <class TWrapper, class THandle>
class CTempMap {
 public:
  CTempMap() = default;
  CTempMap(const CTempMap&) = delete;
  CTempMap& operator=(const CTempMap&) = delete;
  ~CTempMap() { Clear(); }

  // The same wrapper for the same handle until the next Clear; null for a null handle.
  TWrapper* Get(THandle h) {
    if (!h) return nullptr;
    std::unique_ptr<TWrapper>& slot = m_wrappers[h];
    if (!slot) {
      slot.reset(new TWrapper);
      slot->AttachTemporary(h);
    }
    return slot.get();
  }

  void Clear() {
    for (auto& entry : m_wrappers) entry.second->DetachTemporary();
    m_wrappers.clear();
  }

  size_t Count() const { return m_wrappers.size(); }

 private:
  std::unordered_map<THandle, std::unique_ptr<TWrapper>> m_wrappers;
};

#include "afx/windows/gdi.h"
#include "afx/windows/wnd.h"

// This thread's temporary wrappers, one table per wrapper type.
struct CThreadTempMaps {
  CTempMap<CWnd, HWND> windows;
  CTempMap<CDC, HDC> dcs;
  CTempMap<CGdiObject, HGDIOBJ> objects;
  CTempMap<CFont, HGDIOBJ> fonts;
  CTempMap<CBrush, HGDIOBJ> brushes;
  CTempMap<CPen, HGDIOBJ> pens;
  CTempMap<CBitmap, HGDIOBJ> bitmaps;
  CTempMap<CPalette, HGDIOBJ> palettes;
  CTempMap<CImageList, HIMAGELIST> imageLists;
};
CThreadTempMaps& AfxThreadTempMaps();
