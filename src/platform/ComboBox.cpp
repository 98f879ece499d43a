#include "platform/ComboBox.h"

#include <QAbstractItemView>

#include "platform/Fonts.h"

namespace calvox::platform {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), TwipsGeometry(static_cast<QWidget&>(*this)) {
  setEditable(false);
  setFont(DefaultFont());
  // A drop-down list of the form toolkit opens below itself with a dozen entries and a
  // scroll bar; the style's own popup would open over the entry and as tall as the screen.
  setMaxVisibleItems(12);
  ApplyLook();
  view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!quiet_) emit Click();
  });
}

void ComboBox::AddItem(const QString& item) {
  const int before = currentIndex();
  quiet_ = true;
  addItem(item);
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
  fore_ = color;
  ApplyLook();
}

void ComboBox::SetBackColor(const QColor& color) {
  back_ = color;
  ApplyLook();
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
