#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dates/Store.h"

namespace CLI {
class App;
}

namespace calvox::cli {

// `calvox dates list|add|remove|upcoming`: the personal dates (纪念日) in their database.
// Bad input gets one line on standard error and status 2 and changes nothing; a database
// that cannot be read or written, status 1.
class DatesCommand {
 public:
  explicit DatesCommand(CLI::App& parent);
  bool Parsed() const;
  int Run();

 private:
  CLI::App* dates_ = nullptr;
  CLI::App* list_ = nullptr;
  CLI::App* add_ = nullptr;
  CLI::App* remove_ = nullptr;
  CLI::App* upcoming_ = nullptr;

  bool json_ = false;
  std::string name_;
  std::string lunar_;
  std::string solar_;
  bool leap_ = false;
  std::string kind_ = "生日";
  std::string year_;
  std::string remind_;
  std::string note_;
  std::string id_;
  std::string days_;
};

// The store at its default place; a damaged file set aside on the way is told on standard
// error. Throws dates::StoreError.
std::unique_ptr<dates::Store> OpenDatesStore(dates::Store::Check check = dates::Store::Check::Full);

// Every 纪念日, read after the quick check of the file; a file found damaged on the way is
// opened again with the full check, which sets it aside.
std::vector<dates::PersonalDate> ReadAllDates();
// Those stored under these dates, read in the same way.
std::vector<dates::PersonalDate> ReadDatesWith(const std::vector<dates::DateKey>& keys);

// One line "calvox: message" on standard error; returns the status.
int Complain(std::string_view message, int status);

// `calvox ics --dates`: every occurrence of every 纪念日 in the Gregorian years from..to.
int RunIcsDates(int fromYear, int toYear);

}  // namespace calvox::cli
