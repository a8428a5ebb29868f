// Link markup and line breaking over arbitrary bytes (texts come from the server), and the same
// bytes as a listed theme section (a net skin's theme file is downloaded).
#include <cstddef>
#include <cstdint>
#include <string>

#include "SkinLayout.h"
#include "ThemeSection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const skin::TextPiece& p : skin::ParseLinkText(text)) {
    total += p.text.size();
    if (p.kind == skin::TextPiece::kLink) (void)skin::SafeLinkAddress(p.address);
  }
  if (total > size) __builtin_trap();
  (void)skin::SplitMessageLines(text);
  (void)skin::ParseSysMenuStyle(text.c_str());
  char buf[16];
  skin::CopyTextBounded(buf, sizeof buf, text.c_str());
  skin::ThemeSection section;
  section.Assign(text.data(), text.size());
  for (size_t cap : {size_t(0), size_t(1), size_t(2), size_t(30), size_t(512)}) {
    const std::optional<std::string> v = section.Value("titlecolor", "def ", cap);
    if (!v || (cap && v->size() >= cap)) __builtin_trap();
  }
  int n = 0;
  (void)section.IntValue("SysBtnTop", 3, &n);
  return 0;
}
