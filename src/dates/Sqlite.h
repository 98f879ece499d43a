#pragma once
#include <sqlite3.h>

namespace calvox::dates::detail {

// The SQLite functions the store calls. SQLite is opened by its soname when a store is
// first opened rather than linked: the window shows its month before it reads the
// 纪念日, and the command line's quick paths need none, so neither should pay for loading
// and binding the library at start. The package's Depends names it, since dpkg-shlibdeps
// cannot see it.
struct SqliteFunctions {
  decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
  decltype(&::sqlite3_bind_null) bind_null = nullptr;
  decltype(&::sqlite3_bind_text) bind_text = nullptr;
  decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
  decltype(&::sqlite3_changes) changes = nullptr;
  decltype(&::sqlite3_clear_bindings) clear_bindings = nullptr;
  decltype(&::sqlite3_close) close = nullptr;
  decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
  decltype(&::sqlite3_column_count) column_count = nullptr;
  decltype(&::sqlite3_column_int64) column_int64 = nullptr;
  decltype(&::sqlite3_column_text) column_text = nullptr;
  decltype(&::sqlite3_column_type) column_type = nullptr;
  decltype(&::sqlite3_config) config = nullptr;
  decltype(&::sqlite3_db_filename) db_filename = nullptr;
  decltype(&::sqlite3_errmsg) errmsg = nullptr;
  decltype(&::sqlite3_errstr) errstr = nullptr;
  decltype(&::sqlite3_exec) exec = nullptr;
  decltype(&::sqlite3_extended_result_codes) extended_result_codes = nullptr;
  decltype(&::sqlite3_file_control) file_control = nullptr;
  decltype(&::sqlite3_finalize) finalize = nullptr;
  decltype(&::sqlite3_free) free = nullptr;
  decltype(&::sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
  decltype(&::sqlite3_open_v2) open_v2 = nullptr;
  decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
  decltype(&::sqlite3_reset) reset = nullptr;
  decltype(&::sqlite3_sleep) sleep = nullptr;
  decltype(&::sqlite3_step) step = nullptr;
};

// The functions, the library loaded on the first call; throws StoreError when it cannot be
// loaded (the store is then unavailable, as with a file that cannot be opened).
const SqliteFunctions& Sqlite();

// Whether the library has been loaded into this process.
bool SqliteLoaded();

}  // namespace calvox::dates::detail
