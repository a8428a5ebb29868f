// Hint search: every play of the own hand that beats the last play, weakest
// first, handed out one per press and cycling.
#include "CardRules.h"
#include "CardHelpers.h"

#include <cstdint>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
#define RUNS_INLINE __attribute__((always_inline)) inline
#define SEARCH_NOINLINE __attribute__((noinline))
#else
#define RUNS_INLINE inline
#define SEARCH_NOINLINE
#endif

namespace {

using cardhelpers::IsJoker;
using cardhelpers::SameRank;
using cardhelpers::ValidCount;

// First position after j whose rank differs from the card at j.
inline int SkipRank(const CARD_INFO* p, int n, int j) {
  const int r = p[j].nRank;
  while (j < n && p[j].nRank == r) ++j;
  return j;
}

inline int CountRankFrom(const CARD_INFO* p, int n, int nStart, int nRank) {
  int c = 0;
  for (int i = nStart < 0 ? 0 : nStart; i < n; ++i) c += p[i].nRank == nRank;
  return c;
}

// Ranks a finder can be asked for live in 0..14; a bit set holds them.
const int kMaxRank = 14;

}  // namespace

CCardRules::Hand CCardRules::OwnHand() {
  Hand h;
  h.p = GetSeatCards(OWN_POSITION);
  h.n = h.p ? ValidCount(GetSeatCardCount(OWN_POSITION)) : 0;
  // The finders and the copies of marked cards come here: the kept ranks no
  // longer vouch for a hand without marks.
  if (HAND_RANKS* r = GetSeatRanks(OWN_POSITION)) r->bMarked = 1;
  return h;
}

void CCardRules::ClearHandMarks(Hand h) {
  // Four a step: a lead clears the hand on every search.
  int i = 0;
  for (; i + 4 <= h.n; i += 4)
    h.p[i].bHintMark = h.p[i + 1].bHintMark = h.p[i + 2].bHintMark = h.p[i + 3].bHintMark = 0;
  for (; i < h.n; ++i) h.p[i].bHintMark = 0;
}

void CCardRules::ClearMarks() {
  ClearHandMarks(OwnHand());
  if (HAND_RANKS* r = GetSeatRanks(OWN_POSITION)) r->bMarked = 0;
}

CARD_INFO* CCardRules::CandidatePool() {
  if (!m_pCandidatePool) m_pCandidatePool.reset(new (std::nothrow) CARD_INFO[MAX_CANDIDATES * MAX_CARDS]);
  return m_pCandidatePool.get();
}

int CCardRules::AddCandidate(int nKey) {
  if (m_nCandidates >= MAX_CANDIDATES) return 0;
  CARD_INFO* const pPool = CandidatePool();
  if (!pPool) return 0;
  Hand h = OwnHand();
  // Copy into the next free slot; an empty copy is simply not kept.
  CARD_INFO* pDst = pPool + m_nCandidates * MAX_CARDS;
  int nMarked = 0;
  for (int i = 0; i < h.n; ++i)
    if (h.p[i].bHintMark) pDst[nMarked++] = h.p[i];
  if (nMarked == 0) return 0;
  HINT_CANDIDATE& e = m_Candidates[m_nCandidates++];
  e.nCount = nMarked;
  e.nKey = nKey;
  e.pCards = pDst;
  return 1;
}

int CCardRules::FindSameRank(int nStart, int nRank, int nMin) {
  Hand h = OwnHand();
  const int e = CountRankFrom(h.p, h.n, nStart, nRank);
  if (e < nMin) return 0;
  ClearHandMarks(h);
  for (int i = nStart < 0 ? 0 : nStart; i < h.n; ++i)
    if (h.p[i].nRank == nRank) h.p[i].bHintMark = 1;
  return e;
}

int CCardRules::FindStraight(int nTopRank, int nLength) {
  if (nLength < 1 || nTopRank - nLength + 1 < 0) return 0;
  Hand h = OwnHand();
  ClearHandMarks(h);
  if (nTopRank > kMaxRank) return 0;
  const int nLow = nTopRank - nLength + 1;
  unsigned found = 0;
  for (int i = 0; i < h.n; ++i) {
    const CARD_INFO& c = h.p[i];
    if (c.nRank == RANK_TWO || IsJoker(c)) continue;
    if (c.nRank < nLow || c.nRank > nTopRank) continue;
    const unsigned bit = 1u << c.nRank;
    if (found & bit) continue;
    found |= bit;
    h.p[i].bHintMark = 1;
  }
  const unsigned want = ((1u << (nTopRank + 1)) - 1) & ~((1u << nLow) - 1);
  if (found != want) {
    ClearHandMarks(h);
    return 0;
  }
  return 1;
}

// Unmarked cards from the hand's end backwards, skipping ranks nLow..nHigh.
int CCardRules::TakeSingles(Hand h, int nWant, int nLow, int nHigh) {
  int nTaken = 0;
  for (int i = h.n - 1; i >= 0 && nTaken < nWant; --i) {
    CARD_INFO& c = h.p[i];
    if (c.bHintMark || (c.nRank >= nLow && c.nRank <= nHigh)) continue;
    c.bHintMark = 1;
    ++nTaken;
  }
  return nTaken == nWant;
}

// Unmarked adjacent pairs from the hand's end backwards. nMinLowPos bounds
// the pair's lower position; bDifferFromFirst passes over pairs of the first
// pair's rank.
int CCardRules::TakePairs(Hand h, int nWant, int nMinLowPos, int bDifferFromFirst) {
  int nTaken = 0, nFirstRank = 0;
  int i = h.n - 1;
  while (nTaken < nWant && i >= 1 && i - 1 >= nMinLowPos) {
    CARD_INFO& a = h.p[i - 1];
    CARD_INFO& b = h.p[i];
    if (a.bHintMark || b.bHintMark || a.nRank != b.nRank) {
      --i;
      continue;
    }
    if (bDifferFromFirst && nTaken > 0 && a.nRank == nFirstRank) {
      i -= 2;
      continue;
    }
    a.bHintMark = b.bHintMark = 1;
    if (nTaken == 0) nFirstRank = a.nRank;
    ++nTaken;
    i -= 2;
  }
  return nTaken == nWant;
}

namespace {
struct GroupSpec {
  int g;           // cards per main group
  int nTwoStep;    // how far a group of twos is passed
  int nPairs;      // attached pairs per main group
  int nSingles;    // attached singles per main group
  int nMinLowPos;  // lower position bound of a one-group pair
  int bDiffer;     // pairs after the first differ from it in rank
  int bOutside;    // singles must not share the plane's ranks
};
const GroupSpec kPairRun = {2, 2, 0, 0, 0, 0, 0};
const GroupSpec kTripleRun = {3, 3, 0, 0, 0, 0, 0};
const GroupSpec kTriplesSingles = {3, 3, 0, 1, 0, 0, 1};
const GroupSpec kTriplesPairs = {3, 3, 1, 0, 0, 0, 0};
const GroupSpec kFoursSingle = {4, 4, 0, 1, 0, 0, 0};
const GroupSpec kFoursTwoSingles = {4, 4, 0, 2, 0, 0, 0};
const GroupSpec kFoursPair = {4, 3, 1, 0, 3, 0, 0};
const GroupSpec kFoursTwoPairs = {4, 3, 2, 0, 0, 1, 0};
const GroupSpec kFoursPairSingle = {4, 3, 1, 1, 3, 0, 0};

// How a play of groups is answered: the finder and what it looks for, the
// cards the play has per main group, and how near the hand's end a top
// group may start (it must start below the hand's count minus nEndGap).
struct GroupPlay {
  int (CCardRules::*pFinder)(int, int, int);
  const GroupSpec* pSpec;
  int nCardsPerGroup;
  int nEndGap;
};
// By play type; the types that are no plays of groups have no finder.
const GroupPlay kGroupPlays[PLAY_FOUR_PAIR_SINGLE + 1] = {
    {nullptr, nullptr, 1, 0},  // invalid
    {nullptr, nullptr, 1, 0},  // single
    {&CCardRules::FindPairRun, &kPairRun, 2, 1},
    {&CCardRules::FindTripleRun, &kTripleRun, 3, 2},
    {nullptr, nullptr, 1, 0},  // straight
    {&CCardRules::FindTriplesWithSingles, &kTriplesSingles, 4, 2},
    {&CCardRules::FindTriplesWithPairs, &kTriplesPairs, 5, 2},
    {&CCardRules::FindFoursWithSingle, &kFoursSingle, 5, 4},
    {&CCardRules::FindFoursWithTwoSingles, &kFoursTwoSingles, 6, 5},
    {&CCardRules::FindFoursWithPair, &kFoursPair, 6, 5},
    {&CCardRules::FindFoursWithTwoPairs, &kFoursTwoPairs, 8, 3},
    {&CCardRules::FindFoursWithPairSingle, &kFoursPairSingle, 7, 6},
};

const GroupPlay* GroupPlayOf(int t) {
  if (t < 0 || t > PLAY_FOUR_PAIR_SINGLE || !kGroupPlays[t].pFinder) return nullptr;
  return &kGroupPlays[t];
}

// Weakest first: by key, then by size; equal entries keep their order.
void SortCandidates(HINT_CANDIDATE* list, int n) {
  for (int i = 1; i < n; ++i) {
    const HINT_CANDIDATE x = list[i];
    int j = i;
    for (; j > 0 && (list[j - 1].nKey > x.nKey || (list[j - 1].nKey == x.nKey && list[j - 1].nCount > x.nCount)); --j)
      list[j] = list[j - 1];
    list[j] = x;
  }
}
}  // namespace

int CCardRules::FindGroups(int s, int r, int n, const void* pSpec) {
  const GroupSpec& sp = *static_cast<const GroupSpec*>(pSpec);
  Hand h = OwnHand();
  if (n < 1 || s < 0 || s + sp.g > h.n) return 0;
  for (int i = s; i < s + sp.g; ++i)
    if (h.p[i].nRank != r) return 0;
  ClearHandMarks(h);
  if (n == 1) {
    for (int i = s; i < s + sp.g; ++i) h.p[i].bHintMark = 1;
  } else {
    const int nLow = r - n + 1;
    if (nLow < 0 || r > kMaxRank) return 0;
    unsigned found = 0;
    int i = 0;
    while (i + sp.g <= h.n) {
      if (!SameRank(h.p, i, sp.g)) {
        ++i;
        continue;
      }
      const int x = h.p[i].nRank;
      if (x == RANK_TWO) {
        i += sp.nTwoStep;
        continue;
      }
      if (x >= nLow && x <= r && !(found & (1u << x))) {
        for (int k = i; k < i + sp.g; ++k) h.p[k].bHintMark = 1;
        found |= 1u << x;
      }
      i = SkipRank(h.p, h.n, i);
    }
    const unsigned want = ((1u << (r + 1)) - 1) & ~((1u << nLow) - 1);
    if (found != want) {
      ClearHandMarks(h);
      return 0;
    }
  }
  bool bOk = TakePairs(h, sp.nPairs * n, n == 1 ? sp.nMinLowPos : 0, sp.bDiffer);
  if (bOk) {
    if (sp.bOutside)
      bOk = TakeSingles(h, sp.nSingles * n, r - n + 1, r);
    else
      bOk = TakeSingles(h, sp.nSingles * n, 1, 0);
  }
  if (!bOk) {
    ClearHandMarks(h);
    return 0;
  }
  return 1;
}

int CCardRules::FindPairRun(int s, int r, int n) { return FindGroups(s, r, n, &kPairRun); }
int CCardRules::FindTripleRun(int s, int r, int n) { return FindGroups(s, r, n, &kTripleRun); }
int CCardRules::FindTriplesWithSingles(int s, int r, int n) { return FindGroups(s, r, n, &kTriplesSingles); }
int CCardRules::FindTriplesWithPairs(int s, int r, int n) { return FindGroups(s, r, n, &kTriplesPairs); }
int CCardRules::FindFoursWithSingle(int s, int r, int n) { return FindGroups(s, r, n, &kFoursSingle); }
int CCardRules::FindFoursWithTwoSingles(int s, int r, int n) { return FindGroups(s, r, n, &kFoursTwoSingles); }
int CCardRules::FindFoursWithPair(int s, int r, int n) { return FindGroups(s, r, n, &kFoursPair); }
int CCardRules::FindFoursWithTwoPairs(int s, int r, int n) { return FindGroups(s, r, n, &kFoursTwoPairs); }
int CCardRules::FindFoursWithPairSingle(int s, int r, int n) { return FindGroups(s, r, n, &kFoursPairSingle); }

// ---- the search ---------------------------------------------------------------

void CCardRules::ResetCandidates() {
  m_nCandidates = 0;
  m_nHintIndex = -1;
}

void CCardRules::SearchGroups(Hand h, int t, int nTopRank, int c) {
  const GroupPlay* play = GroupPlayOf(t);
  if (!play) return;
  const int nLimit = h.n - play->nEndGap, n = c / play->nCardsPerGroup;
  int j = 0;
  while (j < nLimit) {
    const int x = h.p[j].nRank;
    if (x > nTopRank && (this->*play->pFinder)(j, x, n)) {
      AddCandidate(x);
      j = SkipRank(h.p, h.n, j);
    } else {
      ++j;
    }
  }
}

// Bombs answering a bomb: for each group of at least nMin cards, every size
// that beats the last play, made of the group's last cards.
void CCardRules::SearchBombs(Hand h, int nLimit, int nMin, int nTopRank) {
  int j = 0;
  while (j < nLimit) {
    const int x = h.p[j].nRank;
    int pos[MAX_CARDS];
    int e = 0;
    for (int i = j; i < h.n; ++i)
      if (h.p[i].nRank == x) pos[e++] = i;
    if (e < nMin) {
      ++j;
      continue;
    }
    const int nFrom = x > nTopRank ? nMin : nMin + 1;
    const int nTo = e < 8 ? e : 8;  // nothing beyond eight of a kind classifies
    for (int k = nFrom; k <= nTo; ++k) {
      ClearHandMarks(h);
      for (int m = e - k; m < e; ++m) h.p[pos[m]].bHintMark = 1;
      AddCandidate(x);
    }
    j = SkipRank(h.p, h.n, j);
  }
}

void CCardRules::AddBombsAndJokers(Hand h, int t) {
  int nRank[kMaxRank + 1] = {0};
  int nJokers = 0;
  for (int i = 0; i < h.n; ++i) {
    const CARD_INFO& c = h.p[i];
    if (IsJoker(c))
      ++nJokers;
    else if (c.nRank >= 0 && c.nRank <= kMaxRank)
      ++nRank[c.nRank];
  }
  if (t < PLAY_BOMB) {
    // In hand order, so that equal keys keep the order of the hand.
    unsigned done = 0;
    for (int j = 0; j < h.n; ++j) {
      const CARD_INFO& c = h.p[j];
      if (IsJoker(c) || c.nRank < 0 || c.nRank > kMaxRank) continue;
      const int x = c.nRank;
      const int e = nRank[x];
      if (e < 4 || (done & (1u << x))) continue;
      done |= 1u << x;
      for (int i = 0; i < h.n; ++i) h.p[i].bHintMark = h.p[i].nRank == x;
      AddCandidate(x + 100 * e);
    }
  }
  const bool bFour = m_nPlayerCount == 4;
  if ((!bFour && nJokers == 2) || (bFour && nJokers == 4)) {
    for (int i = 0; i < h.n; ++i) h.p[i].bHintMark = IsJoker(h.p[i]) ? 1 : 0;
    AddCandidate(1000);
  }
}

// ---- the search over rank counts ----------------------------------------------
//
// A hand whose ranks each sit in one run of cards (as sorting leaves it) is
// read once into a table: the run of every rank, and bit masks over hand
// positions. Each finder then works on masks in time linear in the hand,
// choosing exactly the cards the card-by-card finders would.

namespace {

typedef uint64_t Mask;  // bit i: the hand's card at position i
static_assert(CCardRules::MAX_CARDS <= 64, "hand positions fit one mask");
static_assert(CCardRules::MAX_CANDIDATES <= 64, "a candidate's place fits six bits");

inline Mask Bit(int i) { return Mask(1) << i; }
// Positions lo..hi-1 (0 <= lo <= hi <= 63).
inline Mask Span(int lo, int hi) { return (Bit(hi) - 1) & ~(Bit(lo) - 1); }
inline int TopBit(Mask m) { return 63 - __builtin_clzll(m); }
inline int LowBit(unsigned m) { return __builtin_ctz(m); }

// Bits set, by adding neighbouring fields: the processors the client runs
// on need not have a popcount instruction, and the library call is slower.
inline int CountBits(Mask m) {
  m = m - ((m >> 1) & 0x5555555555555555ull);
  m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((m * 0x0101010101010101ull) >> 56);
}

// Exactly k bits set, for a small k: cheaper than counting them.
inline bool HasBits(Mask m, int k) {
  for (; k > 0; --k, m &= m - 1)
    if (!m) return false;
  return !m;
}

// Bit x: the ranks x - len + 1 .. x are all in `have` (0 < len < 32).
#if defined(__SSE2__)
// Four cards' suits and ranks (their third and fourth fields), one card a lane.
inline void LoadSuitsRanks(const CARD_INFO* q, __m128i* suits, __m128i* ranks) {
  const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
  const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
  const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 2));
  const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 3));
  const __m128i h01 = _mm_unpackhi_epi32(c0, c1);  // suit, suit, rank, rank
  const __m128i h23 = _mm_unpackhi_epi32(c2, c3);
  *suits = _mm_unpacklo_epi64(h01, h23);
  *ranks = _mm_unpackhi_epi64(h01, h23);
}
#endif

// The groups of nPer cards in a play of c cards. Most plays are one group,
// and the test costs less than the division it saves (the divisor is not
// known when compiling).
inline int Groups(int c, int nPer) { return c == nPer ? 1 : c / nPer; }

inline unsigned RunEnds(unsigned have, int len) {
  unsigned ends = have;
  for (int k = 1; k < len; ++k) ends &= have << k;
  return ends;
}

// The play types something can beat, a bit each.
constexpr unsigned kAnswerable =
    ((2u << PLAY_FOUR_PAIR_SINGLE) - (1u << PLAY_SINGLE)) | ((2u << PLAY_BOMB8) - (1u << PLAY_BOMB));
bool Answerable(int t) { return unsigned(t) < 32 && ((kAnswerable >> t) & 1); }

// Adding Nibble(r) counts a card of rank r in four bits of one number.
constexpr uint64_t Nibble(int r) { return uint64_t(1) << (4 * r); }
// By whether the suit says joker, then by rank: a card whose suit and rank
// disagree on being a joker counts nothing.
const uint64_t kCount[2][16] = {{Nibble(0), Nibble(1), Nibble(2), Nibble(3), Nibble(4), Nibble(5), Nibble(6), Nibble(7),
                                 Nibble(8), Nibble(9), Nibble(10), Nibble(11), Nibble(12), 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Nibble(13), Nibble(14), 0}};
// The same for a card already known to agree with its suit.
const uint64_t kRankCount[16] = {Nibble(0),  Nibble(1),  Nibble(2),  Nibble(3), Nibble(4),  Nibble(5),
                                 Nibble(6),  Nibble(7),  Nibble(8),  Nibble(9), Nibble(10), Nibble(11),
                                 Nibble(12), Nibble(13), Nibble(14), 0};

struct RankTable {
  int n;
  Mask all;
  const CARD_INFO* cards;        // the hand read
  unsigned present;              // bit r: the hand holds rank r
  unsigned atLeast[6];           // [g]: ranks held with g cards or more (g = 1..5)
  int32_t marked;                // nonzero when some card carries a mark
  Mask sameAsBefore;             // bit i: card i has the rank of card i - 1
  alignas(16) int8_t last[16];   // last position of each rank held
  alignas(16) int8_t count[16];  // cards of each rank (0 for ranks not held)

  int Start(int r) const { return last[r] - count[r] + 1; }
  Mask OfRank(int r) const { return Span(Start(r), last[r] + 1); }
  Mask OfRanks(int lo, int hi) const {  // ranks lo..hi, clamped to 0..14
    if (lo < 0) lo = 0;
    if (hi > kMaxRank) hi = kMaxRank;
    if (lo > hi) return 0;
    Mask m = 0;
    for (unsigned b = present & (((2u << hi) - 1) & ~((1u << lo) - 1)); b; b &= b - 1) m |= OfRank(LowBit(b));
    return m;
  }

  // What reading the cards gathers besides the positions.
  struct Scan {
    unsigned ranks = 0;    // every rank or-ed: ranks of 16 and up (and
                           // negative ones) show above the low four bits
    uint64_t nibbles = 0;  // four bits of count per rank
    int32_t mark = 0;
    Mask same = 0;  // as sameAsBefore
  };

  // Reads the hand: false when it does not fit the table, with a rank
  // outside 0..14 or a joker mark that disagrees with the rank; SplitRank
  // tells the third case. Each card is read once, with no step waiting on
  // the one before and no branch on the cards: its rank is counted in a
  // register, its position written under its rank, and whether it has the
  // rank of the card before it kept as a bit.
  bool Read(const CARD_INFO* p, int nCards) {
    n = nCards;
    cards = p;
    all = Span(0, n);
    std::memset(last, 0, sizeof last);
    Scan scan;
    for (int i = ReadFours(p, scan); i < n; ++i) ReadOne(p, i, scan);
    marked = scan.mark;
    sameAsBefore = scan.same;
    return !(scan.ranks >> 4) && TakeCounts(scan.nibbles);
  }

  // The table a holder keeps beside the records (DescribeHand wrote it from
  // a table Read accepted with no rank split): no record is read.
  void Take(const CARD_INFO* p, const HAND_RANKS& r) {
    n = r.nCards;
    cards = p;
    all = Span(0, n);
    marked = 0;
    sameAsBefore = r.nSame;
    std::memcpy(last, r.nLast, sizeof last);
    std::memcpy(count, r.nRankCount, sizeof count);
#if defined(__SSE2__)
    const __m128i e = _mm_load_si128(reinterpret_cast<const __m128i*>(count));
    for (int g = 1; g <= 5; ++g)
      atLeast[g] = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(e, _mm_set1_epi8(static_cast<char>(g - 1)))));
#else
    for (int g = 1; g <= 5; ++g) {
      atLeast[g] = 0;
      for (int x = 0; x < 16; ++x) atLeast[g] |= unsigned(count[x] >= g) << x;
    }
#endif
    present = atLeast[1];
  }

  // Four cards a step, as many steps as the hand has, their suits and ranks
  // (the third and fourth fields) gathered into two registers and checked
  // there; returns the cards read.
  int ReadFours(const CARD_INFO* p, Scan& scan) {
    int i = 0;
#if defined(__SSE2__)
    __m128i rankBits = _mm_setzero_si128(), mismatch = _mm_setzero_si128(), ranksBefore = _mm_set1_epi32(-1);
    const __m128i lastPlain = _mm_set1_epi32(CCardRules::SUIT_JOKER - 1);
    const __m128i lastNonJoker = _mm_set1_epi32(kMaxRank - 2);
    for (const CARD_INFO* q = p; i + 4 <= n; i += 4, q += 4) {
      __m128i suits, rk;
      LoadSuitsRanks(q, &suits, &rk);
      rankBits = _mm_or_si128(rankBits, rk);
      // All ones where the suit says joker and the rank does not, or the
      // other way round.
      mismatch =
          _mm_or_si128(mismatch, _mm_xor_si128(_mm_cmpgt_epi32(suits, lastPlain), _mm_cmpgt_epi32(rk, lastNonJoker)));
      const __m128i prev = _mm_or_si128(_mm_slli_si128(rk, 4), _mm_srli_si128(ranksBefore, 12));
      scan.same |= Mask(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(rk, prev)))) << i;
      ranksBefore = rk;
      scan.mark |= q[0].bHintMark | q[1].bHintMark | q[2].bHintMark | q[3].bHintMark;
      const unsigned r0 = q[0].nRank & 15, r1 = q[1].nRank & 15, r2 = q[2].nRank & 15, r3 = q[3].nRank & 15;
      scan.nibbles += kRankCount[r0] + kRankCount[r1] + kRankCount[r2] + kRankCount[r3];
      last[r0] = static_cast<int8_t>(i);
      last[r1] = static_cast<int8_t>(i + 1);
      last[r2] = static_cast<int8_t>(i + 2);
      last[r3] = static_cast<int8_t>(i + 3);
    }
    int32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), rankBits);
    scan.ranks = unsigned(lanes[0] | lanes[1] | lanes[2] | lanes[3]);
    if (_mm_movemask_epi8(mismatch)) scan.ranks |= 16;  // counts as a rank out of range
#endif
    return i;
  }

  void ReadOne(const CARD_INFO* p, int i, Scan& scan) {
    const CARD_INFO& c = p[i];
    const unsigned rank = static_cast<unsigned>(c.nRank);
    scan.ranks |= rank;
    scan.same |= Mask(i > 0 && c.nRank == p[i - 1].nRank) << i;
    const unsigned r = rank & 15;
    scan.nibbles += kCount[c.nSuit >= CCardRules::SUIT_JOKER][r];
    scan.mark |= c.bHintMark;
    last[r] = static_cast<int8_t>(i);
  }

  // The counts as bytes and the ranks by count; false when they fall short
  // of the hand: a card was not counted (joker mark and rank disagree, rank
  // 15) or more than fifteen cards of a rank carried into the next count.
  bool TakeCounts(uint64_t nibbles) {
    int total = 0;
#if defined(__SSE2__)
    const __m128i x = _mm_set_epi64x(0, static_cast<long long>(nibbles));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i e = _mm_unpacklo_epi8(_mm_and_si128(x, low), _mm_and_si128(_mm_srli_epi64(x, 4), low));
    _mm_store_si128(reinterpret_cast<__m128i*>(count), e);
    for (int g = 1; g <= 5; ++g)
      atLeast[g] = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(e, _mm_set1_epi8(static_cast<char>(g - 1)))));
    const __m128i sums = _mm_sad_epu8(e, _mm_setzero_si128());
    total = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    for (int g = 1; g <= 5; ++g) atLeast[g] = 0;
    for (int r = 0; r < 16; ++r) {
      count[r] = static_cast<int8_t>((nibbles >> (4 * r)) & 15);
      total += count[r];
      for (int g = 1; g <= 5; ++g) atLeast[g] |= unsigned(count[r] >= g) << r;
    }
#endif
    present = atLeast[1];
    return total == n;
  }

  // True when a rank of a hand Read accepted lies in two runs or more:
  // then the table does not describe it. Each rank in one run: the n cards
  // make as many runs as ranks, and n minus the runs is the number of cards
  // that have the rank of the card before them.
  bool SplitRank() const { return CountBits(sameAsBefore | (uint64_t(present) << 40)) != n; }

  // Ranks other than twos with at least g cards (g = 1..4).
  unsigned RanksWith(int g) const { return atLeast[g] & ~(1u << CCardRules::RANK_TWO); }

  // Free cards from the hand's end backwards, skipping ranks lo..hi.
  bool TakeSingles(Mask& marks, int nWant, int lo, int hi) const {
    if (nWant <= 0) return true;
    Mask avail = all & ~marks & ~OfRanks(lo, hi);
    for (int k = 0; k < nWant; ++k) {
      if (!avail) return false;
      const Mask b = Bit(TopBit(avail));
      marks |= b;
      avail &= ~b;
    }
    return true;
  }

  // Free adjacent pairs from the hand's end backwards; a pair's lower card
  // sits at nMinLowPos or above; bDiffer passes over pairs of the first
  // pair's rank.
  bool TakePairs(Mask& marks, int nWant, int nMinLowPos, int bDiffer) const {
    if (nWant <= 0) return true;
    const Mask avail = all & ~marks;
    Mask cand = sameAsBefore & avail & (avail << 1);
    const int nLowest = nMinLowPos + 1 > 1 ? nMinLowPos + 1 : 1;
    if (nLowest >= n) return false;
    cand &= ~(Bit(nLowest) - 1);
    int nTaken = 0, nFirstRank = 0;
    while (nTaken < nWant && cand) {
      const int i = TopBit(cand);
      cand &= Bit(i - 1) - 1;  // the next pair ends at i - 2 or below
      if (bDiffer && nTaken > 0 && cards[i].nRank == nFirstRank) continue;
      marks |= Bit(i - 1) | Bit(i);
      if (nTaken == 0) nFirstRank = cards[i].nRank;
      ++nTaken;
    }
    return nTaken == nWant;
  }

  // The pairs, then the singles, that nGroups main groups up to rank r carry.
  bool AttachTo(Mask& marks, const GroupSpec& sp, int r, int nGroups) const {
    if (!TakePairs(marks, sp.nPairs * nGroups, nGroups == 1 ? sp.nMinLowPos : 0, sp.bDiffer)) return false;
    if (sp.bOutside) return TakeSingles(marks, sp.nSingles * nGroups, r - nGroups + 1, r);
    return TakeSingles(marks, sp.nSingles * nGroups, 1, 0);
  }
};

// The answers found, copied into the candidate list as they come (the
// table never gives an empty answer).
class AnswerList {
 public:
  AnswerList(const CARD_INFO* pHand, CARD_INFO* pPool, HINT_CANDIDATE* pList)
      : m_pHand(pHand), m_pNext(pPool), m_pList(pList) {}
  int Count() const { return m_nFound; }

  // The cards at the positions in m. Both adds are folded into their
  // callers by force: a call of their own on every answer costs more than
  // the copy.
  RUNS_INLINE void Add(Mask m, int nKey) {
    if (m_nFound >= CCardRules::MAX_CANDIDATES) return;
    CARD_INFO* d = m_pNext;
    for (; m; m &= m - 1, ++d) Copy(m_pHand[__builtin_ctzll(m)], d);
    Keep(static_cast<int>(d - m_pNext), nKey);
  }
  // The k cards from position lo: most answers are one run of the hand.
  RUNS_INLINE void AddRun(int lo, int k, int nKey) {
    if (m_nFound >= CCardRules::MAX_CANDIDATES) return;
    const CARD_INFO* s = m_pHand + lo;
    for (int i = 0; i < k; ++i) Copy(s[i], m_pNext + i);
    Keep(k, nKey);
  }

 private:
  static void Copy(const CARD_INFO& c, CARD_INFO* d) {
    *d = c;
    d->bHintMark = 1;
  }
  void Keep(int nCards, int nKey) {
    HINT_CANDIDATE& e = m_pList[m_nFound++];
    e.nCount = nCards;
    e.nKey = nKey;
    e.pCards = m_pNext;
    m_pNext += CCardRules::MAX_CARDS;
  }

  const CARD_INFO* m_pHand;
  CARD_INFO* m_pNext;  // where the next answer's copies go
  HINT_CANDIDATE* m_pList;
  int m_nFound = 0;
};

// The finders below are folded into the two searches over the table by
// force: each search once had them all inline, and sharing them tipped the
// compiler into calls.

// The list must come out weakest first: by key, then by size. Ranks are
// visited from the lowest, so the answers to the play come in order, each
// rank's bombs by size; the bombs that answer any play follow in order but
// for two decks, where more cards of a lower rank beat fewer of a higher
// one; the rocket comes last.

// The first card of each rank in `above`.
RUNS_INLINE void FindSingles(const RankTable& tab, unsigned above, AnswerList& list) {
  for (unsigned b = above; b; b &= b - 1) {
    const int x = LowBit(b);
    list.AddRun(tab.Start(x), 1, x);
  }
}

// Straights of c cards ending at a rank in `above`, the first card of each
// rank. No straight holds a two: c ranks end at x from three to ace.
RUNS_INLINE void FindStraights(const RankTable& tab, unsigned above, int c, AnswerList& list) {
  if (tab.n < c || c < 1 || c > CCardRules::RANK_TWO) return;
  const unsigned ends = RunEnds(tab.RanksWith(1), c) & above & ((1u << CCardRules::RANK_TWO) - 1);
  for (unsigned b = ends; b; b &= b - 1) {
    const int x = LowBit(b);
    Mask m = 0;
    for (int r = x - c + 1; r <= x; ++r) m |= Bit(tab.Start(r));
    list.Add(m, x);
  }
}

// Bombs answering a bomb of type t and rank R: for each rank with enough
// cards, every size that beats it, made of the rank's last cards.
RUNS_INLINE void FindBombs(const RankTable& tab, int t, int R, AnswerList& list) {
  const int nMin = 4 + (t - PLAY_BOMB);
  for (unsigned b = tab.atLeast[4]; b; b &= b - 1) {
    const int x = LowBit(b);
    const int e = tab.count[x];
    if (e < nMin || tab.Start(x) >= tab.n - (nMin - 1)) continue;
    const int end = tab.last[x] + 1;
    if (t == PLAY_BOMB8) {
      if (x > R) list.AddRun(end - 8, 8, x);
      continue;
    }
    const int nTo = e < 8 ? e : 8;  // nothing beyond eight of a kind classifies
    for (int m = x > R ? nMin : nMin + 1; m <= nTo; ++m) list.AddRun(end - m, m, x);
  }
}

// One main group of rank x with what it carries: the cards taken depend on
// where in the rank's run the group starts, the first start that carries
// all wins. The group starts below nLimit.
bool OneGroupCarrying(const RankTable& tab, const GroupSpec& sp, int x, int nLimit, Mask* pMarks) {
  int nLastStart = tab.last[x] + 1 - sp.g;
  if (nLastStart > nLimit - 1) nLastStart = nLimit - 1;
  for (int s = tab.Start(x); s <= nLastStart; ++s) {
    Mask m = Span(s, s + sp.g);
    if (tab.AttachTo(m, sp, x, 1)) {
      *pMarks = m;
      return true;
    }
  }
  return false;
}

// Runs of as many groups as the play of c cards has, each group the first
// cards of its rank, the top one at a rank in `above`, with what the play
// carries.
RUNS_INLINE void FindGroupRuns(const RankTable& tab, const GroupPlay& play, unsigned above, int c, AnswerList& list) {
  const GroupSpec& sp = *play.pSpec;
  const int n = Groups(c, play.nCardsPerGroup), nLimit = tab.n - play.nEndGap;
  if (n < 1 || n > kMaxRank + 1) return;
  const bool bCarries = sp.nPairs || sp.nSingles;
  // Ranks a run of n groups can end at (the ranks below hold groups too;
  // twos make no run).
  const unsigned ends = above & (n == 1 ? tab.atLeast[sp.g] : RunEnds(tab.RanksWith(sp.g), n));
  for (unsigned b = ends; b; b &= b - 1) {
    const int x = LowBit(b);
    const int a = tab.Start(x);
    if (a > nLimit - 1) continue;
    if (n == 1 && !bCarries) {
      list.AddRun(a, sp.g, x);
      continue;
    }
    Mask m = Span(a, a + sp.g);
    if (n == 1) {
      if (OneGroupCarrying(tab, sp, x, nLimit, &m)) list.Add(m, x);
      continue;
    }
    for (int r = x - n + 1; r < x; ++r) {
      const int ar = tab.Start(r);
      m |= Span(ar, ar + sp.g);
    }
    if (!bCarries || tab.AttachTo(m, sp, x, n)) list.Add(m, x);
  }
}

// What answers any play below a bomb: each bomb whole, keyed by size and
// rank; then the rocket (the four jokers with four players) on top.
RUNS_INLINE void AddBombsAndRocket(const RankTable& tab, int t, bool bFour, AnswerList& list) {
  if (t < PLAY_BOMB) {
    for (unsigned b = tab.atLeast[4] & ((1u << (kMaxRank - 1)) - 1); b; b &= b - 1) {
      const int x = LowBit(b);
      list.AddRun(tab.Start(x), tab.count[x], x + 100 * tab.count[x]);
    }
  }
  const int nJokers = tab.count[kMaxRank - 1] + tab.count[kMaxRank];
  if (bFour ? nJokers == 4 : nJokers == 2) list.Add(tab.OfRanks(kMaxRank - 1, kMaxRank), 1000);
}

}  // namespace

namespace {

// What one read of the hand gives the searches over runs of equal ranks.
struct RunScan {
  Mask same = 0;       // bit i: card i has the rank of card i - 1
  Mask jokers = 0;     // the cards of ranks 13 and 14 (kBomb: whose suit says joker)
  uint32_t ranks = 0;  // kBomb: the cards of each rank r in two bits at 2r, 4^r summed
};

// The sum of the two-bit digits of v.
inline int DigitSum4(uint32_t v) {
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((v * 0x01010101u) >> 24);
}

#if defined(__SSE2__)
// 1 << rank in each lane, as the float 2^rank: no shift by lane in SSE2.
// Ranks out of 0..15 give garbage that the rank bits turn away.
inline __m128i RankBit(__m128i rk) {
  return _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(rk, _mm_set1_epi32(127)), 23)));
}
// 4^rank in each lane the same way, for ranks 0..15.
inline __m128i RankDigit(__m128i rk) {
  return _mm_cvttps_epi32(_mm_castsi128_ps(_mm_add_epi32(_mm_slli_epi32(rk, 24), _mm_set1_epi32(127 << 23))));
}
// What the ranks read add to the hand's rank mark: with kBomb, a count of
// each rank in two bits (4^rank summed); else 1 << rank or-ed.
template <bool kBomb>
inline __m128i AddRanks(__m128i acc, __m128i rk) {
  return kBomb ? _mm_add_epi32(acc, RankDigit(rk)) : _mm_or_si128(acc, RankBit(rk));
}

// What the reads gather before the hand is judged.
struct RunRead {
  __m128i present;   // per lane, as AddRanks gathers
  __m128i ranks8;    // ranks packed into bytes, or-ed
  __m128i ranks32;   // ranks read four at a time, or-ed
  __m128i mismatch;  // all ones where a joker mark disagrees with the rank
  RunScan s;
};

// The reads for bombs answering a bomb (kBomb) take the jokers from the
// suits and leave the ranks unchecked against them: the search card by card
// counts bombs by rank alone and the rocket by suit alone.

// Sixteen cards from position `at`, their ranks and suits packed into bytes
// (saturating, so a field out of range stays out of range); the top byte of
// `before` holds the rank of the card before them. Returns their ranks.
template <bool kBomb>
RUNS_INLINE __m128i Read16(CARD_INFO* p, int at, __m128i before, RunRead& r) {
  CARD_INFO* q = p + at;
  __m128i s0, r0, s1, r1, s2, r2, s3, r3;
  LoadSuitsRanks(q, &s0, &r0);
  LoadSuitsRanks(q + 4, &s1, &r1);
  LoadSuitsRanks(q + 8, &s2, &r2);
  LoadSuitsRanks(q + 12, &s3, &r3);
  r.present = AddRanks<kBomb>(AddRanks<kBomb>(AddRanks<kBomb>(AddRanks<kBomb>(r.present, r0), r1), r2), r3);
  const __m128i rk = _mm_packs_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
  const __m128i su = _mm_packs_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
  r.ranks8 = _mm_or_si128(r.ranks8, rk);
  const __m128i suitJoker = _mm_cmpgt_epi8(su, _mm_set1_epi8(CCardRules::SUIT_JOKER - 1));
  __m128i joker = suitJoker;
  if (!kBomb) {
    joker = _mm_cmpgt_epi8(rk, _mm_set1_epi8(kMaxRank - 2));
    r.mismatch = _mm_or_si128(r.mismatch, _mm_xor_si128(suitJoker, joker));
  }
  const __m128i prev = _mm_or_si128(_mm_slli_si128(rk, 1), _mm_srli_si128(before, 15));
  r.s.same |= Mask(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(rk, prev)))) << at;
  r.s.jokers |= Mask(unsigned(_mm_movemask_epi8(joker))) << at;
  for (int k = 0; k < 16; ++k) q[k].bHintMark = 0;
  return rk;
}

// Four cards from position `at`, the rank of the card before them in the
// low lane of `before` (the other lanes zero); returns their ranks.
template <bool kBomb>
RUNS_INLINE __m128i Read4(CARD_INFO* p, int at, __m128i before, RunRead& r, int nNew = 4) {
  CARD_INFO* q = p + at;
  __m128i su, rk;
  LoadSuitsRanks(q, &su, &rk);
  if (kBomb && nNew < 4) {
    // Counted once: the lanes read before count nothing.
    alignas(16) static const int32_t kNew[4][4] = {{0, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, -1, -1}, {0, -1, -1, -1}};
    r.present = _mm_add_epi32(
        r.present, _mm_and_si128(RankDigit(rk), _mm_load_si128(reinterpret_cast<const __m128i*>(kNew[nNew]))));
  } else {
    r.present = AddRanks<kBomb>(r.present, rk);
  }
  r.ranks32 = _mm_or_si128(r.ranks32, rk);
  const __m128i suitJoker = _mm_cmpgt_epi32(su, _mm_set1_epi32(CCardRules::SUIT_JOKER - 1));
  __m128i joker = suitJoker;
  if (!kBomb) {
    joker = _mm_cmpgt_epi32(rk, _mm_set1_epi32(kMaxRank - 2));
    r.mismatch = _mm_or_si128(r.mismatch, _mm_xor_si128(suitJoker, joker));
  }
  const __m128i prev = _mm_or_si128(_mm_slli_si128(rk, 4), before);
  r.s.same |= Mask(unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(rk, prev))))) << at;
  r.s.jokers |= Mask(unsigned(_mm_movemask_ps(_mm_castsi128_ps(joker)))) << at;
  q[0].bHintMark = q[1].bHintMark = q[2].bHintMark = q[3].bHintMark = 0;
  return rk;
}

// The cards from position I on (I a multiple of four), the rank of the card
// before them in the low lane of `before`: up to three steps of four, with
// no loop, then a step for the cards left that reads the hand's last four
// and moves the new ones down, which changes nothing for the cards read
// twice.
template <bool kBomb, int I>
RUNS_INLINE void ReadTail(CARD_INFO* p, int n, __m128i before, RunRead& r) {
  if (I + 4 <= CCardRules::MAX_CARDS && I + 4 <= n) {
    before = _mm_srli_si128(Read4<kBomb>(p, I, before, r), 12);
    if (I + 8 <= n) {
      before = _mm_srli_si128(Read4<kBomb>(p, I + 4, before, r), 12);
      if (I + 12 <= n) Read4<kBomb>(p, I + 8, before, r);
    }
  }
  if ((n - I) & 3) Read4<kBomb>(p, n - 4, _mm_cvtsi32_si128(p[n - 5].nRank), r, (n - I) & 3);
}
#endif

// Reads a hand of 4 to 33 cards and clears its marks: false for a hand the
// rank table would not take (a rank outside 0..14, a joker mark that
// disagrees with the rank, a rank in two runs). With kBomb only ranks
// outside 0..15 fail here: the caller checks the runs against the counts.
// Sixteen cards a step while they last, then the rest four a step.
template <bool kBomb>
RUNS_INLINE bool ScanRuns(CARD_INFO* p, int n, RunScan& s) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  RunRead r;
  r.present = r.ranks8 = r.ranks32 = r.mismatch = zero;
  if (n < 16) {
    ReadTail<kBomb, 0>(p, n, _mm_cvtsi32_si128(-1), r);
  } else {
    __m128i rk = Read16<kBomb>(p, 0, _mm_set1_epi8(-1), r);
    if (n < 32) {
      ReadTail<kBomb, 16>(p, n, _mm_srli_si128(rk, 15), r);
    } else {
      rk = Read16<kBomb>(p, 16, rk, r);
      ReadTail<kBomb, 32>(p, n, _mm_srli_si128(rk, 15), r);
    }
  }
  s = r.s;
  // Rank bits above 0..15 in a byte or a lane, or a joker mark that disagrees.
  const __m128i bad = _mm_or_si128(r.mismatch, _mm_or_si128(_mm_and_si128(r.ranks8, _mm_set1_epi8(-16)),
                                                            _mm_and_si128(r.ranks32, _mm_set1_epi32(-16))));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(bad, zero)) != 0xFFFF) return false;
  if (kBomb) {
    const __m128i sum = _mm_add_epi32(r.present, _mm_shuffle_epi32(r.present, 0x4E));
    s.ranks = unsigned(_mm_cvtsi128_si32(_mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1))));
    return true;
  }
  __m128i present = _mm_or_si128(r.present, _mm_shuffle_epi32(r.present, 0x4E));
  const unsigned held = unsigned(_mm_cvtsi128_si32(_mm_or_si128(present, _mm_shuffle_epi32(present, 0xB1))));
  // Rank 15 held, or fewer runs than ranks.
  return !(held >> (kMaxRank + 1)) && CountBits(s.same | (Mask(held) << 40)) == n;
#else
  unsigned ranks = 0, held = 0;
  int32_t odd = 0;
  for (int i = 0; i < n; ++i) {
    const CARD_INFO& c = p[i];
    const unsigned r = static_cast<unsigned>(c.nRank);
    const bool bSuitJoker = c.nSuit >= CCardRules::SUIT_JOKER;
    ranks |= r;
    held |= 1u << (r & 31);
    s.ranks += 1u << (2 * (r & 15));
    odd |= bSuitJoker != (r > unsigned(kMaxRank - 2) && r <= unsigned(kMaxRank));
    s.same |= Mask(i > 0 && c.nRank == p[i - 1].nRank) << i;
    s.jokers |= Mask(kBomb ? bSuitJoker : r > unsigned(kMaxRank - 2)) << i;
    p[i].bHintMark = 0;
  }
  if (kBomb) return !(ranks >> 4);
  return !(ranks >> 4) && !(held >> (kMaxRank + 1)) && !odd && CountBits(s.same | (Mask(held) << 40)) == n;
#endif
}

// The play types the search over runs answers: pairs, triples and their
// runs, and bombs.
constexpr unsigned kRunPlays = (1u << PLAY_PAIR) | (1u << PLAY_TRIPLE) | ((2u << PLAY_BOMB8) - (1u << PLAY_BOMB));
bool RunPlay(int t) { return unsigned(t) < 32 && ((kRunPlays >> t) & 1); }

// Pairs, triples, their runs and bombs need no table: in a hand whose ranks
// each sit in one run, the ranks with g cards or more are the runs of g equal
// ranks, found from where each card has the rank of the card before it, and
// the rocket is the jokers. Reads the ranks and suits and clears the marks.
// Returns the answers listed into the pool, or -1 (none listed) for a hand
// whose runs do not tell what the search card by card finds. Bombs
// answering a bomb (kBomb) have a copy of their own: they need no groups
// and no order fix. Folded into SearchHints by force where the compiler
// takes the word: its size is past the inliner's limits, and a call of its
// own costs a second entry and exit on every search.
template <bool kBomb>
RUNS_INLINE int SearchRuns(CARD_INFO* p, int n, int t, int R, int c, const CCardRules& rules, CARD_INFO* pPool,
                           HINT_CANDIDATE* pList) {
  RunScan s;
  if (!ScanRuns<kBomb>(p, n, s)) return -1;
  AnswerList list(p, pPool, pList);
  int8_t start[16], size[16];
  if (kBomb) {
    // The fewest cards of a bomb that can answer; each rank's bombs are made
    // of its last cards, by rank as the table gives them.
    const int g = 4 + (t - PLAY_BOMB);
    // The runs of four cards or more, taken off the rank counts: what is
    // left must be at most three cards of a rank and none of a run's rank.
    // Then every rank the search card by card counts to a bomb lies in one
    // run, and it finds what the runs give.
    const Mask w = ~s.same & (s.same >> 1) & (s.same >> 2) & (s.same >> 3);
    if (!(w & (w - 1))) {
      // No such run, or one (most hands): no order to keep.
      uint32_t rest = s.ranks;
      int left = n, x = 0, b = 0, e = 0;
      if (w) {
        b = __builtin_ctzll(w);
        x = p[b].nRank;
        e = 1 + __builtin_ctzll(~(s.same >> (b + 1)));
        rest -= uint32_t(e) << (2 * x);
        left -= e;
      }
      if ((((rest >> (2 * x)) & 3) && w) || DigitSum4(rest) != left) return -1;
      if (e >= g) {
        const int nTo = e < 8 ? e : 8;  // nothing beyond eight of a kind classifies
        for (int m = x > R ? g : g + 1; m <= nTo; ++m) list.AddRun(b + e - m, m, x);
      }
    } else {
      uint32_t rest = s.ranks, runDigits = 0;
      int left = n;
      unsigned bombs = 0;
      for (Mask v = w; v; v &= v - 1) {
        const int b = __builtin_ctzll(v);
        const int x = p[b].nRank, e = 1 + __builtin_ctzll(~(s.same >> (b + 1)));
        if ((runDigits >> (2 * x)) & 1) return -1;  // a rank in two runs
        runDigits |= 3u << (2 * x);
        rest -= uint32_t(e) << (2 * x);
        left -= e;
        if (e >= g) {
          bombs |= 1u << x;
          start[x] = static_cast<int8_t>(b);
          size[x] = static_cast<int8_t>(e);
        }
      }
      if ((rest & runDigits) || DigitSum4(rest) != left) return -1;
      // By rank, as the table gives them.
      for (; bombs; bombs &= bombs - 1) {
        const int x = LowBit(bombs);
        const int e = size[x], end = start[x] + e;
        const int nTo = e < 8 ? e : 8;
        for (int m = x > R ? g : g + 1; m <= nTo; ++m) list.AddRun(end - m, m, x);
      }
    }
    if (s.jokers && (rules.GetPlayerCount() == 4 ? HasBits(s.jokers, 4) : HasBits(s.jokers, 2)))
      list.Add(s.jokers, 1000);
    return list.Count();
  }
  unsigned big = 0;  // ranks with more than four cards
  const int g = t == PLAY_PAIR ? 2 : 3;
  // Bit i: card i starts a run of g cards or more; the same with four
  // cards or more.
  const Mask w3 = ~s.same & (s.same >> 1) & (s.same >> 2);
  Mask w4 = w3 & (s.same >> 3);
  Mask w = g == 2 ? ~s.same & (s.same >> 1) : w3;
  unsigned have = 0, bombs = 0;
  for (; w; w &= w - 1) {
    const int b = __builtin_ctzll(w);
    const int x = p[b].nRank;
    have |= 1u << x;
    start[x] = static_cast<int8_t>(b);
  }
  for (; w4; w4 &= w4 - 1) {
    const int b = __builtin_ctzll(w4);
    const int x = p[b].nRank, e = 1 + __builtin_ctzll(~(s.same >> (b + 1)));
    bombs |= 1u << x;
    big |= unsigned(e > 4) << x;
    start[x] = static_cast<int8_t>(b);
    size[x] = static_cast<int8_t>(e);
  }
  // By rank, as the table gives them.
  const int nGroups = Groups(c, g);
  if (nGroups >= 1 && nGroups <= kMaxRank + 1) {
    const unsigned above = unsigned(R) < unsigned(kMaxRank) ? ~0u << (R + 1) : R < 0 ? ~0u : 0u;
    // Twos make no run.
    const unsigned ends = above & (nGroups == 1 ? have : RunEnds(have & ~(1u << CCardRules::RANK_TWO), nGroups));
    for (unsigned b = ends; b; b &= b - 1) {
      const int x = LowBit(b);
      if (nGroups == 1) {
        list.AddRun(start[x], g, x);
        continue;
      }
      Mask m = 0;
      for (int r = x - nGroups + 1; r <= x; ++r) m |= Span(start[r], start[r] + g);
      list.Add(m, x);
    }
  }
  // Then each bomb whole, keyed by size and rank.
  for (unsigned b = bombs & ((1u << (kMaxRank - 1)) - 1); b; b &= b - 1) {
    const int x = LowBit(b);
    list.AddRun(start[x], size[x], x + 100 * size[x]);
  }
  if (s.jokers && (rules.GetPlayerCount() == 4 ? HasBits(s.jokers, 4) : HasBits(s.jokers, 2))) list.Add(s.jokers, 1000);
  // Bombs of more than four cards may come before smaller ones of a higher
  // rank.
  if (big & ((1u << (kMaxRank - 1)) - 1)) SortCandidates(pList, list.Count());
  return list.Count();
}

}  // namespace

// Folded into both searches by force, like the finders it calls.
RUNS_INLINE int CCardRules::SearchTable(const void* pTable, int t, int R, int c) {
  const RankTable& tab = *static_cast<const RankTable*>(pTable);
  CARD_INFO* const pPool = CandidatePool();
  AnswerList list(tab.cards, pPool, m_Candidates);
  // Ranks above the play's, lowest first.
  const unsigned above = R >= kMaxRank ? 0u : R < 0 ? tab.present : tab.present & ~((2u << R) - 1);
  if (!pPool) {
    // No room for copies: an empty list, as the search card by card gives.
  } else if (t == PLAY_SINGLE) {
    FindSingles(tab, above, list);
  } else if (t == PLAY_STRAIGHT) {
    FindStraights(tab, above, c, list);
  } else if (t >= PLAY_BOMB) {
    FindBombs(tab, t, R, list);
  } else {
    const GroupPlay* play = GroupPlayOf(t);
    if (!play) return -1;
    FindGroupRuns(tab, *play, above, c, list);
  }
  if (pPool) AddBombsAndRocket(tab, t, m_nPlayerCount == 4, list);
  // Bombs of more than four cards may come before smaller ones of a
  // higher rank.
  if (t < PLAY_BOMB && (tab.atLeast[5] & ((1u << (kMaxRank - 1)) - 1))) SortCandidates(m_Candidates, list.Count());
  return list.Count();
}

bool CCardRules::SearchRankTable(Hand h, int t, int R, int c) {
  RankTable tab;
  if (!tab.Read(h.p, h.n)) return false;
  if (tab.marked) ClearHandMarks(h);
  if (tab.SplitRank()) return false;
  const int nFound = SearchTable(&tab, t, R, c);
  if (nFound < 0) return false;
  m_nCandidates = nFound;
  return true;
}

namespace {

// Whether the kept counts hold a rank of nMin cards or more, or the rocket.
bool HasBombOrRocket(const HAND_RANKS& r, int nMin, bool bFour) {
  const int nJokers = r.nRankCount[kMaxRank - 1] + r.nRankCount[kMaxRank];
  if (bFour ? nJokers == 4 : nJokers == 2) return true;
#if defined(__SSE2__)
  const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.nRankCount));
  return _mm_movemask_epi8(_mm_cmpgt_epi8(e, _mm_set1_epi8(static_cast<char>(nMin - 1)))) != 0;
#else
  for (int x = 0; x < 16; ++x)
    if (r.nRankCount[x] >= nMin) return true;
  return false;
#endif
}

}  // namespace

// Out of line: the searches over runs folded into SearchHints make a large
// frame that this search need not set up.
SEARCH_NOINLINE bool CCardRules::SearchKeptRanks(HAND_RANKS& r, int t, int R, int c) {
  Hand h;
  h.p = GetSeatCards(OWN_POSITION);
  h.n = h.p ? GetSeatCardCount(OWN_POSITION) : 0;
  // Ranks of other records, or of another count, describe another hand.
  if (!h.p || r.pCards != h.p || r.nCards != h.n) return false;
  ResetCandidates();
  // The search leaves no card marked: once cleared, the marks stay so until
  // a finder or the holder sets one.
  if (r.bMarked) {
    ClearHandMarks(h);
    r.bMarked = 0;
  }
  // Nothing to beat or nothing beats it: the list stays empty and stale.
  if (!Answerable(t)) return true;
  m_bHintRecompute = 0;
  // Only a bomb at least as big or the rocket answers a bomb, and most
  // hands hold neither: the counts tell that at once.
  if (t >= PLAY_BOMB && !HasBombOrRocket(r, 4 + (t - PLAY_BOMB), m_nPlayerCount == 4)) return true;
  RankTable tab;
  tab.Take(h.p, r);
  // Every play that something answers has its finder over the table.
  m_nCandidates = SearchTable(&tab, t, R, c);
  return true;
}

void CCardRules::DescribeHand(const CARD_INFO* p, int n, HAND_RANKS* r) {
  if (!r) return;
  std::memset(r, 0, sizeof *r);
  r->nCards = n;
  RankTable tab;
  if (!p || n < 0 || n > MAX_CARDS || !tab.Read(p, n) || tab.SplitRank()) return;
  r->pCards = p;
  r->nSame = tab.sameAsBefore;
  std::memcpy(r->nRankCount, tab.count, sizeof r->nRankCount);
  std::memcpy(r->nLast, tab.last, sizeof r->nLast);
  r->bMarked = tab.marked != 0;
}

void CCardRules::RefreshSeatRanks(int nPosition) {
  HAND_RANKS* const r = GetSeatRanks(nPosition);
  if (!r) return;
  CARD_INFO* const p = GetSeatCards(nPosition);
  DescribeHand(p, p ? ValidCount(GetSeatCardCount(nPosition)) : 0, r);
}

void CCardRules::SearchCardByCard(Hand h, int t, int R, int c) {
  switch (t) {
    case PLAY_SINGLE: {
      int j = 0;
      while (j < h.n) {
        const int x = h.p[j].nRank;
        if (x > R) {
          ClearHandMarks(h);
          h.p[j].bHintMark = 1;
          AddCandidate(x);
          j = SkipRank(h.p, h.n, j);
        } else {
          ++j;
        }
      }
      break;
    }
    case PLAY_STRAIGHT: {
      if (h.n < c) break;
      int j = 0;
      while (j < h.n) {
        const int x = h.p[j].nRank;
        if (!IsJoker(h.p[j]) && x > R && FindStraight(x, c)) AddCandidate(x);
        // The straight depends only on its top rank: one try per rank.
        j = SkipRank(h.p, h.n, j);
      }
      break;
    }
    case PLAY_BOMB:
      SearchBombs(h, h.n - 3, 4, R);
      break;
    case PLAY_BOMB5:
      SearchBombs(h, h.n - 4, 5, R);
      break;
    case PLAY_BOMB6:
      SearchBombs(h, h.n - 5, 6, R);
      break;
    case PLAY_BOMB7:
      SearchBombs(h, h.n - 6, 7, R);
      break;
    case PLAY_BOMB8: {
      int j = 0;
      while (j < h.n - 7) {
        const int x = h.p[j].nRank;
        if (x > R && CountRankFrom(h.p, h.n, j, x) >= 8) {
          int e = 0;
          ClearHandMarks(h);
          for (int i = h.n - 1; i >= j && e < 8; --i)
            if (h.p[i].nRank == x) h.p[i].bHintMark = 1, ++e;
          AddCandidate(x);
          j = SkipRank(h.p, h.n, j);
        } else {
          ++j;
        }
      }
      break;
    }
    default:
      SearchGroups(h, t, R, c);
      break;
  }
  AddBombsAndJokers(h, t);
}

void CCardRules::RecomputeHints() {
  int nLast = 0;
  const CARD_INFO* pLast = GetLastPlayCards(&nLast);
  nLast = pLast ? ValidCount(nLast) : 0;
  int nTop = 0;
  const int t = ClassifyPlay(pLast, nLast, &nTop);
  SearchHints(t, nTop, nLast);
}

void CCardRules::SearchHints(int t, int R, int c) {
  // A hand whose holder keeps its ranks is searched from them: no walk over
  // the records, which need not be in the cache. For a holder that keeps
  // none this costs one look at the hook before the search as it was.
  HAND_RANKS* const pRanks = GetSeatRanks(OWN_POSITION);
  if (pRanks && SearchKeptRanks(*pRanks, t, R, c)) return;
  ResetCandidates();
  Hand h;
  h.p = GetSeatCards(OWN_POSITION);
  const int n = h.p ? GetSeatCardCount(OWN_POSITION) : 0;
  // The searches over runs and over the rank table leave no card marked and
  // their lists sorted; the search card by card marks as it goes and starts
  // and ends with no marks.
  // With no pool the rest of the search gives the same empty list.
  CARD_INFO* const pPool = RunPlay(t) && unsigned(n - 4) <= unsigned(MAX_CARDS - 4) ? CandidatePool() : nullptr;
  if (pPool) {
    const int nFound = t >= PLAY_BOMB ? SearchRuns<true>(h.p, n, t, R, c, *this, pPool, m_Candidates)
                                      : SearchRuns<false>(h.p, n, t, R, c, *this, pPool, m_Candidates);
    if (nFound >= 0) {
      m_nCandidates = nFound;
      m_bHintRecompute = 0;
      return;
    }
  }
  h.n = ValidCount(n);
  SearchRest(h, t, R, c);
}

void CCardRules::SearchRest(Hand h, int t, int R, int c) {
  if (!Answerable(t)) {
    // Nothing to beat (a lead) or nothing beats it: the list stays empty
    // and stale, so the next press looks again.
    ClearHandMarks(h);
    return;
  }
  m_bHintRecompute = 0;
  if (!SearchRankTable(h, t, R, c)) {
    ClearHandMarks(h);
    SearchCardByCard(h, t, R, c);
    ClearHandMarks(h);
    SortCandidates(m_Candidates, m_nCandidates);
  }
}

int CCardRules::FindHint(const CARD_INFO** ppCards) {
  if (ppCards) *ppCards = nullptr;
  if (m_bHintRecompute) RecomputeHints();
  if (m_nCandidates == 0) return 0;
  if (++m_nHintIndex >= m_nCandidates) m_nHintIndex = 0;
  const HINT_CANDIDATE& e = m_Candidates[m_nHintIndex];
  if (ppCards) *ppCards = e.pCards;
  return e.nCount;
}
