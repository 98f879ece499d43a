#include "view/Options.h"

#include <QList>

#include "platform/App.h"
#include "platform/Settings.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

const QString kShow = QStringLiteral("show");
const QString kHide = QStringLiteral("hide");

// The stored word of a key, folded so that "Astronomical " reads like "astronomical";
// empty when the key is missing or unreadable.
std::string StoredWord(const QString& key) {
  return platform::GetSetting(platform::App::Title, kOptionsSection, key, QString()).trimmed().toLower().toStdString();
}

bool Save(const QString& key, const QString& value, QString* error) {
  return platform::SaveSettings(platform::App::Title, kOptionsSection, {platform::SettingWrite{key, value}}, error);
}

}  // namespace

Options ReadOptions() {
  Options options;
  options.Day.SolarTerms = engine::SolarTermModeNamed(StoredWord(kSolarTermsKey)).value_or(options.Day.SolarTerms);
  options.Day.Ganzhi = engine::GanzhiModeNamed(StoredWord(kGanzhiKey)).value_or(options.Day.Ganzhi);
  const QString holidays = QString::fromStdString(StoredWord(kHolidaysKey));
  if (holidays == kHide) options.ShowHolidays = false;
  if (QString::fromStdString(StoredWord(kAlmanacKey)) == kHide) options.ShowAlmanac = false;
  return options;
}

bool SaveSolarTermMode(engine::SolarTermMode mode, QString* error) {
  return Save(kSolarTermsKey, ToQString(engine::NameOf(mode)), error);
}

bool SaveGanzhiMode(engine::GanzhiMode mode, QString* error) {
  return Save(kGanzhiKey, ToQString(engine::NameOf(mode)), error);
}

bool SaveShowHolidays(bool show, QString* error) { return Save(kHolidaysKey, show ? kShow : kHide, error); }
bool SaveShowAlmanac(bool show, QString* error) { return Save(kAlmanacKey, show ? kShow : kHide, error); }

}  // namespace calvox::view
