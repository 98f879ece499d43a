#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace calvox::cli {

Output& Output::operator<<(long value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
}

namespace {

void TellWriteFailure(int error) {
  if (error == EPIPE) {
    // Nobody reads any more: end as the signal would have ended us had it not been ignored.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  static bool told = false;
  if (told) return;
  told = true;
  const std::string line = std::string("calvox: cannot write output: ") + std::strerror(error) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
}

}  // namespace

void Output::WriteAll(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (!failed_ && done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      TellWriteFailure(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
}

bool Output::Flush() {
  WriteAll(buffer_.get(), size_);
  size_ = 0;
  return !failed_;
}

Output& Output::operator<<(std::string_view text) {
  if (size_ + text.size() > kCapacity) {
    Flush();
    // a text longer than the whole buffer goes out as it is
    if (text.size() > kCapacity) {
      WriteAll(text.data(), text.size());
      return *this;
    }
  }
  if (!text.empty()) std::memcpy(buffer_.get() + size_, text.data(), text.size());
  size_ += text.size();
  if (size_ >= kBlock) Flush();
  return *this;
}

bool WriteOut(std::string_view text) {
  Output out;
  out << text;
  return out.Flush();
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    if (c < 0x20 || c == 0x7f) {
      switch (c) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        default: shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      }
      ++i;
      continue;
    }
    if (c < 0x80) {
      shown += static_cast<char>(c);
      ++i;
      continue;
    }
    // the length of a well-formed UTF-8 sequence starting here, or 0
    std::size_t length = 0;
    char32_t code = 0;
    if (c >= 0xc2 && c <= 0xdf)
      length = 2, code = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
      length = 3, code = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
      length = 4, code = c & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= text.size() || (byte(i + k) & 0xc0) != 0x80) {
        length = 0;
        break;
      }
      code = code << 6 | (byte(i + k) & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool invalid = (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff;
    if (length == 0 || overlong || invalid) {
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      ++i;
      continue;
    }
    if (code >= 0x80 && code <= 0x9f) {  // C1: CSI and the other 8-bit controls
      shown += {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
    } else if (code == 0x2028 || code == 0x2029) {  // line and paragraph separators
      shown += {'\\', 'u', '2', '0', '2', kHex[code & 15]};
    } else {
      shown.append(text.substr(i, length));
    }
    i += length;
  }
  return shown;
}

bool ColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return false;
  return ::isatty(1) == 1;
}

}  // namespace calvox::cli
