// Records, sorting, classification, comparison and bomb counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CardRules.h"
#include "CardText.h"

using cardtext::Cards;
using cardtext::Faces;

namespace {

struct Rules : CCardTable {
  Rules(int players, int straight = 0, int tripleSingle = 0) { SetRuleOptions(players, straight, tripleSingle); }
  int Classify(const std::string& text) {
    std::vector<CARD_INFO> c = Cards(text);
    return ClassifyCards(c.data(), static_cast<int>(c.size()));
  }
  int Compare(const std::string& a, const std::string& b) {
    std::vector<CARD_INFO> x = Cards(a), y = Cards(b);
    return CompareCards(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()));
  }
  int Bombs(const std::string& hand) {
    std::vector<int32_t> codes = cardtext::Codes(hand);
    SetSeatCodes(2, codes.data(), static_cast<int>(codes.size()));
    return CountBombs(2);
  }
};

// Each row gives a code and the suit and rank it must map to. Codes from 54 on are a second deck:
// 54 maps like 0, and 107 = 54 + 53 maps like 53, the big joker at rank 14. The row for -1 expects
// the big joker too.
TEST(RulesRecord, SetCardFromCodeMapsSuitAndRank) {
  struct Row {
    int32_t code, suit, rank;
  } rows[] = {
      {0, 0, 0},  {12, 0, 12},   {13, 1, 0},    {51, 3, 12},  {52, 52, 13}, {53, 53, 14},
      {54, 0, 0}, {107, 53, 14}, {106, 52, 13}, {-1, 53, 14},  // negative codes from a bad peer still land in the deck
  };
  for (const Row& r : rows) {
    CARD_INFO c;
    // The record is filled with 0x5A first, so any field the call leaves alone keeps that pattern.
    // The last check relies on this to show that bHintMark is kept while the other checked fields
    // are reset.
    std::memset(&c, 0x5A, sizeof c);
    CCardRules::SetCardFromCode(&c, r.code);
    EXPECT_EQ(c.nCode, r.code);
    EXPECT_EQ(c.nSuit, r.suit) << r.code;
    EXPECT_EQ(c.nRank, r.rank) << r.code;
    EXPECT_EQ(c.nOffset, 0);
    EXPECT_EQ(c.bFaceUp, 0);
    EXPECT_EQ(c.bSelected, 0);
    EXPECT_EQ(c.bHintMark, 0x5A5A5A5A) << "only the drawing and selection fields are reset";
  }
}

// The expected orders show what each mode does. Mode 0 groups by count, largest first, then by
// rank descending; the singles come out as bj, sj, 2, A, that is ranks 14, 13, 12, 11. Mode 1 is
// rank descending only. Mode 2 is suit descending, with ranks descending inside a suit.
TEST(RulesSort, ModesOrderCards) {
  Rules rules(3);
  std::vector<CARD_INFO> c = Cards("3 A 4 4 3 4 bj 2 sj");
  rules.SortCards(c.data(), static_cast<int>(c.size()), 0, 0);
  EXPECT_EQ(Faces(c.data(), 9), "4 4 4 3 3 bj sj 2 A");
  // Every card of a group carries the group's size in nCount: 3 for the fours, 2 for the threes
  // and 1 for each single.
  EXPECT_EQ(c[0].nCount, 3);
  EXPECT_EQ(c[3].nCount, 2);
  EXPECT_EQ(c[5].nCount, 1);
  // The first three cards are the three 4s; within one rank the cards must come in descending
  // suit.
  for (int i = 0; i + 1 < 3; ++i) EXPECT_GT(c[i].nSuit, c[i + 1].nSuit) << "suit descending";

  rules.SortCards(c.data(), 9, 0, 1);
  EXPECT_EQ(Faces(c.data(), 9), "bj sj 2 A 4 4 4 3 3");

  rules.SortCards(c.data(), 9, 0, 2);
  // Mode 2 puts the jokers first, because their suits 53 and 52 are the highest.
  EXPECT_EQ(c[0].nSuit, 53);
  EXPECT_EQ(c[1].nSuit, 52);
  for (int i = 2; i + 1 < 9; ++i) {
    ASSERT_GE(c[i].nSuit, c[i + 1].nSuit);
    if (c[i].nSuit == c[i + 1].nSuit) {
      EXPECT_GT(c[i].nRank, c[i + 1].nRank);
    }
  }

  // An unknown mode keeps the order of distinct cards.
  std::vector<CARD_INFO> d = Cards("5 K 3 A");
  rules.SortCards(d.data(), 4, 0, 7);
  EXPECT_EQ(Faces(d.data(), 4), "5 K 3 A");
}

// c[0] is 54 + 13 + 5 = 72, suit 1 rank 5 from the second deck. c[1] is 18, the same card from the
// first deck. c[2] is 106, a second-deck small joker. Whatever the mode, code 18 must lead the
// equal pair.
TEST(RulesSort, EqualCardsOfTwoDecksGoByCode) {
  Rules rules(4);
  std::vector<CARD_INFO> c(3);
  CCardRules::SetCardFromCode(&c[0], 54 + 13 + 5);
  CCardRules::SetCardFromCode(&c[1], 13 + 5);
  CCardRules::SetCardFromCode(&c[2], 54 + 52);
  for (int mode = 0; mode < 3; ++mode) {
    std::vector<CARD_INFO> s = c;
    rules.SortCards(s.data(), 3, 0, mode);
    // If the joker (rank 13) sorted first, the pair starts at index 1; otherwise it starts at
    // index 0.
    EXPECT_EQ(s[s[0].nRank == 13 ? 1 : 0].nCode, 18) << mode;
  }
  std::vector<CARD_INFO> s = c;
  // In mode 0 the pair (count 2) comes before the single joker, so the exact order is 18, 72, 106.
  rules.SortCards(s.data(), 3, 0, 0);
  EXPECT_EQ(s[0].nCode, 18);
  EXPECT_EQ(s[1].nCode, 72);
}

// A rule set (player count, straight switch, triple-with-single switch), card text and the play
// type it must classify as.
struct ClassRow {
  int players, straight, tripleSingle;
  const char* cards;
  int type;
};

TEST(RulesClassify, Table) {
  const ClassRow rows[] = {
      {3, 0, 0, "9", PLAY_SINGLE},
      {3, 0, 0, "9 9", PLAY_PAIR},
      {3, 0, 0, "9 10", PLAY_INVALID},
      {3, 0, 0, "sj bj", PLAY_ROCKET},
      {3, 0, 0, "7 7 7", PLAY_TRIPLE},
      {3, 0, 0, "7 7 8", PLAY_INVALID},
      {3, 0, 0, "3 4 5 6 7", PLAY_STRAIGHT},
      {3, 0, 0, "10 J Q K A", PLAY_STRAIGHT},
      {3, 0, 0, "3 4 5 6 7 8 9 10 J Q K A", PLAY_STRAIGHT},
      {3, 0, 0, "J Q K A 2", PLAY_INVALID},
      {3, 0, 0, "3 4 5 6", PLAY_INVALID},
      {3, 0, 0, "3 3 3 4", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "3 3 4 4 4", PLAY_TRIPLE_PAIR},
      {3, 0, 0, "5 5 5 5 3", PLAY_FOUR_SINGLE},
      {3, 0, 0, "5 5 5 5", PLAY_BOMB},
      {3, 0, 0, "5 5 5 5 3 9", PLAY_FOUR_TWO_SINGLES},
      {3, 0, 0, "5 5 5 5 9 9", PLAY_FOUR_PAIR},
      {3, 0, 0, "6 6 6 6 9 9 8", PLAY_FOUR_PAIR_SINGLE},
      {3, 0, 0, "6 6 6 6 9 9 9", PLAY_FOUR_PAIR_SINGLE},
      {3, 0, 0, "3 3 3 3 4 4 4 4", PLAY_INVALID},
      {3, 0, 0, "3 3 3 3 5 5 7 7", PLAY_FOUR_TWO_PAIRS},
      {3, 0, 0, "3 3 3 3 5 5 5 5", PLAY_INVALID},
      {3, 0, 0, "3 3 4 4 5 5", PLAY_PAIR},
      {3, 0, 0, "Q Q K K A A", PLAY_PAIR},
      {3, 0, 0, "K K A A 2 2", PLAY_INVALID},
      {3, 0, 0, "3 3 4 4", PLAY_INVALID},
      {3, 0, 0, "3 3 3 4 4 4", PLAY_TRIPLE},
      {3, 0, 0, "A A A 2 2 2", PLAY_INVALID},
      {3, 0, 0, "3 3 3 4 4 4 5 6", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "3 3 3 4 4 4 5 5", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "3 3 3 4 4 4 sj bj", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "3 3 3 4 4 4 5 5 6 6", PLAY_TRIPLE_PAIR},
      {3, 0, 0, "3 3 3 4 4 4 2 2 A A", PLAY_TRIPLE_PAIR},
      {3, 0, 0, "2 2 2 A A A 3 3 4 4", PLAY_INVALID},
      {3, 0, 0, "3 3 3 5 5 5 7 8", PLAY_INVALID},
      {3, 0, 0, "5 5 5 5 4 4 4 9", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "K K K 5 5 5 4 4 4 3 3 3", PLAY_INVALID},
      {3, 0, 0, "5 5 5 4 4 4 3 3 3 K Q J", PLAY_TRIPLE_SINGLE},
      {3, 0, 0, "2 2 2 3 3 3 4 4", PLAY_INVALID},
      {3, 0, 0, "3 3 3 3 4 4 4 4 5 6", PLAY_FOUR_SINGLE},
      {3, 0, 0, "4 4 4 4 3 3 3 3 5 5 6 6", PLAY_FOUR_PAIR},
      {3, 0, 0, "4 4 4 4 3 3 3 3 5 6 7 8", PLAY_FOUR_TWO_SINGLES},
      {3, 0, 0, "4 4 4 4 3 3 3 3 5 5 6 6 7 7 8 8", PLAY_FOUR_TWO_PAIRS},
      {3, 0, 0, "4 4 4 4 3 3 3 3 5 5 6 6 9 K", PLAY_FOUR_PAIR_SINGLE},
      {3, 0, 0, "2 2 2 2 A A A A 3 4", PLAY_INVALID},
      // Four players: no rocket and no fours with cards; bombs by length.
      {4, 0, 0, "sj bj", PLAY_INVALID},
      {4, 0, 0, "sj sj", PLAY_PAIR},
      {4, 0, 0, "sj sj bj bj", PLAY_FOUR_JOKERS},
      {4, 0, 0, "5 5 5 5", PLAY_BOMB},
      {4, 0, 0, "5 5 5 5 5", PLAY_BOMB5},
      {4, 0, 0, "5 5 5 5 5 5", PLAY_BOMB6},
      {4, 0, 0, "5 5 5 5 5 5 5", PLAY_BOMB7},
      {4, 0, 0, "5 5 5 5 5 5 5 5", PLAY_BOMB8},
      {4, 0, 0, "5 5 5 5 3", PLAY_INVALID},
      {4, 0, 0, "5 5 5 5 9 9", PLAY_INVALID},
      {4, 0, 0, "3 3 4 4 4", PLAY_TRIPLE_PAIR},
      {4, 0, 0, "3 3 4 4 5 5", PLAY_PAIR},
      {4, 0, 0, "3 3 3 4 4 4", PLAY_TRIPLE},
      {4, 0, 0, "3 3 3 4 4 4 5 5 6 6", PLAY_TRIPLE_PAIR},
      // The straight switch.
      {4, 0, 0, "3 4 5 6 7", PLAY_INVALID},
      {4, 1, 0, "3 4 5 6 7", PLAY_STRAIGHT},
      {4, 1, 0, "J Q K A 2", PLAY_INVALID},
      // The triple-with-single switch.
      {4, 0, 0, "3 3 3 4", PLAY_INVALID},
      {4, 0, 1, "3 3 3 4", PLAY_TRIPLE_SINGLE},
      {4, 0, 0, "3 3 3 4 4 4 5 6", PLAY_INVALID},
      {4, 0, 1, "3 3 3 4 4 4 5 6", PLAY_TRIPLE_SINGLE},
      {4, 0, 1, "3 3 3 3 4 4 4 4 5 6", PLAY_INVALID},
      // Switches change nothing with three players.
      {3, 0, 1, "3 4 5 6 7", PLAY_STRAIGHT},
      {3, 1, 0, "3 3 3 4", PLAY_TRIPLE_SINGLE},
  };
  // A fresh engine per row keeps one row's switches from affecting the next. ClassifyPlay is
  // passed a null top pointer, so the table also checks that the pointer may be absent.
  for (const ClassRow& r : rows) {
    Rules rules(r.players, r.straight, r.tripleSingle);
    EXPECT_EQ(rules.Classify(r.cards), r.type)
        << r.players << "p S" << r.straight << " T" << r.tripleSingle << ": " << r.cards;
    const std::vector<CARD_INFO> c = Cards(r.cards);
    EXPECT_EQ(rules.ClassifyPlay(c.data(), static_cast<int>(c.size()), nullptr), r.type)
        << r.players << "p S" << r.straight << " T" << r.tripleSingle << ": " << r.cards;
  }
}

// ClassifyPlay against ClassifyCards on one set: the same type, the rank
// ClassifyCards sorts first, and the set left as it was. Empty when they agree.
std::string PlayMismatch(Rules& rules, const CARD_INFO* set, int n) {
  // Fixed buffers of MAX_CARDS records, so callers must keep n at or below MAX_CARDS. The set goes
  // into two copies. One, sorted, is handed to ClassifyCards, which reorders it. The other,
  // before, is compared afterwards to prove that ClassifyPlay did not touch its input.
  CARD_INFO sorted[CCardRules::MAX_CARDS], before[CCardRules::MAX_CARDS];
  std::memcpy(sorted, set, sizeof(CARD_INFO) * static_cast<size_t>(n));
  std::memcpy(before, set, sizeof(CARD_INFO) * static_cast<size_t>(n));
  const int type = rules.ClassifyCards(sorted, n);
  int top = -1;
  const int play = rules.ClassifyPlay(set, n, &top);
  // Agreement needs all three: the same type, a top rank equal to the first rank after
  // ClassifyCards' sort, and the original bytes unchanged.
  if (play == type && top == sorted[0].nRank && std::memcmp(before, set, sizeof(CARD_INFO) * size_t(n)) == 0)
    return std::string();
  return "type " + std::to_string(play) + " for " + std::to_string(type) + ", top " + std::to_string(top) + " for " +
         std::to_string(sorted[0].nRank) + ": " + cardtext::Faces(before, n);
}

// The switches change separate rules: all off and all on cover them.
const int kRuleSets[][3] = {{3, 0, 0}, {4, 0, 0}, {4, 1, 1}};

// Every rank count of up to eight cards (the plays read from counts alone),
// any number of decks, under every rule set.
TEST(RulesClassify, PlayAgreesOnEveryShortSet) {
  // Each rule set gets its own engine, and the search stops at the first mismatch so the message
  // names one set.
  for (const auto& o : kRuleSets) {
    Rules rules(o[0], o[1], o[2]);
    CARD_INFO set[8];
    int n = 0;
    std::string bad;
    // Fills ranks from r down to 0 with at most `left` more cards: high ranks
    // come first, so the sort has work.
    auto fill = [&](auto&& self, int r, int left) -> void {
      if (r < 0) {
        // A leaf is reached once every rank has been chosen; empty sets are skipped, and only the
        // first mismatch is kept.
        if (n > 0 && bad.empty()) bad = PlayMismatch(rules, set, n);
        return;
      }
      // k copies of rank r are tried, from 0 up to the cards still allowed.
      for (int k = 0; k <= left && bad.empty(); ++k) {
        for (int i = 0; i < k; ++i) {
          std::memset(&set[n], 0, sizeof(CARD_INFO));
          // For jokers (r 13 or 14), 39 + r gives code 52 or 53, and each further copy adds 54 for
          // the next deck. For a plain rank, copy i has suit i % 4 and deck i / 4; the eighth copy
          // of rank 0, for example, is 13 * 3 + 0 + 54 = 93.
          CCardRules::SetCardFromCode(&set[n++], r >= 13 ? 39 + r + 54 * i : 13 * (i % 4) + r + 54 * (i / 4));
        }
        self(self, r - 1, left - k);
        // The k cards just pushed are popped, so n is back where it was before the next k is
        // tried.
        n -= k;
      }
    };
    // The search starts at the big joker (rank 14) with a budget of eight cards.
    fill(fill, 14, 8);
    EXPECT_EQ(bad, "") << o[0] << "p S" << o[1] << " T" << o[2];
  }
}

// Longer sets, and records not made from codes (a joker suit on a plain
// rank, ranks outside the deck), which take the sorting path.
TEST(RulesClassify, PlayAgreesOnLongAndOddSets) {
  // The fixed seed makes every failing round repeat on each run.
  std::mt19937 rng(7);
  for (const auto& o : kRuleSets) {
    Rules rules(o[0], o[1], o[2]);
    for (int round = 0; round < 3000; ++round) {
      // Set sizes run from 1 to MAX_CARDS, which fits the buffers in PlayMismatch.
      const int n = 1 + static_cast<int>(rng() % CCardRules::MAX_CARDS);
      // Few ranks make groups, runs and planes likely.
      const int lo = static_cast<int>(rng() % 13), span = 2 + static_cast<int>(rng() % 6);
      std::vector<CARD_INFO> set(static_cast<size_t>(n));
      for (CARD_INFO& c : set) {
        std::memset(&c, 0, sizeof c);
        // The rank is capped at 14; for example lo 11 with an offset of 6 gives 14.
        const int r = std::min(14, lo + static_cast<int>(rng() % span));
        CCardRules::SetCardFromCode(&c, r >= 13
                                            ? 39 + r + 54 * static_cast<int>(rng() % 2)
                                            : r + 13 * static_cast<int>(rng() % 4) + 54 * static_cast<int>(rng() % 2));
      }
      // Every fourth round, one card gets a suit that does not fit its rank: a joker suit on a
      // plain card, or suit 1 on a joker. Rounds with round % 4 == 2 instead get a rank outside
      // the deck, 15 when round % 3 is nonzero (round 2) and -2 otherwise (round 6).
      if (round % 4 == 1) {
        CARD_INFO& c = set[rng() % set.size()];
        c.nSuit = c.nSuit >= CCardRules::SUIT_JOKER ? 1 : CCardRules::SUIT_JOKER;
      } else if (round % 4 == 2) {
        set[rng() % set.size()].nRank = round % 3 ? 15 : -2;
      }
      ASSERT_EQ(PlayMismatch(rules, set.data(), n), "") << o[0] << "p round " << round;
    }
  }
  Rules rules(3);
  CARD_INFO one;
  CCardRules::SetCardFromCode(&one, 5);
  int top = 9;
  // A null set gives PLAY_INVALID and also resets top to 0; the second call checks that a count of
  // zero is invalid.
  EXPECT_EQ(rules.ClassifyPlay(nullptr, 1, &top), PLAY_INVALID);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(rules.ClassifyPlay(&one, 0, &top), PLAY_INVALID);
}

// ClassifyCards reorders its input in place, with the main group or the highest card of a run
// first.
TEST(RulesClassify, LeavesSetSortedWithMainGroupFirst) {
  Rules rules(3);
  std::vector<CARD_INFO> c = Cards("3 3 4 4 4");
  ASSERT_EQ(rules.ClassifyCards(c.data(), 5), PLAY_TRIPLE_PAIR);
  EXPECT_EQ(Faces(c.data(), 5), "4 4 4 3 3");
  std::vector<CARD_INFO> d = Cards("5 7 6 9 8");
  ASSERT_EQ(rules.ClassifyCards(d.data(), 5), PLAY_STRAIGHT);
  EXPECT_EQ(Faces(d.data(), 5), "9 8 7 6 5");
}

// Counts of zero, negative values, a null array and MAX_CARDS + 1 must all give PLAY_INVALID
// without reading the array.
TEST(RulesClassify, RejectsCountsOutsideTheArray) {
  Rules rules(3);
  std::vector<CARD_INFO> c = Cards("5");
  EXPECT_EQ(rules.ClassifyCards(c.data(), 0), PLAY_INVALID);
  EXPECT_EQ(rules.ClassifyCards(c.data(), -3), PLAY_INVALID);
  EXPECT_EQ(rules.ClassifyCards(nullptr, 1), PLAY_INVALID);
  std::vector<CARD_INFO> big(CCardRules::MAX_CARDS);
  EXPECT_EQ(rules.ClassifyCards(big.data(), CCardRules::MAX_CARDS + 1), PLAY_INVALID);
}

struct CompareRow {
  int players;
  const char* a;
  const char* b;
  // The rows show what the exact value is. Plays of the same type and size give the difference of
  // their leading ranks, so "2" against "3" is 12 - 0 = 12. A bomb or rocket beating another type
  // gives 1 or -1; a mismatch gives -1, and 0 means both sets are invalid or equal.
  int result;  // exact value
};

TEST(RulesCompare, Table) {
  const CompareRow rows[] = {
      {3, "4", "3", 1},
      {3, "K", "A", -1},
      {3, "2", "3", 12},
      {3, "bj", "sj", 1},
      {3, "4 5 6 7 8", "3 4 5 6 7", 1},
      {3, "4 5 6 7 8 9", "3 4 5 6 7", -1},  // same type, other size
      {3, "5 6 7 8 9", "3 4 5 6 7 8", -1},
      {3, "6 6 6 5 5", "4 4 4 A A", 2},
      {3, "sj bj", "2 2 2 2", 1},
      {3, "2 2 2 2", "sj bj", -1},
      {3, "3 3 3 3", "A", 1},
      {3, "3 3 3 3", "10 J Q K A", 1},
      {3, "A", "3 3 3 3", -1},
      {3, "4 4 4 4", "3 3 3 3", 1},
      {3, "4 4 4 4 9 9", "3 3 3 3 7 8", 1},
      {3, "4 4 4 4 7 8", "3 3 3 3 9 9", -1},
      // A run of fours with pairs is not a stronger four with two singles.
      {3, "4 4 4 4 5 5 5 5 9 9 10 10", "3 3 3 3 7 8", -1},
      {3, "5 5 5 5 6 6 6 6 9 9 10 10", "3 3 3 3 4 4 4 4 7 8 9 J", 2},
      {3, "3 3 3 3 4 4 4 4 9 9 10 10", "5 5 5 5 6 6 6 6 7 8 9 J", -2},
      {3, "3 3 3", "4 5", -1},
      {3, "4 5", "3 3 3", -1},
      {3, "4 5", "6 8", 0},
      {3, "sj bj", "sj bj", 0},
      {4, "3 3 3 3 3", "A A A A", 1},
      {4, "A A A A", "3 3 3 3 3", -1},
      {4, "3 3 3 3 3 3", "2 2 2 2 2", 1},
      {4, "4 4 4 4 4", "3 3 3 3 3", 1},
      {4, "sj sj bj bj", "2 2 2 2 2 2 2 2", 1},
      {4, "sj sj bj bj", "sj sj bj bj", 0},
      {4, "2 2 2 2 2 2 2 2", "sj sj bj bj", -1},
      {4, "3 3 3 3", "A A", 1},
      {4, "A A", "3 3 3 3", -1},
      {4, "3 4 5 6 7", "3 3 3 3", -1},
      {4, "4 5 6 7 8", "3 4 5 6 7", 0},  // straights are off: both invalid
  };
  // Each row runs with both switches off; the single check after the loop turns straights on for
  // four players.
  for (const CompareRow& r : rows) {
    Rules rules(r.players);
    EXPECT_EQ(rules.Compare(r.a, r.b), r.result) << r.players << "p: " << r.a << " vs " << r.b;
  }
  Rules straight(4, 1, 0);
  EXPECT_EQ(straight.Compare("4 5 6 7 8", "3 4 5 6 7"), 1);
}

TEST(RulesBombs, CountBombs) {
  struct Row {
    int players;
    const char* hand;
    int bombs;
  } rows[] = {
      {3, "7 7 7 7", 1},
      {3, "9 9 9 9 5 5 5 5 3", 2},
      {3, "9 9 9 5 5 5 3", 0},
      {3, "sj bj", 0},
      {3, "sj bj 3 3 3 3 K", 1},
      {3, "3", 0},
      {3, "", 0},
      {4, "sj sj bj bj 3 3 3 3", 2},
      {4, "5 5 5 5 5 5 3 2 2 2 2", 2},
      {4, "sj sj bj 5 5 5 5 5", 1},
  };
  // A new engine per row gives each hand a fresh seat.
  for (const Row& r : rows) {
    Rules rules(r.players);
    EXPECT_EQ(rules.Bombs(r.hand), r.bombs) << r.hand;
  }
  // Positions outside the seats, such as -1 and 4, count no bombs rather than fail.
  Rules rules(3);
  EXPECT_EQ(rules.CountBombs(-1), 0);
  EXPECT_EQ(rules.CountBombs(4), 0);
}

}  // namespace
