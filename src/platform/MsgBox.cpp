#include "platform/MsgBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/App.h"

namespace calvox::platform {

MsgBoxResult MsgBox(QWidget* owner, const QString& prompt, MsgBoxButtons buttons, MsgBoxIcon icon,
                    MsgBoxDefault default_button) {
  QMessageBox box(owner);
  box.setWindowTitle(App::Title);
  box.setText(prompt);
  switch (icon) {
    case MsgBoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgBoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  if (buttons == MsgBoxButtons::OkOnly) {
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MsgBoxResult::Ok;
  }
  QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
  yes->setObjectName(QStringLiteral("Yes"));
  no->setObjectName(QStringLiteral("No"));
  box.setDefaultButton(default_button == MsgBoxDefault::First ? yes : no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes ? MsgBoxResult::Yes : MsgBoxResult::No;
}

}  // namespace calvox::platform
