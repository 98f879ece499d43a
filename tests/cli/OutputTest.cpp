// What the command line does when its output cannot be written, and how it shows an
// argument it complains about.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/Output.h"

namespace {

struct Ended {
  int status = -1;        // the exit status, or -1 when a signal ended it
  int signal_number = 0;  // the signal that ended it
  std::string err;
};

// Runs calvox with standard output on `out_fd` (or /dev/full when it is -1), standard
// error into a pipe read here.
Ended RunCalvox(const std::vector<std::string>& args, int out_fd = -1, bool ignore_sigpipe = false) {
  int err_pipe[2];
  if (::pipe(err_pipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = out_fd >= 0 ? out_fd : ::open("/dev/full", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(err_pipe[1], 2);
    ::close(err_pipe[0]);
    std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(CALVOX_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err_pipe[1]);
  Ended ended;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err_pipe[0], buffer, sizeof buffer)) > 0;)
    ended.err.append(buffer, static_cast<std::size_t>(n));
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal_number = WTERMSIG(status);
  return ended;
}

const std::vector<std::vector<std::string>> kEverySubcommand{
    {"--help"},
    {"--version"},
    {"dump", "--help"},
    {"month", "2026-02"},
    {"month", "2026-02", "--json"},
    {"day", "2026-02-14"},
    {"day", "2026-02-14", "--json"},
    {"dump", "1900-01-01", "2050-12-31"},
    {"ics", "1900", "2050"},
    {"ics", "2026", "--holidays"},
    {"holidays", "2026"},
    {"holidays", "2026", "--json"},
    {"day", "2026-02-14", "--waybar"},
    {"day", "2026-02-14", "--format", "{lunar}"},
};

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += a + " ";
  return shown;
}

TEST(WriteFailure, AFullDiskIsToldInOneLineWithStatusOne) {
  for (const auto& args : kEverySubcommand) {
    const Ended ended = RunCalvox(args);
    EXPECT_EQ(ended.status, 1) << Shown(args);
    EXPECT_EQ(ended.err, "calvox: cannot write output: No space left on device\n") << Shown(args);
  }
}

// A reader that stops reading (`| head`) ends the writer by SIGPIPE, silently, whether the
// signal reaches it or was ignored by whoever started it.
TEST(WriteFailure, AClosedPipeEndsSilentlyBySigpipe) {
  for (const bool ignored : {false, true}) {
    for (const auto& args : kEverySubcommand) {
      int out[2];
      ASSERT_EQ(::pipe(out), 0);
      ::close(out[0]);
      const Ended ended = RunCalvox(args, out[1], ignored);
      ::close(out[1]);
      EXPECT_EQ(ended.signal_number, SIGPIPE) << Shown(args) << (ignored ? "(ignored)" : "");
      EXPECT_EQ(ended.err, "") << Shown(args);
    }
  }
}

TEST(Messages, AnEchoedArgumentCannotDriveTheTerminal) {
  const struct {
    std::string argument;
    std::string shown;
  } rows[] = {
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // retitles the terminal
      {"2006-01-0\x1b[2J", "2006-01-0\\x1b[2J"},   // clears the screen
      {"a\nb\rc\td\x7f", "a\\nb\\rc\\td\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\u009b31m"},                       // the 8-bit CSI
      {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},  // an overlong form
      {"春节", "春节"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(calvox::cli::Escaped(row.argument), row.shown);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{row.argument}, std::vector<std::string>{"day", row.argument},
          std::vector<std::string>{"dump", "--" + row.argument, "2006-01-01", "2006-01-02"}}) {
      int out = ::open("/dev/null", O_WRONLY);
      const Ended ended = RunCalvox(args, out);
      ::close(out);
      EXPECT_EQ(ended.status, 2) << row.shown;
      EXPECT_NE(ended.err.find(row.shown), std::string::npos) << ended.err;
      for (const char c : ended.err.substr(0, ended.err.size() - 1))
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << row.shown << ": " << ended.err;
    }
  }
}

}  // namespace
