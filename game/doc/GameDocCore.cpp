#include "GameDocCore.h"

#include <cstring>
#include <vector>

#include "GameDocShared.h"
#include "WireBytes.h"

using namespace gamedoc;

namespace {

// Builds one outgoing frame: the message id, the body's length, one extra zero word when
// GameFrameHeaderSize reports a 12-byte header for this id, then the body. For example, a 3-byte
// body under a 12-byte header gives 4 + 4 + 4 + 3 = 15 bytes.
std::vector<uint8_t> Frame(uint32_t id, const std::vector<uint8_t>& body) {
  wire::Writer w;
  w.U32(id);
  w.U32(static_cast<uint32_t>(body.size()));
  if (GameFrameHeaderSize(id) == 12) w.U32(0);
  w.Bytes(body.data(), body.size());
  return w.Take();
}

// No table view yet (start-up) or any more (shut-down): nothing on screen to update.
class CDetachedTableView : public CDocTableView {
 public:
  void PhaseChanged(int) override {}
  void ShowTurnClock(int) override {}
  void HideTurnClock() override {}
  void HideTurnMarker() override {}
  void RefreshButtons() override {}
  void RedrawAvatar(int) override {}
  void RedrawPlays() override {}
  void RepaintTable() override {}
  void RelayoutTable() override {}
  void HideStartButton() override {}
  void HideBidButtons() override {}
  void ShowShowCardsButton() override {}
  void HideShowCardsButton() override {}
  void SetPlayButtons(bool, bool) override {}
  void RaiseSelectedCards() override {}
  void EnablePlayButton(bool) override {}
  void SetTrusteeshipButtons(bool) override {}
  void SetStatusText(const std::string&) override {}
  void SetStatusTextId(int) override {}
  void ShowFloatingText(const std::string&) override {}
  void ShowNotice(const std::string&) override {}
  void SetSurveyTarget(const std::string&) override {}
  void FocusGameView() override {}
  void MoveClockForHandEnd() override {}
  void StartLastRoundTimer(int) override {}
  void PlayRecorded(int, int, int) override {}
  void PauseTable(uint32_t) override {}
};

}  // namespace

// The do-nothing view is one function-local static shared by every document, so phase and play
// code can call View() without checking whether a table view is attached.
CDocTableView& CGameDocCore::View() {
  static CDetachedTableView s_none;
  return m_pTableView ? *m_pTableView : s_none;
}

// Delegates to the default constructor first, so every table array is zeroed before SetHost reads
// the channel.
CGameDocCore::CGameDocCore(const CDocHost& host, CHANNEL_STATE& channel) : CGameDocCore() { SetHost(host, channel); }

// All table arrays are plain records cleared with memset. m_Host stays empty and m_pChannel null
// until SetHost, and most methods below dereference both without checking, so SetHost has to come
// before LoadSeats, LoadSettings, SetSchedule and the sends.
CGameDocCore::CGameDocCore() {
  std::memset(m_Seats, 0, sizeof m_Seats);
  std::memset(m_Hands, 0, sizeof m_Hands);
  std::memset(m_LastPlays, 0, sizeof m_LastPlays);
  std::memset(m_PrevPlays, 0, sizeof m_PrevPlays);
  std::memset(m_nPrevPlayCount, 0, sizeof m_nPrevPlayCount);
  std::memset(m_bPlayedThisRound, 0, sizeof m_bPlayedThisRound);
  std::memset(m_bReady, 0, sizeof m_bReady);
  std::memset(m_BottomCards, 0, sizeof m_BottomCards);
  std::memset(m_szHostName, 0, sizeof m_szHostName);
  std::memset(m_PanelData, 0, sizeof m_PanelData);
  std::memset(m_SeatFlags, 0, sizeof m_SeatFlags);
  std::memset(m_TableInfo, 0, sizeof m_TableInfo);
  std::memset(m_nScoreChange, 0, sizeof m_nScoreChange);
  m_wOwnSeat = 0;
  m_nCardsPerHand = 0;
  m_nSchedule = SCHEDULE_WAIT;
  m_nTurnPosition = 0;
  m_nLastPlayerPosition = 0;
  m_bQuietClose = 1;
  m_nBidState = 0;
  m_nLastBid = -1;
  m_nFirstBidder = -1;
  m_nBidValue = 0;
  m_nDeclarerSeat = -1;
  // The declarer flag starts set; ShowTurnClock clears it the first time it doubles the turn time
  // in the play phase.
  m_bOwnDeclarer = 1;
  m_nMultiplier = 0;
  m_nMultiplierCount = 0;
  m_bDeclarerShown = 0;
  m_nBottomCount = 0;
  m_bPlaySent = 0;
  m_bFreeLead = 0;
  m_bNewRound = 0;
  m_bHintFlag = 1;
  m_bOwnTrusteeship = 0;
  m_bOwnTrustExit = 0;
  m_bTurnClockEnabled = 1;
  m_nLeaveRequests = 0;
  m_bGameProgress = false;
  m_bShowingLastRound = false;
  std::memset(m_SavedPlays, 0, sizeof m_SavedPlays);
  std::memset(m_nSavedPlayCount, 0, sizeof m_nSavedPlayCount);
  // These defaults equal the fallbacks LoadSettings passes for the same profile keys, so a missing
  // key leaves the value it had after construction.
  m_bSound = 1, m_bMusic = 0, m_bScoreBoard = 0, m_bClockFlowBlink = 0, m_bOrder = 1, m_nShowOrder = 0;
  m_nSortMode = 0, m_bVoice = 1, m_bNormalSound = 0, m_bFlyMsg = 0, m_bEnableWatch = 1, m_bSmallCard = 1;
}

void CGameDocCore::SetHost(const CDocHost& host, CHANNEL_STATE& channel) {
  // emplace replaces any host set earlier, and the channel pointer is rebound, so a second SetHost
  // moves the document to the new channel.
  m_Host.emplace(host);
  m_pChannel = &channel;
  // The multiplier restarts from the channel's base option, and the card rules get the player
  // count and the two rule options from the same channel.
  m_nMultiplier = m_pChannel->nOptions[OPT_BASE_MULTIPLIER];
  SetRuleOptions(m_pChannel->nPlayerCount, m_pChannel->nOptions[OPT_FOUR_STRAIGHT],
                 m_pChannel->nOptions[OPT_FOUR_TRIPLE_ONE]);
}

// Only the eight flags and two paths travel through SETTINGS; ScoreBoard, ClockFlowBlink,
// ShowOrder, SortMode and the document folder are not part of it.
CGameDocCore::SETTINGS CGameDocCore::GetSettings() const {
  return SETTINGS{m_bSound,  m_bMusic,       m_bOrder,     m_bVoice,       m_bNormalSound,
                  m_bFlyMsg, m_bEnableWatch, m_bSmallCard, m_strMusicFile, m_strSnapshotPath};
}

void CGameDocCore::SetSettings(const SETTINGS& v) {
  m_bSound = v.bSound;
  m_bMusic = v.bMusic;
  m_bOrder = v.bOrder;
  m_bVoice = v.bVoice;
  m_bNormalSound = v.bNormalSound;
  m_bFlyMsg = v.bFlyMsg;
  m_bEnableWatch = v.bEnableWatch;
  m_bSmallCard = v.bSmallCard;
  m_strMusicFile = v.strMusicFile;
  m_strSnapshotPath = v.strSnapshotPath;
}

// Every record is cleared; only positions below the channel's player count are filled, so the rest
// keep seat 0 and empty names.
void CGameDocCore::LoadSeats() {
  // The rule options are read from the channel again here, so they follow whatever the channel
  // holds when the seats load.
  SetRuleOptions(m_pChannel->nPlayerCount, m_pChannel->nOptions[OPT_FOUR_STRAIGHT],
                 m_pChannel->nOptions[OPT_FOUR_TRIPLE_ONE]);
  for (int p = 0; p < MAX_POSITIONS; ++p) {
    SEAT_INFO& s = m_Seats[p];
    std::memset(&s, 0, sizeof s);
    if (p >= m_pChannel->nPlayerCount) continue;
    std::memcpy(s.szUserName, m_pChannel->seats[p].szUserName, sizeof s.szUserName);
    std::memcpy(s.szNickName, m_pChannel->seats[p].szNickName, sizeof s.szNickName);
    // Byte 19 is forced to zero, so a name filling all 20 bytes comes out as its first 19 and is
    // always terminated.
    s.szUserName[19] = s.szNickName[19] = 0;
    s.wSeat = m_pChannel->seats[p].wServerSeat;
    s.nScoreTotal = m_pChannel->nScoreTotal[p];
    s.nSeriesTotal = m_pChannel->nSeriesTotal[p];
    s.bAllowWatching = 1;
  }
  // The own seat number is taken from the record just filled for OWN_POSITION.
  m_wOwnSeat = m_Seats[OWN_POSITION].wSeat;
  m_nMultiplier = m_pChannel->nOptions[OPT_BASE_MULTIPLIER];
}

void CGameDocCore::LoadSettings() {
  m_bSound = m_Host->profile.GetProfileInt("Sound", 1);
  m_bMusic = m_Host->profile.GetProfileInt("Music", 0);
  m_strMusicFile = m_Host->profile.GetProfileString("MusicFile", "");
  m_bScoreBoard = m_Host->profile.GetProfileInt("ScoreBoard", 0);
  m_bClockFlowBlink = m_Host->profile.GetProfileInt("ClockFlowBlink", 0);
  m_bOrder = m_Host->profile.GetProfileInt("Order", 1);
  m_nShowOrder = m_Host->profile.GetProfileInt("ShowOrder", 0);
  // Any non-zero stored value becomes 1, which keeps the mode inside the 0..1 cycle of
  // ToggleSortMode.
  m_nSortMode = m_Host->profile.GetProfileInt("SortMode", 0) ? 1 : 0;
  m_bVoice = m_Host->profile.GetProfileInt("Voice", 1);
  m_bNormalSound = m_Host->profile.GetProfileInt("NormalSound", 0);
  m_bFlyMsg = m_Host->profile.GetProfileInt("FlyMsg", 0);
  // The current path is the fallback, so a missing key keeps the value that was already set.
  m_strSnapshotPath = m_Host->profile.GetProfileString("SnapshotPath", m_strSnapshotPath);
  m_bEnableWatch = m_Host->profile.GetProfileInt("EnableWatch", 1);
  // The voice paths add their own separator.
  m_strDocFolder = m_Host->profile.GetDocumentFolder();
  // Strips every trailing slash or backslash: "C:\Docs\\" becomes "C:\Docs", and PlayVoice then
  // appends "\sound.ini".
  while (!m_strDocFolder.empty() && (m_strDocFolder.back() == '\\' || m_strDocFolder.back() == '/'))
    m_strDocFolder.pop_back();
}

// Writes SmallCard, which LoadSettings does not read, and does not write ScoreBoard or
// ClockFlowBlink.
void CGameDocCore::SaveSettings() {
  m_Host->profile.WriteProfileInt("Sound", m_bSound);
  m_Host->profile.WriteProfileInt("Music", m_bMusic);
  m_Host->profile.WriteProfileInt("SmallCard", m_bSmallCard);
  m_Host->profile.WriteProfileInt("Order", m_bOrder);
  m_Host->profile.WriteProfileInt("Voice", m_bVoice);
  m_Host->profile.WriteProfileInt("NormalSound", m_bNormalSound);
  m_Host->profile.WriteProfileInt("FlyMsg", m_bFlyMsg);
  // Each save raises ShowOrder by one up to 10: 9 becomes 10, and 10 stays 10.
  if (m_nShowOrder < 10) ++m_nShowOrder;
  m_Host->profile.WriteProfileInt("ShowOrder", m_nShowOrder);
  m_Host->profile.WriteProfileInt("SortMode", m_nSortMode);
  m_Host->profile.WriteProfileString("MusicFile", m_strMusicFile);
  m_Host->profile.WriteProfileString("SnapshotPath", m_strSnapshotPath);
  // A player who entered as a watcher never overwrites the stored EnableWatch value.
  if (!IsWatchingAsEntered()) m_Host->profile.WriteProfileInt("EnableWatch", m_bEnableWatch);
}

// The table gets this document as its user data before any handler is added; each message id below
// is bound to exactly one member handler.
void CGameDocCore::RegisterMessageHandlers(CMessageHandlerTable<CGameDocCore>& t) {
  t.SetUserData(this);
  t.AddHandler(MSG_READY, &CGameDocCore::OnReady);
  t.AddHandler(MSG_DEAL, &CGameDocCore::OnDeal);
  t.AddHandler(MSG_PLAY, &CGameDocCore::OnPlay);
  t.AddHandler(MSG_BID, &CGameDocCore::OnBid);
  t.AddHandler(MSG_BOTTOM_CARDS, &CGameDocCore::OnBottomCards);
  t.AddHandler(MSG_GAME_PROGRESS, &CGameDocCore::OnGameProgress);
  t.AddHandler(MSG_WATCH_PERMISSION, &CGameDocCore::OnWatchPermission);
  t.AddHandler(MSG_NOTICE, &CGameDocCore::OnNotice);
  t.AddHandler(MSG_AD_RECORD, &CGameDocCore::OnAdRecord);
  t.AddHandler(MSG_ACTION_ERROR, &CGameDocCore::OnActionError);
  t.AddHandler(MSG_HAND_OVER, &CGameDocCore::OnHandOver);
  t.AddHandler(MSG_LEAVE_ANSWER, &CGameDocCore::OnLeaveAnswer);
  t.AddHandler(MSG_LEAVE_REQUEST, &CGameDocCore::OnLeaveRequest);
  t.AddHandler(MSG_ASK_WATCH_PERMISSION, &CGameDocCore::OnAskWatchPermission);
  t.AddHandler(MSG_SHOW_CARDS_REPLY, &CGameDocCore::OnShowCards);
  t.AddHandler(MSG_SEAT_VALUES, &CGameDocCore::OnSeatValues);
  t.AddHandler(MSG_PAUSE, &CGameDocCore::OnPause);
  t.AddHandler(MSG_PLAYER_STATES, &CGameDocCore::OnPlayerStates);
  t.AddHandler(MSG_COMPLAINT_PROMPT, &CGameDocCore::OnComplaintPrompt);
  t.AddHandler(MSG_COMPLAINT_RESULT, &CGameDocCore::OnComplaintResult);
  t.AddHandler(MSG_COMPLAINT_UPDATE, &CGameDocCore::OnComplaintUpdate);
  t.AddHandler(MSG_NET_SKIN_DATA, &CGameDocCore::OnNetSkinData);
  t.AddHandler(MSG_BUTTON_TEXT, &CGameDocCore::OnButtonText);
  t.AddHandler(MSG_TABLE_INFO, &CGameDocCore::OnTableInfo);
  t.AddHandler(MSG_SEAT_FLAGS, &CGameDocCore::OnSeatFlags);
  t.AddHandler(MSG_HOST_NAME, &CGameDocCore::OnHostName);
  t.AddHandler(MSG_PANEL_DATA, &CGameDocCore::OnPanelData);
}

// ---- seats ----

int CGameDocCore::SeatToPosition(int nSeat) const {
  // Linear search bounded by both the player count and MAX_POSITIONS; the first record holding the
  // seat wins.
  for (int p = 0; p < m_pChannel->nPlayerCount && p < MAX_POSITIONS; ++p)
    if (m_Seats[p].wSeat == nSeat) return p;
  return NO_POSITION;
}

int CGameDocCore::PositionToSeat(int nPosition) const {
  // Any in-range position returns its stored seat, including unused positions, which hold 0 after
  // LoadSeats.
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return -1;
  return m_Seats[nPosition].wSeat;
}

int CGameDocCore::FindSeatByName(const char* szName, bool bIgnoreCase) const {
  for (int p = 0; p < m_pChannel->nPlayerCount && p < MAX_POSITIONS; ++p) {
    // The case-sensitive compare looks at no more than 20 bytes, the size of the name field, so it
    // also works on names without a terminator.
    if (bIgnoreCase ? SameNameNoCase(m_Seats[p].szUserName, szName)
                    : std::strncmp(m_Seats[p].szUserName, szName, 20) == 0)
      return p;
  }
  return NO_POSITION;
}

CARD_INFO* CGameDocCore::GetSeatCards(int nPosition) {
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return nullptr;
  return m_Hands[nPosition];
}

HAND_RANKS* CGameDocCore::GetSeatRanks(int nPosition) { return nPosition == OWN_POSITION ? &m_OwnRanks : nullptr; }

int CGameDocCore::GetSeatCardCount(int nPosition) {
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return 0;
  int n = m_Seats[nPosition].nCardCount;
  // Clamps the stored count into 0..MAX_CARDS: -3 gives 0, and MAX_CARDS + 5 gives MAX_CARDS.
  return n < 0 ? 0 : n > MAX_CARDS ? MAX_CARDS : n;
}

const CARD_INFO* CGameDocCore::GetLastPlayCards(int* pnCount) {
  // On a free lead, or when no valid last player is recorded, the rules see zero cards, while the
  // returned pointer is still position 0's buffer rather than null.
  if (m_bFreeLead || m_nLastPlayerPosition < 0 || m_nLastPlayerPosition >= MAX_POSITIONS) {
    *pnCount = 0;
    return m_LastPlays[0];
  }
  *pnCount = m_Seats[m_nLastPlayerPosition].nLastPlayCount;
  return m_LastPlays[m_nLastPlayerPosition];
}

// ---- phases ----

void CGameDocCore::SetSchedule(int nPhase, bool bRestartClock) {
  m_nSchedule = nPhase;
  // The phase is written to the run log as a decimal string before anything else happens.
  m_Host->services.SetRunLogField("Schedule", std::to_string(nPhase));
  // A restart hides the clock first; the phase cases below decide whether it is shown again.
  if (bRestartClock) ShowTurnClock(false);
  // While the own trusteeship or trust exit is active, no phase shows the clock, and the wait
  // phase does not refresh the buttons.
  bool quiet = m_bOwnTrusteeship || m_bOwnTrustExit;
  switch (nPhase) {
    case SCHEDULE_WAIT: {
      if (!quiet) {
        bool anyMarked = false;
        // In the wait phase the clock comes back only when no seat is marked offline, in
        // trusteeship or in trust exit.
        for (int p = 0; p < m_pChannel->nPlayerCount && p < MAX_POSITIONS; ++p)
          if (m_Seats[p].dwState & (SEAT_OFFLINE | SEAT_TRUSTEESHIP | SEAT_TRUST_EXIT)) anyMarked = true;
        if (!anyMarked && bRestartClock) ShowTurnClock(true);
        View().RefreshButtons();
      }
      // Input is released and the ready flags are cleared even in quiet mode.
      m_Host->connection.ReleaseInput();
      std::memset(m_bReady, 0, sizeof m_bReady);
      break;
    }
    case SCHEDULE_PHASE3:
      if (!quiet && bRestartClock) ShowTurnClock(true);
      break;
    case SCHEDULE_BID:
      if (!quiet && bRestartClock && m_nTurnPosition == OWN_POSITION) ShowTurnClock(true);
      break;
    case SCHEDULE_PLAY:
      // In the play phase the clock needs the own turn and at least one card left in the own hand.
      if (!quiet && bRestartClock && m_nTurnPosition == OWN_POSITION && m_Seats[OWN_POSITION].nCardCount > 0)
        ShowTurnClock(true);
      break;
    case SCHEDULE_OVER:
      EndHand();
      return;  // EndHand sets phase 1, which told the view already
    default:
      break;
  }
  View().PhaseChanged(m_nSchedule);
}

// Resets the bid and multiplier state and shows the score board before SetSchedule(SCHEDULE_WAIT),
// which refreshes the view for the new phase.
void CGameDocCore::EndHand() {
  m_Host->chat.RefreshChatLists();
  if (m_bClockFlowBlink) View().MoveClockForHandEnd();
  m_nBidValue = 0;
  m_nDeclarerSeat = -1;
  m_nBidState = 0;
  m_nMultiplier = m_pChannel->nOptions[OPT_BASE_MULTIPLIER];
  m_Host->scoreBoard.ShowScoreBoard(true);
  View().FocusGameView();
  SetSchedule(SCHEDULE_WAIT);
}

void CGameDocCore::ShowTurnClock(bool bShow) {
  // As a watcher, or with the clock disabled, nothing changes, not even hiding an existing clock.
  if (IsWatchingAsEntered() || !m_bTurnClockEnabled) return;
  if (!bShow) {
    View().HideTurnClock();
    return;
  }
  // The table's turn time may be any int: doubled in 64 bits, then held to the clock's range.
  int64_t seconds = m_pChannel->nOptions[OPT_TURN_TIME];
  if (m_nSchedule == SCHEDULE_PLAY && m_bOwnDeclarer) {
    // The declarer's first own play clock is doubled once, because the flag is cleared here. With
    // a turn time of 60 this gives 120, held to 99; a negative time gives 0.
    seconds *= 2;
    m_bOwnDeclarer = 0;
  }
  if (seconds > 99) seconds = 99;
  if (seconds < 0) seconds = 0;
  View().ShowTurnClock(static_cast<int>(seconds));
  // A player looking at another window sees the clock's sounds; only a minimised table
  // needs its taskbar button to flash.
  if (m_Host->connection.IsMainWindowMinimised()) FlashUnlessActive(5, 20);
}

void CGameDocCore::FlashUnlessActive(int nCount, int nMs) {
  // The main window flashes only when it is not the active window.
  if (!m_Host->connection.IsMainWindowActive()) m_Host->connection.FlashMainWindow(nCount, nMs);
}

// ---- sending ----

bool CGameDocCore::SendBody(uint32_t nId, const std::vector<uint8_t>& body, bool bBracket) {
  if (bBracket) m_Host->connection.BeginSend();
  bool ok = m_Host->connection.SendFrame(Frame(nId, body));
  // EndSend runs even when SendFrame fails; the send's result is returned as it was.
  if (bBracket) m_Host->connection.EndSend();
  return ok;
}

// ---- voices ----

std::string CGameDocCore::PlayVoice(int nVoice, int nSeat) {
  // Returns an empty string while no game is in progress.
  if (!m_bGameProgress) return std::string();
  std::string ini = m_strDocFolder + "\\sound.ini";
  if (m_nSchedule == SCHEDULE_PLAY) {
    int range = m_Host->profile.ReadIniInt(ini, "RANDOM_RANGE", "SET", 30);
    // In the play phase a voice plays only when Random() % 100 is at most the range; with the
    // default 30 that means 0..30.
    if (range < m_Host->profile.Random() % 100) return std::string();
  }
  int seat = nSeat >= 0 ? nSeat : PositionToSeat(m_nTurnPosition);
  // Gender is read only for seats 0..3; an odd value selects the FEMALE key of the voice's
  // section.
  int gender = seat >= 0 && seat < 4 ? m_pChannel->nGender[seat] : 0;
  std::string list = m_Host->profile.ReadIniString(ini, std::to_string(nVoice), (gender & 1) ? "FEMALE" : "MALE", "");
  // The list is cut to 1024 characters and split on commas, and each entry is cut to 259
  // characters. An empty middle entry ("a,,b") is kept, while a trailing comma adds no entry.
  if (list.size() > 1024) list.resize(1024);
  std::vector<std::string> entries;
  size_t start = 0;
  while (start < list.size()) {
    size_t comma = list.find(',', start);
    std::string e = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    entries.push_back(e.substr(0, 259));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (entries.empty()) return std::string();
  int d = static_cast<int>(entries.size());
  int e = m_Host->profile.Random() % d;
  auto path = [&](int i) { return m_strDocFolder + "\\sound\\" + entries[i]; };
  std::string chosen = path(e);
  if (!m_Host->profile.FileExists(chosen)) return std::string();
  // During bidding the chosen file is returned without updating the last voice, so repeats are
  // allowed there.
  if (m_nSchedule == SCHEDULE_BID) return chosen;
  // When the pick repeats the last voice, the next entry (wrapping around) is tried once: with 3
  // entries and e = 2, entry 0 is tried. A single-entry list gives an empty result instead.
  if (chosen != m_strLastVoice) {
    m_strLastVoice = chosen;
    return chosen;
  }
  if (d == 1) return std::string();
  std::string other = path((e + 1) % d);
  if (!m_Host->profile.FileExists(other)) return std::string();
  m_strLastVoice = other;
  return other;
}

void CGameDocCore::PlayVoiceNow(int nVoice, int nSeat) {
  std::string file = PlayVoice(nVoice, nSeat);
  // Plays the chosen file only when PlayVoice found one.
  if (!file.empty()) m_Host->sounds.PlayVoiceFile(file);
}

// ---- the previous round ----

void CGameDocCore::ShowLastRound() {
  // Works only in the play phase and only once until EndShowLastRound, so a second call cannot
  // overwrite the saved plays with the previous round's.
  if (m_nSchedule != SCHEDULE_PLAY || m_bShowingLastRound) return;
  m_bShowingLastRound = true;
  for (int p = 0; p < MAX_POSITIONS; ++p) {
    // The current plays and counts are saved, then the previous round's plays are put in their
    // place for drawing.
    std::memcpy(m_SavedPlays[p], m_LastPlays[p], sizeof m_LastPlays[p]);
    m_nSavedPlayCount[p] = m_Seats[p].nLastPlayCount;
    std::memcpy(m_LastPlays[p], m_PrevPlays[p], sizeof m_PrevPlays[p]);
    m_Seats[p].nLastPlayCount = m_nPrevPlayCount[p];
  }
  View().RedrawPlays();
  // The table comes back on a timer; the message loop keeps running meanwhile.
  if (m_Host->connection.IsMainWindowVisible())
    View().StartLastRoundTimer(3000);
  else
    EndShowLastRound();
}

void CGameDocCore::EndShowLastRound() {
  // The guard makes a second call, such as a timer arriving after an immediate restore, do
  // nothing.
  if (!m_bShowingLastRound) return;
  m_bShowingLastRound = false;
  for (int p = 0; p < MAX_POSITIONS; ++p) {
    std::memcpy(m_LastPlays[p], m_SavedPlays[p], sizeof m_SavedPlays[p]);
    m_Seats[p].nLastPlayCount = m_nSavedPlayCount[p];
  }
  View().RedrawPlays();
}
