// Event sequences: mouse, keyboard, access keys, focus, option groups, hover tracking and
// drag and drop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "controls/FormHost.h"
#include "controls/XPButton.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {
namespace {

using testing::FakeHost;
namespace gdi = platform::gdi;

// Records the events of a button as short texts, in order.
struct EventLog {
  // The slots capture this log, but their connections end with the button and not with the log. No
  // event of the button may arrive after the log is gone.
  explicit EventLog(XPButton* b) {
    // Binds the signal's name now and takes the button number when the signal comes, so one helper
    // serves both signals: a left press becomes "MouseDown(1)".
    auto mouse = [this](const char* name) {
      return [this, name](short button, short, float, float) { Add(QStringLiteral("%1(%2)").arg(name).arg(button)); };
    };
    QObject::connect(b, &XPButton::MouseDown, b, mouse("MouseDown"));
    QObject::connect(b, &XPButton::MouseUp, b, mouse("MouseUp"));
    QObject::connect(b, &XPButton::MouseMove, b, [this](short, short, float, float) {
      if (events.isEmpty() || events.last() != "MouseMove") Add("MouseMove");  // runs of moves count once
    });
    QObject::connect(b, &XPButton::KeyDown, b, [this](short& k, short) { Add(QStringLiteral("KeyDown(%1)").arg(k)); });
    QObject::connect(b, &XPButton::KeyUp, b, [this](short& k, short) { Add(QStringLiteral("KeyUp(%1)").arg(k)); });
    QObject::connect(b, &XPButton::MouseOnButton, b,
                     [this](bool on) { Add(on ? "MouseOnButton(1)" : "MouseOnButton(0)"); });
    QObject::connect(b, &XPButton::Click, b, [this] { Add("Click"); });
    QObject::connect(b, &XPButton::DoubleClick, b,
                     [this](short button) { Add(QStringLiteral("DoubleClick(%1)").arg(button)); });
  }
  void Add(const QString& e) { events << e; }
  QStringList events;
};

// The buttons are children of the form and are deleted with it. `hosts` only borrows each button's
// fake host, so its entry must not be used once that button is deleted.
class XPButtonInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(300, 200);
    form.move(100, 100);
  }

  // Gives a button a fake host in place of its own. The host goes in before InitProperties, which
  // already reports to it, and the mode is set last, so an option button joins its group in the
  // order of these calls.
  XPButton* MakeButton(int mode = ModeCommand, QPoint at = {20, 20}) {
    auto* b = new XPButton(&form);
    b->setGeometry(QRect(at, QSize(73, 25)));
    auto fake = std::make_unique<FakeHost>(b);
    // The pointer is noted before the move below hands the host to the button and leaves `fake`
    // empty.
    hosts[b] = fake.get();
    b->SetHost(std::move(fake));
    b->InitProperties();
    b->SetMode(mode);
    b->show();
    return b;
  }
  void ShowForm() {
    form.show();
    // A failed assertion here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Reads the option group straight from the container's window properties: a count, and numbered
  // objects from zk_Obj1 on. With no count the list is empty, and a number that leads to no object
  // shows as "<gone>", so gaps stay visible.
  static QStringList Registry(QWidget* container) {
    QStringList names;
    const int n = gdi::GetWindowProp(container, "zk_OptCount").toInt();
    for (int i = 1; i <= n; ++i) {
      QObject* o = gdi::GetWindowPropObject(container, ("zk_Obj" + QByteArray::number(i)).constData());
      names << (o ? o->objectName() : QStringLiteral("<gone>"));
    }
    return names;
  }
  // Delivers the event directly and at once, so the form need not be on screen.
  static void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos = {10, 10}) {
    // Qt reports the buttons still held after the event: on a release of the one button that is
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  QWidget form;
  std::map<XPButton*, FakeHost*> hosts;
};

TEST_F(XPButtonInputTest, LeftClickRaisesDownUpClickAndRedrawsPressed) {
  XPButton* b = MakeButton();
  EventLog log(b);
  Send(b, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_TRUE(b->Record().Input.Has(Pressed));
  // The press sets both the state flag and the pressed look; the right button, in the next test,
  // sets neither.
  EXPECT_TRUE(b->Record().Input.PressedLook);
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_FALSE(b->Record().Input.Has(Pressed));
  // The click belongs to the release and comes after MouseUp, not with the press.
  EXPECT_EQ(log.events, (QStringList{"MouseDown(1)", "MouseUp(1)", "Click"}));
}

TEST_F(XPButtonInputTest, RightButtonReportsButTwoAndNeverClicks) {
  XPButton* b = MakeButton();
  EventLog log(b);
  Send(b, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_FALSE(b->Record().Input.PressedLook);
  EXPECT_FALSE(b->Record().Input.Has(Pressed));
  Send(b, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(log.events, (QStringList{"MouseDown(2)", "MouseUp(2)"}));
}

// Qt sends the second press of a double click as a MouseButtonDblClick event. The button answers
// with DoubleClick and then an ordinary MouseDown, and the release that follows raises MouseUp
// without a Click.
TEST_F(XPButtonInputTest, DoubleClickRaisesNoSecondClick) {
  XPButton* b = MakeButton();
  EventLog log(b);
  Send(b, QEvent::MouseButtonPress, Qt::LeftButton);
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton);
  Send(b, QEvent::MouseButtonDblClick, Qt::LeftButton);
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(log.events,
            (QStringList{"MouseDown(1)", "MouseUp(1)", "Click", "DoubleClick(1)", "MouseDown(1)", "MouseUp(1)"}));
}

// The order of Click and KeyUp is part of the contract with the form: a command button has clicked
// by the time KeyUp comes, while a check box clicks after it.
TEST_F(XPButtonInputTest, SpaceClicksAfterKeyUpInCheckModeAndBeforeItInCommandMode) {
  struct Row {
    int mode;
    QStringList expected;
  };
  const Row rows[] = {
      {ModeCommand, {"KeyDown(32)", "Click", "KeyUp(32)"}},
      {ModeCheckBox, {"KeyDown(32)", "KeyUp(32)", "Click"}},
  };
  for (const Row& r : rows) {
    XPButton* b = MakeButton(r.mode);
    EventLog log(b);
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_TRUE(b->Record().Input.Has(Pressed));
    EXPECT_FALSE(b->Record().Input.Has(Hovering)) << "hovering only for the redraw";
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(log.events, r.expected) << "mode " << r.mode;
    // The click turns the check box on; a command button keeps no value.
    EXPECT_EQ(b->value(), r.mode == ModeCheckBox);
  }
}

// The form sees no KeyDown or KeyUp for an arrow key. A command button does nothing more with it,
// while an option button turns on and raises Click.
TEST_F(XPButtonInputTest, ArrowKeysAreSwallowedAndSelectAnOptionButtonOnKeyUp) {
  XPButton* command = MakeButton(ModeCommand);
  EventLog commandLog(command);
  QTest::keyPress(command, Qt::Key_Right);
  QTest::keyRelease(command, Qt::Key_Right);
  EXPECT_TRUE(commandLog.events.isEmpty());

  XPButton* option = MakeButton(ModeOption, {20, 60});
  EventLog log(option);
  QTest::keyPress(option, Qt::Key_Down);
  QTest::keyRelease(option, Qt::Key_Down);
  EXPECT_EQ(log.events, QStringList{"Click"});
  EXPECT_TRUE(option->value());
}

TEST_F(XPButtonInputTest, ArrowKeyPostedToTheContainerMovesTheFocus) {
  // These buttons keep the FormHost they are created with instead of getting a FakeHost, because
  // the test needs focus to move for real.
  auto* first = new XPButton(&form);
  auto* second = new XPButton(&form);
  first->setGeometry(10, 10, 73, 25);
  second->setGeometry(10, 50, 73, 25);
  first->SetMode(ModeOption);
  second->SetMode(ModeOption);
  ShowForm();
  // A widget gets the keyboard focus only in the active window, so the test waits for that before
  // setFocus.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  first->setFocus();
  QTRY_VERIFY(first->hasFocus());
  EXPECT_TRUE(first->value()) << "focus with nothing selected selects";
  QTest::keyPress(first, Qt::Key_Down);
  // The focus moves in a later turn of the event loop, so the test waits instead of checking at
  // once.
  QTRY_VERIFY(second->hasFocus());
  // The release goes to the button that has the focus by now. Focus alone selects nothing while
  // `first` is on, so it is this key up that moves the selection.
  QTest::keyRelease(second, Qt::Key_Down);
  EXPECT_TRUE(second->value());
  EXPECT_FALSE(first->value());
}

TEST_F(XPButtonInputTest, OptionGroupSelectsOneAndIgnoresClicksOnTheSelected) {
  XPButton* a = MakeButton(ModeOption, {10, 10});
  XPButton* b = MakeButton(ModeOption, {10, 40});
  XPButton* c = MakeButton(ModeOption, {10, 70});
  a->setObjectName("a");
  b->setObjectName("b");
  c->setObjectName("c");
  // Buttons are numbered in the order in which they entered option mode.
  EXPECT_EQ(Registry(&form), (QStringList{"a", "b", "c"}));
  EventLog log(b);
  Send(b, QEvent::MouseButtonPress, Qt::LeftButton);
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_TRUE(b->value());
  // Setting the value from code clears the rest of the group just as a click does.
  a->SetValue(true);
  EXPECT_FALSE(b->value()) << "selecting one clears the others";
  Send(a, QEvent::MouseButtonPress, Qt::LeftButton);
  // The log starts after the press, so it holds only what the release raises.
  EventLog aLog(a);
  Send(a, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_FALSE(aLog.events.contains("Click")) << "a selected option button raises no click";
  EXPECT_TRUE(a->value());

  // Leaving option mode takes the button out of the group and closes the gap: c moves from number
  // 3 to number 2.
  b->SetMode(ModeCommand);
  EXPECT_EQ(Registry(&form), (QStringList{"a", "c"}));
  EXPECT_EQ(gdi::GetWindowProp(&form, "zk_OptCount").toInt(), 2);

  delete a;  // destroyed while in option mode: its entry goes with it
  EXPECT_EQ(Registry(&form), QStringList{"c"});
  c->SetValue(true);
  EXPECT_TRUE(c->value());
  delete c;
  // The last button to leave removes the count itself; it is not left behind as 0.
  EXPECT_FALSE(gdi::GetWindowProp(&form, "zk_OptCount").isValid());
}

// The registry is window state of the container that anything may write to; an entry that
// leads to no button is dropped the next time a button uses the group, even for a look-up.
TEST_F(XPButtonInputTest, RegistryEntriesWithoutAButtonAreDroppedOnNextUse) {
  XPButton* a = MakeButton(ModeOption, {10, 10});
  a->setObjectName("a");
  // Fakes a second member by hand: an object that is no button goes in as number 2 and the count
  // is raised to match. Deleting it then leaves a counted entry that leads nowhere.
  auto* gone = new QObject;
  gdi::SetWindowPropObject(&form, "zk_Obj2", gone);
  gdi::SetWindowProp(&form, "zk_OptCount", 2);
  delete gone;
  // Checks that the stale entry is really there, so that its absence below is the button's doing.
  ASSERT_EQ(Registry(&form), (QStringList{"a", "<gone>"}));
  a->SetValue(true);  // clears the others of the group: reads the registry, adds nobody
  EXPECT_EQ(Registry(&form), QStringList{"a"});
  // The numbered property is removed as well; lowering the count alone would leave it on the
  // window.
  EXPECT_FALSE(gdi::GetWindowProp(&form, "zk_Obj2").isValid());
}

// The first button to get the focus finds the group empty, turns on and raises Click. The second
// finds b on and must neither take over the selection nor raise anything.
TEST_F(XPButtonInputTest, FocusSelectsAnOptionButtonOnlyWhenTheGroupHasNone) {
  XPButton* a = MakeButton(ModeOption, {10, 10});
  XPButton* b = MakeButton(ModeOption, {10, 40});
  EventLog log(b);
  b->HostGotFocus();
  EXPECT_TRUE(b->value());
  EXPECT_EQ(log.events, QStringList{"Click"});
  EventLog aLog(a);
  a->HostGotFocus();
  EXPECT_FALSE(a->value());
  EXPECT_TRUE(aLog.events.isEmpty());
}

TEST_F(XPButtonInputTest, EnterAndEscapeClickOnlyCommandButtonsAndAccessKeysClickAll) {
  XPButton* check = MakeButton(ModeCheckBox);
  EventLog checkLog(check);
  // 13 and 27 are the character codes of Enter and Escape. They reach a button as access keys,
  // although no caption names them.
  check->HostAccessKeyPress(13);
  check->HostAccessKeyPress(27);
  EXPECT_TRUE(checkLog.events.isEmpty());
  check->SetCaption("&Check");
  check->HostAccessKeyPress('C');
  // The caption's own key clicks a check box too, and the click turns it on.
  EXPECT_EQ(checkLog.events, QStringList{"Click"});
  EXPECT_TRUE(check->value());

  XPButton* command = MakeButton();
  EventLog log(command);
  command->HostAccessKeyPress(13);
  EXPECT_EQ(log.events, QStringList{"Click"});
}

TEST_F(XPButtonInputTest, AltAccessKeyReachesTheButtonThroughTheFormHost) {
  auto* b = new XPButton(&form);
  b->setGeometry(10, 10, 73, 25);
  b->SetCaption("&Open");
  EventLog log(b);
  ShowForm();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The key goes to the form and not to the button, so a click shows that the form host found the
  // button by its access key.
  QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(log.events, QStringList{"Click"});
}

TEST_F(XPButtonInputTest, DefaultButtonAnswersEnterAndShowsAsDefault) {
  auto* b = new XPButton(&form);
  b->setGeometry(10, 10, 73, 25);
  auto* other = new QWidget(&form);
  other->setGeometry(10, 50, 50, 20);
  // A plain QWidget takes no focus by default, and this test needs the focus to be somewhere other
  // than on the button.
  other->setFocusPolicy(Qt::StrongFocus);
  ShowForm();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());
  // A button that was given no other host has a FormHost; only that type offers SetDefault.
  auto* host = dynamic_cast<FormHost*>(&b->Host());
  ASSERT_NE(host, nullptr);
  host->SetDefault(true);
  EXPECT_TRUE(b->Record().Input.Has(ShownAsDefault));
  EventLog log(b);
  // Return is typed into the other widget, so the click can come only by way of the default
  // button.
  QTest::keyClick(other, Qt::Key_Return);
  EXPECT_EQ(log.events, QStringList{"Click"});
}

TEST_F(XPButtonInputTest, ContainerBackColourChangeReachesTheButton) {
  XPButton* b = MakeButton();
  b->SetButtonShape(ShapeOval);
  // Changing the fake's colour tells the button nothing. HostAmbientChanged makes it ask again,
  // and "backcolor" names what changed.
  hosts[b]->ambientBack = 0x00336699;
  b->HostAmbientChanged("backcolor");
  EXPECT_EQ(b->Record().Container.BackColor, 0x00336699u);

  // With its real host the button follows the form's palette without any call from the test.
  auto* real = new XPButton(&form);
  QPalette pal = form.palette();
  pal.setColor(QPalette::Window, QColor(10, 20, 30));
  form.setPalette(pal);
  EXPECT_EQ(real->Record().Container.BackColor, platform::gdi::Rgb(10, 20, 30));
}

// The real cursor is moved along with the reported moves, because leaving is noticed from a timer
// and not from a move event.
TEST_F(XPButtonInputTest, HoverTrackingEntersOnceAndLeavesWithoutAMoveOutside) {
  XPButton* b = MakeButton();
  ShowForm();
  EventLog log(b);
  QCursor::setPos(b->mapToGlobal(QPoint(10, 10)));
  b->HostMouseMove(0, 0, 10, 10);
  b->HostMouseMove(0, 0, 20, 10);
  b->HostMouseMove(0, 0, 73, 25);  // the right and bottom edges still count as inside
  // Three moves give one MouseOnButton(1), raised before the first MouseMove. The log folds the
  // run of moves into one entry.
  EXPECT_EQ(log.events, (QStringList{"MouseOnButton(1)", "MouseMove"}));
  EXPECT_TRUE(b->Record().Input.HoverTracking);
  EXPECT_TRUE(b->HoverTimerRunning());

  // The button covers x 20 to 93 and y 20 to 45 of the form, so this point is well outside it.
  QCursor::setPos(form.mapToGlobal(QPoint(250, 180)));  // no move event reaches the button
  QTRY_VERIFY_WITH_TIMEOUT(log.events.contains("MouseOnButton(0)"), 1000);
  EXPECT_EQ(log.events.count("MouseOnButton(0)"), 1);
  EXPECT_FALSE(b->Record().Input.Has(Hovering));
  // The timer ends with the hover, so an idle button does not keep ticking.
  EXPECT_FALSE(b->HoverTimerRunning());
}

TEST_F(XPButtonInputTest, MoveOutsideTheButtonDoesNotStartTracking) {
  XPButton* b = MakeButton();
  EventLog log(b);
  // x = 74 is one past the right edge, which at 73 still counts as inside; -1 is one before the
  // left edge. MouseMove is raised all the same, but hovering does not begin.
  b->HostMouseMove(0, 0, 74, 10);
  b->HostMouseMove(0, 0, -1, 10);
  EXPECT_EQ(log.events, QStringList{"MouseMove"});
  EXPECT_FALSE(b->Record().Input.HoverTracking);
}

TEST_F(XPButtonInputTest, DestroyingATrackedButtonStopsItsTimer) {
  XPButton* b = MakeButton();
  ShowForm();
  QCursor::setPos(b->mapToGlobal(QPoint(10, 10)));
  b->HostMouseMove(0, 0, 10, 10);
  ASSERT_TRUE(b->Record().Input.HoverTracking);
  ASSERT_TRUE(b->HoverTimerRunning());
  // QPointer turns null when its timer is deleted, so the list can be read even after the button
  // is gone.
  std::vector<QPointer<QTimer>> running;
  for (QTimer* t : b->findChildren<QTimer*>())
    if (t->isActive()) running.emplace_back(t);
  // Without a running timer the checks below would pass while testing nothing.
  ASSERT_FALSE(running.empty());
  // The button stops its timer itself as it goes, before the widget below it tears down
  // its children: a tick in between would reach a half-destroyed button.
  std::vector<bool> activeAtDestruction;
  // A widget emits destroyed after the button's own destructor has run but before its children are
  // deleted, so the timers can still be asked here.
  QObject::connect(b, &QObject::destroyed, [&] {
    for (const auto& t : running) activeAtDestruction.push_back(t && t->isActive());
  });
  delete b;
  // Expects one false for each timer. An empty list would fail too, which shows that the signal
  // really came.
  EXPECT_EQ(activeAtDestruction, std::vector<bool>(running.size(), false));
  // No timer that ran for the button outlives it, so no tick can reach it.
  for (const auto& t : running) EXPECT_TRUE(t.isNull());
}

// The drag events over the button reach the form unchanged, with the state of the drag
// (0 entering, 2 over, 1 leaving); the form's answer decides whether the button takes it.
TEST_F(XPButtonInputTest, DragEventsPassThroughWithTheirStateAndTheFormsAnswer) {
  XPButton* b = MakeButton();
  b->setAcceptDrops(true);  // the form's choice, as it is for any of its widgets
  QStringList seen;
  int answer = 0;
  QObject::connect(b, &XPButton::OLEDragOver, b,
                   [&](const QMimeData* data, int& effect, short button, short shift, float x, float y, short state) {
                     seen << QStringLiteral("over %1 %2 %3 %4 %5,%6 %7")
                                 .arg(data ? data->text() : QStringLiteral("-"))
                                 .arg(effect)
                                 .arg(button)
                                 .arg(shift)
                                 .arg(x)
                                 .arg(y)
                                 .arg(state);
                     // The effect goes in as the drag's proposed action and comes back as the
                     // form's answer: 0 for none, 1 for copy, 2 for move.
                     effect = answer;
                   });
  QObject::connect(b, &XPButton::OLEDragDrop, b,
                   [&](const QMimeData* data, int& effect, short button, short shift, float x, float y) {
                     seen << QStringLiteral("drop %1 %2 %3 %4 %5,%6")
                                 .arg(data->text())
                                 .arg(effect)
                                 .arg(button)
                                 .arg(shift)
                                 .arg(x)
                                 .arg(y);
                     effect = answer;
                   });
  QMimeData data;
  data.setText(QStringLiteral("payload"));
  QStringList expected;

  // The event's buttons and modifiers arrive as bit numbers. The left button is 1, left and right
  // together 3; Shift is 1, Ctrl 2 and Alt 4.
  QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
  // The expected text is built before the event is sent, because handling it may change the
  // event's drop action.
  expected << QStringLiteral("over payload %1 1 1 5,6 0").arg(static_cast<int>(enter.dropAction()));
  answer = 1;
  QApplication::sendEvent(b, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "the form answered copy";

  QDragMoveEvent refused(QPoint(7, 8), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton | Qt::RightButton,
                         Qt::NoModifier);
  // The event starts out accepted, so only the button's handling of the answer 0 can turn it down.
  refused.accept();
  expected << QStringLiteral("over payload %1 3 0 7,8 2").arg(static_cast<int>(refused.dropAction()));
  answer = 0;
  QApplication::sendEvent(b, &refused);
  EXPECT_FALSE(refused.isAccepted()) << "the form answered none";

  QDropEvent drop(QPointF(9, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
  expected << QStringLiteral("drop payload %1 1 2 9,10").arg(static_cast<int>(drop.dropAction()));
  answer = 2;
  QApplication::sendEvent(b, &drop);
  EXPECT_TRUE(drop.isAccepted());

  // A second drag enters and leaves again without a drop.
  QDragEnterEvent again(QPoint(1, 2), Qt::CopyAction, &data, Qt::NoButton, Qt::AltModifier);
  expected << QStringLiteral("over payload %1 0 4 1,2 0").arg(static_cast<int>(again.dropAction()));
  answer = 1;
  QApplication::sendEvent(b, &again);
  QDragLeaveEvent leave;
  // A leave event carries neither data nor a position, so the form gets no data and zeros, with
  // state 1.
  expected << QStringLiteral("over - 0 0 0 0,0 1");
  QApplication::sendEvent(b, &leave);

  // Joined into one text, so a failure prints both sequences whole and their order is checked too.
  EXPECT_EQ(seen.join(QStringLiteral("; ")).toStdString(), expected.join(QStringLiteral("; ")).toStdString());
}

// A form that allows no effect at the start of a drag gets its completion at once, with none.
TEST_F(XPButtonInputTest, DragThatTheFormAllowsNothingCompletesWithNoEffect) {
  // OLEDrag offers copy and move, 1 + 2 = 3. When the form takes both away the completion comes
  // before OLEDrag returns, so the test needs no event loop and no mouse, and the text put into
  // the data makes no difference.
  XPButton* b = MakeButton();
  QStringList seen;
  QObject::connect(b, &XPButton::OLEStartDrag, b, [&](QMimeData* data, int& allowed) {
    seen << QStringLiteral("start %1").arg(allowed);
    data->setText(QStringLiteral("ignored"));
    allowed = 0;
  });
  QObject::connect(b, &XPButton::OLECompleteDrag, b,
                   [&](int& effect) { seen << QStringLiteral("complete %1").arg(effect); });
  b->OLEDrag();
  EXPECT_EQ(seen.join(QStringLiteral("; ")).toStdString(), "start 3; complete 0");
}

}  // namespace
}  // namespace calvox::controls
