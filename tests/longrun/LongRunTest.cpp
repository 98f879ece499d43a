// A long day at the calendar: ten thousand month and year changes, a hundred thousand
// day clicks and a day's worth of clock ticks, all through the window's own handlers on
// the offscreen platform. The program must stay consistent all the way, and its
// resident memory must not creep (a leak per action shows up here long before a user
// notices it). Leaks proper are LeakSanitizer's to find in the sanitizer build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "engine/DayNumber.h"
#include "platform/Clock.h"
#include "view/MonthView.h"
#include "view/frmMain.h"

#if defined(__SANITIZE_ADDRESS__)
#define CALVOX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALVOX_ASAN 1
#endif
#endif

namespace calvox::longrun {
namespace {

constexpr int kMonthChanges = 10'000;
constexpr int kDayClicks = 100'000;
constexpr int kClockTicks = 86'400;
constexpr int kClicksPerChange = kDayClicks / kMonthChanges;
// Bytes, from the first thousand actions to the end: what the first paints of new texts
// still add after the baseline (glyphs, font look-ups), some 0.8 MB. Memory that grows with
// the actions themselves fails here long before the end; a picture cached anew on every
// repaint of the drop-down lists did, by 2 MB over this run.
constexpr long kAllowedGrowth = 2L * 1024 * 1024;

const QColor kHighlight(192, 192, 255);

class FakeClock final : public platform::Clock {
 public:
  QDateTime now{QDate(2026, 2, 14), QTime(0, 0, 0)};
  QDateTime Now() const override { return now; }
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "calvox-longrun";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Resident memory of one kind from /proc/self/status, in bytes: "RssAnon" is the
// program's own memory (heap, stacks, caches); "RssFile" counts the pages of font files
// and libraries that drawing new glyphs and running new code map in, shared with every
// other program and given back by the kernel at will.
long Resident(const char* kind) {
  long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(kind);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, kind, n) == 0 && line[n] == ':') kb = std::strtol(line + n + 1, nullptr, 10);
    std::fclose(f);
  }
  return kb * 1024;
}

long ResidentBytes() { return Resident("RssAnon"); }

class LongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    form = std::make_unique<view::frmMain>(clock);
    form->monthView()->WriteClockLine();
    form->monthView()->LoadToday();
    form->show();
    RunPasses();
  }

  void TearDown() override {
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // What the event loop does after a handler: the one-shot passes, in the order of their
  // delays, when they are armed.
  void RunPasses() {
    if (form->Timer9()->isActive()) form->monthView()->Timer9_Timer();
    if (form->Timer4()->isActive()) form->monthView()->Timer4_Timer();
  }

  // One action of the run done; the first thousand set the memory baseline.
  void Counted() {
    ++actions;
    if (actions % 200 == 0) QCoreApplication::processEvents();
    if (actions == 1000) baseline = ResidentBytes();
  }

  int ListYear() const { return form->cboyear()->ListIndex() + 1900; }
  int ListMonth() const { return form->cbomonth()->ListIndex() + 1; }

  int DaysShown() const {
    int shown = 0;
    for (int i = 0; i < 31; ++i) shown += !form->lblnumber()[i]->isHidden();
    return shown;
  }

  int HighlightedVisibleCells() const {
    int n = 0;
    for (int i = 0; i < 31; ++i)
      n += !form->lblnumber()[i]->isHidden() && form->lblnumber()[i]->BackColor() == kHighlight;
    return n;
  }

  // A change of the year or the month list to an entry other than the current one.
  void ChangeMonthOrYear(std::mt19937& rng, int change) {
    if (change % 3 == 0) {
      const int from = form->cboyear()->ListIndex();
      const int to = (from + 1 + static_cast<int>(rng() % 150)) % 151;
      form->cboyear()->SetListIndex(to);
    } else {
      const int from = form->cbomonth()->ListIndex();
      const int to = (from + 1 + static_cast<int>(rng() % 11)) % 12;
      form->cbomonth()->SetListIndex(to);
    }
    RunPasses();
    Counted();
  }

  // A click on a day number or on the lunar line under it, as the mouse delivers it.
  // The cells of the 29th to the 31st that this month lacks are hidden and take no
  // mouse; their selection comes from the month change after the click below.
  void ClickDay(int day, bool on_annotation) {
    platform::Label* label = form->lblnumber()[day - 1 + (on_annotation ? 31 : 0)];
    if (label->isHidden()) {
      form->monthView()->SelectDay(day - 1 + (on_annotation ? 31 : 0));
    } else {
      QTest::mouseClick(label, Qt::LeftButton);
    }
    RunPasses();
    Counted();
  }

  void ExpectConsistent(const char* after) {
    const int days = DaysShown();
    ASSERT_GE(days, 28) << after;
    ASSERT_LE(days, 31) << after;
    const engine::CivilDate start = engine::CivilDateOf(form->monthView()->Model().MonthStart());
    ASSERT_EQ(start.Year, ListYear()) << after;
    ASSERT_EQ(start.Month, ListMonth()) << after;
    ASSERT_EQ(start.Day, 1) << after;
    ASSERT_GE(form->monthView()->Model().KeptDay(), 1) << after;
    ASSERT_LE(form->monthView()->Model().KeptDay(), 31) << after;
    if (form->Frame1()->isHidden()) {
      // the selected day is one the month lacks: nothing visible carries the highlight
      ASSERT_EQ(HighlightedVisibleCells(), 0) << after;
    } else {
      ASSERT_EQ(HighlightedVisibleCells(), 1) << after;
      const engine::CivilDate selected = engine::CivilDateOf(form->monthView()->Model().Selected());
      ASSERT_EQ(selected.Year, ListYear()) << after;
      ASSERT_EQ(selected.Month, ListMonth()) << after;
      ASSERT_EQ(form->lblnumber()[selected.Day - 1]->BackColor(), kHighlight) << after;
    }
  }

  FakeClock clock;
  std::unique_ptr<view::frmMain> form;
  long actions = 0;
  long baseline = 0;
};

TEST_F(LongRunTest, MonthChangesDayClicksAndADayOfClockTicksKeepTheWindowConsistentAndItsMemoryFlat) {
  std::mt19937 rng(20260214);
  for (int change = 0; change < kMonthChanges; ++change) {
    for (int click = 0; click < kClicksPerChange; ++click) {
      // Every other month change follows a click on the 29th, 30th or 31st, which the
      // next month may lack.
      const bool late = click == kClicksPerChange - 1 && change % 2 == 0;
      const int day = late ? 29 + static_cast<int>(rng() % 3) : 1 + static_cast<int>(rng() % 31);
      ClickDay(day, rng() % 4 == 0);
    }
    ChangeMonthOrYear(rng, change);
    if (change % 97 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectConsistent("a month change"));
    }
  }
  ASSERT_NO_FATAL_FAILURE(ExpectConsistent("the month changes and day clicks"));

  for (int tick = 0; tick < kClockTicks; ++tick) {
    clock.now = clock.now.addSecs(1);
    form->monthView()->Timer1_Timer();
    Counted();
  }
  EXPECT_TRUE(form->LbBL()->Caption().endsWith(QStringLiteral("2026/2/15 0:00:00")))
      << form->LbBL()->Caption().toStdString();

  QCoreApplication::processEvents();
  const long growth = ResidentBytes() - baseline;
  std::printf(
      "after %ld actions: own resident memory %ld kB, %+ld kB since the first thousand; "
      "file pages %ld kB\n",
      actions, ResidentBytes() / 1024, growth / 1024, Resident("RssFile") / 1024);
  ASSERT_GT(baseline, 0) << "no RssAnon in /proc/self/status";
#if defined(CALVOX_ASAN)
  // Not a skip: the run above still counts, and LeakSanitizer's verdict at the exit
  // must be able to fail it.
  std::printf("AddressSanitizer keeps freed memory in quarantine: no growth limit here, LeakSanitizer checks\n");
#else
  EXPECT_LE(growth, kAllowedGrowth);
#endif
}

}  // namespace
}  // namespace calvox::longrun
