#pragma once
#include <QFont>
#include <QString>

#include "platform/gdi/Color.h"
#include "platform/gdi/Picture.h"

class QWidget;

namespace calvox::controls {

using platform::gdi::ColorRef;
using platform::gdi::Picture;

// What an owner-drawn control asks of the form that holds it: ambient values, the settings
// the form keeps for the control (enabled, font, fore colour, mouse pointer), access keys,
// the property-changed notification and informational messages.
class ControlHost {
 public:
  virtual ~ControlHost() = default;

  // ambient values
  virtual bool UserMode() const = 0;              // the form is running (not being designed)
  virtual bool DisplayAsDefault() const = 0;      // the control is to be shown as the default button
  virtual ColorRef AmbientBackColor() const = 0;  // the container's back colour (may be a system colour)
  virtual QString DisplayName() const = 0;
  virtual QWidget* Container() const = 0;

  // the form's own settings for the control
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual QFont Font() const = 0;
  virtual void SetFont(const QFont& font) = 0;
  virtual ColorRef ForeColor() const = 0;
  virtual void SetForeColor(ColorRef color) = 0;
  virtual int MousePointer() const = 0;
  virtual void SetMousePointer(int pointer) = 0;
  virtual Picture MouseIcon() const = 0;
  // Empty on success, else the reason the picture was refused.
  virtual QString SetMouseIcon(const Picture& icon) = 0;

  // The access key the control answers to (empty: none).
  virtual void SetAccessKeys(const QString& keys) = 0;
  // The setting saved under key changed: the form is now modified.
  virtual void PropertyChanged(const QString& key) = 0;
  // An informational message box.
  virtual void ShowMessage(const QString& text, const QString& title) = 0;
};

}  // namespace calvox::controls
