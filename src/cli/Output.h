#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace calvox::cli {

// Buffered writing to a file descriptor with write(2): long outputs stream in large blocks
// and never sit in memory as a whole.
class Output {
 public:
  explicit Output(int fd = 1) : fd_(fd) { buffer_.reserve(kBlock + 4096); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { Flush(); }

  Output& operator<<(std::string_view text) {
    buffer_.append(text.data(), text.size());
    if (buffer_.size() >= kBlock) Flush();
    return *this;
  }
  Output& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  Output& operator<<(long value);
  Output& operator<<(int value) { return *this << static_cast<long>(value); }

  // Room for at most n bytes at the end of the buffer, to be filled and handed back with
  // Commit(end), for writers that format in place.
  char* Reserve(std::size_t n) {
    if (buffer_.size() + n > buffer_.capacity()) Flush();
    used_ = buffer_.size();
    buffer_.resize(used_ + n);
    return buffer_.data() + used_;
  }
  void Commit(const char* end) {
    buffer_.resize(static_cast<std::size_t>(end - buffer_.data()));
    if (buffer_.size() >= kBlock) Flush();
  }

  // Writes what is buffered; false once a write has failed. The first failure of the
  // process is told in one line on standard error ("calvox: cannot write output: No space
  // left on device"); a reader that has gone away (a closed pipe) instead ends the process
  // by SIGPIPE without a word, as a filter in a pipeline ends.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  int fd_;
  std::string buffer_;
  bool failed_ = false;
  std::size_t used_ = 0;
};

// Whether standard output should get terminal colours: a terminal and no NO_COLOR.
bool ColourWanted();

// Writes a whole short text (help, version) to standard output; false, told as Flush
// tells it, when it could not be written.
bool WriteOut(std::string_view text);

// The text with its control characters (C0, DEL, C1) and bytes that are not UTF-8 shown as
// escapes (\n, \t, \x1b, \u009b), so that an argument echoed in a message cannot move the
// cursor, recolour or retitle the user's terminal.
std::string Escaped(std::string_view text);

}  // namespace calvox::cli
