#include "dates/Store.h"

#include "dates/Sqlite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace calvox::dates {
namespace {

using detail::Sqlite;

namespace fs = std::filesystem;

constexpr std::string_view kWhat = "the personal-dates database";

// The schema of each version; migration i brings version i to version i + 1. A change of
// the schema appends a migration and never edits an earlier one: stored files rely on them.
constexpr std::string_view kMigrations[] = {
    // 0 -> 1
    R"sql(
CREATE TABLE personal_dates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 40),
  kind TEXT NOT NULL CHECK (kind IN ('生日', '纪念日', '忌日', '其他')),
  calendar TEXT NOT NULL CHECK (calendar IN ('lunar', 'solar')),
  month INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
  day INTEGER NOT NULL CHECK (day BETWEEN 1 AND 31),
  leap INTEGER NOT NULL DEFAULT 0 CHECK (leap IN (0, 1)),
  first_year INTEGER CHECK (first_year BETWEEN 1 AND 9999),
  remind_days_before INTEGER CHECK (remind_days_before IN (0, 1, 3, 7)),
  note TEXT NOT NULL DEFAULT '' CHECK (length(note) <= 200)
);
CREATE TABLE shown_reminders (
  date_id INTEGER NOT NULL REFERENCES personal_dates (id) ON DELETE CASCADE,
  occurrence_day INTEGER NOT NULL,
  shown_at TEXT NOT NULL DEFAULT (datetime('now')),
  PRIMARY KEY (date_id, occurrence_day)
) WITHOUT ROWID;
)sql",
    // 1 -> 2: what falls on a day is looked up by its date
    R"sql(
CREATE INDEX personal_dates_by_date ON personal_dates (calendar, month, day, leap);
)sql",
    // 2 -> 3: the rows of a date are read off the date index alone, side by side, instead of
    // one look-up in the table each; the whole file's check is timed, to run at most daily
    R"sql(
DROP INDEX personal_dates_by_date;
CREATE INDEX personal_dates_by_date ON personal_dates
  (calendar, month, day, leap, id, name, kind, first_year, remind_days_before, note);
CREATE TABLE integrity_checks (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  checked_at INTEGER NOT NULL
);
)sql",
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion, "one migration per schema version");

constexpr std::string_view kColumns =
    "id, name, kind, calendar, month, day, leap, first_year, remind_days_before, note";

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string Message(sqlite3* db, int rc) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return std::string(kWhat) + " is locked by another program; gave up after " +
           std::to_string(kBusyTimeoutMs / 1000) + " s";
  std::string text = db != nullptr ? Sqlite().errmsg(db) : Sqlite().errstr(rc);
  if (primary == SQLITE_READONLY && db != nullptr) {
    // SQLite says only that the database is read-only; the file at fault may be its log, its
    // shared-memory index or the folder.
    const char* name = Sqlite().db_filename(db, "main");
    if (name != nullptr && name[0] != '\0') {
      const fs::path path = name;
      for (const fs::path& file :
           {path, fs::path(path.string() + "-wal"), fs::path(path.string() + "-shm"), path.parent_path()}) {
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
          return std::string(kWhat) + " cannot be changed: " + Quoted(file) + " is read-only";
      }
    }
  }
  return std::string(kWhat) + ": " + text;
}

// SQLite answered "busy" where its busy handler does not wait (a read meeting another
// connection's change of the journal mode, or its recovery of the log): opening starts again
// until the busy timeout has passed.
class Busy : public StoreError {
 public:
  using StoreError::StoreError;
};

bool IsBusy(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Fail(sqlite3* db, int rc) {
  if (IsDamage(rc)) throw StoreDamaged(Message(db, rc));
  if (IsBusy(rc)) throw Busy(Message(db, rc));
  throw StoreError(Message(db, rc));
}

// One prepared statement; values go in only through its parameters.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = Sqlite().prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc);
  }
  ~Statement() { Sqlite().finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::int64_t v) { return Check(Sqlite().bind_int64(stmt_, i, v)); }
  Statement& Bind(int i, std::string_view v) {
    return Check(Sqlite().bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  Statement& Bind(int i, std::optional<int> v) {
    return v ? Bind(i, static_cast<std::int64_t>(*v)) : Check(Sqlite().bind_null(stmt_, i));
  }

  // True while there is a row; throws on an error.
  bool Step() {
    const int rc = Sqlite().step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc);
  }
  // Ready for the next step with new parameters.
  void Reset() {
    Sqlite().reset(stmt_);
    Sqlite().clear_bindings(stmt_);
  }

  std::int64_t Int(int col) const { return Sqlite().column_int64(stmt_, col); }
  bool IsNull(int col) const { return Sqlite().column_type(stmt_, col) == SQLITE_NULL; }
  std::string Text(int col) const { return std::string(View(col)); }
  // Valid until the next step.
  std::string_view View(int col) const {
    const auto* p = reinterpret_cast<const char*>(Sqlite().column_text(stmt_, col));
    return p != nullptr ? std::string_view(p, static_cast<std::size_t>(Sqlite().column_bytes(stmt_, col)))
                        : std::string_view();
  }

 private:
  Statement& Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, rc);
    return *this;
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Execute(sqlite3* db, std::string_view sql) {
  char* error = nullptr;
  const int rc = Sqlite().exec(db, std::string(sql).c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    Sqlite().free(error);
    Fail(db, rc);
  }
}

// What a file at the database's place turned out to be.
struct Inspection {
  enum class Verdict { Fresh, Calvox, SetAside } What = Verdict::Fresh;
  int Version = 0;
  std::string Reason;  // why it is set aside
};

// The rows of a query as texts; a damaged file ends the inspection with its reason.
std::optional<std::vector<std::vector<std::string>>> Rows(sqlite3* db, std::string_view sql, std::string& damage) {
  sqlite3_stmt* stmt = nullptr;
  int rc = Sqlite().prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  std::vector<std::vector<std::string>> rows;
  if (rc == SQLITE_OK) {
    while ((rc = Sqlite().step(stmt)) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      for (int i = 0; i < Sqlite().column_count(stmt); ++i) {
        const auto* p = reinterpret_cast<const char*>(Sqlite().column_text(stmt, i));
        row.emplace_back(p != nullptr ? p : "");
      }
    }
  }
  const std::string error = Sqlite().errmsg(db);
  Sqlite().finalize(stmt);
  if (rc == SQLITE_DONE) return rows;
  if (IsDamage(rc)) {
    damage = "cannot be read (" + error + ")";
    return std::nullopt;
  }
  Fail(db, rc);
}

// One integer from a PRAGMA or a query; a damaged file ends the inspection with its reason.
std::optional<std::int64_t> Scalar(sqlite3* db, std::string_view sql, std::string& damage) {
  const auto rows = Rows(db, sql, damage);
  if (!rows) return std::nullopt;
  if (rows->empty() || rows->front().empty()) return 0;
  return std::strtoll(rows->front().front().c_str(), nullptr, 10);
}

// Empty when SQLite's integrity check (or its quick check) finds the file sound, else what it found.
std::optional<std::string> IntegrityProblemOf(sqlite3* db, bool quick = false) {
  sqlite3_stmt* stmt = nullptr;
  int rc = Sqlite().prepare_v2(db, quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = Sqlite().step(stmt);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(Sqlite().column_text(stmt, 0));
    verdict = p != nullptr ? p : "";
  }
  const std::string error = Sqlite().errmsg(db);
  Sqlite().finalize(stmt);
  if (rc == SQLITE_ROW && verdict == "ok") return std::nullopt;
  if (rc == SQLITE_ROW || IsDamage(rc))
    return std::string(quick ? "fails the quick integrity check (" : "fails the integrity check (") +
           (rc == SQLITE_ROW ? verdict : error) + ")";
  Fail(db, rc);
}

constexpr std::string_view kSchemaQuery = "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name";

// The tables and indexes a Calvox database of this version holds, as sqlite_schema lists
// them: made by the migrations in a database in memory, so that the comparison follows every
// migration without a second copy of the schema.
const std::vector<std::vector<std::string>>& SchemaOf(int version) {
  static std::mutex guard;
  static std::vector<std::vector<std::vector<std::string>>> made(Store::kSchemaVersion + 1);
  static std::vector<bool> done(Store::kSchemaVersion + 1);
  const std::lock_guard<std::mutex> lock(guard);
  const auto v = static_cast<std::size_t>(version);
  if (!done[v]) {
    sqlite3* db = nullptr;
    if (Sqlite().open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
      Sqlite().close(db);
      throw StoreError(std::string(kWhat) + ": SQLite cannot open a database in memory");
    }
    try {
      for (std::size_t i = 0; i < v; ++i) Execute(db, kMigrations[i]);
      std::string unused;
      made[v] = Rows(db, kSchemaQuery, unused).value_or(std::vector<std::vector<std::string>>{});
    } catch (...) {
      Sqlite().close(db);
      throw;
    }
    Sqlite().close(db);
    done[v] = true;
  }
  return made[v];
}

// Empty when the file holds every table and index of its version as Calvox makes them (other
// objects of the user's own are left alone), else what is wrong.
std::optional<std::string> SchemaProblem(const std::vector<std::vector<std::string>>& found, int version) {
  for (const auto& wanted : SchemaOf(version)) {
    const auto same = std::find_if(found.begin(), found.end(), [&wanted](const auto& f) { return f[1] == wanted[1]; });
    if (same == found.end()) return "is a Calvox database without its " + wanted[0] + " " + wanted[1];
    if (*same != wanted)
      return "is a Calvox database whose " + wanted[0] + " " + wanted[1] + " is not the one Calvox makes";
  }
  return std::nullopt;
}

// Everything the verdict rests on is read in one read transaction, so that a file another
// Calvox is starting at this moment is seen either empty or whole, never half made.
Inspection Inspect(sqlite3* db, bool wholeFile) {
  Execute(db, "BEGIN");
  Inspection result;
  try {
    std::string& damage = result.Reason;
    const auto appId = Scalar(db, "PRAGMA application_id", damage);
    const auto version = appId ? Scalar(db, "PRAGMA user_version", damage) : std::nullopt;
    const auto objects = version ? Rows(db, kSchemaQuery, damage) : std::nullopt;
    if (!objects) {
      result.What = Inspection::Verdict::SetAside;
    } else if (*appId == 0 && *version == 0 && objects->empty()) {
      result.What = Inspection::Verdict::Fresh;
    } else if (*appId != Store::kApplicationId) {
      result = {Inspection::Verdict::SetAside, 0, "is not a Calvox database"};
    } else if (*version < 0) {
      result = {Inspection::Verdict::SetAside, 0, "is a Calvox database of no known version"};
    } else if (*version > Store::kSchemaVersion) {
      result = {Inspection::Verdict::Calvox, static_cast<int>(std::min<std::int64_t>(*version, 1 << 30)), {}};
    } else if (auto problem = SchemaProblem(*objects, static_cast<int>(*version))) {
      result = {Inspection::Verdict::SetAside, 0, *problem};
    } else if (auto integrity = wholeFile ? IntegrityProblemOf(db) : std::nullopt) {
      result = {Inspection::Verdict::SetAside, 0, *integrity};
    } else {
      result = {Inspection::Verdict::Calvox, static_cast<int>(*version), {}};
    }
  } catch (...) {
    Sqlite().exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  Sqlite().exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file and its journal aside, so that nothing the user had is lost and a new
// database does not pick up the old one's log. Returns the new name.
fs::path SetAside(const fs::path& path) {
  fs::path target = path.string() + ".damaged-" + LocalStamp();
  for (int n = 2; fs::exists(fs::symlink_status(target)); ++n)
    target = path.string() + ".damaged-" + LocalStamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec)
    throw StoreError(std::string(kWhat) + " " + Quoted(path) + " is damaged and cannot be set aside: " + ec.message());
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path log = path.string() + suffix;
    if (!fs::exists(fs::symlink_status(log))) continue;
    fs::rename(log, target.string() + suffix, ec);
    if (ec) throw StoreError(std::string(kWhat) + " " + Quoted(log) + " cannot be set aside: " + ec.message());
  }
  // The shared-memory index is rebuilt from the log; it holds nothing of its own.
  fs::remove(path.string() + "-shm", ec);
  return target;
}

sqlite3* OpenConnection(const fs::path& path) {
  sqlite3* db = nullptr;
  // A connection is used by one thread only: without SQLite's own lock around every call,
  // reading a row costs about half as much.
  const int rc =
      Sqlite().open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = std::string(kWhat) + " " + Quoted(path) +
                                " cannot be opened: " + (db != nullptr ? Sqlite().errmsg(db) : Sqlite().errstr(rc));
    Sqlite().close(db);
    throw StoreError(message);
  }
  Sqlite().extended_result_codes(db, 1);
  Sqlite().busy_timeout(db, kBusyTimeoutMs);
  return db;
}

PersonalDate RowOf(const Statement& s) {
  PersonalDate d;
  d.Id = s.Int(0);
  d.Name = s.Text(1);
  d.DateKind = KindNamed(s.View(2)).value_or(Kind::Other);
  d.Calendar = s.View(3) == "solar" ? CalendarKind::Solar : CalendarKind::Lunar;
  d.Month = static_cast<int>(s.Int(4));
  d.Day = static_cast<int>(s.Int(5));
  d.Leap = s.Int(6) != 0;
  if (!s.IsNull(7)) d.FirstYear = static_cast<int>(s.Int(7));
  if (s.IsNull(8)) {
    d.RemindDaysBefore.reset();
  } else {
    d.RemindDaysBefore = static_cast<int>(s.Int(8));
  }
  d.Note = s.Text(9);
  return d;
}

// Parameters 1..9 in the column order after the id.
void BindFields(Statement& s, const PersonalDate& d) {
  s.Bind(1, std::string_view(d.Name))
      .Bind(2, NameOf(d.DateKind))
      .Bind(3, std::string_view(d.Calendar == CalendarKind::Solar ? "solar" : "lunar"))
      .Bind(4, static_cast<std::int64_t>(d.Month))
      .Bind(5, static_cast<std::int64_t>(d.Day))
      .Bind(6, static_cast<std::int64_t>(d.Leap ? 1 : 0))
      .Bind(7, d.FirstYear)
      .Bind(8, d.RemindDaysBefore)
      .Bind(9, std::string_view(d.Note));
}

void RequireValid(const PersonalDate& d) {
  if (auto error = ValidationError(d)) throw StoreError("not stored: " + *error);
}

}  // namespace

// BEGIN IMMEDIATE takes the write lock at once, so that waiting for another writer happens
// here, under the busy timeout, and never half-way through the change.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { Execute(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) Sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Execute(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// A read transaction for several statements; it ends when it goes out of scope.
class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* db) : db_(db) { Execute(db_, "BEGIN"); }
  ~ReadTransaction() { Sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  sqlite3* db_;
};

namespace {

// A log or shared-memory index that a run on the read-only database left read-only keeps
// every later change failing although the database is writable again. They are the user's
// own, and a change of their mode harms nothing in them, so they are made writable again.
void MakeLeftoversWritable(const fs::path& path) {
  if (::access(path.c_str(), W_OK) != 0) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string file = path.string() + suffix;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::access(file.c_str(), W_OK) == 0) continue;
    ::chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
}

// How long opening rests before it tries again after a "busy" its busy handler did not cover.
constexpr int kRetryMs = 5;

// Whether SQLite replayed a log or journal that a connection left behind when it ended
// without closing the file (a crash, a kill, a power cut): then the whole file is checked.
thread_local bool tRecovered = false;

void OnSqliteLog(void*, int code, const char*) {
  if (code == SQLITE_NOTICE_RECOVER_WAL || code == SQLITE_NOTICE_RECOVER_ROLLBACK) tRecovered = true;
}

// SQLite takes its log callback only before its first use in the process; when something
// else used it first, recoveries go unnoticed and only the checks asked for are made.
void WatchRecoveries() {
  static const bool watching = [] { return Sqlite().config(SQLITE_CONFIG_LOG, OnSqliteLog, nullptr) == SQLITE_OK; }();
  (void)watching;
}

// True when the file this connection has open is no longer the one at its path.
bool HasMoved(sqlite3* db) {
  int moved = 0;
  if (Sqlite().file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

// The folder's lock, held while a Calvox sets a file aside or starts a new one: two programs
// starting the same store one after the other find the second's file whole, and a file one
// program set aside is never judged again by another that had opened it before.
class FolderLock {
 public:
  FolderLock(const fs::path& folder, std::chrono::steady_clock::time_point deadline) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
      throw StoreError(std::string(kWhat) + ": the folder " + Quoted(folder) +
                       " cannot be opened: " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        const int error = errno;
        ::close(fd_);
        throw StoreError(std::string(kWhat) + ": the folder " + Quoted(folder) +
                         " cannot be locked: " + std::strerror(error));
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        ::close(fd_);
        throw StoreError(Message(nullptr, SQLITE_BUSY));
      }
      ::usleep(kRetryMs * 1000);
    }
  }
  ~FolderLock() { ::close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Brings a fresh or older Calvox database to the current schema in one transaction.
void Migrate(sqlite3* db, bool fresh, const fs::path& path) {
  Transaction t(db);
  // An older Calvox, which knows nothing of the folder's lock, may have started or brought it
  // forward while this one waited for the write lock.
  std::string damage;
  int version = static_cast<int>(Scalar(db, "PRAGMA user_version", damage).value_or(0));
  if (version >= Store::kSchemaVersion) return;
  if (fresh) ::chmod(path.c_str(), S_IRUSR | S_IWUSR);  // personal data
  for (; version < Store::kSchemaVersion; ++version) Execute(db, kMigrations[version]);
  Execute(db, "PRAGMA application_id = " + std::to_string(Store::kApplicationId));
  Execute(db, "PRAGMA user_version = " + std::to_string(Store::kSchemaVersion));
  t.Commit();
}

// One attempt at opening: the connection, ready for use, or an exception (Busy to try again).
sqlite3* OpenChecked(const fs::path& path, Store::Check check, std::chrono::steady_clock::time_point deadline,
                     std::string& notice) {
  sqlite3* db = OpenConnection(path);
  try {
    tRecovered = false;
    Inspection found = Inspect(db, check == Store::Check::Full);
    if (tRecovered && check != Store::Check::Full && found.What == Inspection::Verdict::Calvox)
      found = Inspect(db, true);
    if (found.What != Inspection::Verdict::Calvox || found.Version < Store::kSchemaVersion) {
      const FolderLock lock(path.parent_path(), deadline);
      if (HasMoved(db))
        throw Busy(Message(nullptr, SQLITE_BUSY));  // another program set it aside: open what is there now
      if (found.What == Inspection::Verdict::SetAside) {
        Sqlite().close(db);
        db = nullptr;
        const fs::path aside = SetAside(path);
        notice = std::string(kWhat) + " " + Quoted(path) + " " + found.Reason + "; it was set aside as " +
                 Quoted(aside) + " and a new one was started";
        db = OpenConnection(path);
        found = Inspect(db, false);
        if (found.What != Inspection::Verdict::Fresh)
          throw StoreError(std::string(kWhat) + " " + Quoted(path) + " could not be started anew");
      }
      if (found.Version > Store::kSchemaVersion)
        throw StoreError(std::string(kWhat) + " " + Quoted(path) + " was written by a newer Calvox (schema " +
                         std::to_string(found.Version) + "); it is left as it is");
      const bool fresh = found.What == Inspection::Verdict::Fresh;
      // The write-ahead log with synchronous commits: a committed change is on disk. A fresh
      // file is switched before its first transaction, so that it never has a rollback journal.
      if (fresh) Execute(db, "PRAGMA journal_mode = WAL");
      Migrate(db, fresh, path);
    }
    if (found.Version > Store::kSchemaVersion)
      throw StoreError(std::string(kWhat) + " " + Quoted(path) + " was written by a newer Calvox (schema " +
                       std::to_string(found.Version) + "); it is left as it is");
    Execute(db, "PRAGMA journal_mode = WAL");
    Execute(db, "PRAGMA synchronous = FULL");
    Execute(db, "PRAGMA foreign_keys = ON");
  } catch (...) {
    Sqlite().close(db);
    throw;
  }
  return db;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const fs::path& path, Check check) {
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec)
      throw StoreError(std::string(kWhat) + ": the folder " + Quoted(path.parent_path()) +
                       " cannot be made: " + ec.message());
  }
  WatchRecoveries();
  MakeLeftoversWritable(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  std::string notice;
  for (;;) {
    try {
      std::unique_ptr<Store> store(new Store(path, OpenChecked(path, check, deadline, notice)));
      store->setAsideNotice_ = std::move(notice);
      return store;
    } catch (const Busy&) {
      if (std::chrono::steady_clock::now() >= deadline) throw;
      Sqlite().sleep(kRetryMs);
    }
  }
}

Store::~Store() { Sqlite().close(db_); }

std::optional<std::string> Store::IntegrityProblem() {
  auto problem = IntegrityProblemOf(db_);
  if (problem) return problem;
  try {
    Transaction t(db_);
    Statement s(db_, "INSERT OR REPLACE INTO integrity_checks (id, checked_at) VALUES (1, ?1)");
    s.Bind(1, static_cast<std::int64_t>(std::time(nullptr)));
    s.Step();
    t.Commit();
  } catch (const StoreDamaged&) {
    throw;
  } catch (const StoreError&) {
    // Not recorded (the file is read-only or busy): the next opportunity checks it again.
  }
  return std::nullopt;
}

std::optional<std::string> Store::QuickCheckProblem() { return IntegrityProblemOf(db_, true); }

bool Store::FullCheckDue() {
  Statement s(db_, "SELECT checked_at FROM integrity_checks WHERE id = 1");
  if (!s.Step()) return true;
  const std::int64_t age = static_cast<std::int64_t>(std::time(nullptr)) - s.Int(0);
  // A time ahead of the clock (the clock was set back) counts as due too.
  return age < 0 || age >= kFullCheckEverySeconds;
}

std::unique_ptr<Store> Store::SetAsideAndStartAnew(std::unique_ptr<Store> damaged, const std::string& problem) {
  const fs::path path = damaged->path_;
  std::string notice;
  {
    const FolderLock lock(path.parent_path(),
                          std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs));
    // When another program has set it aside or put another file in its place meanwhile,
    // that file is not this one's to judge.
    const bool moved = HasMoved(damaged->db_);
    damaged.reset();
    if (!moved) {
      const fs::path aside = SetAside(path);
      notice = std::string(kWhat) + " " + Quoted(path) + " " + problem + "; it was set aside as " + Quoted(aside) +
               " and a new one was started";
    }
  }
  auto fresh = Open(path, Check::Header);
  if (!notice.empty()) fresh->setAsideNotice_ = std::move(notice);
  return fresh;
}

std::vector<PersonalDate> Store::All() {
  Statement s(db_, "SELECT " + std::string(kColumns) + " FROM personal_dates ORDER BY id");
  std::vector<PersonalDate> dates;
  while (s.Step()) dates.push_back(RowOf(s));
  return dates;
}

std::vector<PersonalDate> Store::WithDates(const std::vector<DateKey>& keys) {
  std::vector<DateKey> unique;
  for (const DateKey& k : keys) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&k](const DateKey& u) {
      return u.Calendar == k.Calendar && u.Month == k.Month && u.Day == k.Day && u.Leap == k.Leap;
    });
    if (!seen) unique.push_back(k);
  }
  // One look-up of the date index per date: a row-value IN list would scan the table. The
  // look-ups share one read transaction, so that they see one state of the file and lock it
  // once, not once per date.
  std::vector<PersonalDate> dates;
  if (unique.empty()) return dates;
  const ReadTransaction read(db_);
  Statement s(db_, "SELECT " + std::string(kColumns) +
                       " FROM personal_dates WHERE calendar = ?1 AND month = ?2 AND day = ?3 AND leap = ?4");
  for (const DateKey& k : unique) {
    s.Bind(1, std::string_view(k.Calendar == CalendarKind::Solar ? "solar" : "lunar"))
        .Bind(2, static_cast<std::int64_t>(k.Month))
        .Bind(3, static_cast<std::int64_t>(k.Day))
        .Bind(4, static_cast<std::int64_t>(k.Leap ? 1 : 0));
    while (s.Step()) dates.push_back(RowOf(s));
    s.Reset();
  }
  // The keys are distinct, so each row came once.
  std::sort(dates.begin(), dates.end(), [](const PersonalDate& a, const PersonalDate& b) { return a.Id < b.Id; });
  return dates;
}

std::optional<PersonalDate> Store::Find(std::int64_t id) {
  Statement s(db_, "SELECT " + std::string(kColumns) + " FROM personal_dates WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return RowOf(s);
}

std::int64_t Store::Add(const PersonalDate& date) { return AddAll({date}).front(); }

std::vector<std::int64_t> Store::AddAll(const std::vector<PersonalDate>& dates) {
  for (const auto& d : dates) RequireValid(d);
  Transaction t(db_);
  Statement s(
      db_,
      "INSERT INTO personal_dates (name, kind, calendar, month, day, leap, first_year, remind_days_before, note) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  std::vector<std::int64_t> ids;
  ids.reserve(dates.size());
  for (const auto& d : dates) {
    BindFields(s, d);
    s.Step();
    s.Reset();
    ids.push_back(Sqlite().last_insert_rowid(db_));
  }
  t.Commit();
  return ids;
}

bool Store::Update(const PersonalDate& date) {
  RequireValid(date);
  Transaction t(db_);
  Statement s(db_,
              "UPDATE personal_dates SET name = ?1, kind = ?2, calendar = ?3, month = ?4, day = ?5, leap = ?6, "
              "first_year = ?7, remind_days_before = ?8, note = ?9 WHERE id = ?10");
  BindFields(s, date);
  s.Bind(10, date.Id);
  s.Step();
  const bool found = Sqlite().changes(db_) > 0;
  t.Commit();
  return found;
}

bool Store::Remove(std::int64_t id) {
  Transaction t(db_);
  Statement s(db_, "DELETE FROM personal_dates WHERE id = ?1");
  s.Bind(1, id);
  s.Step();
  const bool found = Sqlite().changes(db_) > 0;
  t.Commit();
  return found;
}

bool Store::MarkReminderShown(std::int64_t id, engine::DayNumber occurrenceDay) {
  return MarkRemindersShown({{id, occurrenceDay}}).front();
}

std::vector<bool> Store::MarkRemindersShown(const std::vector<Shown>& reminders) {
  std::vector<bool> added;
  if (reminders.empty()) return added;
  Transaction t(db_);
  Statement s(db_, "INSERT OR IGNORE INTO shown_reminders (date_id, occurrence_day) VALUES (?1, ?2)");
  for (const Shown& r : reminders) {
    s.Bind(1, r.Id).Bind(2, static_cast<std::int64_t>(r.OccurrenceDay));
    s.Step();
    s.Reset();
    added.push_back(Sqlite().changes(db_) > 0);
  }
  t.Commit();
  return added;
}

std::vector<bool> Store::RemindersShown(const std::vector<Shown>& reminders) {
  std::vector<bool> shown;
  if (reminders.empty()) return shown;
  Statement s(db_, "SELECT 1 FROM shown_reminders WHERE date_id = ?1 AND occurrence_day = ?2");
  for (const Shown& r : reminders) {
    s.Bind(1, r.Id).Bind(2, static_cast<std::int64_t>(r.OccurrenceDay));
    shown.push_back(s.Step());
    s.Reset();
  }
  return shown;
}

bool Store::Replaced() { return HasMoved(db_); }

std::string Store::CloseReplaced(std::unique_ptr<Store> store) {
  const fs::path path = store->path_;
  const FolderLock lock(path.parent_path(),
                        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs));
  const bool moved = HasMoved(store->db_);
  // SQLite does not write a log back into a file that has moved, so the log stays behind.
  store.reset();
  if (!moved) return {};
  const fs::path log = path.string() + "-wal";
  std::error_code ec;
  const auto size = fs::file_size(log, ec);
  if (ec || size == 0 || fs::is_symlink(fs::symlink_status(log))) return {};
  fs::path target = path.string() + ".replaced-" + LocalStamp() + "-wal";
  for (int n = 2; fs::exists(fs::symlink_status(target)); ++n)
    target = path.string() + ".replaced-" + LocalStamp() + "-" + std::to_string(n) + "-wal";
  fs::rename(log, target, ec);
  if (ec)
    return std::string(kWhat) + " " + Quoted(path) + " was replaced, and the old file's log " + Quoted(log) +
           " cannot be set aside: " + ec.message();
  fs::remove(path.string() + "-shm", ec);
  return std::string(kWhat) + " " + Quoted(path) +
         " was replaced by another file; the old file's last changes are kept in " + Quoted(target);
}

bool Store::ChangedElsewhere() {
  Statement s(db_, "PRAGMA data_version");
  s.Step();
  const std::int64_t version = s.Int(0);
  const bool changed = dataVersion_ >= 0 && version != dataVersion_;
  dataVersion_ = version;
  return changed;
}

}  // namespace calvox::dates
