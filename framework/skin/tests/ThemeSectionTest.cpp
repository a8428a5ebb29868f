// The theme section reader answers as the system's profile reader does key by key: first entry
// of a name, letters without case, one pair of quotes off, the buffer's cut, trimmed defaults,
// and plain numbers only.
#include <gtest/gtest.h>

#include <string>

#include "ThemeSection.h"

using skin::ThemeSection;

namespace {
// A literal list: its last explicit zero ends the last entry, the literal's own is the final one.
template <size_t N>
ThemeSection Listed(const char (&list)[N]) {
  ThemeSection s;
  s.Assign(list, N - 1);
  return s;
}
}  // namespace

TEST(ThemeSection, ValuesAsTheProfileReaderGivesThem) {
  const ThemeSection s = Listed(
      "Title=Hello\0title=second\0Quoted=\"a b\"\0Single='x'\0Half=\"open\0Lone=\"\0Mixed=\"a'\0Empty=\0"
      "NoEquals\0\xCE\xC4=gbk\0");
  struct Case {
    const char* key;
    const char* def;
    size_t cap;
    const char* want;
  } cases[] = {
      {"title", "d", 512, "Hello"},  // the first of two, without regard to case
      {"TITLE", "d", 512, "Hello"},
      {"Quoted", "d", 512, "a b"},
      {"Single", "d", 512, "x"},
      {"Half", "d", 512, "\"open"},
      {"Lone", "d", 512, "\""},
      {"Mixed", "d", 512, "\"a'"},
      {"Empty", "d", 512, ""},
      {"NoEquals", "d", 512, "d"},  // a line without "=" is no value
      {"\xCE\xC4", "d", 512, "gbk"},
      {"missing", "def  ", 512, "def"},  // a default loses its trailing spaces
      {"missing", nullptr, 512, ""},
      {"missing", "default", 4, "def"},
      {"Title", "d", 3, "He"},
      {"Title", "d", 1, ""},
      {"Title", "d", 0, ""},
      // Cut quoted values: "a b" is 5 bytes; after the opening quote 4 remain.
      {"Quoted", "d", 5, "a b"},
      {"Quoted", "d", 4, "a "},
      {"Quoted", "d", 3, "a "},
      {"Quoted", "d", 2, "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Value(c.key, c.def, c.cap), c.want) << c.key << " cap " << c.cap;
}

TEST(ThemeSection, NumbersOnlyWhenPlain) {
  const ThemeSection s = Listed("A=12\0B=+7\0C=\0D=-3\0E=0x10\0F=12px\0G=1234567890\0H=\"42\"\0");
  struct Case {
    const char* key;
    bool plain;
    int want;
  } cases[] = {
      {"A", true, 12},       {"B", true, 7},  {"C", true, 99},  // empty: the default
      {"missing", true, 99}, {"D", false, 0}, {"E", false, 0},
      {"F", false, 0},       {"G", false, 0}, {"H", true, 42},  // quotes come off before the number is read
  };
  for (const Case& c : cases) {
    int n = -1;
    EXPECT_EQ(s.IntValue(c.key, 99, &n), c.plain) << c.key;
    if (c.plain) EXPECT_EQ(n, c.want) << c.key;
  }
}

TEST(ThemeSection, ListsCutShortOrEmpty) {
  // Without its final zero the list ends at the length; an empty list has no entries.
  ThemeSection cut;
  cut.Assign("a=1\0b=2", 7);
  EXPECT_EQ(cut.Value("b", "", 64), "2");
  // A value of double-byte text cut by the buffer.
  cut.Assign("t=\xCB\xCE\xCC\xE5", 6);
  EXPECT_EQ(cut.Value("t", "", 4), "\xCB\xCE");
  cut.Assign("", 0);
  EXPECT_TRUE(cut.Empty());
  ThemeSection none;
  none.Assign(nullptr, 10);
  EXPECT_EQ(none.Value("a", "x", 64), "x");
  int n = 0;
  EXPECT_FALSE(none.IntValue(";a", 1, &n));
}
