// One section of the theme file as the system's profile reader lists it, answering look-ups as
// that reader answers them key by key. The skin reads dozens of values for every box and
// caption it draws; asked one by one, each read opened the file and its registry mapping again.
// Portable (no window system), so it is tested natively.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skin {

class ThemeSection {
 public:
  // LIST as GetPrivateProfileSection gives it: "name=value" entries, each with its zero, ended
  // by one more zero; LENGTH counts the bytes up to the final zero. A list without its final
  // zero ends at LENGTH. (The list leaves out comment lines; lines without "=" stay in it.)
  void Assign(const char* list, size_t length);

  // What GetPrivateProfileString answers for KEY with a buffer of CAP bytes: the value of the
  // first entry of that name (letters compared without regard to case), without one pair of
  // enclosing quotes; DEF without its trailing spaces when there is no such entry or it has no
  // "="; at most CAP - 1 bytes, never half a double-byte character. Nothing for a key the list
  // cannot answer for (empty, or a comment's name): the caller asks the system.
  std::optional<std::string> Value(const char* key, const char* def, size_t cap) const;

  // What GetPrivateProfileInt answers for KEY, when the value is a plain number ("+" and up to
  // nine digits) or missing or empty (then DEF). False for any other value: the caller asks
  // the system, whose reading of signs, prefixes and trailing text this does not repeat.
  bool IntValue(const char* key, int def, int* out) const;

  bool Empty() const { return m_entries.empty(); }

 private:
  struct Entry {
    std::string name;
    std::string value;
    bool hasValue;  // the line had "="
  };
  const Entry* Find(const char* key) const;

  std::vector<Entry> m_entries;
};

// TEXT cut to at most MAX bytes without splitting a double-byte (GBK) character.
std::string CutWholeCharacters(const std::string& text, size_t max);

// Byte-wise comparison of profile names, ASCII letters without regard to case (the file's
// double-byte names have no case).
bool ThemeNamesEqual(const std::string& a, const char* b);

}  // namespace skin
