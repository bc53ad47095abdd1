// Message maps: CCmdTarget, the static per-class tables of entries chained to the base class's
// table, and the macros that write them (Windows build only).
//
// In the class:          DECLARE_MESSAGE_MAP()
// In its source file:    BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//                          ON_WM_PAINT()
//                          ON_BN_CLICKED(IDC_GO, &CMyWnd::OnGo)
//                        END_MESSAGE_MAP()
//
// Each entry macro adds one row to a static table, with a small function that unpacks wParam
// and lParam into the handler's typed arguments. Handlers may be protected: the functions are
// written inside a member of the class. Lookup is one walk from the class's table to its
// bases'; the first matching row is called. The entries for window messages (ON_WM_...) are in
// afx/windows/wnd_messages.h.
#pragma once

#include "afx/object.h"

class CCmdTarget;

// One entry of a message map. nMessage is the window message (WM_COMMAND, WM_NOTIFY, a
// reflected message at WM_REFLECT_BASE + message, or any other); nCode the notification code
// for commands and notifications; nID..nLastID the control IDs it serves. The call cracks the
// message for the handler and answers whether the message was handled.
typedef BOOL (*AFX_MSG_CALL)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  AFX_MSG_CALL pfnCall;  // null ends the table
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages a parent passes back to the control that sent them.
const UINT WM_REFLECT_BASE = 0xBC00;

class LVAFX_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override;

  // The first entry, walking from this class's map to its bases', that matches; null when none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
  // The matching entry's call. FALSE when no entry matches or the handler declined (the _EX
  // entries).
  BOOL DispatchMessageMap(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const AFX_MSGMAP* GetThisMessageMap();              \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
    using ThisClass [[maybe_unused]] = theClass;                                 \
    using TheBaseClass = baseClass;                                              \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                         \
  {0, 0, 0, 0, nullptr}};                                                         \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};      \
  return &map;                                                                    \
  }

// One row: message, code, first and last ID, and the statement that calls the handler (with
// `self`, wParam, lParam and pResult in scope). The handler counts as having handled it.
#define LV_MSGMAP_ROW(msg, code, id, lastId, call)                                          \
  {(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),        \
   [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {        \
     ThisClass* self = static_cast<ThisClass*>(pTarget);                                    \
     (void)self; (void)wParam; (void)lParam; (void)pResult;                                 \
     call;                                                                                  \
     return TRUE;                                                                           \
   }},
// The same for handlers that answer whether they handled it (`call` is an expression).
#define LV_MSGMAP_ROW_EX(msg, code, id, lastId, call)                                       \
  {(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),        \
   [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {        \
     ThisClass* self = static_cast<ThisClass*>(pTarget);                                    \
     (void)self; (void)wParam; (void)lParam; (void)pResult;                                 \
     return (call);                                                                         \
   }},
#define LV_MSG_ROW(msg, call) LV_MSGMAP_ROW(msg, 0, 0, 0, call)

// Any message: LRESULT OnMessage(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) LV_MSG_ROW(message, *pResult = (self->*(memberFxn))(wParam, lParam))

// Commands: void OnHandler(). A menu item (code 0) and an accelerator key (code 1) reach the
// same ON_COMMAND entry; so does a control's code 0 (BN_CLICKED).
#define ON_COMMAND(id, memberFxn) LV_MSGMAP_ROW(WM_COMMAND, 0, id, id, (self->*(memberFxn))())
#define ON_COMMAND_RANGE(id, lastId, memberFxn) \
  LV_MSGMAP_ROW(WM_COMMAND, 0, id, lastId, (self->*(memberFxn))(LOWORD(wParam)))
// Control notifications to the parent: void OnHandler().
#define ON_CONTROL(code, id, memberFxn) LV_MSGMAP_ROW(WM_COMMAND, code, id, id, (self->*(memberFxn))())
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)

// Common-control notifications (WM_NOTIFY): void OnHandler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
  LV_MSGMAP_ROW(WM_NOTIFY, code, id, id, (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))

// Reflected to the control itself. The plain forms consume the message, so the parent does not
// see it; the _EX forms return BOOL, FALSE letting the parent handle it as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  LV_MSGMAP_ROW(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))())
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))())
#define ON_NOTIFY_REFLECT(code, memberFxn)                  \
  LV_MSGMAP_ROW(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                  \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                   (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))
