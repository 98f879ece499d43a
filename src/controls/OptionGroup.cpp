// The option-group registry on the container window, and XPButton's one way into it.
#include "controls/OptionGroup.h"

#include <QByteArray>
#include <algorithm>

#include "controls/XPButton.h"
#include "platform/gdi/WindowServices.h"

namespace calvox::controls {

namespace gdi = platform::gdi;

namespace {

const char* const kCountName = "zk_OptCount";

QByteArray EntryName(int i) { return QByteArray("zk_Obj") + QByteArray::number(i); }

}  // namespace

OptionGroup::OptionGroup(QWidget* container)
    : container_(container), storedCount_(std::max(0, gdi::GetWindowProp(container, kCountName).toInt())) {
  for (int i = 1; i <= storedCount_; ++i)
    if (auto* b = qobject_cast<XPButton*>(gdi::GetWindowPropObject(container_, EntryName(i).constData())))
      members_ << b;
  if (members_.size() != storedCount_) Store();
}

void OptionGroup::Add(XPButton* button) {
  if (members_.contains(button)) return;
  members_ << button;
  Store();
}

void OptionGroup::Remove(XPButton* button) {
  if (members_.removeAll(button) > 0) Store();
}

void OptionGroup::Store() {
  // Every entry that may exist is cleared first, so a shorter list leaves no stale tail.
  const int count = static_cast<int>(members_.size());
  for (int i = 1; i <= std::max(storedCount_, count); ++i) gdi::RemoveWindowProp(container_, EntryName(i).constData());
  for (int i = 0; i < count; ++i) gdi::SetWindowPropObject(container_, EntryName(i + 1).constData(), members_[i]);
  if (count == 0)
    gdi::RemoveWindowProp(container_, kCountName);
  else
    gdi::SetWindowProp(container_, kCountName, count);
}

bool XPButton::OptionToggle(OptionOperation operation) {
  QWidget* container = ContainerWindow();
  if (container == nullptr) return false;
  OptionGroup group(container);

  // A selected button clears the others of its group, whatever the operation.
  if ((operation == OptionOperation::Add || !group.Members().isEmpty()) && rec_.Props.Value) {
    for (XPButton* b : group.Members())
      if (b != this && b->rec_.Props.Value) b->SetValue(false);
  }
  switch (operation) {
    case OptionOperation::Add: group.Add(this); return false;
    case OptionOperation::Remove: group.Remove(this); return false;
    case OptionOperation::AnySelected:
      return std::any_of(group.Members().begin(), group.Members().end(),
                         [](const XPButton* b) { return b->rec_.Props.Value; });
    case OptionOperation::ClearOthers: return false;
  }
  return false;
}

}  // namespace calvox::controls
