#include "platform/ComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <vector>

#include "platform/Fonts.h"

namespace calvox::platform {
namespace {

// The style sheet's drawing hands the application's style a new copy of the palette on
// every paint of a list, and the style files the drop-down arrow it draws in the
// application's picture cache under that copy's identity: every repaint of a month or year
// list would file one more arrow (about 1.5 kB with its name) until that cache held some
// ten thousand of them, over 10 MB. Handed on in one kept copy while its colours are the
// same, the palette names one arrow per look, and the arrow is drawn from the same colours.
class SteadyPaletteStyle final : public QProxyStyle {
 public:
  SteadyPaletteStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // The arrow comes as a plain option; a derived one would be cut down by a copy.
    if (option == nullptr || option->type != QStyleOption::SO_Default) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QStyleOption steady(*option);
    steady.palette = Kept(option->palette);
    QProxyStyle::drawPrimitive(element, &steady, painter, widget);
  }

 private:
  // A few looks at most are on show at once: the lists' colours, enabled or not.
  static constexpr std::size_t kKeptPalettes = 8;

  QPalette Kept(const QPalette& palette) const {
    for (const QPalette& kept : kept_) {
      // Equal brushes in every group; the group being drawn is the option's own.
      if (kept == palette) {
        QPalette same = kept;
        same.setCurrentColorGroup(palette.currentColorGroup());
        return same;
      }
    }
    if (kept_.size() == kKeptPalettes) kept_.erase(kept_.begin());
    kept_.push_back(palette);
    return palette;
  }

  mutable std::vector<QPalette> kept_;
};

// One for all the lists, living as long as the application.
QStyle* ListStyle() {
  static QPointer<SteadyPaletteStyle> style;
  if (!style) {
    style = new SteadyPaletteStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

ComboBox::ComboBox(QWidget* parent, const QColor& fore, const QColor& back)
    : QComboBox(parent), TwipsGeometry(static_cast<QWidget&>(*this)), fore_(fore), back_(back) {
  setEditable(false);
  setFont(DefaultFont());
  // A drop-down list of the form toolkit opens below itself with a dozen entries and a
  // scroll bar; the style's own popup would open over the entry and as tall as the screen.
  setMaxVisibleItems(12);
  // before the style sheet, which draws through it
  setStyle(ListStyle());
  ApplyLook();
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!quiet_) emit Click();
  });
}

void ComboBox::AddItem(const QString& item) { AddItems({item}); }

void ComboBox::AddItems(const QStringList& items) {
  const int before = currentIndex();
  quiet_ = true;
  addItems(items);
  // QComboBox selects the first entry added to an empty list; the form toolkit does not.
  if (currentIndex() != before) setCurrentIndex(before);
  quiet_ = false;
}

void ComboBox::Clear() {
  quiet_ = true;
  clear();
  quiet_ = false;
}

bool ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= count()) return false;
  setCurrentIndex(index);
  return true;
}

void ComboBox::SetForeColor(const QColor& color) {
  if (color == fore_) return;
  fore_ = color;
  ApplyLook();
}

void ComboBox::SetBackColor(const QColor& color) {
  if (color == back_) return;
  back_ = color;
  ApplyLook();
}

void ComboBox::showPopup() {
  if (popup_behind_) {
    // made now if it was not yet: what QComboBox would have passed on to it
    view();
    popup_behind_ = false;
    QEvent font(QEvent::FontChange);
    QComboBox::changeEvent(&font);
    QEvent style(QEvent::StyleChange);
    QComboBox::changeEvent(&style);
  }
  view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QComboBox::showPopup();
}

bool ComboBox::PopupMade() const { return findChild<QAbstractItemView*>() != nullptr; }

void ComboBox::changeEvent(QEvent* event) {
  // QComboBox makes its popup (a window with a list view and its scroll bars) to pass a
  // new font or style on to it. Until the list first opens there is no popup to tell;
  // showPopup passes them on when it makes it. So a window's lists cost no popup before
  // they are used.
  const bool for_popup = event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
  if (for_popup && !PopupMade()) {
    popup_behind_ = true;
    // past QComboBox on purpose: its handling of these is the popup's making
    QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    return;
  }
  QComboBox::changeEvent(event);
}

void ComboBox::SetFocusRingShown(bool shown) {
  if (shown == focus_ring_) return;
  focus_ring_ = shown;
  update();
}

void ComboBox::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  if (!focus_ring_ || !hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(fore_, 1, Qt::DotLine));
  // inside the 1-pixel border, around the entry's text and the arrow
  painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

void ComboBox::ApplyLook() {
  // Flat in the colours it is given, as the layout draws its lists, not the style's
  // gradient; the open list in the same colours.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; color: %1; background-color: %2;"
                               " border: 1px solid #7a7a7a; padding: 0px 2px; }"
                               "QComboBox QAbstractItemView { color: %1; background-color: %2;"
                               " selection-color: white; selection-background-color: #000080; }")
                    .arg(fore_.name(), back_.name()));
}

}  // namespace calvox::platform
