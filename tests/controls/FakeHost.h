/*
 * Stands in for the container side of a button in tests. The getters return public fields that a
 * test sets beforehand, the setters overwrite them, and calls that only notify are appended to
 * lists in call order. Setting a property adds nothing to the list of changes; only
 * PropertyChanged does.
 */
#pragma once
// A host that records what the button tells it and answers with settable values.
#include <QStringList>
#include <QWidget>

#include "controls/ControlHost.h"

namespace calvox::controls::testing {

class FakeHost : public ControlHost {
 public:
  explicit FakeHost(QWidget* control) : control_(control) {}

  bool UserMode() const override { return userMode; }
  bool DisplayAsDefault() const override { return displayAsDefault; }
  ColorRef AmbientBackColor() const override { return ambientBack; }
  QString DisplayName() const override { return displayName; }
  // Follows the control's current parent, so the control must not be null and must still exist
  // when this is called.
  QWidget* Container() const override { return control_->parentWidget(); }
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  QFont Font() const override { return font; }
  void SetFont(const QFont& f) override { font = f; }
  ColorRef ForeColor() const override { return fore; }
  void SetForeColor(ColorRef c) override { fore = c; }
  int MousePointer() const override { return pointer; }
  void SetMousePointer(int p) override { pointer = p; }
  Picture MouseIcon() const override { return icon; }
  // Returns an error text, or an empty string on success. A refusal keeps the old icon, but
  // clearing the icon succeeds even while refusals are switched on.
  QString SetMouseIcon(const Picture& p) override {
    if (!refuseIcon.isEmpty() && !p.IsNone()) return refuseIcon;
    icon = p;
    return {};
  }
  void SetAccessKeys(const QString& keys) override { accessKeys << keys; }
  void PropertyChanged(const QString& key) override { changed << key; }
  void ShowMessage(const QString& text, const QString& title) override {
    messages << text;
    titles << title;
  }

  bool userMode = true;
  bool displayAsDefault = false;
  ColorRef ambientBack = 0xC0C0C0;
  QString displayName = QStringLiteral("XPButton7");
  bool enabled = true;
  QFont font = QFont(QStringLiteral("DejaVu Sans"), 9);
  ColorRef fore = platform::gdi::kSysButtonText;
  int pointer = 0;
  Picture icon;
  QString refuseIcon;
  QStringList accessKeys;
  QStringList changed;
  QStringList messages;
  QStringList titles;

 private:
  // Not owned; the fake never deletes it.
  QWidget* control_;
};

}  // namespace calvox::controls::testing
