// Start-up takes the stored preferences and leaves the settings file untouched.
#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace calvox::shell::testing {
namespace {

using OptionsStartTest = ShellTest;

TEST_F(OptionsStartTest, TheWindowStartsWithTheStoredPreferencesAndWritesNothing) {
  // Both options differ from what a missing entry gives only if they are really read. The top edge
  // is left out, so a start that filled it in would show in the byte comparison.
  const QByteArray content = "[SetLog]\nfrmMainX=2160\n\n[Options]\nSolarTerms=astronomical\nGanzhi=jieqi\n";
  WriteSettingsFile(content);
  auto form = OpenWindow();
  EXPECT_EQ(form->monthView()->DayOptions(),
            (engine::DayOptions{engine::SolarTermMode::Astronomical, engine::GanzhiMode::Jieqi}));
  EXPECT_EQ(ReadSettingsFile(), content);
}

TEST_F(OptionsStartTest, WithoutStoredPreferencesTheWindowFollowsTheDefaults) {
  // An unknown word for one option and no entry for the other both end at the default.
  WriteSettingsFile("[Options]\nSolarTerms=sky\n");
  auto form = OpenWindow();
  EXPECT_EQ(form->monthView()->DayOptions(), engine::DayOptions{});
}

}  // namespace
}  // namespace calvox::shell::testing
