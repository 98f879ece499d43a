// XPButton's drag and drop: a drag started from the button and the drag events over it,
// passed through to the form as the OLE events.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "controls/InputCodes.h"
#include "controls/XPButton.h"

namespace calvox::controls {

// Lets the form fill the data and narrow the effects, runs the drag, then raises OLECompleteDrag
// once on either path. drag.exec returns only when the drag has ended, so the form's handlers run
// inside this call.
void XPButton::OLEDrag() {
  auto* mime = new QMimeData;
  int allowed = 1 | 2;
  emit OLEStartDrag(mime, allowed);
  Qt::DropActions actions;
  if (allowed & 1) actions |= Qt::CopyAction;
  if (allowed & 2) actions |= Qt::MoveAction;
  // With no effect left the drag never starts. No QDrag has taken over the data yet, so it is
  // deleted here.
  if (actions == Qt::IgnoreAction) {
    delete mime;
    int none = 0;
    emit OLECompleteDrag(none);
    return;
  }
  QDrag drag(this);
  drag.setMimeData(mime);
  connect(&drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
    int effect = action == Qt::CopyAction ? 1 : action == Qt::MoveAction ? 2 : 0;
    bool defaultCursors = true;
    emit OLEGiveFeedback(effect, defaultCursors);
  });
  const Qt::DropAction done = drag.exec(actions);
  // Anything but a copy or a move, a cancelled drag included, is reported as 0.
  int effect = done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : 0;
  emit OLECompleteDrag(effect);
}

void XPButton::dragEnterEvent(QDragEnterEvent* e) {
  // Qt's copy and move actions have the values 1 and 2, so the action serves as the effect without
  // mapping.
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragOver(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()), 0);
  if (effect != 0) e->acceptProposedAction();
}

void XPButton::dragMoveEvent(QDragMoveEvent* e) {
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragOver(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()), 2);
  // Answered anew for each move, so the form can accept at one spot and refuse at the next.
  if (effect != 0)
    e->acceptProposedAction();
  else
    e->ignore();
}

// Leaving has no data or position: handlers get a null Data and state 1, where entering gives 0
// and moving 2.
void XPButton::dragLeaveEvent(QDragLeaveEvent*) {
  int effect = 0;
  emit OLEDragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, 1);
}

void XPButton::dropEvent(QDropEvent* e) {
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragDrop(e->mimeData(), effect, VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
  if (effect != 0) e->acceptProposedAction();
}

}  // namespace calvox::controls
