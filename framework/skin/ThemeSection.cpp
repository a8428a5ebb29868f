/*
 * Answers profile look-ups from a section that is listed once. Assign splits the zero-separated
 * list into name/value entries, and Find returns the first entry whose name matches under
 * ThemeNamesEqual. Value shapes the answer the way the system's string reader would, and IntValue
 * is built on Value. CutWholeCharacters bounds every answer so it fits the caller's buffer less
 * its terminating zero.
 */
#include "ThemeSection.h"

#include <cstring>

namespace skin {

namespace {
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string CutWholeCharacters(const std::string& text, size_t max) {
  size_t n = 0;
  while (n < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    // A byte from 0x81 to 0xFE starts a double-byte character only when a trail byte follows it; a
    // lead byte at the very end counts alone. For "a" followed by a lead and a trail byte with MAX
    // 2, the pair would reach byte 3, so only "a" is kept.
    const size_t step = c >= 0x81 && c <= 0xFE && n + 1 < text.size() ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return text.substr(0, n);
}

bool ThemeNamesEqual(const std::string& a, const char* b) {
  if (!b) return false;
  size_t i = 0;
  // Returns false as soon as B ends early or a byte differs. After the loop B must end too, so a
  // prefix of A's name never matches.
  for (; i < a.size(); ++i)
    if (!b[i] || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return b[i] == 0;
}

void ThemeSection::Assign(const char* list, size_t length) {
  m_entries.clear();
  if (!list) return;
  size_t at = 0;
  // A zero where an entry would start is the list's final zero. An entry missing its own zero runs
  // to LENGTH, and the step past it leaves the loop.
  while (at < length && list[at]) {
    const char* entry = list + at;
    const void* zero = std::memchr(entry, 0, length - at);
    const size_t n = zero ? size_t(static_cast<const char*>(zero) - entry) : length - at;
    const char* eq = static_cast<const char*>(std::memchr(entry, '=', n));
    Entry e;
    e.hasValue = eq != nullptr;
    if (eq) {
      e.name.assign(entry, size_t(eq - entry));
      e.value.assign(eq + 1, n - size_t(eq - entry) - 1);
    } else {
      e.name.assign(entry, n);
    }
    m_entries.push_back(std::move(e));
    at += n + 1;
  }
}

const ThemeSection::Entry* ThemeSection::Find(const char* key) const {
  if (!key) return nullptr;
  for (const Entry& e : m_entries)
    if (ThemeNamesEqual(e.name, key)) return &e;
  return nullptr;
}

std::optional<std::string> ThemeSection::Value(const char* key, const char* def, size_t cap) const {
  // Comment lines are not listed, yet the system finds them by name.
  if (!key || !*key || *key == ';') return std::nullopt;
  // A zero-byte buffer holds nothing, not even the terminating zero.
  if (cap == 0) return std::string();
  const Entry* e = Find(key);
  std::string out;
  if (!e || !e->hasValue) {
    out = def ? def : "";
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return CutWholeCharacters(out, cap - 1);
  }
  // One pair of quotes goes, as the reader takes them off: the opening one always, the last
  // character kept only when the buffer is shorter than what follows the opening quote.
  const std::string& v = e->value;
  const bool quoted = v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
  if (!quoted) return CutWholeCharacters(v, cap - 1);
  const std::string inner = v.substr(1);
  // For the value "abc" in quotes, INNER is abc plus the closing quote, four bytes. With CAP 512
  // the closing quote is popped, giving abc. With CAP 3, OUT is already ab and is kept, since CAP
  // is below INNER's four bytes.
  out = inner.substr(0, cap - 1);
  if (cap >= inner.size() && !out.empty()) out.pop_back();
  return CutWholeCharacters(out, cap - 1);
}

bool ThemeSection::IntValue(const char* key, int def, int* out) const {
  // The system reads the number from a 30-character buffer.
  const std::optional<std::string> value = Value(key, "", 30);
  if (!value) return false;
  const std::string& v = *value;
  if (v.empty()) {
    *out = def;
    return true;
  }
  size_t i = v[0] == '+' ? 1 : 0;
  // A lone "+" or more than nine digits goes back to the system; nine digits at most keep N within
  // int's range.
  if (i == v.size() || v.size() - i > 9) return false;
  int n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
    n = n * 10 + (v[i] - '0');
  }
  *out = n;
  return true;
}

}  // namespace skin
