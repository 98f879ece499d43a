#include "view/PanelLines.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "view/MainLayout.h"

namespace calvox::view {
namespace {

// Every line as wide as the festival line, from its left, in twips.
constexpr int kLineLeft = layout::PlaceOf("Label5").left;
constexpr int kLineWidth = layout::PlaceOf("Label5").width;

// What a line never breaks inside: a date ("2026年10月3日", "9月28日", "八月十五", "闰四月初一")
// and a number with its unit ("60岁", "10周年", "第3天").
const QRegularExpression& KeptTogether() {
  static const QRegularExpression pieces(
      QStringLiteral("(?:[0-9]+年)?[0-9]+月[0-9]+日"
                     "|闰?[正一二三四五六七八九十冬腊]{1,2}月(?:初[一二三四五六七八九十]|十[一二三四五六七八九]|二十|"
                     "廿[一二三四五六七八九]|三十)"
                     "|[0-9]+(?:岁|周年|天)?"));
  return pieces;
}

}  // namespace

void PanelLine::Show(const QString& text) {
  label_.SetCaption(text);
  label_.SetVisible(!text.isEmpty());
  stack_.LayOut();
}

void PanelLine::SetForeColor(const QColor& colour) { label_.SetForeColor(colour); }
void PanelLine::SetFont(const QFont& font) { label_.SetFont(font); }
void PanelLine::SetFontBold(bool bold) { label_.SetFontBold(bold); }
void PanelLine::SetBreakAfter(const QString& characters) { label_.SetBreakAfter(characters); }
bool PanelLine::PanelShown() const { return stack_.Panel().Visible(); }

PanelLines::PanelLines(platform::Frame& panel, const platform::Label& festivalLine)
    : panel_(panel), festival_(festivalLine) {}

PanelLines::~PanelLines() = default;

PanelLine& PanelLines::AddLine(const QString& name) {
  auto* label = new platform::Label(&panel_);
  label->setObjectName(name);
  label->SetTransparent(true);
  label->SetKeepTogether(KeptTogether());
  label->SetEllipsis(true);
  label->Move(kLineLeft, festival_.Top(), kLineWidth, 0);
  label->SetVisible(false);
  lines_.push_back(std::make_unique<PanelLine>(*this, *label));
  return *lines_.back();
}

void PanelLines::LayOut() {
  // Right under the festival line's text, wherever the detail pass put that line.
  int top = festival_.Top() + platform::ToTwips(festival_.TextHeight());  // twips
  const int foot = panel_.Inside().bottom() + 1;                          // pixels: the border's first row
  for (const auto& line : lines_) {
    platform::Label& label = line->Label();
    if (!label.Visible()) continue;
    label.Move(kLineLeft, top, kLineWidth, label.Height());
    const int room = std::max(0, foot - label.y());
    label.SetHeight(platform::ToTwips(label.TextHeightWithin(room)));
    label.raise();
    top = label.Top() + label.Height();
  }
}

}  // namespace calvox::view
