/*
 * Exercises the SQLite store on real files: what it keeps across closing and reopening, what it
 * refuses, and what it does with files it cannot use. Each test works on one path in a temporary
 * folder, often closing the store to prove that data comes from the file. A second plain SQLite
 * connection looks at or alters the file from outside. Damaged or foreign files must be moved
 * aside byte for byte and replaced by an empty store, while a file of a newer version must stay
 * where it is. Locking, shown reminders and changes by another connection follow.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dates/Store.h"
#include "support/TempFolder.h"

namespace calvox::dates {
namespace {

namespace fs = std::filesystem;

class StoreTest : public testing::Test {
 protected:
  // The database sits one folder below the temporary one. Most tests open the store without
  // creating that folder, so Store::Open has to do it.
  void SetUp() override { path_ = dir_ / "calvox" / "calvox.db"; }

  // Leaves the calendar and the kind at their defaults and has no id yet; Add returns the one it
  // is given.
  static PersonalDate Mother() {
    PersonalDate d;
    d.Name = "妈妈生日";
    d.Month = 8;
    d.Day = 15;
    d.FirstYear = 1966;
    d.RemindDaysBefore = 1;
    d.Note = "买月饼";
    return d;
  }

  // A plain SQLite statement on the file, beside the store.
  std::string Query(const std::string& sql) {
    // Uses a connection of its own, so it sees what is in the database and not what a Store object
    // holds. It returns the first column of the first row, which must not be NULL, and an empty
    // string when the statement fails or yields no row.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
  }

  // Finds files whose name starts with the set-aside prefix; rfind from position 0 matches at the
  // start or not at all. The folder must exist, or the iterator throws.
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(path_.parent_path()))
      if (e.path().filename().string().rfind("calvox.db.damaged-", 0) == 0) found.push_back(e.path());
    return found;
  }

  void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Reads the raw bytes, so that two states of a file can be compared exactly.
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  calvox::test::TempFolder dir_{"calvox_store"};
  fs::path path_;
};

TEST_F(StoreTest, KeepsWhatWasAddedChangedAndRemoved) {
  auto store = Store::Open(path_);
  EXPECT_TRUE(store->SetAsideNotice().empty());
  PersonalDate mother = Mother();
  mother.Id = store->Add(mother);
  PersonalDate wedding;
  wedding.Name = "结婚纪念日";
  wedding.DateKind = Kind::Anniversary;
  wedding.Calendar = CalendarKind::Solar;
  wedding.Month = 2;
  wedding.Day = 29;
  // An absent reminder has to survive the round trip as absent and not come back as the default or
  // as 0.
  wedding.RemindDaysBefore.reset();
  wedding.Id = store->Add(wedding);
  EXPECT_GT(wedding.Id, mother.Id);

  // Closing before reopening makes sure that the records compared next were read from the file.
  store.reset();
  store = Store::Open(path_);
  EXPECT_EQ(store->All(), (std::vector<PersonalDate>{mother, wedding}));

  wedding.Note = "第一次见面";
  wedding.FirstYear = 2004;
  EXPECT_TRUE(store->Update(wedding));
  EXPECT_EQ(store->Find(wedding.Id), wedding);
  EXPECT_TRUE(store->Remove(mother.Id));
  // The second removal finds no row and says so instead of throwing.
  EXPECT_FALSE(store->Remove(mother.Id));
  EXPECT_FALSE(store->Find(mother.Id));
  PersonalDate ghost = Mother();
  // An id that was not handed out: Update must report that nothing matched and must not insert the
  // record, which the comparison of the whole list confirms.
  ghost.Id = 999;
  EXPECT_FALSE(store->Update(ghost));
  EXPECT_EQ(store->All(), std::vector<PersonalDate>{wedding});

  // Ids are never handed out twice, so a removed id never names a newer 纪念日.
  EXPECT_GT(store->Add(Mother()), wedding.Id);
}

TEST_F(StoreTest, RefusesAnInvalidRecordAndChangesNothing) {
  auto store = Store::Open(path_);
  PersonalDate bad = Mother();
  bad.Name = std::string(41, 'x');
  EXPECT_THROW(store->Add(bad), StoreError);
  bad = Mother();
  // Relies on the default calendar being lunar, where months end at day 30 at the latest; a
  // Gregorian August does have a 31st.
  bad.Day = 31;
  EXPECT_THROW(store->Add(bad), StoreError);
  EXPECT_TRUE(store->All().empty());
}

TEST_F(StoreTest, StoresSqlInANameAsTheName) {
  auto store = Store::Open(path_);
  PersonalDate d = Mother();
  d.Name = "'); DROP TABLE personal_dates; --";
  d.Note = "\" OR 1=1; --";
  const auto id = store->Add(d);
  EXPECT_EQ(store->Find(id)->Name, d.Name);
  EXPECT_EQ(store->Find(id)->Note, d.Note);
  // Had the name been run as SQL, the table would be gone and this query would return an empty
  // string instead of "1".
  EXPECT_EQ(Query("SELECT count(*) FROM personal_dates"), "1");
}

TEST_F(StoreTest, StartsAFileOfItsOwnKindWithAnEndurableJournal) {
  // The returned store is dropped at the end of this statement, so the file is already closed when
  // the queries look at it. WAL mode is recorded in the file, which is why another connection can
  // see it.
  Store::Open(path_);
  EXPECT_EQ(Query("PRAGMA application_id"), std::to_string(Store::kApplicationId));
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(Store::kSchemaVersion));
  EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600U) << "personal data is the user's alone";
}

struct Damage {
  const char* what;
  // Creates the bad file at the given path. The folder has just been removed, so it must be
  // created again, either directly or by opening a Store.
  void (*make)(const fs::path& path);
};

TEST_F(StoreTest, SetsADamagedOrForeignFileAsideAndStartsANewOne) {
  const Damage damages[] = {
      {"text that is no database",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         std::ofstream(p, std::ios::binary) << std::string(3000, 'z');
       }},
      {"another program's SQLite database",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A sound database, but without the store's application id, so it must be treated as
         // foreign and kept with its contents.
         sqlite3_exec(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('keep me')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
      {"a Calvox-tagged database without its tables",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // Both header tags are right here, so the missing tables have to be noticed by looking at
         // the schema.
         sqlite3_exec(db,
                      ("PRAGMA application_id = " + std::to_string(Store::kApplicationId) +
                       "; PRAGMA user_version = " + std::to_string(Store::kSchemaVersion))
                          .c_str(),
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a Calvox-tagged database with another table under its table's name",
       [](const fs::path& p) {
         { Store::Open(p); }
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // The table name is there but its columns are not, so checking names alone would let this
         // file through.
         sqlite3_exec(db, "DROP TABLE shown_reminders; CREATE TABLE shown_reminders (note TEXT)", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
      {"a Calvox database with a damaged page",
       [](const fs::path& p) {
         {
           auto store = Store::Open(p);
           PersonalDate d;
           d.Name = "x";
           // 300 notes of 150 characters come to 45,000 bytes, far more than one 4096-byte page,
           // so the table spreads over many pages below its root.
           for (int i = 0; i < 300; ++i) {
             d.Note = std::string(150, static_cast<char>('a' + i % 26));
             store->Add(d);
           }
         }
         // The store was closed by the end of the block above, which brings the write-ahead log
         // into the main file before the bytes are overwritten. Opening for both reading and
         // writing keeps the rest of the file instead of truncating it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096 + 8);  // the cell pointers of the table's root page
         f << std::string(600, '\x5A');
       }},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Clears what the previous case set aside, so that exactly one such file can be expected
    // below.
    fs::remove_all(path_.parent_path());
    damage.make(path_);
    // Taken before the store touches the file, as the reference for the copy set aside.
    const std::string before = ReadFile(path_);

    auto store = Store::Open(path_);
    EXPECT_NE(store->SetAsideNotice().find("set aside"), std::string::npos) << store->SetAsideNotice();
    const auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_EQ(ReadFile(aside[0]), before) << "the damaged file is kept as it was";
    const std::string name = aside[0].filename().string();
    // Compares the length only, because the time stamp in the name changes from run to run.
    EXPECT_EQ(name.size(), std::string("calvox.db.damaged-YYYYMMDD-HHMMSS").size()) << name;

    EXPECT_TRUE(store->All().empty());
    // The replacement has to be a working store, and reopening it must give no notice, since
    // nothing is wrong with the new file.
    store->Add(Mother());
    store.reset();
    EXPECT_TRUE(Store::Open(path_)->SetAsideNotice().empty()) << "told once";
  }
}

// The quick opening for readers leaves the full check to a later moment; what it then
// finds is set aside as on opening.
TEST_F(StoreTest, AQuickOpenLeavesTheIntegrityCheckForLater) {
  {
    auto store = Store::Open(path_);
    PersonalDate d = Mother();
    for (int i = 0; i < 300; ++i) {
      d.Note = std::string(150, static_cast<char>('a' + i % 26));
      store->Add(d);
    }
  }
  {
    std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 + 8);
    f << std::string(600, '\x5A');
  }
  // The header is intact, so this opening succeeds without a notice. The damage comes to light
  // when the rows are read.
  auto store = Store::Open(path_, Store::Check::Header);
  EXPECT_TRUE(store->SetAsideNotice().empty());
  EXPECT_THROW(store->All(), StoreDamaged);
  const auto problem = store->IntegrityProblem();
  ASSERT_TRUE(problem.has_value());
  // The caller gives up its store here, because the file behind it is moved away, and receives one
  // on a new, empty file.
  store = Store::SetAsideAndStartAnew(std::move(store), *problem);
  EXPECT_NE(store->SetAsideNotice().find("integrity check"), std::string::npos) << store->SetAsideNotice();
  EXPECT_EQ(SetAsideFiles().size(), 1U);
  EXPECT_TRUE(store->All().empty());
  EXPECT_FALSE(store->IntegrityProblem().has_value());
}

// The whole file's check is made at most once a day: a sound result is kept in the file.
TEST_F(StoreTest, TheWholeFilesCheckIsDueOnceADay) {
  auto store = Store::Open(path_, Store::Check::Header);
  EXPECT_TRUE(store->FullCheckDue()) << "never checked";
  // A quick check that finds nothing must not postpone the full one; only the sound result of
  // IntegrityProblem is recorded.
  EXPECT_FALSE(store->QuickCheckProblem().has_value());
  EXPECT_TRUE(store->FullCheckDue()) << "the quick check does not count";
  EXPECT_FALSE(store->IntegrityProblem().has_value());
  EXPECT_FALSE(store->FullCheckDue());
  store.reset();
  EXPECT_FALSE(Store::Open(path_, Store::Check::Header)->FullCheckDue()) << "kept in the file";
  // The ages lie 60 seconds to either side of the limit, which leaves room for the time the test
  // itself takes. The negative age is a check dated an hour in the future, as after the clock was
  // set back; it must count as due.
  const struct {
    std::int64_t ago;
    bool due;
  } ages[] = {{Store::kFullCheckEverySeconds - 60, false}, {Store::kFullCheckEverySeconds + 60, true}, {-3600, true}};
  for (const auto& age : ages) {
    // Changes the row that the sound check above has written; without that row the UPDATE would
    // alter nothing.
    Query("UPDATE integrity_checks SET checked_at = " + std::to_string(std::time(nullptr) - age.ago));
    EXPECT_EQ(Store::Open(path_, Store::Check::Header)->FullCheckDue(), age.due) << age.ago << " s ago";
  }
}

// A file as the previous schema left it is brought forward with its rows.
TEST_F(StoreTest, BringsAFileOfTheSecondSchemaForward) {
  fs::create_directories(path_.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // The old schema is spelled out here so that it stays fixed when the store's own schema changes.
  // The application id is appended because it comes from a constant; without it the file would
  // look foreign and be set aside.
  const std::string second = R"sql(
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
CREATE INDEX personal_dates_by_date ON personal_dates (calendar, month, day, leap);
INSERT INTO personal_dates (name, kind, calendar, month, day) VALUES ('妈妈生日', '生日', 'lunar', 8, 15), ('结婚', '纪念日', 'solar', 5, 1);
PRAGMA user_version = 2;
)sql" + std::string("PRAGMA application_id = ") +
                             std::to_string(Store::kApplicationId);
  ASSERT_EQ(sqlite3_exec(db, second.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  // The quick opening must upgrade the file too, since the queries that follow need the current
  // schema.
  auto store = Store::Open(path_, Store::Check::Header);
  EXPECT_TRUE(store->SetAsideNotice().empty()) << store->SetAsideNotice();
  EXPECT_TRUE(SetAsideFiles().empty());
  EXPECT_EQ(store->All().size(), 2U);
  // The inserted rows name no leap value, so the column default of 0 has to match the false asked
  // for here.
  const auto found = store->WithDates({{CalendarKind::Lunar, 8, 15, false}});
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].Name, "妈妈生日");
  EXPECT_EQ(Query("PRAGMA user_version"), std::to_string(Store::kSchemaVersion));
}

TEST_F(StoreTest, LeavesAFileOfANewerVersionAlone) {
  Store::Open(path_);
  // Query closes its connection afterwards, so the changed version is in the main file before its
  // bytes are read for comparison.
  Query("PRAGMA user_version = 99");
  const std::string before = ReadFile(path_);
  // Newer data may be perfectly good, so the store refuses to open it rather than setting it aside
  // and starting empty.
  EXPECT_THROW(Store::Open(path_), StoreError);
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(StoreTest, WaitsForAnotherWriterThenReportsTheLock) {
  auto store = Store::Open(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds it until the
  // rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto start = std::chrono::steady_clock::now();
  // Caught by hand instead of with EXPECT_THROW so that the message can be checked for the word
  // "locked".
  try {
    store->Add(Mother());
    ADD_FAILURE() << "an add under another writer's lock was reported as done";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
  }
  // Shows that the store waited for the lock instead of failing at once; 100 ms are allowed for a
  // timeout that ends slightly early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kBusyTimeoutMs - 100)) << "waited";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->All().empty());
  // The same store must work again once the lock is gone, with nothing left over from the failed
  // add.
  store->Add(Mother());
  EXPECT_EQ(store->All().size(), 1U);
}

TEST_F(StoreTest, RemembersEachShownReminderOnce) {
  auto store = Store::Open(path_);
  const auto id = store->Add(Mother());
  // A reminder is identified by the date's id together with the day of the occurrence, so the same
  // date can be due again on another day.
  EXPECT_EQ(store->RemindersShown({{id, 46290}}), std::vector<bool>{false});
  EXPECT_EQ(store->RemindersShown({{id, 46290}}), std::vector<bool>{false}) << "asking records nothing";
  // The result tells whether this call made the record: true the first time, false when it was
  // already there, even after reopening.
  EXPECT_TRUE(store->MarkReminderShown(id, 46290));
  EXPECT_FALSE(store->MarkReminderShown(id, 46290));
  // The answers come in the order of the questions, one for each pair.
  EXPECT_EQ(store->RemindersShown({{id, 46290}, {id, 46645}}), (std::vector<bool>{true, false}));
  EXPECT_TRUE(store->MarkReminderShown(id, 46645));  // next year's occurrence
  store.reset();
  store = Store::Open(path_);
  EXPECT_FALSE(store->MarkReminderShown(id, 46290));
  store->Remove(id);
  // Removing a date must take its shown reminders with it, leaving no rows that point to a missing
  // id.
  EXPECT_EQ(Query("SELECT count(*) FROM shown_reminders"), "0");
}

TEST_F(StoreTest, NoticesAChangeByAnotherConnection) {
  // Two stores are open on the same file at once, standing for two running parts of the program.
  auto window = Store::Open(path_);
  auto commandLine = Store::Open(path_);
  EXPECT_FALSE(window->ChangedElsewhere());
  window->Add(Mother());
  EXPECT_FALSE(window->ChangedElsewhere()) << "its own change";
  commandLine->Add(Mother());
  EXPECT_TRUE(window->ChangedElsewhere());
  // Asking also takes note of the current state, so one outside change is reported once and not
  // again.
  EXPECT_FALSE(window->ChangedElsewhere());
}

}  // namespace
}  // namespace calvox::dates
