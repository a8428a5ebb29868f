// Card records, sorting, shape tests, classification and comparison.
#include "CardRules.h"
#include "CardHelpers.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const int kRankSlots = 15;  // ranks 0..14 as SetCardFromCode produces them
const int kFewCards = 8;    // plays ClassifyFew reads

using cardhelpers::IsJoker;
using cardhelpers::SameRank;
using cardhelpers::ValidCount;

// Negative when a sorts before b.
inline int CompareForMode(const CARD_INFO& a, const CARD_INFO& b, int nMode) {
  switch (nMode) {
    case 0:
      if (a.nCount != b.nCount) return a.nCount > b.nCount ? -1 : 1;
      [[fallthrough]];
    case 1:
      if (a.nRank != b.nRank) return a.nRank > b.nRank ? -1 : 1;
      if (a.nSuit != b.nSuit) return a.nSuit > b.nSuit ? -1 : 1;
      break;
    case 2:
      if (a.nSuit != b.nSuit) return a.nSuit > b.nSuit ? -1 : 1;
      if (a.nRank != b.nRank) return a.nRank > b.nRank ? -1 : 1;
      break;
    default:
      // Unknown orders keep cards that differ in suit or rank where they are.
      if (a.nSuit != b.nSuit || a.nRank != b.nRank) return 0;
      break;
  }
  // Two decks hold equal cards: the code keeps their order fixed.
  if (a.nCode != b.nCode) return a.nCode < b.nCode ? -1 : 1;
  return 0;
}

// How many cards of the set share each card's rank.
void RankCounts(const CARD_INFO* p, int n, int32_t* counts) {
  int table[kRankSlots] = {0};
  bool bOdd = false;
  for (int i = 0; i < n; ++i) {
    if (p[i].nRank >= 0 && p[i].nRank < kRankSlots)
      ++table[p[i].nRank];
    else
      bOdd = true;
  }
  for (int i = 0; i < n; ++i) {
    int r = p[i].nRank;
    if (r >= 0 && r < kRankSlots) {
      counts[i] = table[r];
    } else if (bOdd) {
      // A record not filled by SetCardFromCode: count it the slow way.
      int c = 0;
      for (int j = 0; j < n; ++j) c += p[j].nRank == r;
      counts[i] = c;
    }
  }
}

// Runs of fours: the number q of whole blocks of four at 0, 4, 8, ... that
// hold one rank, when the first q blocks descend from the first rank;
// -1 when a block of four twos is met or the run does not descend.
int QuadBlocks(const CARD_INFO* p, int n) {
  int q = 0;
  for (int i = 0; i + 4 <= n; i += 4) {
    if (SameRank(p, i, 4)) {
      if (p[i].nRank == CCardRules::RANK_TWO) return -1;
      ++q;
    }
  }
  for (int k = 0; k < q; ++k) {
    for (int i = 4 * k; i < 4 * k + 4; ++i)
      if (p[i].nRank != p[0].nRank - k) return -1;
  }
  return q;
}

bool PairsFrom(const CARD_INFO* p, int nFirst, int nPairs) {
  for (int k = 0; k < nPairs; ++k)
    if (p[nFirst + 2 * k].nRank != p[nFirst + 2 * k + 1].nRank) return false;
  return true;
}

// A rank count in four bits of one number, by whether the suit says joker
// and by rank: a card whose suit and rank disagree on that counts nothing.
constexpr uint64_t Nibble(int r) { return uint64_t(1) << (4 * r); }
const uint64_t kNibble[2][16] = {{Nibble(0), Nibble(1), Nibble(2), Nibble(3), Nibble(4), Nibble(5), Nibble(6),
                                  Nibble(7), Nibble(8), Nibble(9), Nibble(10), Nibble(11), Nibble(12), 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Nibble(13), Nibble(14), 0}};

// Counts of at most fifteen, four bits a rank in `nibbles`, spread to a
// byte a rank.
class CountBytes {
 public:
  explicit CountBytes(uint64_t nibbles) {
#if defined(__SSE2__)
    const __m128i x = _mm_cvtsi64_si128(static_cast<long long>(nibbles));
    const __m128i low = _mm_set1_epi8(0x0F);
    m_bytes = _mm_unpacklo_epi8(_mm_and_si128(x, low), _mm_and_si128(_mm_srli_epi64(x, 4), low));
#else
    for (int r = 0; r < 16; ++r) m_bytes[r] = static_cast<int>((nibbles >> (4 * r)) & 15);
#endif
  }

  int Total() const {
#if defined(__SSE2__)
    const __m128i sums = _mm_sad_epu8(m_bytes, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    int t = 0;
    for (int c : m_bytes) t += c;
    return t;
#endif
  }

  int Most() const {
#if defined(__SSE2__)
    __m128i m = _mm_max_epu8(m_bytes, _mm_srli_si128(m_bytes, 8));
    m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
    m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
    m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
    return _mm_cvtsi128_si32(m) & 0xFF;
#else
    int most = 0;
    for (int c : m_bytes) most = c > most ? c : most;
    return most;
#endif
  }

  // The ranks held exactly c times.
  unsigned HeldTimes(int c) const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m_bytes, _mm_set1_epi8(static_cast<char>(c)))));
#else
    unsigned m = 0;
    for (int r = 0; r < 16; ++r) m |= unsigned(m_bytes[r] == c) << r;
    return m;
#endif
  }

  // The ranks held c times or more, and the sum over ranks of perCard for
  // each card and w[g] for each g = 1..4 the count reaches (so that the
  // compares serve both).
  uint64_t AtLeastAndSum(int perCard, const int* w, unsigned* pSum) const {
    uint64_t masks = 0;
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < perCard; ++k) sum = _mm_add_epi8(sum, m_bytes);
    for (int g = 1; g <= 4; ++g) {
      const __m128i atLeast = _mm_cmpgt_epi8(m_bytes, _mm_set1_epi8(static_cast<char>(g - 1)));
      masks |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(atLeast))) << (16 * (g - 1));
      sum = _mm_add_epi8(sum, _mm_and_si128(atLeast, _mm_set1_epi8(static_cast<char>(w[g]))));
    }
    const __m128i sums = _mm_sad_epu8(sum, _mm_setzero_si128());
    *pSum = static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
#else
    *pSum = 0;
    for (int r = 0; r < 16; ++r) {
      *pSum += perCard * m_bytes[r];
      for (int g = 1; g <= 4; ++g) {
        masks |= uint64_t(m_bytes[r] >= g) << (16 * (g - 1) + r);
        *pSum += m_bytes[r] >= g ? w[g] : 0;
      }
    }
#endif
    return masks;
  }

 private:
#if defined(__SSE2__)
  __m128i m_bytes;
#else
  int m_bytes[16];
#endif
};

}  // namespace

CCardRules::CCardRules()
    : m_bHintRecompute(1),
      m_nPlayerCount(3),
      m_nStraightSwitch(0),
      m_nTripleSingleSwitch(0),
      m_nCandidates(0),
      m_nHintIndex(-1),
      m_Candidates() {}

CCardRules::~CCardRules() = default;

void CCardRules::SetRuleOptions(int nPlayerCount, int nStraightSwitch, int nTripleSingleSwitch) {
  m_nPlayerCount = nPlayerCount;
  m_nStraightSwitch = nStraightSwitch;
  m_nTripleSingleSwitch = nTripleSingleSwitch;
  m_bHintRecompute = 1;
}

void CCardRules::SetCardFromCode(CARD_INFO* pCard, int32_t nCode) {
  if (!pCard) return;
  // Codes come from the network: a negative one still maps into the deck.
  int v = nCode % 54;
  if (v < 0) v += 54;
  pCard->nCode = nCode;
  pCard->nOffset = 0;
  pCard->bFaceUp = 0;
  pCard->bSelected = 0;
  if (v >= 52) {
    pCard->nSuit = v;
    pCard->nRank = v - 39;
  } else {
    pCard->nSuit = v / 13;
    pCard->nRank = v % 13;
  }
}

namespace {

// Packs the fields an order compares into one number that is larger for a
// card sorting earlier: count, rank and suit descending, code ascending.
// False for an order or a field the packing cannot hold.
bool SortKeys(const CARD_INFO* p, const int32_t* counts, int n, int nMode, uint64_t* keys) {
  if (nMode < 0 || nMode > 2) return false;
  for (int i = 0; i < n; ++i) {
    const CARD_INFO& c = p[i];
    if (static_cast<uint32_t>(counts[i]) > 0xFF || static_cast<uint32_t>(c.nRank) > 0xFF ||
        static_cast<uint32_t>(c.nSuit) > 0xFF)
      return false;
    const uint64_t code = 0xFFFFFFFFu - (static_cast<uint32_t>(c.nCode) ^ 0x80000000u);
    uint64_t hi;
    if (nMode == 0)
      hi = (uint64_t(counts[i]) << 16) | (uint64_t(c.nRank) << 8) | uint64_t(c.nSuit);
    else if (nMode == 1)
      hi = (uint64_t(c.nRank) << 8) | uint64_t(c.nSuit);
    else
      hi = (uint64_t(c.nSuit) << 8) | uint64_t(c.nRank);
    keys[i] = (hi << 32) | code;
  }
  return true;
}

// Stable insertion sort of positions by descending key; true when any moved.
bool SortByKeys(uint64_t* keys, unsigned char* idx, int n) {
  bool bMoved = false;
  for (int i = 1; i < n; ++i) {
    const uint64_t k = keys[i];
    const unsigned char x = idx[i];
    int j = i;
    while (j > 0 && keys[j - 1] < k) {
      keys[j] = keys[j - 1];
      idx[j] = idx[j - 1];
      --j;
    }
    if (j != i) bMoved = true;
    keys[j] = k;
    idx[j] = x;
  }
  return bMoved;
}

}  // namespace

void CCardRules::SortCards(CARD_INFO* pCards, int nCount, int /*nSpare*/, int nMode) {
  int n = ValidCount(nCount);
  if (!pCards || n == 0) return;
  int32_t counts[MAX_CARDS];
  RankCounts(pCards, n, counts);
  for (int i = 0; i < n; ++i) pCards[i].nCount = counts[i];
  unsigned char idx[MAX_CARDS];
  for (int i = 0; i < n; ++i) idx[i] = static_cast<unsigned char>(i);
  // Insertion sort: stable, and hands arrive mostly sorted.
  bool bMoved = false;
  uint64_t keys[MAX_CARDS];
  // Packed keys pay off on longer sets; a few cards compare field by field.
  if (n > 8 && SortKeys(pCards, counts, n, nMode, keys)) {
    bMoved = SortByKeys(keys, idx, n);
  } else {
    for (int i = 1; i < n; ++i) {
      unsigned char x = idx[i];
      int j = i;
      while (j > 0 && CompareForMode(pCards[x], pCards[idx[j - 1]], nMode) < 0) {
        idx[j] = idx[j - 1];
        --j;
      }
      if (j != i) bMoved = true;
      idx[j] = x;
    }
  }
  if (!bMoved) return;
  // Card k takes the card at idx[k]: follow each cycle with one spare record.
  for (int i = 0; i < n; ++i) {
    if (idx[i] == i) continue;
    const CARD_INFO spare = pCards[i];
    int k = i;
    for (;;) {
      const int from = idx[k];
      idx[k] = static_cast<unsigned char>(k);
      if (from == i) {
        pCards[k] = spare;
        break;
      }
      pCards[k] = pCards[from];
      k = from;
    }
  }
}

void CCardRules::SortedCopy(const CARD_INFO* pSrc, int n, CARD_INFO* pDst) {
  if (n <= 0) return;
  int32_t counts[MAX_CARDS];
  uint64_t keys[MAX_CARDS];
  RankCounts(pSrc, n, counts);
  if (!SortKeys(pSrc, counts, n, 0, keys)) {
    std::memcpy(pDst, pSrc, sizeof(CARD_INFO) * static_cast<size_t>(n));
    SortCards(pDst, n, 0, 0);
    return;
  }
  unsigned char idx[MAX_CARDS];
  for (int i = 0; i < n; ++i) idx[i] = static_cast<unsigned char>(i);
  SortByKeys(keys, idx, n);
  for (int i = 0; i < n; ++i) {
    pDst[i] = pSrc[idx[i]];
    pDst[i].nCount = counts[idx[i]];
  }
}

bool CCardRules::SortedRanks(const CARD_INFO* pSrc, int n, CARD_INFO* pDst) {
  uint64_t nibbles = 0;
  unsigned ranks = 0;
  for (int i = 0; i < n; ++i) {
    const unsigned r = static_cast<unsigned>(pSrc[i].nRank);
    ranks |= r;
    nibbles += kNibble[IsJoker(pSrc[i])][r & 15];
  }
  if (ranks >> 4) return false;
  // A card with a joker mark that disagrees with its rank went uncounted,
  // and sixteen cards of a rank carried into the next count: the counts
  // then fall short of the cards.
  const CountBytes counts(nibbles);
  if (counts.Total() != n) return false;
  // Ranks by count, then rank, both high first: the rank sequence mode 0
  // gives these cards.
  CARD_INFO* d = pDst;
  for (int c = counts.Most(); c > 0; --c) {
    for (unsigned b = counts.HeldTimes(c); b; b &= ~(1u << (31 - __builtin_clz(b)))) {
      const int r = 31 - __builtin_clz(b);
      for (int k = 0; k < c; ++k, ++d) {
        d->nRank = r;
        d->nSuit = r >= kRankSlots - 2 ? SUIT_JOKER : 0;
      }
    }
  }
  return true;
}

void CCardRules::SortSeatHand(int nPosition, int nSpare) {
  CARD_INFO* p = GetSeatCards(nPosition);
  if (p) SortCards(p, ValidCount(GetSeatCardCount(nPosition)), nSpare, 0);
  RefreshSeatRanks(nPosition);
}

// ---- shape tests -----------------------------------------------------------

int CCardRules::IsSameRank(const CARD_INFO* p, int n) {
  if (!p) return 0;
  return SameRank(p, 0, ValidCount(n)) ? 1 : 0;
}

int CCardRules::HasJoker(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  for (int i = 0; i < n; ++i)
    if (IsJoker(p[i])) return 1;
  return 0;
}

int CCardRules::HasTwo(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  for (int i = 0; i < n; ++i)
    if (p[i].nRank == RANK_TWO) return 1;
  return 0;
}

int CCardRules::AllJokers(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  for (int i = 0; i < n; ++i)
    if (!IsJoker(p[i])) return 0;
  return 1;
}

int CCardRules::IsStraight(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 5) return 0;
  for (int i = 0; i < n; ++i) {
    if (p[i].nRank == RANK_TWO || p[i].nRank != p[0].nRank - i) return 0;
  }
  return 1;
}

int CCardRules::IsPairRun(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 6 || n % 2 != 0) return 0;
  if (HasJoker(p, n) || HasTwo(p, n)) return 0;
  for (int k = 0; k < n / 2; ++k) {
    if (p[2 * k].nRank != p[2 * k + 1].nRank || p[2 * k].nRank != p[0].nRank - k) return 0;
  }
  return 1;
}

int CCardRules::IsTripleRun(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 6 || n % 3 != 0) return 0;
  for (int k = 0; k < n / 3; ++k) {
    if (!SameRank(p, 3 * k, 3) || p[3 * k].nRank == RANK_TWO || p[3 * k].nRank != p[0].nRank - k) return 0;
  }
  return 1;
}

int CCardRules::IsPlaneWithSingles(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 8 || n % 4 != 0) return 0;
  // The window of consecutive triple ranks is [low, high] holding nTriples.
  int high = 0, low = 0, nTriples = 0;
  bool bEmpty = true;
  int i = 0;
  while (i < n - 2) {
    if (!SameRank(p, i, 3) || p[i].nRank == RANK_TWO || IsJoker(p[i])) {
      ++i;
      continue;
    }
    int r = p[i].nRank;
    if (bEmpty) {
      high = low = r;
      bEmpty = false;
    } else if (r == high + 1) {
      high = r;
    } else if (r == low - 1) {
      low = r;
    } else {
      if (n - 3 - i < n / 4) return 0;
      // Start over behind this triple; the triple itself is dropped.
      bEmpty = true;
      nTriples = 0;
      i += 3;
      continue;
    }
    if (n == 4 * (nTriples + 1)) return 1;
    ++nTriples;
    i += 3;
  }
  return n == 4 * nTriples ? 1 : 0;
}

int CCardRules::IsPlaneWithPairs(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 10 || n % 5 != 0) return 0;
  int high = 0, low = 0, nTriples = 0, nPairs = 0;
  bool bEmpty = true;
  int i = 0;
  while (i < n - 1) {
    if (i < n - 2 && SameRank(p, i, 3)) {
      int r = p[i].nRank;
      if (r == RANK_TWO) return 0;
      if (bEmpty) {
        high = low = r;
        bEmpty = false;
      } else if (r == high + 1) {
        high = r;
      } else if (r == low - 1) {
        low = r;
      } else {
        return 0;
      }
      ++nTriples;
      i += 3;
    } else if (p[i].nRank == p[i + 1].nRank) {
      ++nPairs;
      i += 2;
    } else {
      return 0;
    }
  }
  return nTriples == nPairs ? 1 : 0;
}

int CCardRules::IsQuadRun(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 8 || n % 4 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q >= 2 && n == 4 * q ? 1 : 0;
}

int CCardRules::IsQuadRunWithSingles(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 10 || n % 5 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q > 0 && n == 5 * q ? 1 : 0;
}

int CCardRules::IsQuadRunWithPairs(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 12 || n % 6 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q > 0 && n == 6 * q && PairsFrom(p, 4 * q, q) ? 1 : 0;
}

int CCardRules::IsQuadRunWithTwoSingles(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 12 || n % 6 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q > 0 && n == 6 * q ? 1 : 0;
}

int CCardRules::IsQuadRunWithTwoPairs(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 16 || n % 8 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q > 0 && n == 8 * q && PairsFrom(p, 4 * q, 2 * q) ? 1 : 0;
}

int CCardRules::IsQuadRunWithPairSingle(const CARD_INFO* p, int n) {
  n = ValidCount(n);
  if (n < 14 || n % 7 != 0) return 0;
  int q = QuadBlocks(p, n);
  return q > 0 && n == 7 * q && PairsFrom(p, 4 * q, q) ? 1 : 0;
}

// ---- classification and comparison -----------------------------------------

int CCardRules::ClassifyCards(CARD_INFO* p, int n) {
  if (!p || n <= 0 || n > MAX_CARDS) return PLAY_INVALID;
  SortCards(p, n, 0, 0);
  return ClassifySorted(p, n);
}

int CCardRules::ClassifySorted(const CARD_INFO* p, int n) const {
  const bool bFour = m_nPlayerCount == 4;
  if (n == 1) return PLAY_SINGLE;
  if (n == 2) {
    if (p[0].nRank == p[1].nRank) return PLAY_PAIR;
    if (!bFour && IsJoker(p[0]) && IsJoker(p[1])) return PLAY_ROCKET;
    return PLAY_INVALID;
  }
  if (n == 3) return SameRank(p, 0, 3) ? PLAY_TRIPLE : PLAY_INVALID;
  if (n == 4) {
    if (bFour && AllJokers(p, 4)) return PLAY_FOUR_JOKERS;
    if (SameRank(p, 0, 4)) return PLAY_BOMB;
    if ((!bFour || m_nTripleSingleSwitch) && SameRank(p, 0, 3)) return PLAY_TRIPLE_SINGLE;
    return PLAY_INVALID;
  }
  if ((!bFour || m_nStraightSwitch) && IsStraight(p, n)) return PLAY_STRAIGHT;
  if (n == 5) {
    if (SameRank(p, 0, 5)) return PLAY_BOMB5;
    if (SameRank(p, 0, 3) && SameRank(p, 3, 2)) return PLAY_TRIPLE_PAIR;
    if (!bFour && SameRank(p, 0, 4)) return PLAY_FOUR_SINGLE;
    return PLAY_INVALID;
  }
  if (n <= 8 && SameRank(p, 0, n)) return PLAY_BOMB6 + (n - 6);
  // A run of fours is never legal.
  if (n % 4 == 0 && IsQuadRun(p, n)) return PLAY_INVALID;
  if (!bFour) {
    const bool bHasFour = SameRank(p, 0, 4);
    const bool bHasPair = SameRank(p, 4, 2);
    if (n == 6 && bHasFour && bHasPair) return PLAY_FOUR_PAIR;
    if (n == 6 && bHasFour) return PLAY_FOUR_TWO_SINGLES;
    if (n == 7 && bHasFour && bHasPair) return PLAY_FOUR_PAIR_SINGLE;
    if (n == 8 && bHasFour && bHasPair && SameRank(p, 6, 2) && !SameRank(p, 4, 4)) return PLAY_FOUR_TWO_PAIRS;
  }
  if (IsPairRun(p, n)) return PLAY_PAIR;
  if (IsPlaneWithPairs(p, n)) return PLAY_TRIPLE_PAIR;
  if (IsTripleRun(p, n)) return PLAY_TRIPLE;
  if (bFour && !m_nTripleSingleSwitch) return PLAY_INVALID;
  if (IsPlaneWithSingles(p, n)) return PLAY_TRIPLE_SINGLE;
  if (bFour) return PLAY_INVALID;
  if (IsQuadRunWithSingles(p, n)) return PLAY_FOUR_SINGLE;
  if (IsQuadRunWithPairs(p, n)) return PLAY_FOUR_PAIR;
  if (IsQuadRunWithTwoSingles(p, n)) return PLAY_FOUR_TWO_SINGLES;
  if (IsQuadRunWithTwoPairs(p, n)) return PLAY_FOUR_TWO_PAIRS;
  if (IsQuadRunWithPairSingle(p, n)) return PLAY_FOUR_PAIR_SINGLE;
  return PLAY_INVALID;
}

int CCardRules::ClassifyBySorting(const CARD_INFO* p, int n, int* pnTopRank) {
  CARD_INFO sorted[MAX_CARDS];
  if (!SortedRanks(p, n, sorted)) SortedCopy(p, n, sorted);
  *pnTopRank = sorted[0].nRank;
  return ClassifySorted(sorted, n);
}

namespace {

// Bit sets of ranks: one unbroken run of ranks (m not empty).
inline unsigned OneRun(unsigned m) { return ((m + (m & (0u - m))) & m) == 0; }

constexpr unsigned kTwoBit = 1u << CCardRules::RANK_TWO;
constexpr unsigned kJokerBits = 3u << (kRankSlots - 2);

// The rules of ClassifySorted for up to eight cards, in its order; the
// first rule that holds gives the type.
enum {
  kSingle,
  kPair2,
  kRocket2,
  kElse2,
  kTriple3,
  kElse3,
  kFourJokers4,
  kBomb4,
  kTripleSingle4,
  kElse4,
  kStraight,
  kBomb5,
  kTriplePair5,
  kFourSingle5,
  kElse5,
  kBomb6,
  kBomb7,
  kBomb8,
  kQuadRun8,
  kFourPair6,
  kFourTwoSingles6,
  kFourPairSingle7,
  kFourTwoPairs8,
  kPairRun,
  kTripleRun6,
  kFourNoSingles,
  kPlaneSingles8,
  kNoRule
};
constexpr int8_t kRuleType[kNoRule + 1] = {PLAY_SINGLE,
                                           PLAY_PAIR,
                                           PLAY_ROCKET,
                                           PLAY_INVALID,
                                           PLAY_TRIPLE,
                                           PLAY_INVALID,
                                           PLAY_FOUR_JOKERS,
                                           PLAY_BOMB,
                                           PLAY_TRIPLE_SINGLE,
                                           PLAY_INVALID,
                                           PLAY_STRAIGHT,
                                           PLAY_BOMB5,
                                           PLAY_TRIPLE_PAIR,
                                           PLAY_FOUR_SINGLE,
                                           PLAY_INVALID,
                                           PLAY_BOMB6,
                                           PLAY_BOMB7,
                                           PLAY_BOMB8,
                                           PLAY_INVALID,
                                           PLAY_FOUR_PAIR,
                                           PLAY_FOUR_TWO_SINGLES,
                                           PLAY_FOUR_PAIR_SINGLE,
                                           PLAY_FOUR_TWO_PAIRS,
                                           PLAY_PAIR,
                                           PLAY_TRIPLE,
                                           PLAY_INVALID,
                                           PLAY_TRIPLE_SINGLE,
                                           PLAY_INVALID};

constexpr uint32_t Rule(int k) { return uint32_t(1) << k; }
// The rules ClassifySorted tries for each card count.
constexpr uint32_t kLong = Rule(kStraight) | Rule(kFourNoSingles);
constexpr uint32_t kRulesOfCount[kFewCards + 1] = {
    0,
    Rule(kSingle),
    Rule(kPair2) | Rule(kRocket2) | Rule(kElse2),
    Rule(kTriple3) | Rule(kElse3),
    Rule(kFourJokers4) | Rule(kBomb4) | Rule(kTripleSingle4) | Rule(kElse4),
    Rule(kStraight) | Rule(kBomb5) | Rule(kTriplePair5) | Rule(kFourSingle5) | Rule(kElse5),
    kLong | Rule(kBomb6) | Rule(kFourPair6) | Rule(kFourTwoSingles6) | Rule(kPairRun) | Rule(kTripleRun6),
    kLong | Rule(kBomb7) | Rule(kFourPairSingle7),
    kLong | Rule(kBomb8) | Rule(kQuadRun8) | Rule(kFourTwoPairs8) | Rule(kPairRun) | Rule(kPlaneSingles8),
};
// Rules that also ask which ranks the groups have, not only their counts.
constexpr uint32_t kPlacedRules = Rule(kRocket2) | Rule(kFourJokers4) | Rule(kStraight) | Rule(kQuadRun8) |
                                  Rule(kPairRun) | Rule(kTripleRun6) | Rule(kPlaneSingles8);
// Rules for three players only, for four only.
constexpr uint32_t kThreeRules = Rule(kRocket2) | Rule(kFourSingle5) | Rule(kFourTwoSingles6) | Rule(kFourPair6) |
                                 Rule(kFourPairSingle7) | Rule(kFourTwoPairs8);
constexpr uint32_t kFourRules = Rule(kFourJokers4) | Rule(kFourNoSingles);

// The table's options as one number: 0 for three players, 1 + straight
// switch + 2 * triple-single switch for four.
constexpr int kOptionSets = 5;
constexpr uint32_t OptionRules(int nSet) {
  if (nSet == 0) return ~kFourRules;
  uint32_t r = ~kThreeRules;
  if (!((nSet - 1) & 1)) r &= ~Rule(kStraight);
  r &= ((nSet - 1) & 2) ? ~Rule(kFourNoSingles) : ~Rule(kTripleSingle4);
  return r;
}

// ---- the shape of a play's counts ------------------------------------------
//
// Which rules a play of up to eight cards can meet depends, but for where its
// ranks lie, on its shape: the counts of its ranks, in any order ({3, 1} for
// a triple with a single). There are 66 shapes; each has a key, the sum over
// its ranks of a weight per count, distinct for all of them. The table of
// shapes by key, built from the rules at compile time, holds what the counts
// decide; a play then asks one question of where its ranks lie and reads
// its type.

// The weight of a rank held c times (c = 1..8): 2c, plus 17, 18, 13, 8 for
// each of c >= 1, 2, 3, 4. The weights were searched for the smallest
// largest key that keeps the 66 keys apart.
constexpr int kKeyPerCard = 2;
constexpr int kKeyAtLeast[5] = {0, 17, 18, 13, 8};
constexpr int kShapeKeys = 157;

struct CountShape {
  uint16_t forbidden;  // ranks the groups of its placed rule must not hold
  int8_t placeAt;      // those groups have this many cards or more of a rank
  int8_t cards;        // the cards of the shape (0: no shape has the key)
  int8_t mainAt;       // the count whose ranks hold the highest of the
                       // largest count's: the largest, or four (one rank
                       // has more)
  // The type by option set, when the ranks' places fail or pass.
  int8_t type[kOptionSets][2];
};

struct ShapeTable {
  CountShape at[kShapeKeys];
};

// The rules of ClassifySorted that sets with the counts c[0] >= c[1] >= ...
// >= c[k - 1] can meet, as its tests read the counts.
constexpr uint32_t RulesOfCounts(const int* c, int k) {
  int n = 0, at[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < k; ++i) {
    n += c[i];
    for (int g = 1; g <= 4; ++g) at[g] += c[i] >= g;
  }
  const int most = c[0];
  const bool b3 = at[3] > 0, b4 = at[4] > 0, b5 = most >= 5, b6 = most >= 6, b7 = most >= 7;
  const bool bPairs2 = at[2] >= 2;
  uint32_t r = Rule(kSingle) | Rule(kElse2) | Rule(kElse3) | Rule(kElse4) | Rule(kElse5) | Rule(kRocket2) |
               Rule(kFourJokers4) | Rule(kFourNoSingles);
  if (at[2] > 0) r |= Rule(kPair2);
  if (b3) r |= Rule(kTriple3) | Rule(kTripleSingle4);
  if (most == n) r |= Rule(kBomb4) | Rule(kBomb5) | Rule(kBomb6) | Rule(kBomb7) | Rule(kBomb8);
  if (at[2] == 0) r |= Rule(kStraight);
  if (b3 && !b4 && bPairs2) r |= Rule(kTriplePair5);
  if (b4) r |= Rule(kFourSingle5) | Rule(kFourTwoSingles6);
  if (at[4] >= 2) r |= Rule(kQuadRun8);
  if (b4 && bPairs2) r |= Rule(kFourPair6);
  if (b4 && (b6 || (!b5 && bPairs2))) r |= Rule(kFourPairSingle7);
  if (b4 && ((!b5 && at[2] >= 3) || (b6 && !b7 && bPairs2))) r |= Rule(kFourTwoPairs8);
  if (at[3] == 0 && at[2] == at[1]) r |= Rule(kPairRun);
  // Two fours side by side without the two are a run of fours (invalid)
  // before they are a plane; two others make no plane: with two fours the
  // plane never holds.
  if (at[3] >= 2) r |= Rule(kTripleRun6) | (at[4] >= 2 ? 0 : Rule(kPlaneSingles8));
  return r & kRulesOfCount[n];
}

// The shape of the counts c[0] >= c[1] >= ... >= c[k - 1]. Each shape asks
// at most one question of where its ranks lie: are the ranks held placeAt
// times or more one run, clear of the forbidden ones?
constexpr CountShape ShapeOf(const int* c, int k) {
  int n = 0;
  for (int i = 0; i < k; ++i) n += c[i];
  const uint32_t r = RulesOfCounts(c, k);
  CountShape s{0, 1, static_cast<int8_t>(n), static_cast<int8_t>(c[0] < 4 ? c[0] : 4), {}};
  const uint16_t kFromTwo = static_cast<uint16_t>(0xFFFF & ~(kTwoBit - 1));
  if (r & (Rule(kStraight) | Rule(kPairRun))) s.forbidden = kFromTwo;
  if (r & (Rule(kRocket2) | Rule(kFourJokers4))) s.forbidden = static_cast<uint16_t>(0xFFFF & ~kJokerBits);
  if (r & Rule(kTripleRun6)) s.placeAt = 3, s.forbidden = kTwoBit;
  if (r & Rule(kPlaneSingles8)) s.placeAt = 3, s.forbidden = kFromTwo;
  if (r & Rule(kQuadRun8)) s.placeAt = 4, s.forbidden = kTwoBit;
  // The first rule that holds gives the type.
  for (int nSet = 0; nSet < kOptionSets; ++nSet) {
    for (int bPlaced = 0; bPlaced < 2; ++bPlaced) {
      const uint32_t held = r & OptionRules(nSet) & (bPlaced ? ~0u : ~kPlacedRules);
      int k = 0;
      while (k < kNoRule && !(held & Rule(k))) ++k;
      s.type[nSet][bPlaced] = kRuleType[k];
    }
  }
  return s;
}

constexpr int ShapeKey(const int* c, int k) {
  int key = 0;
  for (int i = 0; i < k; ++i) {
    key += kKeyPerCard * c[i];
    for (int g = 1; g <= 4; ++g) key += c[i] >= g ? kKeyAtLeast[g] : 0;
  }
  return key;
}

// Every shape with room for `left` more cards and no count above `cap`,
// from the k counts in c.
constexpr void AddShapes(ShapeTable& t, int* c, int k, int left, int cap) {
  if (k > 0) t.at[ShapeKey(c, k)] = ShapeOf(c, k);
  for (int x = 1; x <= left && x <= cap; ++x) {
    c[k] = x;
    AddShapes(t, c, k + 1, left - x, x);
  }
}

constexpr ShapeTable MakeShapeTable() {
  ShapeTable t{};
  int c[kFewCards] = {};
  AddShapes(t, c, 0, kFewCards, kFewCards);
  return t;
}

constexpr ShapeTable kShapes = MakeShapeTable();

// No two shapes share a key: all of them made it into the table.
constexpr int ShapesIn(const ShapeTable& t) {
  int k = 0;
  for (const CountShape& s : t.at) k += s.cards != 0;
  return k;
}
static_assert(ShapesIn(kShapes) == 66, "two shapes of counts share a key");

// The ranks held g times or more (g = 1..4) and the shape key of a play's
// counts (each at most eight, four bits a rank in `nibbles`).
struct FewCounts {
  uint64_t masks;  // those held g times or more in bits 16(g - 1) .. 16g - 1
  unsigned key;

  explicit FewCounts(uint64_t nibbles) { masks = CountBytes(nibbles).AtLeastAndSum(kKeyPerCard, kKeyAtLeast, &key); }
  // One shift: the mask is picked with no branch on g.
  unsigned AtLeast(int g) const { return static_cast<unsigned>(masks >> (16 * (g - 1))) & 0xFFFF; }
};

}  // namespace

// Inline: its one caller keeps the rank it finds in a register.
inline int CCardRules::ClassifyFew(const CARD_INFO* p, int n, int* pnTopRank) const {
  // The commonest play, and the one card alone decides it.
  if (n == 1) {
    const int r = p->nRank;
    if (static_cast<unsigned>(r) >= static_cast<unsigned>(kRankSlots) || IsJoker(*p) != (r >= kRankSlots - 2))
      return -1;
    *pnTopRank = r;
    return PLAY_SINGLE;
  }
  uint64_t nibbles = 0;
  unsigned ranks = 0;
  for (int i = 0; i < n; ++i) {
    const unsigned r = static_cast<unsigned>(p[i].nRank);
    ranks |= r;
    nibbles += kNibble[IsJoker(p[i])][r & 15];
  }
  const FewCounts counts(nibbles);
  const CountShape& s = kShapes.at[counts.key];
  // A card left uncounted (rank out of range, joker mark and rank
  // disagreeing) gives the shape of fewer cards.
  if ((ranks >> 4) | unsigned(s.cards != n)) return -1;
  // The first card sorted in mode 0 has the highest rank of the largest
  // count. With eight cards at most, one rank alone has more than four.
  *pnTopRank = 31 - __builtin_clz(counts.AtLeast(s.mainAt));
  const unsigned m = counts.AtLeast(s.placeAt);
  const int nSet = m_nPlayerCount != 4 ? 0 : 1 + (m_nStraightSwitch != 0) + 2 * (m_nTripleSingleSwitch != 0);
  return s.type[nSet][OneRun(m) & unsigned((m & s.forbidden) == 0)];
}

int CCardRules::ClassifyPlay(const CARD_INFO* p, int n, int* pnTopRank) {
  int top = 0;
  int t = PLAY_INVALID;
  if (p && n > 0 && n <= MAX_CARDS) {
    t = n <= kFewCards ? ClassifyFew(p, n, &top) : -1;
    if (t < 0) t = ClassifyBySorting(p, n, &top);
  }
  if (pnTopRank) *pnTopRank = top;
  return t;
}

int CCardRules::CompareCards(CARD_INFO* p1, int n1, CARD_INFO* p2, int n2) {
  const int c = ClassifyCards(p1, n1);
  const int d = ClassifyCards(p2, n2);
  if (c == d) {
    if (c == PLAY_INVALID || c == PLAY_ROCKET || c >= PLAY_FOUR_JOKERS) return 0;
    if (n1 != n2) return -1;
    return p1[0].nRank - p2[0].nRank;
  }
  if (m_nPlayerCount != 4) {
    if (c == PLAY_ROCKET) return 1;
    if (c == PLAY_BOMB) return d == PLAY_ROCKET ? -1 : 1;
    // A four with a pair may answer a four with two singles of the same size
    // only: a longer run is a different play, not a stronger one.
    if (c == PLAY_FOUR_PAIR && d == PLAY_FOUR_TWO_SINGLES) return n1 == n2 ? p1[0].nRank - p2[0].nRank : -1;
    return -1;
  }
  if (c == PLAY_FOUR_JOKERS) return 1;
  if (c >= PLAY_BOMB && c <= PLAY_BOMB8) return d < c ? 1 : -1;
  return -1;
}

int CCardRules::CountBombs(int nPosition) {
  CARD_INFO* p = GetSeatCards(nPosition);
  if (!p) return 0;
  SortSeatHand(nPosition, 0);
  const int n = ValidCount(GetSeatCardCount(nPosition));
  if (n < 2) return 0;
  int nBombs = 0, nJokers = 0;
  int i = 0;
  while (i < n) {
    if (IsJoker(p[i])) {
      ++nJokers;
      ++i;
      continue;
    }
    // A group runs over equal ranks; jokers between take no part.
    const int r = p[i].nRank;
    int nGroup = 0;
    while (i < n && (IsJoker(p[i]) || p[i].nRank == r)) {
      if (IsJoker(p[i]))
        ++nJokers;
      else
        ++nGroup;
      ++i;
    }
    if (nGroup >= 4) ++nBombs;
  }
  if (nJokers == 4) ++nBombs;
  return nBombs;
}

const HINT_CANDIDATE* CCardRules::GetCandidate(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCandidates) return nullptr;
  return &m_Candidates[nIndex];
}

// ---- CCardTable --------------------------------------------------------------

CCardTable::CCardTable() : m_Hands(), m_nHandCount(), m_LastPlay(), m_nLastPlayCount(0) {}

int CCardTable::SetSeatCodes(int nPosition, const int32_t* pCodes, int nCount) {
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return 0;
  const int n = ValidCount(pCodes ? nCount : 0);
  std::memset(m_Hands[nPosition], 0, sizeof(m_Hands[nPosition]));
  for (int i = 0; i < n; ++i) SetCardFromCode(&m_Hands[nPosition][i], pCodes[i]);
  m_nHandCount[nPosition] = n;
  InvalidateHint();
  return n;
}

int CCardTable::SetLastPlayCodes(const int32_t* pCodes, int nCount) {
  const int n = ValidCount(pCodes ? nCount : 0);
  std::memset(m_LastPlay, 0, sizeof(m_LastPlay));
  for (int i = 0; i < n; ++i) SetCardFromCode(&m_LastPlay[i], pCodes[i]);
  m_nLastPlayCount = n;
  InvalidateHint();
  return n;
}

CARD_INFO* CCardTable::GetSeatCards(int nPosition) {
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return nullptr;
  return m_Hands[nPosition];
}

int CCardTable::GetSeatCardCount(int nPosition) {
  if (nPosition < 0 || nPosition >= MAX_POSITIONS) return 0;
  return m_nHandCount[nPosition];
}

const CARD_INFO* CCardTable::GetLastPlayCards(int* pnCount) {
  if (pnCount) *pnCount = m_nLastPlayCount;
  return m_LastPlay;
}
