#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dates/Occurrence.h"
#include "dates/PersonalDate.h"
#include "engine/DayNumber.h"

struct sqlite3;

namespace calvox::dates {

// A store operation that did not happen: the database could not be opened, read or
// written, or stayed locked by another writer. The message is one line for the user.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A store operation that met a damaged file (SQLite found it malformed): opening it with
// the full check sets it aside.
class StoreDamaged : public StoreError {
 public:
  using StoreError::StoreError;
};

// $XDG_DATA_HOME/calvox/calvox.db, ~/.local/share/calvox/calvox.db without it.
std::filesystem::path DefaultDatabasePath();

// How long a change waits for another writer before it is reported as failed.
inline constexpr int kBusyTimeoutMs = 3000;

// The personal-dates database, one SQLite file. Every change is one transaction that is on
// disk when the call returns (write-ahead log, synchronous commits), so a change the
// program has confirmed survives a crash right after it. Values reach SQL only as bound
// parameters.
//
// Opening creates the file on first use and brings an older schema forward. A file that is
// not a Calvox database or fails SQLite's integrity check is renamed aside to
// calvox.db.damaged-YYYYMMDD-HHMMSS (its write-ahead log with it), and a new one is started;
// SetAsideNotice() then tells what happened, for the caller to show once.
class Store {
 public:
  // How much opening checks: the whole file with SQLite's integrity check, or only its
  // header and schema (a file that is no database, another program's, or a Calvox one
  // without its tables), whose cost does not grow with the store. The header check reads the
  // whole file too when SQLite had to replay a log that a program left when it ended without
  // closing the store. Damage met later comes as StoreDamaged; opening again with the full
  // check sets the file aside.
  enum class Check { Full, Header };
  static std::unique_ptr<Store> Open(const std::filesystem::path& path,
                                     Check check = Check::Full);  // throws StoreError

  // SQLite's integrity check of the whole open file: empty when sound, else what it found.
  // A sound file records the time in itself, for FullCheckDue.
  std::optional<std::string> IntegrityProblem();
  // SQLite's quick check (every page and row, but not the indexes against their table),
  // for the days on which the full check is not due.
  std::optional<std::string> QuickCheckProblem();
  // True when the whole file has not been found sound in the last day.
  bool FullCheckDue();
  static constexpr std::int64_t kFullCheckEverySeconds = 24 * 60 * 60;
  // Closes a store found damaged, sets its file aside and starts a new one there.
  static std::unique_ptr<Store> SetAsideAndStartAnew(std::unique_ptr<Store> damaged, const std::string& problem);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Empty, or one line saying which file was set aside and why.
  const std::string& SetAsideNotice() const { return setAsideNotice_; }

  // Every 纪念日, by id.
  std::vector<PersonalDate> All();
  // Those stored under one of these calendar, month, day and leap flags (the year is not
  // looked at), by id: the candidates for a span of days, found by the date index without
  // reading every one.
  std::vector<PersonalDate> WithDates(const std::vector<DateKey>& keys);
  // The one with this id, if any.
  std::optional<PersonalDate> Find(std::int64_t id);

  // Stores a valid record (see ValidationError) and returns its new id; ids are never reused.
  std::int64_t Add(const PersonalDate& date);
  // Stores valid records in one transaction (all or none); returns their new ids.
  std::vector<std::int64_t> AddAll(const std::vector<PersonalDate>& dates);
  // Replaces the stored record with date.Id; false when there is none.
  bool Update(const PersonalDate& date);
  // Removes it with its shown reminders; false when there is none.
  bool Remove(std::int64_t id);

  // Records that the reminder of the occurrence on `occurrenceDay` was shown; false when
  // it had been already, so that each occurrence is reminded once.
  bool MarkReminderShown(std::int64_t id, engine::DayNumber occurrenceDay);
  // The same for several in one transaction: for each, whether it was new.
  struct Shown {
    std::int64_t Id = 0;
    engine::DayNumber OccurrenceDay = 0;
  };
  std::vector<bool> MarkRemindersShown(const std::vector<Shown>& reminders);
  // For each, whether its reminder was recorded as shown; records nothing.
  std::vector<bool> RemindersShown(const std::vector<Shown>& reminders);

  // True when another connection has committed a change since the last call: cheap enough
  // to ask a few times a second.
  bool ChangedElsewhere();
  // True when the file at Path() is no longer the one this store has open: a backup moved
  // into its place, or the file set aside or removed by another program. The store should
  // then be closed with CloseReplaced and opened again.
  bool Replaced();
  // Closes a store whose file was replaced. Its last changes may still be in the
  // write-ahead log, which goes by the same name as the new file's and must not be read as
  // the new file's: a log that is not empty is set aside as calvox.db.replaced-YYYYMMDD-HHMMSS-wal.
  // Returns one line saying so, or nothing.
  static std::string CloseReplaced(std::unique_ptr<Store> store);

  static constexpr int kSchemaVersion = 3;
  // "CLVX", SQLite's application_id of a Calvox database.
  static constexpr std::int32_t kApplicationId = 0x434C5658;

 private:
  Store(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}
  friend class Transaction;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::string setAsideNotice_;
  std::int64_t dataVersion_ = -1;
};

}  // namespace calvox::dates
