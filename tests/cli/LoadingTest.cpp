// What the command `calvox` loads: a subcommand maps no Qt library and libical only for
// ics; without its parts the program says which one is missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Held {
  int status = -1;
  std::string maps;  // /proc/PID/maps at the first write; empty if it never blocked there
  std::string out;
  std::string err;
};

// Runs calvox with its standard output a pipe that is already full, so the process is held
// at its first write, when every library it uses has been loaded, and reads its memory map
// there. Then lets it finish.
Held HeldAtFirstWrite(const std::string& program, const std::vector<std::string>& args) {
  Held run;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, '#');
  std::size_t filled = 0;
  while (::write(pipeFds[1], filler.data(), filler.size()) > 0) filled += filler.size();
  ::fcntl(pipeFds[1], F_SETFL, 0);

  const std::string errPath = testing::TempDir() + "/calvox_loading_err_" + std::to_string(::getpid());
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);

  // Wait until it blocks in the write (or ends without writing).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int wstatus = 0;
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
      ended = true;
      break;
    }
    // pipe_write, or anon_pipe_write on newer kernels
    if (ReadAll("/proc/" + std::to_string(pid) + "/wchan").find("pipe_write") != std::string::npos) {
      run.maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
      break;
    }
    std::this_thread::yield();
  }

  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  if (!ended) ::waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = bytes.substr(std::min(filled, bytes.size()));
  run.err = ReadAll(errPath);
  std::remove(errPath.c_str());
  return run;
}

// XDG_DATA_HOME set for the calvox a test starts, and back as it was at the end of the test:
// the user's own 纪念日 store must neither be touched nor decide what `day` loads.
class DataHome {
 public:
  explicit DataHome(const std::string& path) {
    const char* before = std::getenv("XDG_DATA_HOME");
    if (before != nullptr) saved_ = before;
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() {
    if (saved_)
      ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

 private:
  std::optional<std::string> saved_;
};
const char* const kNoStore = "/nonexistent/calvox-loading-test";

bool Maps(const std::string& maps, const std::string& library) { return maps.find("/" + library) != std::string::npos; }

TEST(Loading, SubcommandsMapNoQtAndNoLibical) {
  const DataHome noStore(kNoStore);
  const std::vector<std::vector<std::string>> cases{
      {"day", "2026-12-18"}, {"day", "--json"}, {"month", "2026-12"}, {"dump", "2026-12-18", "2026-12-18"}};
  for (const auto& args : cases) {
    const Held r = HeldAtFirstWrite(CALVOX_BINARY, args);
    const std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
    ASSERT_EQ(r.status, 0) << shown << ": " << r.err;
    ASSERT_FALSE(r.maps.empty()) << shown << " was never seen waiting at its output";
    EXPECT_FALSE(r.out.empty()) << shown;
    for (const char* library : {"libQt6", "libical", "libicu"}) {
      EXPECT_FALSE(Maps(r.maps, library)) << shown << " maps " << library << ":\n" << r.maps;
    }
    EXPECT_TRUE(Maps(r.maps, "libc.so")) << shown << ":\n" << r.maps;
  }
}

TEST(Loading, TheQuickPathsLoadNeitherSqliteNorErfa) {
  // A status bar starts these every minute: the 纪念日 store and the sky's computation are
  // opened only by the commands and years that need them.
  const DataHome noStore(kNoStore);
  const std::vector<std::vector<std::string>> cases{
      {"day", "2026-12-18"},
      {"day", "2026-06-05", "--terms", "astronomical", "--ganzhi", "jieqi"},
      {"month", "2026-12", "--terms", "astronomical"},
      {"dump", "2100-12-01", "2100-12-31", "--terms", "astronomical"},
      {"terms", "2026"},
      {"holidays", "2026"}};
  for (const auto& args : cases) {
    const Held r = HeldAtFirstWrite(CALVOX_BINARY, args);
    const std::string shown = args[0] + " " + args[1] + (args.size() > 2 ? " " + args[2] : "");
    ASSERT_EQ(r.status, 0) << shown << ": " << r.err;
    ASSERT_FALSE(r.maps.empty()) << shown << " was never seen waiting at its output";
    for (const char* library : {"libsqlite3", "liberfa"})
      EXPECT_FALSE(Maps(r.maps, library)) << shown << " maps " << library << ":\n" << r.maps;
  }
}

TEST(Loading, ErfaIsLoadedForAYearOutsideTheTable) {
  const Held r = HeldAtFirstWrite(CALVOX_BINARY, {"terms", "2500"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.maps.empty());
  EXPECT_TRUE(Maps(r.maps, "liberfa")) << r.maps;
  EXPECT_NE(r.out.find("2500-01-05 17:25"), std::string::npos) << r.out.substr(0, 300);
}

TEST(Loading, TheDatesCommandsLoadTheStoreModuleWithSqlite) {
  // A store of its own: the test must not touch the user's.
  const calvox::test::TempFolder data("calvox_loading_data");
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const Held added = HeldAtFirstWrite(CALVOX_BINARY, {"dates", "add", "妈妈生日", "--lunar", "8-15"});
  const Held listed = HeldAtFirstWrite(CALVOX_BINARY, {"dates", "list"});
  const Held day = HeldAtFirstWrite(CALVOX_BINARY, {"day", "2026-09-25"});
  const Held format = HeldAtFirstWrite(CALVOX_BINARY, {"day", "2026-09-25", "--format", "{lunar} {holiday}"});
  const Held month = HeldAtFirstWrite(CALVOX_BINARY, {"month", "2026-09"});
  if (before != nullptr)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");

  ASSERT_EQ(added.status, 0) << added.err;
  ASSERT_EQ(listed.status, 0) << listed.err;
  ASSERT_FALSE(listed.maps.empty());
  EXPECT_TRUE(Maps(listed.maps, "libsqlite3")) << listed.maps;
  EXPECT_TRUE(Maps(listed.maps, "calvox-store.so")) << listed.maps;
  EXPECT_NE(listed.out.find("妈妈生日"), std::string::npos) << listed.out;
  // `day` names the day's 纪念日 and opens the store for them; a line without them and the
  // month open nothing of it.
  ASSERT_EQ(day.status, 0) << day.err;
  EXPECT_TRUE(Maps(day.maps, "libsqlite3")) << day.maps;
  EXPECT_NE(day.out.find("纪念日：妈妈生日（农历八月十五）"), std::string::npos) << day.out;
  for (const Held* r : {&format, &month}) {
    ASSERT_EQ(r->status, 0) << r->err;
    ASSERT_FALSE(r->maps.empty());
    EXPECT_FALSE(Maps(r->maps, "libsqlite3")) << r->maps;
    EXPECT_FALSE(Maps(r->maps, "calvox-store.so")) << r->maps;
  }
}

TEST(Loading, IcsLoadsLibicalAndStillNoQt) {
  const Held r = HeldAtFirstWrite(CALVOX_BINARY, {"ics", "2026"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.maps.empty());
  EXPECT_TRUE(Maps(r.maps, "libical")) << r.maps;
  EXPECT_TRUE(Maps(r.maps, "calvox-ics.so")) << r.maps;
  EXPECT_FALSE(Maps(r.maps, "libQt6")) << r.maps;
  EXPECT_EQ(r.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("SUMMARY:冬至"), std::string::npos);
}

// A copy of calvox alone in a folder: its subcommands work, the window, the iCalendar
// writer and the 纪念日 store are reported missing in one line with status 2.
TEST(Loading, MissingPartsAreNamedInOneLine) {
  const DataHome noStore(kNoStore);
  const calvox::test::TempFolder dir("calvox_alone");
  const fs::path alone = dir / "calvox";
  fs::copy_file(CALVOX_BINARY, alone, fs::copy_options::overwrite_existing);

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* named;
  };
  const std::vector<Case> cases{{{}, 2, "window"},
                                {{"-platform", "offscreen"}, 2, "window"},
                                {{"ics", "2026"}, 2, "iCalendar"},
                                {{"dates", "list"}, 2, "纪念日"},
                                {{"day", "2026-12-18"}, 0, nullptr}};
  for (const auto& c : cases) {
    const Held r = HeldAtFirstWrite(alone.string(), c.args);
    const std::string shown = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << shown << ": " << r.err;
    if (c.named == nullptr) {
      EXPECT_NE(r.out.find("冬月初十"), std::string::npos) << shown;
      continue;
    }
    EXPECT_EQ(r.out, "") << shown;
    ASSERT_FALSE(r.err.empty()) << shown;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << ": " << r.err;
    EXPECT_EQ(r.err.rfind("calvox: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
}

// A part replaced by something that is no file: the loader would read a FIFO for good.
TEST(Loading, APartThatIsNoRegularFileIsNamedAndNeverWaitedFor) {
  const calvox::test::TempFolder dir("calvox_fifo_parts");
  const fs::path parts = dir / CALVOX_PARTS_DIR;
  fs::create_directories(parts);
  fs::copy_file(CALVOX_BINARY, dir / "calvox", fs::copy_options::overwrite_existing);
  ASSERT_EQ(::mkfifo((parts / "calvox-ics.so").c_str(), 0644), 0);
  fs::create_directory(parts / "calvox-store.so");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases{
      {{"ics", "2026"},
       "calvox: the iCalendar writer is missing: " + (parts / "calvox-ics.so").string() + " is not a regular file\n"},
      {{"dates", "list"},
       "calvox: the 纪念日 store is missing: " + (parts / "calvox-store.so").string() + " is not a regular file\n"},
  };
  const std::string err_path = testing::TempDir() + "/calvox_fifo_err_" + std::to_string(::getpid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!std::freopen(err_path.c_str(), "w", stderr)) ::_exit(127);
      const std::string program = (dir / "calvox").string();
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int wstatus = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      ended = ::waitpid(pid, &wstatus, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
    }
    EXPECT_TRUE(ended) << "still waiting after 20 s";
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 2) << wstatus;
    EXPECT_EQ(ReadAll(err_path), c.said);
  }
  std::remove(err_path.c_str());
}

}  // namespace
