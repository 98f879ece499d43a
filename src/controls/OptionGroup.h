#pragma once
#include <QList>

class QWidget;

namespace calvox::controls {

class XPButton;

// The option buttons of one container window, in the order they joined. The registry lives
// in the container's named window properties: "zk_OptCount" holds the number of entries and
// "zk_Obj1", "zk_Obj2", … each borrow one button, so every option button of the container
// finds the same group and none owns another.
class OptionGroup {
 public:
  // Reads the container's registry. Entries whose button is gone are dropped and the
  // registry rewritten at once, so no entry ever leads to a destroyed button.
  explicit OptionGroup(QWidget* container);

  const QList<XPButton*>& Members() const { return members_; }
  // Adds the button at the end unless it is a member already.
  void Add(XPButton* button);
  void Remove(XPButton* button);

 private:
  void Store();

  QWidget* container_;
  int storedCount_;  // as the container held it when read: entries up to it are rewritten
  QList<XPButton*> members_;
};

}  // namespace calvox::controls
