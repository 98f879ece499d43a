// calvox holidays import: a notice of the State Council's General Office, as the user
// brings it, made into the user's year file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Holidays.h"
#include "cli/Output.h"
#include "holidays/HolidayCalendar.h"
#include "holidays/HolidayTexts.h"
#include "holidays/Import.h"
#include "holidays/NoticeReader.h"
#include "holidays/YearFile.h"

namespace calvox::cli {
namespace {

using holidays::DayKind;

// A saved page of gov.cn with its scripts is some hundred KiB; a notice's text 2 KiB.
constexpr std::size_t kMaxNoticeSize = 4 << 20;

void Tell(std::string_view line) { std::cerr << "calvox: " << Escaped(line) << std::endl; }

// Reads all of fd, at most kMaxNoticeSize bytes; blocking is right here, for a pipe.
std::optional<std::string> ReadAll(int fd, std::string& error) {
  std::string bytes;
  char block[65536];
  while (true) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return bytes;
    bytes.append(block, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxNoticeSize) {
      error = "larger than " + std::to_string(kMaxNoticeSize >> 20) + " MiB; not a notice";
      return std::nullopt;
    }
  }
}

}  // namespace

int RunHolidaysImport(const HolidaysImport& request) {
  if (!request.Source.empty() && !holidays::IsNoticeAddress(request.Source)) {
    Tell("--source \"" + request.Source + "\" is not an http or https address");
    return 2;
  }
  std::string error;
  std::optional<std::string> bytes;
  const bool fromStdin = !request.File || *request.File == "-";
  if (fromStdin) {
    bytes = ReadAll(STDIN_FILENO, error);
  } else {
    const int fd = ::open(request.File->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      Tell("cannot read " + *request.File + ": " + std::strerror(errno));
      return 2;
    }
    bytes = ReadAll(fd, error);
    ::close(fd);
  }
  const std::string from = fromStdin ? std::string("standard input") : *request.File;
  if (!bytes) {
    Tell("cannot read " + from + ": " + error);
    return 1;
  }

  auto decoded = holidays::DecodeNotice(*bytes);
  if (auto* fault = std::get_if<holidays::NoticeError>(&decoded)) {
    Tell(from + ": " + fault->Message);
    return 1;
  }
  // An amendment alone changes what stands for its year now.
  holidays::HolidayCalendar standing;
  auto read = holidays::ReadNotice(std::get<holidays::NoticeText>(decoded), request.Source,
                                   [&standing](int year) { return standing.ArrangementOf(year); });
  if (auto* fault = std::get_if<holidays::NoticeError>(&read)) {
    Tell(fault->Message + (fault->NeedsAddress ? " (give it with --source URL)" : ""));
    return 1;
  }
  const holidays::NoticeReading& reading = std::get<holidays::NoticeReading>(read);
  const bool colour = ColourWanted();
  Output out;
  out << holidays::ReadingText(reading.Result, [colour](DayKind kind) {
    return colour ? StyledBadge(kind) : std::string(holidays::BadgeTextOf(kind));
  });
  if (!out.Flush()) return 1;

  const holidays::ImportPlan plan = holidays::PlanImport(reading, holidays::DefaultHolidayFolders());
  if (!plan.Fault.empty()) {
    Tell(plan.Fault + "; nothing written");
    return 1;
  }
  if (plan.Same) {
    Tell(plan.Standing + " holds this arrangement already; nothing written");
    return 0;
  }
  if (!plan.Differences.empty()) {
    out << "\n与" << (plan.UserFile ? plan.Standing : std::to_string(plan.Year) + "年已安装的数据") << "不同：\n";
    for (const auto& line : plan.Differences) out << line << '\n';
    if (!out.Flush()) return 1;
  }
  if (request.DryRun) {
    Tell("--dry-run: nothing written to " + plan.Target.string());
    return 0;
  }
  if (plan.NeedsReplace() && !request.Replace) {
    Tell("the notice differs from " + plan.Standing + "; nothing written (--replace writes " + plan.Target.string() +
         (plan.UserFile ? ", keeping the old file as " + plan.Target.filename().string() + ".bak)" : ")"));
    return 1;
  }
  if (const std::string fault = holidays::CarryOut(plan); !fault.empty()) {
    Tell(fault + "; nothing written");
    return 1;
  }
  out << "\n已写入 " << plan.Target.string() << '\n';
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli
