// calvox dates export: a folder of .ics files, one event each (a "vdir"), kept true to the
// 纪念日 for a synchroniser such as vdirsyncer to carry to a CalDAV server.
//
// The folder is shared with the synchroniser and perhaps other programs, so only files named
// as Calvox names them (date-ID-YEAR@calvox.ics) are ever replaced or removed, and every
// replacement is a rename of a complete file: whoever reads the folder at any moment sees
// each event old or new, never half written. A run that finds nothing changed writes
// nothing, since every write is work for the synchroniser and for each device behind it.
//
// Knowing that an event is unchanged must not mean reading thousands of files, so the
// folder holds a note of its own (.calvox-vdir, which synchronisers pass over, as they take
// only *.ics): for each of our files its inode, SEQUENCE and a fingerprint of what the event
// says. A file whose inode is not the noted one (replaced by someone else, or written by a
// run that could not note it) is read instead; the note is a cache, never the truth.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calvox/Version.h"
#include "cli/DateArguments.h"
#include "cli/DateEvents.h"
#include "cli/DatesCommand.h"
#include "cli/IcsCalendar.h"
#include "cli/IcsText.h"
#include "cli/Output.h"
#include "dates/Occurrence.h"
#include "engine/DayNumber.h"

namespace calvox::cli {
namespace {

using engine::DayNumber;

constexpr const char* kNoteName = ".calvox-vdir";
constexpr std::string_view kTempPrefix = ".calvox-tmp-";
// The first line of the note; a new form of the events (another property, other words)
// takes a new one, so that every event is written again once.
constexpr std::string_view kNoteHead = "calvox-vdir 1\n";
constexpr std::string_view kFingerprintProperty = "X-CALVOX-FINGERPRINT";
// Up to this many new files are synced one by one, more with one sync of the file system.
constexpr std::size_t kSyncedOneByOne = 200;

// One occurrence: the 纪念日's id and the year, which our file names carry.
struct Key {
  std::int64_t Id = 0;
  int Year = 0;
  friend bool operator==(const Key&, const Key&) = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const noexcept {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.Id) * 16777619ULL ^
                                      static_cast<std::uint64_t>(k.Year));
  }
};
template <typename T>
using ByKey = std::unordered_map<Key, T, KeyHash>;

std::string NameOf(const Key& k) { return DateEventUid(k.Id, k.Year) + ".ics"; }

// The key of date-ID-YEAR@calvox.ics, the names of our files, and of no other name.
std::optional<Key> KeyOf(std::string_view name) {
  constexpr std::string_view head = "date-", tail = "@calvox.ics";
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return std::nullopt;
  const std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
  const auto dash = middle.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size() || dash > 18 || middle.size() - dash > 5)
    return std::nullopt;
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return std::nullopt;
  // a name with leading zeros is not one we write (checked here rather than by composing our
  // name again: a run with nothing to do reads two names for each of thousands of files)
  const std::size_t yearDigits = middle.size() - dash - 1;
  if ((dash > 1 && middle[0] == '0') || (yearDigits > 1 && middle[dash + 1] == '0')) return std::nullopt;
  Key key;
  std::from_chars(middle.data(), middle.data() + dash, key.Id);
  std::from_chars(middle.data() + dash + 1, middle.data() + middle.size(), key.Year);
  return key;
}

// What an event says is a function of its 纪念日's stored fields, its day and year, and the
// program that writes it; the fingerprint is taken from those, so that a run finds an
// event unchanged without composing its texts.
std::uint64_t Mix(std::uint64_t hash, std::string_view text) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;  // FNV-1a
  return (hash ^ 0xffU) * 1099511628211ULL;                           // a separator no UTF-8 text holds
}
std::uint64_t Mix(std::uint64_t hash, std::int64_t value) {
  for (int i = 0; i < 8; ++i) hash = (hash ^ static_cast<std::uint8_t>(value >> (8 * i))) * 1099511628211ULL;
  return hash;
}

std::uint64_t FingerprintOf(const dates::PersonalDate& d) {
  std::uint64_t hash = Mix(14695981039346656037ULL, kNoteHead);
  hash = Mix(hash, kVersion);
  hash = Mix(hash, d.Name);
  hash = Mix(hash, d.Note);
  for (const std::int64_t field :
       {std::int64_t{static_cast<int>(d.DateKind)}, std::int64_t{static_cast<int>(d.Calendar)}, std::int64_t{d.Month},
        std::int64_t{d.Day}, std::int64_t{d.Leap}, std::int64_t{d.FirstYear.value_or(-1)},
        std::int64_t{d.RemindDaysBefore.value_or(-1)}})
    hash = Mix(hash, field);
  return hash;
}

std::uint64_t FingerprintOf(std::uint64_t ofDate, const dates::Occurrence& o) {
  return Mix(Mix(ofDate, std::int64_t{o.Day}), std::int64_t{o.Year});
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::optional<std::uint64_t> NumberIn(std::string_view text, int base = 10) {
  std::uint64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// What the folder's note says of one of our files.
struct Noted {
  ino_t Inode = 0;
  int Sequence = 0;
  std::uint64_t Fingerprint = 0;
};

// A line of the note, "date-ID-YEAR@calvox.ics INODE SEQUENCE FINGERPRINT" with the
// fingerprint as 16 hex digits. Written with to_chars: a run with nothing to do composes the
// whole note, a line for each of thousands of files, to see that it is unchanged.
void AppendNoteLine(std::string& text, const Key& key, const Noted& noted) {
  char number[24];  // the longest: a 64-bit number in decimal
  const auto put = [&text, &number](auto value, int base = 10) {
    const char* const end = std::to_chars(number, number + sizeof number, value, base).ptr;
    text.append(number, static_cast<std::size_t>(end - number));
    return static_cast<std::size_t>(end - number);
  };
  text.append("date-");
  put(key.Id);
  text.push_back('-');
  put(key.Year);
  text.append("@calvox.ics ");
  put(static_cast<unsigned long long>(noted.Inode));
  text.push_back(' ');
  put(noted.Sequence);
  text.push_back(' ');
  // the fingerprint in 16 hex digits: the zeros it lacks go before it
  const std::size_t at = text.size();
  const std::size_t digits = put(noted.Fingerprint, 16);
  text.insert(at, 16 - digits, '0');
  text.push_back('\n');
}

struct Note {
  std::string Bytes;  // as read, to write nothing when nothing changed
  ByKey<Noted> Files;
};

bool ReadWhole(int dir, const char* name, std::string& bytes, std::size_t limit) {
  const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

// A note that cannot be read or is not ours counts as none: every file is then read.
Note ReadNote(int dir, std::size_t expected) {
  Note note;
  note.Files.reserve(expected);
  if (!ReadWhole(dir, kNoteName, note.Bytes, 64U << 20) || !std::string_view(note.Bytes).starts_with(kNoteHead)) {
    note.Bytes.clear();
    return note;
  }
  std::string_view rest = std::string_view(note.Bytes).substr(kNoteHead.size());
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // name inode sequence fingerprint
    std::string_view fields[4];
    std::string_view left = line;
    bool whole = true;
    for (int i = 0; i < 4; ++i) {
      const auto space = left.find(' ');
      fields[i] = left.substr(0, space);
      if (i < 3 && space == std::string_view::npos) whole = false;
      left = space == std::string_view::npos ? std::string_view() : left.substr(space + 1);
    }
    const auto inode = NumberIn(fields[1]);
    const auto sequence = NumberIn(fields[2]);
    const auto fingerprint = NumberIn(fields[3], 16);
    const auto key = KeyOf(fields[0]);
    if (!whole || !key || !inode || !sequence || *sequence > 1000000 || !fingerprint) continue;
    note.Files[*key] = Noted{static_cast<ino_t>(*inode), static_cast<int>(*sequence), *fingerprint};
  }
  return note;
}

// The value of a property on a line of its own, unfolded lines being all our properties need.
std::optional<std::string_view> PropertyIn(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':')
      return line.substr(name.size() + 1);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

// What one of our files says of itself, when the note does not know it.
Noted ReadFileNote(int dir, const std::string& name, ino_t inode) {
  Noted noted{inode, 0, 0};
  std::string text;
  if (!ReadWhole(dir, name.c_str(), text, 1U << 20)) return noted;
  if (const auto s = PropertyIn(text, "SEQUENCE")) {
    if (const auto n = NumberIn(*s); n && *n <= 1000000) noted.Sequence = static_cast<int>(*n);
  }
  if (const auto f = PropertyIn(text, kFingerprintProperty)) noted.Fingerprint = NumberIn(*f, 16).value_or(0);
  return noted;
}

// One file of the folder as this run wants it.
struct Wanted {
  Key Of;
  const dates::PersonalDate* Date = nullptr;
  dates::Occurrence When;
  std::uint64_t Fingerprint = 0;
  Noted Now;              // inode, sequence and fingerprint once the run is over
  std::string Temporary;  // when it is to be written: the complete new file, not yet in place
};

class Folder {
 public:
  explicit Folder(std::string path) : path_(std::move(path)) {}
  ~Folder() {
    for (const std::string& t : temporaries_) ::unlinkat(fd_, t.c_str(), 0);
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Why the folder cannot be kept, or nothing.
  std::optional<std::string> Open() {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      struct stat st {};
      if (error == ENOENT) return "the calendar folder " + path_ + " does not exist";
      if (error == ENOTDIR || (::stat(path_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)))
        return path_ + " is not a folder";
      return "cannot open the calendar folder " + path_ + ": " + std::strerror(error);
    }
    if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0)
      return "cannot write into the calendar folder " + path_ + ": " + std::strerror(errno);
    // One run at a time (the window's and the command line's): each removes what it takes
    // for a killed run's leftovers.
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) return "cannot lock the calendar folder " + path_ + ": " + std::strerror(errno);
    return std::nullopt;
  }

  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }

  // Our files in the folder, with their inodes. What a killed run left behind is removed.
  std::optional<std::string> List(ByKey<ino_t>& ours) {
    const int copy = ::dup(fd_);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
      if (copy >= 0) ::close(copy);
      return "cannot read the calendar folder " + path_ + ": " + std::strerror(errno);
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (const auto key = KeyOf(name)) {
        // Only a plain file is ours: a folder or a link of that name belongs to someone else.
        struct stat st {};
        const bool plain = entry->d_type == DT_REG ||
                           (entry->d_type == DT_UNKNOWN &&
                            ::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode));
        if (plain) ours.emplace(*key, entry->d_ino);
      } else if (name.starts_with(kTempPrefix)) {
        leftovers.emplace_back(name);
      }
    }
    ::closedir(dir);
    for (const auto& name : leftovers) ::unlinkat(fd_, name.c_str(), 0);
    return std::nullopt;
  }

  // Writes `bytes` into a new temporary file of the folder; its name, or the reason it failed.
  // `durable`: on the disk before it returns; otherwise Commit makes it so.
  std::optional<std::string> WriteTemporary(std::string_view bytes, std::string& name, ino_t& inode,
                                            bool durable = false) {
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
      name = std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
      fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return std::string(std::strerror(errno));
    temporaries_.push_back(name);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    if (error == 0 && ::fstat(fd, &st) != 0) error = errno;
    if (error == 0 && durable && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return std::string(std::strerror(error));
    inode = st.st_ino;
    return std::nullopt;
  }

  // Puts each temporary in place of its name, made durable first with `syncAll`.
  std::optional<std::string> Commit(const std::vector<std::pair<std::string, std::string>>& renames, bool syncAll) {
    if (renames.empty()) return std::nullopt;
    if (syncAll && ::syncfs(fd_) != 0) return "cannot write into " + path_ + ": " + std::strerror(errno);
    for (const auto& [from, to] : renames) {
      if (::renameat(fd_, from.c_str(), fd_, to.c_str()) != 0)
        return "cannot replace " + path_ + "/" + to + ": " + std::strerror(errno);
      std::erase(temporaries_, from);
    }
    if (::fsync(fd_) != 0) return "cannot write into " + path_ + ": " + std::strerror(errno);
    return std::nullopt;
  }

  // One durable temporary in place of `name`.
  std::optional<std::string> Place(const std::string& from, const char* to) {
    if (::renameat(fd_, from.c_str(), fd_, to) != 0)
      return "cannot replace " + path_ + "/" + to + ": " + std::strerror(errno);
    std::erase(temporaries_, from);
    return std::nullopt;
  }

 private:
  std::string path_;
  int fd_ = -1;
  unsigned counter_ = 0;
  std::vector<std::string> temporaries_;  // removed unless committed
};

// The file: one calendar with the one event, as CalDAV stores an event (no METHOD).
std::string FileText(const DateEvent& e, const std::string& now, int sequence, std::uint64_t fingerprint) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  AppendIcsProperty(text, "PRODID", kIcsProductId);
  const std::string more = "SEQUENCE:" + std::to_string(sequence) + "\r\nLAST-MODIFIED:" + now + "\r\n" +
                           std::string(kFingerprintProperty) + ":" + Hex(fingerprint) + "\r\n";
  AppendDateEvent(text, e, now, more);
  return text.append("END:VCALENDAR\r\n");
}

}  // namespace

int RunVdirExport(const std::string& path, int years, bool quiet, std::string* problemOut) {
  // One line on standard error, kept for a caller that shows it elsewhere too.
  const auto Complain = [problemOut](const std::string& message, int status) {
    if (problemOut != nullptr) *problemOut = message;
    return cli::Complain(message, status);
  };
  std::vector<dates::PersonalDate> all;
  try {
    all = ReadAllDates();
  } catch (const dates::StoreError& e) {
    return Complain(e.what(), 1);
  }
  Folder folder(path);
  if (auto problem = folder.Open()) return Complain(*problem, 1);
  std::size_t occurrences = 0;
  const DayNumber today = Today();
  const int firstYear = engine::CivilDateOf(today).Year;
  const DayNumber from = engine::DayNumberOf(firstYear, 1, 1);
  const DayNumber to = engine::DayNumberOf(firstYear + years - 1, 12, 31);
  std::vector<Wanted> wanted;
  wanted.reserve(all.size() * static_cast<std::size_t>(years + 1));
  for (const auto& d : all) {
    const std::uint64_t ofDate = FingerprintOf(d);
    for (const auto& o : dates::OccurrencesBetween(d, from, to)) {
      Wanted w;
      w.Of = Key{d.Id, o.Year};
      w.Date = &d;
      w.When = o;
      w.Fingerprint = FingerprintOf(ofDate, o);
      wanted.push_back(std::move(w));
    }
  }
  occurrences = wanted.size();

  ByKey<ino_t> present;
  present.reserve(occurrences);
  if (auto problem = folder.List(present)) return Complain(*problem, 1);
  const Note note = ReadNote(folder.Fd(), occurrences);

  const std::string now = IcsUtcStamp(std::time(nullptr));
  // Which files to write, and with which sequence.
  std::vector<std::pair<Wanted*, int>> toWrite;
  std::size_t presentWanted = 0;  // the files present that are still wanted
  for (Wanted& w : wanted) {
    const auto there = present.find(w.Of);
    if (there == present.end()) {
      toWrite.emplace_back(&w, 0);
      continue;
    }
    ++presentWanted;
    const auto noted = note.Files.find(w.Of);
    const Noted old = noted != note.Files.end() && noted->second.Inode == there->second
                          ? noted->second
                          : ReadFileNote(folder.Fd(), NameOf(w.Of), there->second);
    if (old.Fingerprint == w.Fingerprint) {
      w.Now = old;
    } else {
      toWrite.emplace_back(&w, old.Sequence + 1);
    }
  }
  // Each file is on the disk before the note that vouches for it: a few are synced one by
  // one, many (a first export) with the whole file system at once.
  const bool eachDurable = toWrite.size() <= kSyncedOneByOne;
  std::vector<std::pair<std::string, std::string>> renames;
  const int written = static_cast<int>(toWrite.size());
  for (auto& [w, sequence] : toWrite) {
    const DateEvent event = DateEventOf(*w->Date, w->When, dates::ItemText(*w->Date, w->When.Year));
    ino_t inode = 0;
    if (auto problem =
            folder.WriteTemporary(FileText(event, now, sequence, w->Fingerprint), w->Temporary, inode, eachDurable))
      return Complain("cannot write into " + path + ": " + *problem + "; the folder is as it was", 1);
    w->Now = Noted{inode, sequence, w->Fingerprint};
    renames.emplace_back(w->Temporary, NameOf(w->Of));
  }
  if (auto problem = folder.Commit(renames, !eachDurable)) return Complain(*problem, 1);

  // Ours, but no longer wanted: a removed 纪念日, or a year that left the span. When every
  // file present is wanted there is none, and no set of the wanted keys is made.
  int removed = 0;
  ByKey<bool> keep;
  if (presentWanted < present.size()) {
    keep.reserve(occurrences);
    for (const Wanted& w : wanted) keep.emplace(w.Of, true);
  }
  for (const auto& [key, inode] : present) {
    if (presentWanted == present.size()) break;
    if (keep.contains(key)) continue;
    if (::unlinkat(folder.Fd(), NameOf(key).c_str(), 0) != 0 && errno != ENOENT)
      return Complain("cannot remove " + path + "/" + NameOf(key) + ": " + std::strerror(errno), 1);
    ++removed;
  }

  std::string noteText(kNoteHead);
  noteText.reserve(occurrences * 64);
  for (const Wanted& w : wanted) AppendNoteLine(noteText, w.Of, w.Now);
  if (noteText != note.Bytes) {
    std::string temporary;
    ino_t inode = 0;
    // Without the note the next run reads the files instead: slower, as right.
    if (auto problem = folder.WriteTemporary(noteText, temporary, inode, true))
      return Complain("cannot write into " + path + ": " + *problem, 1);
    if (auto problem = folder.Place(temporary, kNoteName)) return Complain(*problem, 1);
  }
  if ((removed > 0 || noteText != note.Bytes) && ::fsync(folder.Fd()) != 0)
    return Complain("cannot write into " + path + ": " + std::strerror(errno), 1);

  if (quiet) return 0;
  Output out;
  out << path << ": " << std::to_string(written) << " written, " << std::to_string(removed) << " removed, "
      << std::to_string(static_cast<long>(occurrences) - written) << " unchanged\n";
  return out.Flush() ? 0 : 1;
}

}  // namespace calvox::cli
