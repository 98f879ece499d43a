#pragma once
#include <QObject>
#include <QPointer>

#include "controls/ControlHost.h"
#include "controls/PropertyBag.h"

class QShortcut;

namespace calvox::controls {

class XPButton;

// The host of an XPButton on any Qt form: the control's parent is its container, the
// widget's own enabled flag, font and cursor are the form's settings for it, Alt plus the
// caption's access key and (for the default or cancel button) Enter or Escape reach it
// through shortcuts of its window, and the property store is the form's text file.
class FormHost : public QObject, public ControlHost {
  Q_OBJECT

 public:
  explicit FormHost(XPButton* control);
  ~FormHost() override;

  // At design time (not user mode) the control shows its informational messages.
  void SetUserMode(bool userMode) { userMode_ = userMode; }
  // The form's default button answers Enter and shows as default while no other button
  // has the focus; the cancel button answers Escape.
  void SetDefault(bool isDefault);
  void SetCancel(bool isCancel);
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  bool UserMode() const override { return userMode_; }
  bool DisplayAsDefault() const override;
  ColorRef AmbientBackColor() const override;
  QString DisplayName() const override;
  QWidget* Container() const override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  QFont Font() const override;
  void SetFont(const QFont& font) override;
  ColorRef ForeColor() const override { return foreColor_; }
  void SetForeColor(ColorRef color) override { foreColor_ = color; }
  int MousePointer() const override { return pointer_; }
  void SetMousePointer(int pointer) override;
  Picture MouseIcon() const override { return mouseIcon_; }
  QString SetMouseIcon(const Picture& icon) override;
  void SetAccessKeys(const QString& keys) override;
  void PropertyChanged(const QString& key) override;
  void ShowMessage(const QString& text, const QString& title) override;

 signals:
  void PropertyChangedSignal(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyCursor();
  void WatchContainer();

  QPointer<XPButton> control_;
  QPointer<QWidget> watchedContainer_;
  bool userMode_ = true;
  bool isDefault_ = false;
  bool isCancel_ = false;
  bool modified_ = false;
  ColorRef foreColor_ = platform::gdi::kSysButtonText;
  int pointer_ = 0;
  Picture mouseIcon_;
  QPointer<QShortcut> accessShortcut_;
  QList<QPointer<QShortcut>> defaultShortcuts_;
  QPointer<QShortcut> cancelShortcut_;
};

// Loads the control's saved settings from the named control of a form file; a missing
// file or control gives a new instance. Returns whether saved settings were found.
bool LoadFromFormFile(XPButton& control, const QString& formPath, const QString& controlName);
// Saves the control's settings into the form file under its name (other controls kept).
bool SaveToFormFile(const XPButton& control, const QString& formPath, const QString& controlName);

}  // namespace calvox::controls
