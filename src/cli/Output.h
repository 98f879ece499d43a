#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace calvox::cli {

// Buffered writing to a file descriptor with write(2): long outputs stream in large blocks
// and never sit in memory as a whole. The buffer is a plain array that is never cleared or
// zero-filled: a writer that formats in place (the dump writes 55,000 lines) pays only for
// the bytes it writes.
class Output {
 public:
  // The most that Reserve hands out at once.
  static constexpr std::size_t kMaxReserve = 4096;

  explicit Output(int fd = 1) : fd_(fd), buffer_(new char[kCapacity]) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { Flush(); }

  Output& operator<<(std::string_view text);
  Output& operator<<(char c) {
    if (size_ == kCapacity) Flush();
    buffer_[size_++] = c;
    return *this;
  }
  Output& operator<<(long value);
  Output& operator<<(int value) { return *this << static_cast<long>(value); }

  // Room for at most n (<= kMaxReserve) bytes at the end of the buffer, to be filled and
  // handed back with Commit(end), for writers that format in place.
  char* Reserve(std::size_t n) {
    if (size_ + n > kCapacity) Flush();
    return buffer_.get() + size_;
  }
  void Commit(const char* end) {
    size_ = static_cast<std::size_t>(end - buffer_.get());
    if (size_ >= kBlock) Flush();
  }

  // Writes what is buffered; false once a write has failed. The first failure of the
  // process is told in one line on standard error ("calvox: cannot write output: No space
  // left on device"); a reader that has gone away (a closed pipe) instead ends the process
  // by SIGPIPE without a word, as a filter in a pipeline ends.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  // A block, and room for the reservation or text that fills it past the block.
  static constexpr std::size_t kCapacity = kBlock + kMaxReserve;

  // Writes bytes straight to the descriptor, past the buffer.
  void WriteAll(const char* data, std::size_t size);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  bool failed_ = false;
};

// Whether standard output should get terminal colours: a terminal and no NO_COLOR.
bool ColourWanted();

// Writes a whole short text (help, version) to standard output; false, told as Flush
// tells it, when it could not be written.
bool WriteOut(std::string_view text);

// The text with its control characters (C0, DEL, C1), its line and paragraph separators and
// bytes that are not UTF-8 shown as escapes (\n, \t, \x1b, \u009b, \u2028), so that an argument echoed in a message cannot move the
// cursor, recolour or retitle the user's terminal.
std::string Escaped(std::string_view text);

}  // namespace calvox::cli
