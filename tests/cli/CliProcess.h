// Running a program of the build as its own process, as a user runs it, and reading back
// what it said: the command-line tests of every subcommand share it.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace calvox::cli_test {

struct CliResult {
  int status = -1;  // the exit status; -1 when a signal ended the process
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts `program` with `args`, its standard output and error into the files `out` and `err`.
// Each entry of `env` is NAME=value, set for the program, or a bare NAME, removed from what
// it inherits. The caller waits for it.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& out, const std::filesystem::path& err,
                          const std::vector<std::string>& env = {}) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
    for (const auto& e : env) {
      if (e.find('=') == std::string::npos) {
        ::unsetenv(e.c_str());
      } else {
        ::putenv(const_cast<char*>(e.c_str()));
      }
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// StartProgram, waited for: the status and what the program wrote.
inline CliResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& out, const std::filesystem::path& err,
                            const std::vector<std::string>& env = {}) {
  const pid_t pid = StartProgram(program, args, out, err, env);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// RunProgram with its output in files of the test's temporary folder that carry the test
// process's number (tests run side by side) and are removed afterwards.
inline CliResult RunProgramInTempFiles(const std::string& program, const std::vector<std::string>& args,
                                       const std::vector<std::string>& env = {}) {
  const std::string stem = ::testing::TempDir() + "/calvox_" + std::to_string(::getpid());
  const std::filesystem::path out = stem + "_out", err = stem + "_err";
  CliResult r = RunProgram(program, args, out, err, env);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace calvox::cli_test
