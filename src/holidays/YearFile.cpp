#include "holidays/YearFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace calvox::holidays {
namespace {

std::string Iso(engine::DayNumber n) {
  const engine::CivilDate d = engine::CivilDateOf(n);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// A comment is one line of text: no line breaks or other control characters in it.
std::string CommentLine(std::string_view text) {
  std::string line = "# ";
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line.push_back(c);
  return line;
}

struct Lines {
  std::vector<std::string> Headers;
  std::vector<std::vector<std::string>> Blocks;  // per period: its line and its working days'
  std::vector<std::string> Rest;                 // working days of no period
};

Lines LinesOf(const Arrangement& a) {
  Lines lines;
  lines.Headers.push_back("title: " + a.Title);
  lines.Headers.push_back("published: " + a.Published);
  lines.Headers.push_back("source: " + a.Source);
  for (const auto& amendment : a.Amendments) lines.Headers.push_back("amendment: " + amendment);
  for (const auto& h : a.OneTime)
    lines.Headers.push_back("onetime: " + h.Name + " " + h.Title + " " + h.Published + " " + h.Source);
  std::vector<bool> told(a.WorkingDays.size(), false);
  for (const Period& p : a.Periods) {
    std::vector<std::string> block{"休 " + Iso(p.From) + " " + Iso(p.To) + " " + std::string(DisplayNameOf(p))};
    for (std::size_t i = 0; i < a.WorkingDays.size(); ++i) {
      const WorkingDay& w = a.WorkingDays[i];
      if (told[i] || w.Name != p.Name || w.OwnName != p.OwnName) continue;
      told[i] = true;
      block.push_back("班 " + Iso(w.Day) + " " + std::string(DisplayNameOf(w)));
    }
    lines.Blocks.push_back(std::move(block));
  }
  for (std::size_t i = 0; i < a.WorkingDays.size(); ++i)
    if (!told[i])
      lines.Rest.push_back("班 " + Iso(a.WorkingDays[i].Day) + " " + std::string(DisplayNameOf(a.WorkingDays[i])));
  return lines;
}

std::string SystemError(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string YearFileTextOf(const Arrangement& a, const std::vector<std::string>& comments,
                           std::string_view firstComment) {
  const Lines lines = LinesOf(a);
  std::string text;
  if (!firstComment.empty()) text += CommentLine(firstComment) + "\n";
  for (const auto& h : lines.Headers) text += h + "\n";
  for (std::size_t i = 0; i < lines.Blocks.size(); ++i) {
    text += "\n";
    if (i < comments.size() && !comments[i].empty()) text += CommentLine(comments[i]) + "\n";
    for (const auto& line : lines.Blocks[i]) text += line + "\n";
  }
  if (!lines.Rest.empty()) text += "\n";
  for (const auto& line : lines.Rest) text += line + "\n";
  return text;
}

std::vector<std::string> EntryLinesOf(const Arrangement& a) {
  Lines lines = LinesOf(a);
  std::vector<std::string> all = std::move(lines.Headers);
  for (auto& block : lines.Blocks) all.insert(all.end(), block.begin(), block.end());
  all.insert(all.end(), lines.Rest.begin(), lines.Rest.end());
  return all;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();

  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return SystemError("cannot write in", folder);
  std::string fault;
  std::size_t done = 0;
  while (done < text.size() && fault.empty()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      fault = SystemError("cannot write", temporary);
    else
      done += static_cast<std::size_t>(n);
  }
  if (fault.empty() && ::fchmod(fd, 0644) != 0) fault = SystemError("cannot set the mode of", temporary);
  if (fault.empty() && ::fsync(fd) != 0) fault = SystemError("cannot write", temporary);
  if (::close(fd) != 0 && fault.empty()) fault = SystemError("cannot write", temporary);
  if (fault.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) fault = SystemError("cannot replace", path);
  if (!fault.empty()) {
    ::unlink(temporary.c_str());
    return fault;
  }
  // The rename itself reaches the disk with the folder.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace calvox::holidays
