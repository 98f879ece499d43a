// Properties, refusals, hover locks, access keys and the saved form settings of XPButton.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "FakeHost.h"
#include "controls/FormHost.h"
#include "controls/PropertyBag.h"
#include "controls/XPButton.h"

namespace calvox::controls {
namespace {

using platform::gdi::kSysButtonFace;
using platform::gdi::kSysButtonText;
using platform::gdi::ResolveColor;
using platform::gdi::Rgb;
using testing::FakeHost;

// `button` is a run-time button and MakeButton(false) gives a design-time one; many properties
// refuse silently in the first and with a message in the second. Each button has its own FakeHost,
// which records notifications, messages and access keys, so a test can tell a silent refusal from
// a reported one.
class XPButtonPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override { button = MakeButton(); }

  XPButton* MakeButton(bool userMode = true) {
    auto* b = new XPButton(&form);
    b->resize(73, 25);
    auto fake = std::make_unique<FakeHost>(b);
    // The mode is set before the button sees the host, so that InitProperties already runs in it.
    fake->userMode = userMode;
    FakeHost* raw = fake.get();
    b->SetHost(std::move(fake));
    b->InitProperties();
    // InitProperties sends notifications of its own. Clearing them leaves each test with just
    // those it causes itself.
    raw->changed.clear();
    hosts[b] = raw;
    return b;
  }
  // The button must come from MakeButton: for an unknown one the map would add a null pointer, and
  // this would dereference it.
  FakeHost& HostOf(XPButton* b) { return *hosts[b]; }
  FakeHost& host() { return HostOf(button); }

  QWidget form;
  XPButton* button = nullptr;
  std::map<XPButton*, FakeHost*> hosts;
};

Picture Icon16() {
  QImage img(16, 16, QImage::Format_ARGB32);
  // The colour is alpha, red, green, blue: an opaque red.
  img.fill(0xFFFF0000);
  return Picture::FromImage(img, Picture::kIcon);
}

TEST_F(XPButtonPropertiesTest, NewInstanceTakesTheDisplayNameAndTheDefaults) {
  EXPECT_EQ(button->caption(), QStringLiteral("XPButton7"));
  EXPECT_EQ(button->CaptionAlign(), AlignCenter);
  EXPECT_TRUE(button->ShowFocusRect());
  EXPECT_EQ(button->BackColor(), kSysButtonFace);
  EXPECT_EQ(button->HoverBackColor(), kSysButtonFace);
  EXPECT_EQ(button->HoverForeColor(), kSysButtonText);
  EXPECT_EQ(button->ButtonStyle(), 0);
  EXPECT_EQ(button->Mode(), 0);
  EXPECT_FALSE(button->value());
  EXPECT_EQ(button->ButtonShape(), 0);
  EXPECT_EQ(button->GradientMode(), 0);
  EXPECT_EQ(button->GradientColor(), 0u);
  EXPECT_EQ(button->HoverColorLocks(), 0);
  EXPECT_EQ(button->CaptionStyle(), 0);
  EXPECT_EQ(button->PictureAlign(), 0);
  EXPECT_TRUE(button->picture().IsNone());
  EXPECT_EQ(button->Record().Container.BackColor, 0xC0C0C0u);

  // Built by hand because MakeButton throws away the notifications of InitProperties, and these
  // are what is checked here, order included.
  auto* fresh = new XPButton(&form);
  auto fake = std::make_unique<FakeHost>(fresh);
  FakeHost* raw = fake.get();
  fresh->SetHost(std::move(fake));
  fresh->InitProperties();
  EXPECT_EQ(raw->changed, (QStringList{"Caption", "CapAlign", "Focus", "cFHover", "cBHover"}));
}

// A value out of range must leave the property as it was and tell the host nothing. A notification
// without a change would make the form look edited.
TEST_F(XPButtonPropertiesTest, OutOfRangeValuesAreIgnoredWithoutNotification) {
  struct Row {
    const char* name;
    std::function<void(int)> set;
    std::function<int()> get;
    int bad;
  };
  // Setters and getters are wrapped in functions of int so that one loop can check properties that
  // differ in name and range.
  const Row rows[] = {
      {"ButtonStyle", [&](int v) { button->SetButtonStyle(v); }, [&] { return button->ButtonStyle(); }, 8},
      {"Mode", [&](int v) { button->SetMode(v); }, [&] { return button->Mode(); }, 3},
      {"CaptionAlign", [&](int v) { button->SetCaptionAlign(v); }, [&] { return button->CaptionAlign(); }, -1},
      {"CaptionStyle", [&](int v) { button->SetCaptionStyle(v); }, [&] { return button->CaptionStyle(); }, 3},
      {"ButtonShape", [&](int v) { button->SetButtonShape(v); }, [&] { return button->ButtonShape(); }, 7},
      {"PictureAlign", [&](int v) { button->SetPictureAlign(v); }, [&] { return button->PictureAlign(); }, 6},
      {"PictureSize", [&](int v) { button->SetPictureSize(v); }, [&] { return button->PictureSize(); }, 5},
      {"GradientMode", [&](int v) { button->SetGradientMode(v); }, [&] { return button->GradientMode(); }, 5},
      {"HoverColorLocks", [&](int v) { button->SetHoverColorLocks(v); }, [&] { return button->HoverColorLocks(); }, 4},
  };
  for (const Row& r : rows) {
    const int before = r.get();
    // Cleared for each row, so a notification is blamed on the right property.
    host().changed.clear();
    r.set(r.bad);
    EXPECT_EQ(r.get(), before) << r.name;
    EXPECT_TRUE(host().changed.isEmpty()) << r.name;
  }
}

// The property is a code but the saved form holds pixels: code 4 is written as 48, and 32 is read
// back as code 2. Writing the code itself would change the size on the next load.
TEST_F(XPButtonPropertiesTest, PictureSizeCodesAndPixels) {
  button->SetPictureSize(4);
  EXPECT_EQ(button->Record().Props.PicturePixels, 48);
  PropertyBag bag;
  button->WriteProperties(bag);
  EXPECT_EQ(bag.ReadInteger("ImgSize", 0), 48);

  PropertyBag saved;
  saved.WriteInteger("ImgSize", 32);
  XPButton* other = MakeButton();
  other->ReadProperties(saved);
  EXPECT_EQ(other->PictureSize(), 2);
}

// A command button never turns on. At run time the attempt is dropped without a word, while at
// design time the person setting the property gets a message.
TEST_F(XPButtonPropertiesTest, CommandButtonRefusesValueTrueWithAMessageOnlyAtDesignTime) {
  button->SetValue(true);
  EXPECT_FALSE(button->value());
  EXPECT_TRUE(host().messages.isEmpty());

  XPButton* designed = MakeButton(false);
  designed->SetValue(true);
  EXPECT_FALSE(designed->value());
  EXPECT_EQ(HostOf(designed).messages, QStringList{"This property is not applicable for command button modes."});

  for (int mode : {ModeCommand, ModeCheckBox, ModeOption}) {
    button->SetMode(mode);
    // Setting the mode notifies as well, so the list is emptied before the one call under test.
    host().changed.clear();
    button->SetValue(false);
    EXPECT_FALSE(button->value());
    // False is accepted in each mode, also for the command button that refuses true, and it
    // notifies even though the value was false already.
    EXPECT_TRUE(host().changed.contains("Value")) << "mode " << mode;
  }
}

TEST_F(XPButtonPropertiesTest, ShapesAndPictureAlignmentsForceTheCaptionToTheCentre) {
  button->SetCaptionAlign(AlignLeft);
  // The slanted shape moves the caption to the centre by itself and shows no message.
  button->SetButtonShape(ShapeSlantBoth);
  EXPECT_EQ(button->CaptionAlign(), AlignCenter);
  EXPECT_TRUE(host().messages.isEmpty());

  XPButton* b = MakeButton(false);
  b->SetCaptionAlign(AlignRight);
  // The alignment alone recentres the caption, before there is a picture.
  b->SetPictureAlign(PictureTopCenter);
  EXPECT_EQ(b->CaptionAlign(), AlignCenter);
  // With a picture above the caption, the caption may not leave the centre.
  b->SetPicture(Icon16());
  b->SetCaptionAlign(AlignLeft);
  EXPECT_EQ(b->CaptionAlign(), AlignCenter);
  // One message in all: the refusal just above is reported, and the recentring before it was
  // silent.
  ASSERT_EQ(HostOf(b).messages.size(), 1);
  EXPECT_EQ(HostOf(b).messages[0], QStringLiteral("When button images are aligned top/bottom center, \n"
                                                  "button captions can only be center aligned"));
}

TEST_F(XPButtonPropertiesTest, AccessKeyIsTheCharacterAfterTheLastSingleAmpersand) {
  struct Row {
    const char* caption;
    const char* key;
  };
  const Row rows[] = {
      {"Fish && Chips", ""}, {"&Open", "O"}, {"Save && &Jump", "J"}, {"A &B && C", "B"}, {"Tail&", ""},
  };
  for (const Row& r : rows) {
    button->SetCaption(QString::fromUtf8(r.caption));
    EXPECT_EQ(button->AccessKey(), QString::fromUtf8(r.key)) << r.caption;
    // The host hears of an empty key too. After "B", the caption "Tail&" must send an empty text,
    // or the old key would go on working.
    EXPECT_EQ(host().accessKeys.last(), QString::fromUtf8(r.key)) << r.caption;
  }
}

TEST_F(XPButtonPropertiesTest, FontStyleBits) {
  // The style is a sum of bits: 2 for bold plus 4 for italic.
  button->SetFontStyle(6);
  EXPECT_TRUE(button->Font().bold());
  EXPECT_TRUE(button->Font().italic());
  EXPECT_FALSE(button->Font().underline());
  QFont f = button->Font();
  f.setItalic(false);
  f.setUnderline(true);
  button->SetFont(f);
  // Bold stayed on and underline took the place of italic: 2 + 8 = 10.
  EXPECT_EQ(button->FontStyle(), 10);
}

TEST_F(XPButtonPropertiesTest, HoverLocksFollowExplicitHoverColours) {
  // While the hover colour is not locked it follows the face colour.
  button->SetBackColor(Rgb(10, 20, 30));
  EXPECT_EQ(button->HoverBackColor(), Rgb(10, 20, 30));
  EXPECT_EQ(button->HoverColorLocks(), LockNone);

  // Setting a hover colour directly locks it, each of the two on its own: first the back, then the
  // text, which makes LockBoth.
  button->SetHoverBackColor(Rgb(200, 0, 0));
  EXPECT_EQ(button->HoverColorLocks(), LockHoverBack);
  button->SetHoverForeColor(Rgb(0, 0, 200));
  EXPECT_EQ(button->HoverColorLocks(), LockBoth);
  button->SetBackColor(Rgb(1, 2, 3));
  // Locked, so the new face colour no longer carries over.
  EXPECT_EQ(button->HoverBackColor(), Rgb(200, 0, 0));

  // Taking the locks off puts both hover colours back at once, to the current face colour and the
  // text colour.
  button->SetHoverColorLocks(LockNone);
  EXPECT_EQ(button->HoverBackColor(), Rgb(1, 2, 3));
  EXPECT_EQ(button->HoverForeColor(), host().fore);
}

TEST_F(XPButtonPropertiesTest, BackColorSetsTheHoverColourFromTheGradientOrItself) {
  // A saved gradient button whose hover colour still follows the face.
  PropertyBag saved;
  saved.WriteInteger("Gradient", GradientLeftToRight);
  saved.WriteColor("cGradient", Rgb(0, 0, 255));
  saved.WriteColor("cBack", Rgb(0, 255, 0));
  button->ReadProperties(saved);
  // Loading takes the hover colour from the saved face even with a gradient on; the gradient
  // colour comes in only when the face colour is set afterwards.
  ASSERT_EQ(button->HoverBackColor(), Rgb(0, 255, 0));
  button->SetBackColor(Rgb(255, 0, 0));
  // With a gradient the hover colour becomes the gradient's end, blue, and not the new red face.
  // It is then locked as if it had been set by hand.
  EXPECT_EQ(button->HoverBackColor(), Rgb(0, 0, 255));
  EXPECT_EQ(button->HoverColorLocks(), LockHoverBack);

  XPButton* b = MakeButton();
  b->SetBackColor(Rgb(1, 2, 3));
  ASSERT_EQ(b->HoverColorLocks(), LockNone);
  // A system colour takes two paths: the face stores the resolved colour, while the hover colour
  // keeps the system value as it was given, and the lock goes on.
  b->SetBackColor(kSysButtonFace);
  EXPECT_EQ(b->BackColor(), ResolveColor(kSysButtonFace)) << "the resolved colour is stored";
  EXPECT_EQ(b->HoverBackColor(), kSysButtonFace);
  EXPECT_EQ(b->HoverColorLocks(), LockHoverBack);
}

TEST_F(XPButtonPropertiesTest, ResetDefaultColorsActsOnlyAtDesignTime) {
  button->SetBackColor(Rgb(1, 2, 3));
  // The property acts as a command and not as a setting: it reads false again afterwards, in
  // either mode. At run time it changes no colour.
  button->SetResetDefaultColors(true);
  EXPECT_EQ(button->BackColor(), Rgb(1, 2, 3));
  EXPECT_FALSE(button->ResetDefaultColors());

  XPButton* b = MakeButton(false);
  b->SetBackColor(Rgb(1, 2, 3));
  b->SetForeColor(Rgb(4, 5, 6));
  b->SetGradientMode(GradientTopToBottom);
  b->SetResetDefaultColors(true);
  EXPECT_EQ(b->BackColor(), kSysButtonFace);
  EXPECT_EQ(b->ForeColor(), kSysButtonText);
  EXPECT_EQ(b->GradientColor(), kSysButtonFace);
  EXPECT_EQ(b->GradientMode(), GradientNone);
  EXPECT_EQ(b->HoverColorLocks(), LockNone);
  // The reset must not leave drawing held back, or the button would stop repainting.
  EXPECT_FALSE(b->DrawingDelayed());
  EXPECT_FALSE(b->ResetDefaultColors());
}

// Without a focus rectangle a default button loses its default look at run time. At design time
// the setting is taken as well, but a message explains what it affects.
TEST_F(XPButtonPropertiesTest, FocusRectangleOnADefaultButton) {
  HostOf(button).displayAsDefault = true;
  button->HostAmbientChanged("displayasdefault");
  EXPECT_TRUE(button->Record().Input.Has(ShownAsDefault));
  button->SetShowFocusRect(false);
  EXPECT_FALSE(button->Record().Input.Has(ShownAsDefault)) << "cleared at run time";

  XPButton* b = MakeButton(false);
  HostOf(b).displayAsDefault = true;
  // Written with capitals here and without them above: the host's property names match in any
  // case.
  b->HostAmbientChanged("DisplayAsDefault");
  b->SetShowFocusRect(false);
  EXPECT_FALSE(b->ShowFocusRect());
  ASSERT_EQ(HostOf(b).messages.size(), 1);
  EXPECT_TRUE(HostOf(b).messages[0].startsWith("The focus rectangle may appear on default buttons ONLY"));
}

TEST_F(XPButtonPropertiesTest, MouseIconSetsTheCustomPointerOrReportsTheRefusal) {
  EXPECT_TRUE(button->SetMouseIcon(Icon16()));
  // 99 is the pointer value for a custom icon. Setting the icon selects it, so the form need not
  // set both.
  EXPECT_EQ(button->MousePointer(), 99);

  XPButton* b = MakeButton(false);
  // Makes the fake host turn the icon down. The setter must then return false and leave the
  // pointer at 0, so that no custom pointer is chosen without a picture for it.
  HostOf(b).refuseIcon = QStringLiteral("Invalid picture");
  EXPECT_FALSE(b->SetMouseIcon(Icon16()));
  EXPECT_EQ(b->MousePointer(), 0);
  EXPECT_EQ(HostOf(b).titles, QStringList{"Select .ico Or .cur Files Only"});
}

TEST_F(XPButtonPropertiesTest, SavesKeysInOrderAndLeavesOutDefaults) {
  // These seven keys are written even for an untouched button; the others appear only when they
  // differ from the default.
  PropertyBag plain;
  button->WriteProperties(plain);
  EXPECT_EQ(plain.Keys(), (QStringList{"Caption", "Font", "cGradient", "Mode", "Value", "ImgSize", "cBack"}));

  // Moves each optional property off its default so that its key turns up in the full list.
  button->SetCaption("Go");
  button->SetCaptionAlign(AlignLeft);
  button->SetButtonStyle(StyleRoundedBlue);
  button->SetButtonShape(ShapeOval);
  button->SetForeColor(Rgb(1, 1, 1));
  button->SetHoverForeColor(Rgb(2, 2, 2));
  button->SetHoverBackColor(Rgb(3, 3, 3));
  button->SetShowFocusRect(false);
  button->SetGradientColor(Rgb(4, 4, 4));
  button->SetGradientMode(GradientTopToBottom);
  button->SetHoverColorLocks(LockBoth);
  button->SetCaptionStyle(CaptionEngraved);
  // The mode goes before the value, because a command button would refuse true.
  button->SetMode(ModeCheckBox);
  button->SetValue(true);
  button->SetPicture(Icon16());
  button->SetPictureAlign(PictureRightEdge);
  button->SetPictureSize(1);
  button->SetEnabled(false);
  button->SetBackColor(Rgb(5, 5, 5));
  // The one call that yields two keys, since it also switches the pointer to the custom one:
  // mPointer and mIcon.
  button->SetMouseIcon(Icon16());
  PropertyBag full;
  button->WriteProperties(full);
  // The order is the writer's own and not that of the calls above: cBack was set before the mouse
  // icon but after the picture, and still comes near the end.
  EXPECT_EQ(full.Keys(),
            (QStringList{"Caption", "CapAlign",  "BackStyle", "Shape",    "Font",     "cFore", "cFHover", "cBhover",
                         "Focus",   "LockHover", "cGradient", "Gradient", "CapStyle", "Mode",  "Value",   "ImgAlign",
                         "Image",   "ImgSize",   "Enabled",   "cBack",    "mPointer", "mIcon"}));
}

TEST_F(XPButtonPropertiesTest, RoundTripThroughAFormFile) {
  // Quotes and the "||" both have to survive the text form unchanged.
  button->SetCaption("&Left \"quoted\"||next line");
  button->SetCaptionAlign(AlignLeft);
  button->SetButtonStyle(StyleBlackRim);
  button->SetGradientColor(Rgb(9, 8, 7));
  button->SetGradientMode(GradientBottomToTop);
  button->SetForeColor(Rgb(200, 10, 10));
  button->SetMode(ModeOption);
  button->SetValue(true);
  button->SetPicture(Icon16());
  button->SetPictureSize(2);
  button->SetCaptionStyle(CaptionEmbossed);
  QFont f(QStringLiteral("DejaVu Serif"), 11);
  f.setBold(true);
  button->SetFont(f);

  FormFile file;
  button->WriteProperties(file.Add("XPButton", "XPButton7"));
  // Goes through text and back, so the quoting, the picture and the font are tested along with the
  // keys.
  const FormFile again = FormFile::Parse(file.Serialize());
  // Looked up in lower case although it was added as "XPButton7": control names match in any case.
  const PropertyBag* bag = again.Find("xpbutton7");
  ASSERT_NE(bag, nullptr);
  XPButton* copy = MakeButton();
  copy->ReadProperties(*bag);
  EXPECT_EQ(copy->caption(), "&Left \"quoted\"||next line");
  EXPECT_EQ(copy->AccessKey(), "L");
  EXPECT_EQ(copy->CaptionAlign(), AlignLeft);
  EXPECT_EQ(copy->ButtonStyle(), StyleBlackRim);
  EXPECT_EQ(copy->GradientColor(), Rgb(9, 8, 7));
  EXPECT_EQ(copy->GradientMode(), GradientBottomToTop);
  EXPECT_EQ(copy->ForeColor(), Rgb(200, 10, 10));
  EXPECT_EQ(copy->Mode(), ModeOption);
  EXPECT_TRUE(copy->value());
  EXPECT_EQ(copy->PictureSize(), 2);
  EXPECT_EQ(copy->picture().Width(), 16);
  EXPECT_EQ(copy->CaptionStyle(), CaptionEmbossed);
  EXPECT_EQ(copy->Font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_TRUE(copy->Font().bold());
  EXPECT_EQ(copy->BackColor(), button->BackColor());
  // The hover colour follows the face on the saved button, and the copy has to arrive at the same
  // one.
  EXPECT_EQ(copy->HoverBackColor(), button->HoverBackColor());
  EXPECT_FALSE(copy->DrawingDelayed());
}

TEST_F(XPButtonPropertiesTest, CentredCaptionIsNotWrittenAndLoadsCentred) {
  PropertyBag bag;
  button->WriteProperties(bag);
  EXPECT_FALSE(bag.Contains("CapAlign"));
  XPButton* copy = MakeButton();
  // The copy starts out left-aligned, so reading a bag without the key has to set the default and
  // not merely leave the property alone.
  copy->SetCaptionAlign(AlignLeft);
  copy->ReadProperties(bag);
  EXPECT_EQ(copy->CaptionAlign(), AlignCenter);
}

// An empty bag is not the same as a new instance: InitProperties gives the system's button face,
// while loading takes the container's colour, 0xC0C0C0 from the fake host, for the face and the
// hover colour.
TEST_F(XPButtonPropertiesTest, LoadingWithoutBackColourTakesTheContainers) {
  XPButton* b = MakeButton();
  b->ReadProperties(PropertyBag());
  EXPECT_EQ(b->BackColor(), 0xC0C0C0u);
  EXPECT_EQ(b->HoverBackColor(), 0xC0C0C0u);
  EXPECT_EQ(b->ForeColor(), kSysButtonText);
  EXPECT_TRUE(b->ShowFocusRect());
  EXPECT_EQ(b->Record().Props.PicturePixels, 16);
}

// The rows share one set of expectations: whatever is wrong with the file, the button ends up as
// if it had been loaded from an empty bag. A bad value costs that property alone and never stops
// the load.
TEST_F(XPButtonPropertiesTest, BadFormFilesFallBackToDefaults) {
  struct Row {
    const char* name;
    const char* text;
  };
  // The rows go from readable lines with useless values to text that breaks off inside a quote.
  // Size 1e400 is more than a double can hold, and 99999 pixels falls back to 16.
  const Row rows[] = {
      {"unknown keys", "Begin XPButton B\n Frobnicate = 3\n Whatever = \"x\"\nEnd\n"},
      {"wrong types",
       "Begin XPButton B\n BackStyle = \"two\"\n Caption = 12\n Focus = \"yes\"\n cBack = \"red\"\nEnd\n"},
      {"out of range",
       "Begin XPButton B\n BackStyle = 9\n Mode = 5\n Shape = -1\n CapAlign = 3\n ImgAlign = 6\n"
       " Gradient = 7\n CapStyle = 4\n LockHover = 12\n ImgSize = 99999\nEnd\n"},
      {"missing picture",
       "Begin XPButton B\n Image = \"no/such/file.bmp\"\n mIcon = \"data:image/png;base64,!!\"\nEnd\n"},
      {"truncated", "Begin XPButton B\n BeginProperty Font\n  Name = \"DejaVu Sans\"\n  Size = 1e400\n  Bold = \"x"},
      {"garbage", "\x01\x02 = = =\nBegin\nEnd End\n = 4\n\"\n"},
      {"unterminated text", "Begin XPButton B\n Caption = \"never closed\nEnd\n"},
  };
  for (const Row& r : rows) {
    const FormFile file = FormFile::Parse(QString::fromUtf8(r.text));
    const PropertyBag* bag = file.Find("B");
    const PropertyBag empty;
    XPButton* b = MakeButton();
    // Damaged text may yield no control "B" at all; the empty bag then stands in for it.
    b->ReadProperties(bag ? *bag : empty);
    EXPECT_EQ(b->ButtonStyle(), 0) << r.name;
    EXPECT_EQ(b->Mode(), 0) << r.name;
    EXPECT_EQ(b->ButtonShape(), 0) << r.name;
    EXPECT_EQ(b->CaptionAlign(), AlignCenter) << r.name;
    EXPECT_EQ(b->PictureAlign(), 0) << r.name;
    EXPECT_EQ(b->GradientMode(), 0) << r.name;
    EXPECT_EQ(b->CaptionStyle(), 0) << r.name;
    EXPECT_EQ(b->HoverColorLocks(), 0) << r.name;
    EXPECT_EQ(b->Record().Props.PicturePixels, 16) << r.name;
    // Loading does not fall back to the display name as a new instance does: a caption that is
    // missing, or is a number as in "wrong types", leaves it empty.
    EXPECT_TRUE(b->caption().isEmpty()) << r.name;
    EXPECT_TRUE(b->ShowFocusRect()) << r.name;
    EXPECT_TRUE(b->picture().IsNone()) << r.name;
    EXPECT_EQ(b->BackColor(), 0xC0C0C0u) << r.name;
    EXPECT_FALSE(b->DrawingDelayed()) << r.name;
  }
}

// The lines of a form file as the form designer and hand editing leave them: words apart
// by any blanks, keywords in any case, colours in hexadecimal with or without the "&".
TEST_F(XPButtonPropertiesTest, FormFileLinesAreReadWhateverTheirBlanksAndCase) {
  const FormFile file =
      FormFile::Parse(QStringLiteral("begin\tXPButton   B \n"
                                     "  cBack = &H8000000F&\n  cFore = &HFF\n  cHover = &hFF\n  cLong = &H123456789\n"
                                     "  BEGINPROPERTY Font extra words\n    Name = \"宋体\"\n  EndProperty\n"
                                     "End\n"
                                     "Begin XPButton C D\n Caption = \"not a control\"\nEnd\n"));
  const PropertyBag* bag = file.Find(QStringLiteral("B"));
  ASSERT_NE(bag, nullptr);
  // Kept as an unsigned number, since the top bit of a system colour would not fit a signed int.
  EXPECT_EQ(bag->Value(QStringLiteral("cBack")), QVariant::fromValue<uint>(0x8000000Fu));
  EXPECT_EQ(bag->Value(QStringLiteral("cFore")), QVariant::fromValue<uint>(0xFFu));
  EXPECT_FALSE(bag->Contains(QStringLiteral("cHover"))) << "&h is no hexadecimal value";
  EXPECT_FALSE(bag->Contains(QStringLiteral("cLong"))) << "nine digits are no colour";
  // The file says "Name" and the map is asked for "name": the parser stores the keys of a nested
  // block in lower case. The extra words after "Font" are ignored.
  EXPECT_EQ(bag->Value(QStringLiteral("Font")).toMap().value(QStringLiteral("name")).toString(),
            QStringLiteral("宋体"));
  EXPECT_EQ(file.Find(QStringLiteral("C")), nullptr) << "a Begin line of four words begins nothing";
}

TEST_F(XPButtonPropertiesTest, FormFileOnDiskKeepsOtherControlsAndReadsRelativePictures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(0xFF112233);
  ASSERT_TRUE(img.save(dir.filePath("pic.bmp")));
  const QString path = dir.filePath("form.frm");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "Begin XPButton Other\n   Caption = \"keep me\"\nEnd\n"
        "Begin XPButton XPButton7\n   Caption = \"\xE7\xA8\x8B\xE5\xBA\x8F\"\n   Image = \"pic.bmp\"\nEnd\n");
  }
  ASSERT_TRUE(LoadFromFormFile(*button, path, "XPButton7"));
  EXPECT_EQ(button->caption(), QStringLiteral("程序"));
  // "pic.bmp" has no folder and is found beside the form file, not in the working directory.
  EXPECT_EQ(button->picture().Width(), 8);
  button->SetCaption("Saved");
  ASSERT_TRUE(SaveToFormFile(*button, path, "XPButton7"));
  const FormFile again = FormFile::Load(path);
  // Saving one button rewrites its own block and must carry the other controls of the form along.
  ASSERT_NE(again.Find("Other"), nullptr);
  EXPECT_EQ(again.Find("Other")->ReadText("Caption", {}), "keep me");
  EXPECT_EQ(again.Find("XPButton7")->ReadText("Caption", {}), "Saved");
  // The picture goes back as the relative path it was loaded from and not as embedded data, so the
  // form can still move together with its folder.
  EXPECT_EQ(again.Find("XPButton7")->ReadText("Image", {}), "pic.bmp");

  EXPECT_FALSE(LoadFromFormFile(*button, dir.filePath("missing.frm"), "XPButton7"));
  // A failed load still resets the button: "Saved" is gone and the display name is back, as after
  // InitProperties.
  EXPECT_EQ(button->caption(), QStringLiteral("XPButton7")) << "a new instance";
}

TEST_F(XPButtonPropertiesTest, DelayDrawingSuppressesRedrawsUntilCleared) {
  button->SetButtonStyle(StyleRoundedBlue);
  button->DelayDrawing(true);
  // A deep copy, so that later painting on the surface cannot change what is compared.
  const QImage before = button->DrawingSurface().Image().copy();
  button->SetBackColor(Rgb(255, 0, 0));
  // The colour is stored while drawing is held back, but the surface keeps its old pixels.
  EXPECT_EQ(button->DrawingSurface().Image(), before);
  // Lifting the delay repaints at once, with no further call needed to show the colour set
  // meanwhile.
  button->DelayDrawing(false);
  EXPECT_NE(button->DrawingSurface().Image(), before);
}

}  // namespace
}  // namespace calvox::controls

namespace calvox::controls {
namespace {

// Loads a form from the program's resources, which ties the reader to real saved settings and not
// just to text made up for a test.
TEST_F(XPButtonPropertiesTest, MainWindowButtonLoadsFromItsSavedForm) {
  ASSERT_TRUE(LoadFromFormFile(*button, QStringLiteral(":/forms/frmMain.frm"), "XPButton1"));
  EXPECT_EQ(button->caption(), QStringLiteral("程序主页"));
  EXPECT_EQ(button->ButtonStyle(), StyleRoundedBlue);
  EXPECT_EQ(button->Mode(), ModeCommand);
  EXPECT_EQ(button->GradientMode(), GradientNone);
  EXPECT_EQ(button->CaptionAlign(), AlignCenter);
  // Loading keeps a system colour as it is, unlike SetBackColor, which stores the resolved one;
  // the button can so follow the system's colour.
  EXPECT_EQ(button->BackColor(), kSysButtonFace);
  EXPECT_EQ(button->Font().family(), QStringLiteral("宋体"));
  EXPECT_DOUBLE_EQ(button->Font().pointSizeF(), 9.0);
  EXPECT_FALSE(button->Font().bold());
  EXPECT_EQ(button->MousePointer(), 99);
  ASSERT_FALSE(button->MouseIcon().IsNone()) << "the hand cursor beside the form file";
  // The same hot spot as when the cursor file is loaded by itself, so it survives the way through
  // the form.
  EXPECT_EQ(button->MouseIcon().hotSpot, QPoint(9, 1));
}

}  // namespace
}  // namespace calvox::controls
