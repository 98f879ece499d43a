#include "platform/ComboBox.h"

#include <QPalette>

#include "platform/Fonts.h"

namespace calvox::platform {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), TwipsGeometry(static_cast<QWidget&>(*this)) {
  setEditable(false);
  setFont(DefaultFont());
  setMaxVisibleItems(12);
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
  QPalette p = palette();
  p.setColor(QPalette::Text, color);
  p.setColor(QPalette::ButtonText, color);
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

void ComboBox::SetBackColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);
  setPalette(p);
}

}  // namespace calvox::platform
