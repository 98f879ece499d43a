#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "holidays/Arrangement.h"

namespace calvox::holidays {

// The text of a notice as the user brought it: UTF-8 plain text, with what the markup of a
// saved web page said about the page besides its text.
struct NoticeText {
  std::string Text;           // UTF-8, markup and entities resolved
  std::string PageAddress;    // the saved page's own address (canonical link, og:url), if any
  std::string PagePublished;  // YYYY-MM-DD from the page's publication meta tag, if any
};

// What was wrong with the bytes or the notice, in one line naming the item.
struct NoticeError {
  std::string Message;
  bool NeedsAddress = false;  // all is sound but the notice's address is nowhere in the text
};

// The bytes of a text file or a saved web page as UTF-8 text: UTF-8 as it is (a byte-order
// mark dropped), anything else read as GB18030, the encoding of Chinese Windows; HTML
// loses its markup, scripts and styles, and its entities are resolved.
std::variant<NoticeText, NoticeError> DecodeNotice(std::string_view bytes);

// What a notice says, ready to be written as a year file: the arrangement, and beside each
// period the item of the notice it comes from, for the file's comments.
struct NoticeReading {
  Arrangement Result;
  std::vector<std::string> ItemOfPeriod;  // as many as Result.Periods
};

// Reads "国务院办公厅关于YYYY年部分节假日安排的通知" with its items, as the notices since 2007
// have phrased them, and the notices that followed it in the same text: an amendment
// ("国务院办公厅关于延长2020年春节假期的通知", "…关于调整2019年劳动节假期安排的通知") changes its
// festival's days, a notice of a one-time holiday ("国务院关于…纪念日调休放假的通知") adds the
// holiday under its own name. `source` stands in for the notice's address when the text
// has none. A text that holds only an amendment changes the year's data that `baseOf`
// gives (the user's file or the installed one), when there is such. A text that is not a notice, a date that does not exist, a weekday in brackets
// that is not the date's, or items that contradict each other give the first fault, named
// by its item.
using BaseOf = std::function<const Arrangement*(int year)>;
std::variant<NoticeReading, NoticeError> ReadNotice(const NoticeText& text, std::string_view source = {},
                                                    const BaseOf& baseOf = {});

// Whether an address may stand in a year file: http or https, printable, without blanks.
bool IsNoticeAddress(std::string_view address);

}  // namespace calvox::holidays
