#include "cli/SyncSetting.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "dates/CalendarFolder.h"

namespace calvox::cli {
namespace {

// Settings files are small; anything larger is not one and is not read.
constexpr std::streamsize kMaxSettingsBytes = 64 * 1024;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value as the window's settings writer stores it: perhaps quoted, with backslash escapes.
std::optional<std::string> Decoded(std::string_view stored) {
  if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') stored = stored.substr(1, stored.size() - 2);
  if (stored.starts_with("@@")) {
    stored.remove_prefix(1);
  } else if (stored.starts_with('@')) {
    return std::nullopt;  // a typed value, not a text
  }
  std::string value;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c != '\\' || i + 1 == stored.size()) {
      value += c;
      continue;
    }
    const char e = stored[++i];
    switch (e) {
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case '\\': value += '\\'; break;
      case '"': value += '"'; break;
      case 'x':
        if (i + 2 < stored.size() && HexDigit(stored[i + 1]) >= 0 && HexDigit(stored[i + 2]) >= 0) {
          value += static_cast<char>(HexDigit(stored[i + 1]) * 16 + HexDigit(stored[i + 2]));
          i += 2;
          break;
        }
        [[fallthrough]];
      default: value += '\\'; value += e;
    }
  }
  return value;
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string folder =
      config != nullptr && config[0] == '/' ? config : std::string(home != nullptr ? home : "") + "/.config";
  return folder + "/Calvox/Calvox.ini";
}

std::optional<std::string> ConfiguredVdir() {
  std::ifstream in(SettingsPath(), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(kMaxSettingsBytes) + 1, '\0');
  in.read(text.data(), kMaxSettingsBytes + 1);
  if (in.gcount() > kMaxSettingsBytes) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));

  std::optional<std::string> found;
  bool inSync = false;
  std::istringstream lines(text);
  for (std::string raw; std::getline(lines, raw);) {
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      inSync = line == "[" + std::string(dates::kSyncSection) + "]";
      continue;
    }
    const auto eq = line.find('=');
    if (!inSync || eq == std::string_view::npos || Trimmed(line.substr(0, eq)) != dates::kVdirKey) continue;
    found = Decoded(Trimmed(line.substr(eq + 1)));
  }
  if (!found || found->empty()) return std::nullopt;
  if (found->starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return std::nullopt;
    found = std::string(home) + found->substr(1);
  }
  return found;
}

}  // namespace calvox::cli
