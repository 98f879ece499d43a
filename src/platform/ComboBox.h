#pragma once
#include <QColor>
#include <QComboBox>

#include "platform/TwipsGeometry.h"

namespace calvox::platform {

// The form toolkit's drop-down list. Adding entries selects nothing (the index stays
// -1 until code or the user picks one), and Click() is raised exactly when the selected
// entry changes, whether code set it or the user chose it. Setting the entry that is
// already selected raises nothing.
class ComboBox : public QComboBox, public TwipsGeometry {
  Q_OBJECT
 public:
  // In the given colours; a list's look is set once here rather than again by each setter.
  explicit ComboBox(QWidget* parent, const QColor& fore = Qt::black, const QColor& back = Qt::white);

  void AddItem(const QString& item);
  // The same for many entries, added in one change of the list.
  void AddItems(const QStringList& items);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const { return itemText(index); }

  int ListIndex() const { return currentIndex(); }
  // -1 clears the selection; an index outside the list changes nothing and returns false.
  bool SetListIndex(int index);
  // The selected entry's text, empty when none is selected.
  QString Text() const { return currentText(); }

  void SetForeColor(const QColor& color);
  void SetBackColor(const QColor& color);

  bool Visible() const { return !isHidden(); }
  void SetVisible(bool visible) { setVisible(visible); }

  // A dotted ring inside the border while the list has the focus, for a window that is
  // used from the keyboard; without it the focus on a list does not show.
  void SetFocusRingShown(bool shown);
  bool FocusRingShown() const { return focus_ring_; }

  void showPopup() override;
  // Whether the open list (QComboBox's popup) has been made: it is, the first time it opens.
  bool PopupMade() const;

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyLook();

  bool quiet_ = false;  // set while the list is edited, not selected
  QColor fore_ = Qt::black;
  QColor back_ = Qt::white;
  bool focus_ring_ = false;
  bool popup_behind_ = false;  // a font or style not yet passed on to the open list
};

}  // namespace calvox::platform
