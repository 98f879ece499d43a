#include "dates/Sqlite.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "dates/Store.h"

namespace calvox::dates::detail {
namespace {

template <typename F>
bool Bind(void* library, const char* name, F& function) noexcept {
  function = reinterpret_cast<F>(::dlsym(library, name));
  return function != nullptr;
}

struct Opened {
  std::optional<SqliteFunctions> functions;
  std::string error;
};

Opened OpenSqlite() {
  void* library = ::dlopen(CALVOX_SQLITE_SONAME, RTLD_NOW | RTLD_LOCAL);
  SqliteFunctions f;
  const bool bound =
      library != nullptr && Bind(library, "sqlite3_bind_int64", f.bind_int64) &&
      Bind(library, "sqlite3_bind_null", f.bind_null) && Bind(library, "sqlite3_bind_text", f.bind_text) &&
      Bind(library, "sqlite3_busy_timeout", f.busy_timeout) && Bind(library, "sqlite3_changes", f.changes) &&
      Bind(library, "sqlite3_clear_bindings", f.clear_bindings) && Bind(library, "sqlite3_close", f.close) &&
      Bind(library, "sqlite3_column_bytes", f.column_bytes) && Bind(library, "sqlite3_column_count", f.column_count) &&
      Bind(library, "sqlite3_column_int64", f.column_int64) && Bind(library, "sqlite3_column_text", f.column_text) &&
      Bind(library, "sqlite3_column_type", f.column_type) && Bind(library, "sqlite3_config", f.config) &&
      Bind(library, "sqlite3_db_filename", f.db_filename) && Bind(library, "sqlite3_errmsg", f.errmsg) &&
      Bind(library, "sqlite3_errstr", f.errstr) && Bind(library, "sqlite3_exec", f.exec) &&
      Bind(library, "sqlite3_extended_result_codes", f.extended_result_codes) &&
      Bind(library, "sqlite3_file_control", f.file_control) && Bind(library, "sqlite3_finalize", f.finalize) &&
      Bind(library, "sqlite3_free", f.free) && Bind(library, "sqlite3_last_insert_rowid", f.last_insert_rowid) &&
      Bind(library, "sqlite3_open_v2", f.open_v2) && Bind(library, "sqlite3_prepare_v2", f.prepare_v2) &&
      Bind(library, "sqlite3_reset", f.reset) && Bind(library, "sqlite3_sleep", f.sleep) &&
      Bind(library, "sqlite3_step", f.step);
  if (bound) return {f, {}};
  const char* reason = ::dlerror();
  return {std::nullopt, std::string("the personal-dates database needs " CALVOX_SQLITE_SONAME ": ") +
                            (reason != nullptr ? reason : "it cannot be loaded")};
}

const Opened& Library() {
  static const Opened opened = OpenSqlite();
  return opened;
}

bool loaded = false;

}  // namespace

const SqliteFunctions& Sqlite() {
  const Opened& opened = Library();
  if (!opened.functions) throw StoreError(opened.error);
  loaded = true;
  return *opened.functions;
}

bool SqliteLoaded() { return loaded; }

}  // namespace calvox::dates::detail
