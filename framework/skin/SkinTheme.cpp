#include "SkinTheme.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "NetSkinFolder.h"
#include "QKBitmap.h"
#include "ResCore.h"
#include "ResLoad.h"
#include "ThemeSection.h"
#include "resource.h"

const char* const kSkinDialogSection = "QKDLG";

// ---- theme values ------------------------------------------------------------------------
// The theme file's sections are listed once and kept while the file stays as it was (the same
// time of last writing and size, as the system's own profile reader checks): a value read one
// by one went to the file and to the registry's profile mapping each time, some forty times
// for each box the table opens.
namespace {
struct ThemeFileCache {
  std::mutex lock;
  std::string path;
  bool present = false;
  FILETIME written = {0, 0};
  ULONGLONG size = 0;
  // Folded section name -> its entries; null for a section too long to list whole (read key
  // by key).
  std::map<std::string, std::unique_ptr<skin::ThemeSection>> sections;
};
ThemeFileCache& ThemeCache() {
  static ThemeFileCache cache;
  return cache;
}

std::string FoldedName(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The section as listed from the current theme file, or null when it must be read key by key.
// Called with the cache's lock held.
const skin::ThemeSection* ThemeSectionOf(ThemeFileCache& c, const char* section) {
  const char* path = g_ConfigPaths.themeFile;
  WIN32_FILE_ATTRIBUTE_DATA a;
  const bool present = ::GetFileAttributesExA(path, GetFileExInfoStandard, &a) != FALSE;
  const ULONGLONG size = present ? (ULONGLONG(a.nFileSizeHigh) << 32) | a.nFileSizeLow : 0;
  if (c.path != path || c.present != present ||
      (present && (::CompareFileTime(&c.written, &a.ftLastWriteTime) != 0 || c.size != size))) {
    c.sections.clear();
    c.path = path;
    c.present = present;
    c.written = present ? a.ftLastWriteTime : FILETIME{0, 0};
    c.size = size;
  }
  const std::string name = FoldedName(section);
  auto it = c.sections.find(name);
  if (it == c.sections.end()) {
    // The system lists at most 32767 characters of a section: a longer one is not cached.
    std::vector<char> list(32767 + 2);
    const DWORD n = ::GetPrivateProfileSectionA(section, list.data(), (DWORD)list.size(), path);
    std::unique_ptr<skin::ThemeSection> s;
    if (n < list.size() - 2) {
      s.reset(new skin::ThemeSection);
      s->Assign(list.data(), n);
    }
    it = c.sections.emplace(name, std::move(s)).first;
  }
  return it->second.get();
}
}  // namespace

std::string SkinThemeString(const char* section, const char* key, const char* def) {
  if (!g_ConfigPaths.pathsSet || !section || !key) return def ? def : "";
  char value[512] = "";
  {
    ThemeFileCache& c = ThemeCache();
    std::lock_guard<std::mutex> hold(c.lock);
    const skin::ThemeSection* s = ThemeSectionOf(c, section);
    std::optional<std::string> v = s ? s->Value(key, def, sizeof value) : std::nullopt;
    if (v) return std::move(*v);
  }
  ::GetPrivateProfileStringA(section, key, def ? def : "", value, sizeof value, g_ConfigPaths.themeFile);
  return value;
}

int SkinThemeInt(const char* section, const char* key, int def) {
  if (!g_ConfigPaths.pathsSet || !section || !key) return def;
  {
    ThemeFileCache& c = ThemeCache();
    std::lock_guard<std::mutex> hold(c.lock);
    const skin::ThemeSection* s = ThemeSectionOf(c, section);
    int n = 0;
    if (s && s->IntValue(key, def, &n)) return n;
  }
  return (int)::GetPrivateProfileIntA(section, key, def, g_ConfigPaths.themeFile);
}

COLORREF SkinThemeColor(const char* section, const char* key, COLORREF def) {
  if (!g_ConfigPaths.pathsSet || !section || !key) return def;
  {
    ThemeFileCache& c = ThemeCache();
    std::lock_guard<std::mutex> hold(c.lock);
    // As ReadIniColor reads it: a 64-byte buffer, no default text.
    const skin::ThemeSection* s = ThemeSectionOf(c, section);
    const std::optional<std::string> v = s ? s->Value(key, "", 64) : std::nullopt;
    if (v) return ParseIniColorText(v->c_str(), def);
  }
  return ReadIniColor(section, key, def, g_ConfigPaths.themeFile);
}

std::string SkinDlgString(const char* section, const char* key, const char* def) {
  std::string base = SkinThemeString(kSkinDialogSection, key, def);
  return SkinThemeString(section, key, base.c_str());
}

int SkinDlgInt(const char* section, const char* key, int def) {
  return SkinThemeInt(section, key, SkinThemeInt(kSkinDialogSection, key, def));
}

COLORREF SkinDlgColor(const char* section, const char* key, COLORREF def) {
  return SkinThemeColor(section, key, SkinThemeColor(kSkinDialogSection, key, def));
}

std::string SkinImagePath(const std::string& value) {
  if (value.empty()) return value;
  if (value.find(':') != std::string::npos) return value;
  // A net skin in force brings its own pictures in its theme folder.
  return NetSkinPicture("\\theme\\" + value, std::string(g_ConfigPaths.themeFolder) + value);
}

HICON SkinLoadThemeIcon(const char* section, const char* key) {
  std::string name = SkinThemeString(section, key, "");
  if (name.empty()) return nullptr;
  return (HICON)::LoadImageA(nullptr, SkinImagePath(name).c_str(), IMAGE_ICON, 64, 64, LR_LOADFROMFILE);
}

BOOL SkinPathsSet() { return g_ConfigPaths.pathsSet; }

// ---- region cache ----------------------------------------------------------------------

namespace {
struct CachedRegion {
  std::string name;
  HRGN region;
};
std::vector<CachedRegion>& Cache() {
  static std::vector<CachedRegion> cache;  // newest first
  return cache;
}
bool SameName(const std::string& a, const char* b) { return ::lstrcmpiA(a.c_str(), b) == 0; }

HRGN CopyRegion(HRGN from) {
  HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
  if (copy && ::CombineRgn(copy, from, nullptr, RGN_COPY) == ERROR) {
    ::DeleteObject(copy);
    copy = nullptr;
  }
  return copy;
}
}  // namespace

HRGN SkinRegionCacheCopy(const char* name, HBITMAP picture) {
  if (!name || !*name) return nullptr;
  auto& cache = Cache();
  for (const CachedRegion& e : cache)
    if (SameName(e.name, name)) return CopyRegion(e.region);
  HRGN made = BitmapToRegionKeyed(picture, 0, 0);
  if (!made) return nullptr;
  cache.insert(cache.begin(), CachedRegion{name, made});
  return CopyRegion(made);
}

void SkinRegionCacheEmpty() {
  for (const CachedRegion& e : Cache()) ::DeleteObject(e.region);
  Cache().clear();
}

int SkinRegionCacheCount() { return (int)Cache().size(); }

// ---- sounds, fonts, animation ------------------------------------------------------------

namespace {
SkinSoundPlayer g_soundPlayer = nullptr;
}
void SetSkinSoundPlayer(SkinSoundPlayer player) { g_soundPlayer = player; }
void SkinPlaySound(UINT nSoundId) {
  if (nSoundId && g_soundPlayer) g_soundPlayer(nSoundId);
}

BOOL SkinCreateTitleFont(CFont& font, const char* face) {
  CString name;
  if (face && *face)
    name = face;
  else if (!name.LoadString(IDS_TITLEFONT) || name.IsEmpty())
    name = VESK_FACE_SONG;
  font.DeleteObject();
  return font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name);
}

CSkinAnimationOff::CSkinAnimationOff() {
  m_saved.cbSize = sizeof m_saved;
  m_bRead = ::SystemParametersInfoA(SPI_GETANIMATION, sizeof m_saved, &m_saved, 0);
  if (m_bRead) {
    ANIMATIONINFO off = m_saved;
    off.iMinAnimate = 0;
    ::SystemParametersInfoA(SPI_SETANIMATION, sizeof off, &off, 0);
  }
}

CSkinAnimationOff::~CSkinAnimationOff() {
  if (m_bRead) ::SystemParametersInfoA(SPI_SETANIMATION, sizeof m_saved, &m_saved, 0);
}
