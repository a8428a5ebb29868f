// Command targets, message maps, CWnd: handle maps, creation hook, dispatch,
// reflection and subclassing.
#include <afxwin.h>
#include <afxcmn.h>
#include <afxpriv.h>

#include <mutex>
#include <unordered_map>
#include <vector>

// Routes window messages and commands to handlers through chained static message-map tables, and
// ties Win32 window handles to CWnd objects through two locked maps: a permanent map for objects
// that own their windows and a temporary map for wrappers made on demand, which AfxDeleteTempMaps
// frees. CreateEx arms a per-thread CBT hook so the object is attached and subclassed to
// AfxWndProc before its window gets its first message. AfxWndProc looks up the object, and
// AfxCallWndProc records the current message in thread-local state, calls WindowProc and detaches
// the object on WM_NCDESTROY. OnWndMsg splits commands, notifications and colour messages, and a
// control with its own object gets first say on its WM_COMMAND and WM_NOTIFY through reflection.
// The rest covers command-UI updating, modal loops, child tool tips, hiding owned windows before
// destruction, and window helpers.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

///////////////////////////////////////////////////////////////////////////////
// Message maps

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  // The table holds only the terminating entry (null pfnDispatch), and the map has no base, so
  // every walk of a map chain ends here.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

// Each class's message-map macros override this to return their own table; the root returns the
// empty map.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Entries for registered messages point at a number filled in at run time, and until it is nonzero
// they match nothing. Codes are compared on their low 16 bits only, and nID must lie in the
// inclusive range nID..nLastID, so an entry for one ID has nID equal to nLastID.
static bool EntryMatches(const AFX_MSGMAP_ENTRY& e, UINT nMsg, UINT nCode, UINT nID) {
  UINT nEntryMsg = e.pnRegMessage ? *e.pnRegMessage : e.nMessage;
  if (e.pnRegMessage && nEntryMsg == 0) return false;  // not registered yet
  return nEntryMsg == nMsg && (WORD)e.nCode == (WORD)nCode && nID >= e.nID && nID <= e.nLastID;
}

BOOL CCmdTarget::DispatchMsgMap(UINT nMsg, UINT nCode, UINT nID, AFX_MSGCALL& call) {
  // Walks from the most derived map to the root through pfnGetBaseMap, trying entries in table
  // order. The first handler whose pfnDispatch returns TRUE ends the search, so a handler that
  // returns FALSE lets later entries and base-class entries run.
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfnDispatch; e++) {
      if (EntryMatches(*e, nMsg, nCode, nID)) {
        if (e->pfnDispatch(this, call)) return TRUE;
      }
    }
  }
  // FALSE means no entry both matched and accepted the call; callers treat this as unhandled and
  // fall back to default processing.
  return FALSE;
}

// nCode packs the message in its high word and the notification code in the low word; a zero high
// word means WM_COMMAND. Example: OnNotify passes MAKELONG(code, WM_NOTIFY), giving nMsg WM_NOTIFY
// and nCodeLow code.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = 0;
  UINT nCodeLow;
  // The update request is compared whole and kept as the low code with nMsg left 0, so it is
  // looked up under WM_COMMAND instead of being split into halves.
  if (nCode == (int)CN_UPDATE_COMMAND_UI) {
    nCodeLow = (UINT)CN_UPDATE_COMMAND_UI;
  } else {
    nMsg = HIWORD((DWORD)nCode);
    nCodeLow = LOWORD((DWORD)nCode);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  // With pHandlerInfo set this is only a query. It reports the first matching entry without
  // calling it and ignores what its pfnDispatch would return; DoUpdate uses it to learn whether
  // any handler exists.
  if (pHandlerInfo) {
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
      for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfnDispatch; e++)
        if (EntryMatches(*e, nMsg, nCodeLow, nID)) {
          pHandlerInfo->pTarget = this;
          pHandlerInfo->pEntry = e;
          return TRUE;
        }
    return FALSE;
  }
  // pExtra travels in the call, so update handlers receive the CCmdUI and notification handlers
  // receive the AFX_NOTIFY.
  AFX_MSGCALL call = {nMsg, 0, 0, nID, (int)nCodeLow, pExtra, 0};
  return DispatchMsgMap(nMsg, nCodeLow, nID, call);
}

void CCmdTarget::BeginWaitCursor() {
  // With an application object the wait-cursor count is kept there (1 adds a level, -1 removes
  // one, 0 re-applies). Without one the cursor is only set, and EndWaitCursor then has nothing to
  // undo.
  AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : (void)::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
}
void CCmdTarget::EndWaitCursor() {
  if (AfxGetApp()) AfxGetApp()->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
  if (AfxGetApp()) AfxGetApp()->DoWaitCursor(0);
}

// Scoped form of Begin/EndWaitCursor: the constructor adds one level and the destructor removes
// it, so nested objects stack. Without an application object it does nothing.
CWaitCursor::CWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : (void)0; }
CWaitCursor::~CWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : (void)0; }
void CWaitCursor::Restore() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : (void)0; }

// Before DoUpdate, callers fill m_nID and either m_pMenu with m_nIndex or m_pOther. A set
// m_pSubMenu makes the menu setters leave the item alone.
CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pOther(nullptr),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0),
      m_pParentMenu(nullptr) {}

// m_bEnableChanged lets DoUpdate tell that an update handler chose a state. It is set even when
// there was no menu item or window to change.
void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    if (!m_pSubMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther) {
    // Disabling the focused control would leave the focus on a disabled window, so the focus first
    // moves to the next tab stop in its parent.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) m_pOther->GetParent()->GetNextDlgTabItem(m_pOther)->SetFocus();
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (!m_pSubMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
    m_pOther->SendMessage(BM_SETCHECK, nCheck);
  }
}

// Radio state is shown as a plain check mark: 1 for on, 0 for off.
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pMenu) {
    if (!m_pSubMenu) {
      // The item keeps its current state flags and its command ID m_nID, but bitmap, owner-draw
      // and separator flags are stripped so that it can become a text item under MF_STRING.
      UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
      m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    }
  } else if (m_pOther) {
    m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // ID 0 and IDs whose low word is 0xFFFF are skipped and reported as handled, without any
  // routing.
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  // The update pass goes through OnCmdMsg's CN_UPDATE_COMMAND_UI branch with this object as
  // pExtra; a handler that calls Enable sets m_bEnableChanged.
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  // When no update handler chose a state, the item is enabled only if some map holds a CN_COMMAND
  // entry for its ID. The query finds that entry without running it. Example: button 101 with an
  // ON_COMMAND entry but no update handler is enabled; with neither it is greyed.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  // Only the update pass decides the return value; the handler query does not affect it.
  return bResult;
}

///////////////////////////////////////////////////////////////////////////////
// Handle maps

namespace {
// Both handle maps are shared by all threads and guarded by this one mutex. It is recursive, so a
// thread that already holds it may lock it again.
std::recursive_mutex& MapLock() {
  static std::recursive_mutex m;
  return m;
}
// Maps each handle to the object that owns it through Attach; Detach removes the entry.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  static std::unordered_map<HWND, CWnd*> m;
  return m;
}
// Holds CWnd wrappers that FromHandle made for handles no object owns; they live until
// DeleteTempMap deletes them.
std::unordered_map<HWND, CWnd*>& TempMap() {
  static std::unordered_map<HWND, CWnd*> m;
  return m;
}

// The message this thread is handling. AfxCallWndProc saves and restores it around each call, so
// after a nested send the outer message is back in place for Default and reflection.
thread_local MSG t_lastSentMsg;
// The object whose window this thread is about to create; the CBT hook takes it and clears it at
// the next window creation.
thread_local CWnd* t_pWndInit = nullptr;
// One hook per thread, installed on first use and left in place afterwards.
thread_local HHOOK t_hHookCbt = nullptr;
}  // namespace

// Handle-only objects that carry the special z-order values for SetWindowPos; they are never
// attached.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd()
    : m_hWnd(nullptr),
      m_hWndOwner(nullptr),
      m_nFlags(0),
      m_pfnSuper(nullptr),
      m_nModalResult(0),
      m_pCtrlCont(nullptr),
      m_pCtrlSite(nullptr) {}

// Wraps a handle without attaching it, as FromHandle's temporary wrappers do, so the destructor
// leaves the window alone.
CWnd::CWnd(HWND hWnd) : CWnd() { m_hWnd = hWnd; }

// Only an object that owns its window in the permanent map destroys it. If the object is still
// mapped after DestroyWindow, it is detached so the map no longer points at the object being
// destroyed.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
    DestroyWindow();
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) Detach();
  }
}

// Lookup only: it never creates a wrapper, so null means no object owns the handle.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(MapLock());
  auto it = PermanentMap().find(hWnd);
  return it == PermanentMap().end() ? nullptr : it->second;
}

// Returns the owning object if there is one, then an existing temporary wrapper, and otherwise a
// new temporary wrapper. The result may be deleted at the next AfxDeleteTempMaps, so callers
// should not keep it.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(MapLock());
  auto it = PermanentMap().find(hWnd);
  if (it != PermanentMap().end()) return it->second;
  auto& temp = TempMap();
  auto jt = temp.find(hWnd);
  if (jt != temp.end()) return jt->second;
  CWnd* p = new CWnd(hWnd);
  temp[hWnd] = p;
  return p;
}

// Wrappers are collected and the map is cleared under the lock, then deleted outside it. m_hWnd is
// cleared before each delete so the destructor sees no handle and leaves the window alive.
void PASCAL CWnd::DeleteTempMap() {
  std::vector<CWnd*> doomed;
  {
    std::lock_guard<std::recursive_mutex> lock(MapLock());
    for (auto& kv : TempMap()) doomed.push_back(kv.second);
    TempMap().clear();
  }
  for (CWnd* p : doomed) {
    p->m_hWnd = nullptr;
    delete p;
  }
}

// Fails on a null handle or on a handle already owned by another object. Attaching the same pair
// again succeeds.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(MapLock());
  auto it = PermanentMap().find(hWndNew);
  if (it != PermanentMap().end() && it->second != this) return FALSE;
  m_hWnd = hWndNew;
  PermanentMap()[hWndNew] = this;
  return TRUE;
}

// Removes the map entry only if it points at this object, so detaching a wrapper never unlinks the
// owner. Returns the old handle, or null if there was none.
HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) {
    std::lock_guard<std::recursive_mutex> lock(MapLock());
    auto it = PermanentMap().find(hWnd);
    if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
  }
  m_hWnd = nullptr;
  return hWnd;
}

// Fails for a handle that is not a window or one owned by another object. PreSubclassWindow runs
// after attaching but before the procedure swap, so it already sees a mapped object. The old
// procedure is kept only if it is not AfxWndProc, so DefWindowProc does not forward into
// AfxWndProc itself.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  if (oldProc != AfxWndProc) m_pfnSuper = oldProc;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  // Fails when the parent has no child with that ID.
  HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
  return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  // Puts back the saved procedure before detaching. If none was saved the window keeps AfxWndProc,
  // which then finds no object and falls to DefWindowProcA.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}

void AFXAPI AfxDeleteTempMaps() {
  // Frees every kind of temporary wrapper at once; pointers from any of the FromHandle calls are
  // invalid afterwards.
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CMenu::DeleteTempMap();
  CImageList::DeleteTempMap();
}

///////////////////////////////////////////////////////////////////////////////
// Creation hook: attaches the object before the window's first message.

static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  // Only the first window created after AfxHookWindowCreate is taken, since t_pWndInit is cleared
  // at once. Attaching and subclassing happen before the window receives WM_NCCREATE, so creation
  // messages already reach the object's message map.
  if (code == HCBT_CREATEWND && t_pWndInit != nullptr) {
    CWnd* pWnd = t_pWndInit;
    t_pWndInit = nullptr;
    HWND hWnd = (HWND)wParam;
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // The previous procedure is stored through GetSuperWndProcAddr unless it was AfxWndProc.
    if (oldProc != AfxWndProc) *pWnd->GetSuperWndProcAddr() = oldProc;
  }
  // Every CBT event, handled here or not, is passed on to the next hook.
  return ::CallNextHookEx(t_hHookCbt, code, wParam, lParam);
}

// Must be paired with AfxUnhookWindowCreate after the create call. The hook is installed once per
// thread and stays; only the pending object changes.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
  if (t_hHookCbt == nullptr)
    t_hHookCbt = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
  t_pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
  // The hook clears t_pWndInit when it attaches the object, so a pointer still set here means no
  // HCBT_CREATEWND arrived. Clearing it keeps a later, unrelated window from being taken. TRUE
  // alone does not mean creation succeeded, since a window can be attached and then fail during
  // WM_CREATE.
  if (t_pWndInit != nullptr) {
    t_pWndInit = nullptr;
    return FALSE;  // the window was never created
  }
  return TRUE;
}

///////////////////////////////////////////////////////////////////////////////
// Window procedure

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Saving and restoring around the call lets a message sent from inside a handler run with its
  // own state, then hands the outer message back.
  MSG oldState = t_lastSentMsg;
  t_lastSentMsg.hwnd = hWnd;
  t_lastSentMsg.message = nMsg;
  t_lastSentMsg.wParam = wParam;
  t_lastSentMsg.lParam = lParam;
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    CWinThread* pThread = AfxGetThread();
    if (pThread)
      lResult = pThread->ProcessWndProcException(e, &t_lastSentMsg);
    else
      e->Delete();
  }
  // Hosted controls are closed while their windows still exist.
  if (nMsg == WM_DESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_pCtrlCont != nullptr)
    AfxDeleteControlContainer(pWnd);
  // A handler that did not pass WM_NCDESTROY to the base class still gets cleaned up.
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    // The saved procedure is restored only while AfxWndProc is still installed; a procedure set
    // later by other code stays in place. Detach runs before PostNcDestroy, which may delete the
    // object, and pWnd is not used after it.
    WNDPROC pfn = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    if (pfn == AfxWndProc && pWnd->m_pfnSuper) ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
    pWnd->Detach();
    pWnd->PostNcDestroy();
  }
  t_lastSentMsg = oldState;
  return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Answering 1 lets other code ask whether a window runs this procedure. Messages for windows
  // with no attached object, such as after Detach, go to DefWindowProcA.
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// hwnd, message, wParam and lParam are those of the message now being handled, but time and
// position come from the thread's last retrieved message. The coordinates are cast through short
// to keep negative positions: a LOWORD of 0xFFF6 gives x = -10.
const MSG* PASCAL CWnd::GetCurrentMessage() {
  t_lastSentMsg.time = ::GetMessageTime();
  DWORD pos = ::GetMessagePos();
  t_lastSentMsg.pt.x = (short)LOWORD(pos);
  t_lastSentMsg.pt.y = (short)HIWORD(pos);
  return &t_lastSentMsg;
}

// Passes on the message currently being handled, taken from t_lastSentMsg, so handlers need not
// repeat their parameters.
LRESULT CWnd::Default() { return DefWindowProc(t_lastSentMsg.message, t_lastSentMsg.wParam, t_lastSentMsg.lParam); }

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // A subclassed window forwards to its previous procedure; other windows go to the system
  // default.
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // The message map gets the first chance; anything it does not handle falls to DefWindowProc.
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

// FALSE asks for default processing; TRUE means handled, with *pResult set when it is given. A
// handled WM_COMMAND reports 1.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // Notifications with no header or no sender are left to default processing.
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
  } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The six control-colour messages are folded into one WM_CTLCOLOR entry, with the control type
    // given as the offset from WM_CTLCOLORMSGBOX; WM_CTLCOLORSTATIC gives 6.
    AFX_CTLCOLOR ctl = {(HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
    AFX_MSGCALL call = {WM_CTLCOLOR, wParam, (LPARAM)&ctl, 0, 0, nullptr, 0};
    if (!DispatchMsgMap(WM_CTLCOLOR, 0, 0, call)) return FALSE;
    lResult = call.lResult;
  } else {
    AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr, 0};
    if (!DispatchMsgMap(message, 0, 0, call)) return FALSE;
    lResult = call.lResult;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The command ID is in the low word and the notification code in the high word.
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  // A null lParam means the command came from a menu or accelerator. The code is then replaced by
  // CN_COMMAND, so ON_COMMAND entries match even when the high word is 1, as it is for
  // accelerators.
  if (hWndCtrl == nullptr) {
    nCode = CN_COMMAND;  // menu or accelerator
  } else {
    // A control with its own object gets the message first as a reflected WM_COMMAND; if it
    // handles it, the parent's map is not searched. A control with ID 0 is not routed further.
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled it itself
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// The control ID is read from the sender's window, not from wParam. Reflection comes first;
// otherwise message and code are packed so that OnCmdMsg matches WM_NOTIFY entries for that code,
// and handlers reach pResult through AFX_NOTIFY.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = (NMHDR*)lParam;
  HWND hWndCtrl = pNMHDR->hwndFrom;
  UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
  int nCode = (int)pNMHDR->code;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  // Only controls with an attached object can take reflected messages.
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

// Replays the message currently being handled, from t_lastSentMsg, to this child, so reflection
// works only while the parent is handling that message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  return OnChildNotify(t_lastSentMsg.message, t_lastSentMsg.wParam, t_lastSentMsg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Overridable hook; the base only tries the reflected map entries.
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Reflected messages are looked up as WM_REFLECT_BASE plus the original message, so a control's
// map can hold both its own entry and a reflected entry for the same message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM: {
      AFX_MSGCALL call = {WM_REFLECT_BASE + message, wParam, lParam, 0, 0, nullptr, 0};
      if (!DispatchMsgMap(WM_REFLECT_BASE + message, 0, 0, call)) return FALSE;
      if (pResult) *pResult = call.lResult;
      return TRUE;
    }
    case WM_COMMAND: {
      UINT nCode = HIWORD(wParam);
      AFX_MSGCALL call = {WM_REFLECT_BASE + WM_COMMAND, wParam, lParam, 0, (int)nCode, nullptr, 0};
      // The notification code from the high word of wParam selects the entry; a handled reflection
      // reports 1.
      if (!DispatchMsgMap(WM_REFLECT_BASE + WM_COMMAND, nCode, 0, call)) return FALSE;
      if (pResult) *pResult = 1;
      return TRUE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = (NMHDR*)lParam;
      // Without a result slot from the caller, handlers write into a local, so the pointer in
      // AFX_NOTIFY is never null. Here the result reaches the caller only through that pointer.
      LRESULT lDummy = 0;
      AFX_NOTIFY notify = {pResult ? pResult : &lDummy, pNMHDR};
      AFX_MSGCALL call = {WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, 0, (int)pNMHDR->code, &notify, 0};
      return DispatchMsgMap(WM_REFLECT_BASE + WM_NOTIFY, pNMHDR->code, 0, call);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_MSGCALL call = {
            WM_REFLECT_BASE + WM_CTLCOLOR, wParam, (LPARAM)(message - WM_CTLCOLORMSGBOX), 0, 0, nullptr, 0};
        // A reflected colour handler that returns a null brush counts as unhandled.
        if (!DispatchMsgMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, call) || call.lResult == 0) return FALSE;
        if (pResult) *pResult = call.lResult;
        return TRUE;
      }
      return FALSE;
  }
}

///////////////////////////////////////////////////////////////////////////////
// Creation and destruction

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A window created without a class name gets a registered class with double-click and
  // redraw-on-resize styles and the arrow cursor.
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  // The CREATESTRUCT is filled first so that PreCreateWindow overrides can change any field before
  // creation.
  CREATESTRUCT cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  // A refusal still calls PostNcDestroy, so objects that free themselves there are freed even
  // though no window existed.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Armed just before the call, so the hook takes this window, the first one the call creates on
  // this thread.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // never attached: let self-deleting objects go
  // Success is judged only by the returned handle.
  return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // The rectangle gives position and size: {10, 20, 110, 70} becomes x 10, y 20, width 100, height
  // 50. A null parent gives a null parent handle.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // WS_CHILD is always added, and pContext goes in as the creation parameter.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

namespace {
bool RunsUnderWine() {
  // Computed once per process and cached in the static: true when ntdll exports wine_get_version.
  static const bool bWine = ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return bWine;
}
}  // namespace

namespace {
// Hides a visible window and returns FALSE when there is nothing to hide. Child windows, and all
// windows when RunsUnderWine is false, simply get SW_HIDE. Otherwise WS_VISIBLE is cleared and the
// window is re-parented, with the steps below.
BOOL HideTopLevel(HWND hWnd, bool bNotify) {
  if (!::IsWindow(hWnd)) return FALSE;
  const LONG_PTR style = ::GetWindowLongPtrA(hWnd, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return FALSE;
  if ((style & WS_CHILD) || !RunsUnderWine()) {
    ::ShowWindow(hWnd, SW_HIDE);
    return TRUE;
  }
  // Activation moves to a visible, enabled owner first, while the window being hidden is still the
  // active one.
  HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
  // (A disabled owner is activated by whoever enables it: EndDialog, the modal loop's end.)
  if (::GetActiveWindow() == hWnd && hOwner != nullptr && ::IsWindowVisible(hOwner) && ::IsWindowEnabled(hOwner))
    ::SetActiveWindow(hOwner);
  // bNotify sends the WM_SHOWWINDOW(FALSE) that SW_HIDE would have sent. A handler may destroy the
  // window, so it is checked again before being touched.
  if (bNotify) {
    ::SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
    if (!::IsWindow(hWnd)) return TRUE;
  }
  // The screen rectangle is taken while the window is still placed, to find which part of the
  // owner must repaint.
  RECT rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  ::SetWindowLongPtrA(hWnd, GWL_STYLE, ::GetWindowLongPtrA(hWnd, GWL_STYLE) & ~WS_VISIBLE);
  // As a child the window loses its X window (and the manager's hold); back at the top it
  // gets a new one that nobody holds. Parent changes keep the owner and the screen place.
  ::SetParent(hWnd, HWND_MESSAGE);
  ::SetParent(hWnd, nullptr);
  // What it covered of the owner's window paints again, as after a hide.
  if (hOwner != nullptr) {
    // The owner's root window repaints. The overlap is moved from screen to the root's client
    // coordinates: window {100,100,300,200} over root {0,0,800,600} with client origin (8,31)
    // gives rc {92,69,292,169}.
    HWND hRoot = ::GetAncestor(hOwner, GA_ROOT);
    RECT rcOwner;
    ::GetWindowRect(hRoot, &rcOwner);
    RECT rc;
    if (::IntersectRect(&rc, &rcWindow, &rcOwner)) {
      POINT origin = {0, 0};  // the rectangle in client coordinates; RDW_FRAME takes the border too
      ::ClientToScreen(hRoot, &origin);
      ::OffsetRect(&rc, -origin.x, -origin.y);
      ::RedrawWindow(hRoot, &rc, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
  return TRUE;
}
}  // namespace

// Public form, which also sends WM_SHOWWINDOW.
BOOL AFXAPI AfxHideTopLevel(HWND hWnd) { return HideTopLevel(hWnd, true); }

BOOL CWnd::DestroyWindow() {
  // A window this object does not own is destroyed too, but then only m_hWnd is cleared here; an
  // owned window is detached by AfxCallWndProc during WM_NCDESTROY.
  if (m_pCtrlSite != nullptr) return AfxDestroyControlSite(this);  // a hosted control closes through its site
  if (m_hWnd == nullptr) return FALSE;
  // Read before destruction, because PostNcDestroy may delete the object during it.
  BOOL bInPermanentMap = FromHandlePermanent(m_hWnd) == this;
  HWND hWnd = m_hWnd;
  // An owned window (a box, a dialog) leaves the screen at once; the main window keeps its
  // ordinary close, which saves its placement.
  if (!(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) {
    CWnd* pMain = AfxGetMainWnd();
    // DestroyWindow tells a top-level window nothing of its hiding.
    if (pMain == nullptr || pMain->m_hWnd != hWnd) HideTopLevel(hWnd, false);
  }
  BOOL bResult = ::DestroyWindow(hWnd);
  // A self-deleting object is gone by now; only touch members when it was never attached.
  if (!bInPermanentMap) m_hWnd = nullptr;
  return bResult;
}

///////////////////////////////////////////////////////////////////////////////
// Pre-translation and modal loops

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // Climbs from the message's window through its parents, letting each attached window
  // pre-translate. hWndStop itself is still tried, but windows above it are not; a null hWndStop
  // walks to the top.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  // Mouse messages are relayed to the tool-tip control, and the message is never consumed here.
  if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
  // Only keyboard and mouse messages reach IsDialogMessage for dialog navigation; all others pass
  // through.
  if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
      (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
    return FALSE;
  return IsDialogMessage(lpMsg);
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  // The result is stored even when no loop runs. The posted WM_NULL wakes a GetMessageA that is
  // blocked, so the loop sees the cleared flag.
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    ::PostMessageA(nullptr, WM_NULL, 0, 0);  // wake the loop
  }
}

// Pumps the thread's messages until EndModalLoop clears WF_CONTINUEMODAL, the window is destroyed,
// or WM_QUIT arrives, then returns m_nModalResult. While the queue is empty it sends WM_ENTERIDLE
// to the parent once per idle spell and WM_KICKIDLE to itself with a rising count until that
// returns 0.
int CWnd::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  // Delayed showing applies only to a window that is still hidden when the loop starts.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  // Shown once the queue goes idle (what the dialog posts itself while it starts is handled
  // first), or after this long without idle: a queue kept busy (timers, paints on a loaded
  // machine) left a question hidden while its countdown ran.
  const DWORD kShowWithoutIdleMs = 250;
  // Elapsed time is an unsigned difference, so the test holds even when the tick counter wraps.
  const DWORD dwShowStart = ::GetTickCount();
  HWND hWndParent = ::GetParent(m_hWnd);
  // The handle is copied so the loop can test it with IsWindow before reading members, and stop
  // when a handler has destroyed the window.
  HWND hWndThis = m_hWnd;
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG msg;
  for (;;) {
    while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWndThis);
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
    }
    if (!ContinueModal()) break;
    // WM_QUIT ends the modal loop and is posted again for the outer loop.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);  // the application loop must see WM_QUIT too
      break;
    }
    // Messages that the framework pre-translates are not dispatched.
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (!::IsWindow(hWndThis) || !ContinueModal()) break;
    // Example: started at tick 1000, any message taken at tick 1250 or later shows the hidden
    // window, as do system timer and Alt-key messages.
    if (bShowIdle && (msg.message == 0x0118 /*WM_SYSTIMER*/ || msg.message == WM_SYSKEYDOWN ||
                      ::GetTickCount() - dwShowStart >= kShowWithoutIdleMs)) {
      ShowWindow(SW_SHOWNORMAL);
      UpdateWindow();
      bShowIdle = FALSE;
    }
    // Timer and WM_NULL messages do not restart idle processing, so a running timer alone does not
    // resend the idle messages. Any other message resets the idle count to 0.
    if (msg.message != WM_TIMER && msg.message != WM_NULL && msg.message != 0x0118 /*WM_SYSTIMER*/) {
      bIdle = TRUE;
      lIdleCount = 0;
    }
  }
  // Both flags are cleared on every exit path.
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

///////////////////////////////////////////////////////////////////////////////
// Tool tips for child windows (EnableToolTips)

namespace {
// Per-thread tool-tip data: the control, the tool last registered with it and the text that tool
// points to.
struct ToolTipState {
  HWND hWndTip = nullptr;
  HWND hWndOwner = nullptr;
  // -1 means no tool is registered.
  INT_PTR nLastHit = -1;
  TOOLINFOA lastInfo = {};
  CString strText;
};
// Created on demand by FilterToolTipMessage.
thread_local ToolTipState* t_tip = nullptr;
}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  // Returns the previous setting. Disabling also removes the current tool and deactivates the
  // control, which stays in existence.
  BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable)
    m_nFlags |= WF_TOOLTIPS;
  else {
    m_nFlags &= ~WF_TOOLTIPS;
    CancelToolTips();
  }
  return bOld;
}

void CWnd::CancelToolTips(BOOL) {
  // The tool is removed by the TOOLINFOA it was registered with.
  if (t_tip && t_tip->hWndTip && ::IsWindow(t_tip->hWndTip)) {
    if (t_tip->nLastHit != -1) ::SendMessageA(t_tip->hWndTip, TTM_DELTOOLA, 0, (LPARAM)&t_tip->lastInfo);
    ::SendMessageA(t_tip->hWndTip, TTM_ACTIVATE, FALSE, 0);
  }
  if (t_tip) t_tip->nLastHit = -1;
}

// The hit is the visible child under the point, but only when its ID is usable: 0 and -1 give no
// tool. The tool is keyed by the child's handle and asks for its text through a notification;
// non-button controls get centred tips. Example: over button 1001 it returns 1001 with uId set to
// the button's handle.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
  if (hWndChild == nullptr || hWndChild == m_hWnd) return -1;
  int nID = ::GetDlgCtrlID(hWndChild);
  if (nID == 0 || nID == -1) return -1;
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = (UINT_PTR)hWndChild;
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    if (!(::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) pTI->uFlags |= TTF_CENTERTIP;
  }
  return nID;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  // Only mouse moves and button presses or releases are filtered.
  if ((message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE && message != WM_LBUTTONUP && message != WM_RBUTTONUP &&
       message != WM_MBUTTONUP && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN &&
       message != WM_MBUTTONDOWN) ||
      m_hWnd == nullptr)
    return;
  if (!t_tip) t_tip = new ToolTipState;
  ToolTipState& s = *t_tip;
  // Created again if the control was destroyed; its owner is the window filtering at that moment.
  if (s.hWndTip == nullptr || !::IsWindow(s.hWndTip)) {
    s.hWndTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, AfxGetInstanceHandle(),
                                  nullptr);
    s.nLastHit = -1;
    if (!s.hWndTip) return;
    ::SendMessageA(s.hWndTip, TTM_ACTIVATE, TRUE, 0);
  }
  CPoint point = pMsg->pt;
  ::ScreenToClient(m_hWnd, &point);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof(TOOLINFOA);
  INT_PTR nHit = OnToolHitTest(point, &ti);
  // The tool is kept while the hit result, owner window and tool ID all match, so moves inside one
  // control do not register it again.
  bool bSame = nHit == s.nLastHit && ti.hwnd == s.lastInfo.hwnd && ti.uId == s.lastInfo.uId;
  if (!bSame) {
    if (s.nLastHit != -1) ::SendMessageA(s.hWndTip, TTM_DELTOOLA, 0, (LPARAM)&s.lastInfo);
    s.nLastHit = nHit;
    if (nHit != -1) {
      // Text other than the callback marker is copied into strText and the handler's buffer is
      // freed. The tool then points at strText, which outlives the registration because it lives
      // in the thread state.
      if (ti.lpszText != LPSTR_TEXTCALLBACKA && ti.lpszText != nullptr) {
        s.strText = ti.lpszText;
        free(ti.lpszText);  // hit-test handlers hand over malloc'ed text
        ti.lpszText = const_cast<LPSTR>((LPCSTR)s.strText);
      }
      // Tools keyed by handle cover their control; a rectangle tool with an empty rectangle covers
      // the whole client area of ti.hwnd.
      if (!(ti.uFlags & TTF_IDISHWND) && ::IsRectEmpty(&ti.rect)) ::GetClientRect(ti.hwnd, &ti.rect);
      ::SendMessageA(s.hWndTip, TTM_ADDTOOLA, 0, (LPARAM)&ti);
      ::SendMessageA(s.hWndTip, TTM_ACTIVATE, TRUE, 0);
      s.lastInfo = ti;
    } else {
      s.lastInfo = TOOLINFOA{};
    }
  }
  // A copy is relayed so the control can track the mouse and time its showing.
  if (nHit != -1) {
    MSG msg = *pMsg;
    ::SendMessageA(s.hWndTip, TTM_RELAYEVENT, 0, (LPARAM)&msg);
  }
}

///////////////////////////////////////////////////////////////////////////////
// Attributes and helpers

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
  // No write happens when nothing changes: adding WS_VISIBLE to a style that already has it
  // returns FALSE. A nonzero nFlags, such as SWP_FRAMECHANGED, is applied through SetWindowPos
  // without moving, sizing or reordering.
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongPtrA(hWnd, GWL_STYLE, (LONG_PTR)dwNewStyle);
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  // Same rules as ModifyStyle, applied to the extended style.
  DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, (LONG_PTR)dwNewStyle);
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// An explicit owner handle wins, otherwise the parent; the result may be a temporary wrapper.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

void CWnd::GetWindowText(CString& rString) const {
  // The buffer is sized to the reported length plus the terminator; ReleaseBuffer then trims to
  // the actual text, which may be shorter.
  int nLen = ::GetWindowTextLengthA(m_hWnd);
  ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control returns 0 with an empty string.
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd) {
    int nLen = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
  }
  return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  // IDs are scanned in ascending, inclusive order; the first checked button wins, and 0 means none
  // is checked.
  for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
    if (IsDlgButtonChecked(nID)) return nID;
  return 0;
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
  ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
  ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  // The reference window is the given one, else the parent for a child or the owner for a
  // top-level window.
  HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
  if (hWndCenter == nullptr) hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  // A top-level window is kept inside the work area of the monitor nearest the reference. It is
  // centred on the reference unless that is missing, hidden or minimised, in which case it is
  // centred on the work area. A child is centred in its parent's client area, using parent
  // coordinates.
  if (!(dwStyle & WS_CHILD)) {
    MONITORINFO mi = {sizeof(mi)};
    HMONITOR hMon = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    ::GetMonitorInfoA(hMon, &mi);
    rcArea = mi.rcWork;
    if (hWndCenter == nullptr || !::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))
      rcCenter = rcArea;
    else
      ::GetWindowRect(hWndCenter, &rcCenter);
  } else {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, (POINT*)&rcCenter, 2);
  }
  // Example: a centre rect of {0,0,800,600} and a 300 by 200 window give xLeft 250 and yTop 200.
  // Clamping checks the right edge before the left, so a window wider than the area aligns to its
  // left edge.
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
  if (yTop < rcArea.top) yTop = rcArea.top;
  // The -1 sizes are ignored because of SWP_NOSIZE.
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  // cbSize is filled here so callers need not set it; the result is TRUE whatever the system call
  // does.
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  // nMask replaces whatever fMask the caller set.
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO info = {};
  // Returns the largest position the thumb can reach, and 0 when the window has no scroll info.
  // Example: nMax 99 with nPage 10 gives 90.
  if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) return 0;
  int nMax = info.nMax;
  if (info.nPage > 1) nMax -= (int)info.nPage - 1;
  return nMax;
}

CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWnd = m_hWnd, hWndParent;
  // Parents are followed only while the window has WS_CHILD, stopping at the first window without
  // it; the result may be a temporary wrapper.
  while ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) && (hWndParent = ::GetParent(hWnd)) != nullptr)
    hWnd = hWndParent;
  return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWnd = m_hWnd, hWndOwner;
  while ((hWndOwner = ::GetParent(hWnd)) != nullptr) hWnd = hWndOwner;
  return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  // The search starts at the parent, not at this window, and only attached objects count.
  for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return (CFrameWnd*)pWnd;
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* pFrame = nullptr;
  CWnd* pWnd = const_cast<CWnd*>(this);
  // Starts with this window if it is a frame, then climbs parent frames until none is left;
  // returns null if no frame is found.
  if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) pFrame = (CFrameWnd*)pWnd;
  CFrameWnd* pNext = pFrame ? pFrame->GetParentFrame() : GetParentFrame();
  while (pNext) {
    pFrame = pNext;
    pNext = pFrame->GetParentFrame();
  }
  return pFrame;
}

// Returns null when no match is found. With bOnlyPerm only attached objects count, so a matching
// child without one is skipped and the search goes on.
static CWnd* DescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
  // Direct children first; a child with the same id as its parent gives way to its own child.
  HWND hWndChild = ::GetDlgItem(hWnd, nID);
  if (hWndChild != nullptr) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      CWnd* p = DescendantWindow(hWndChild, nID, bOnlyPerm);
      if (p != nullptr) return p;
    }
    CWnd* p = bOnlyPerm ? CWnd::FromHandlePermanent(hWndChild) : CWnd::FromHandle(hWndChild);
    if (p != nullptr) return p;
  }
  for (hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      CWnd* p = DescendantWindow(hWndChild, nID, bOnlyPerm);
      if (p != nullptr) return p;
    }
  }
  return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const { return DescendantWindow(m_hWnd, nID, bOnlyPerm); }

// Children are visited in z-order. With bOnlyPerm the message goes straight through AfxCallWndProc
// to attached objects and unattached children are skipped; bDeep recurses into each child's
// children right after the child.
static void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (!bOnlyPerm) {
      ::SendMessageA(hWndChild, message, wParam, lParam);
    } else {
      CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
      if (pWnd) AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(hWndChild)) SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  // A null caption becomes the application name.
  if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  // Type 0 drops WS_EX_CLIENTEDGE so its border is not counted; the menu argument is always FALSE.
  if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Enables or disables each child button by whether a command handler exists for it.
  CCmdUI state;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
    if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
    state.m_pOther = FromHandle(hWndChild);
    if (!(::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) continue;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

// The default supplies no ambient property.
BOOL CWnd::OnAmbientProperty(COleControlSite*, DISPID, VARIANT*) { return FALSE; }

///////////////////////////////////////////////////////////////////////////////
// Default handlers

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()
