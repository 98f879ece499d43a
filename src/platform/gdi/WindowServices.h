#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/gdi/Region.h"

class QWidget;
class QKeyEvent;

namespace calvox::platform::gdi {

// The window services the owner-drawn controls use, realised on Qt widgets.

// Window timers: identified by (window, id) as the platform's are; the callback receives
// the window whose timer fired. Setting an existing (window, id) again restarts it.
using TimerProc = void (*)(QWidget* window, int id);
bool SetWindowTimer(QWidget* window, int id, int periodMs, TimerProc proc);
bool KillWindowTimer(QWidget* window, int id);
bool IsWindowTimerRunning(const QWidget* window, int id);

// Named window properties, kept as dynamic properties of the widget. References to other
// objects are stored as guarded pointers, so a property never leads to a destroyed object.
void SetWindowProp(QObject* window, const char* name, const QVariant& value);
void SetWindowPropObject(QObject* window, const char* name, QObject* object);
QVariant GetWindowProp(const QObject* window, const char* name);
QObject* GetWindowPropObject(const QObject* window, const char* name);
void RemoveWindowProp(QObject* window, const char* name);

// Window handles as numbers. A handle is looked up among the live widgets only, so a stale
// number gives nullptr, never a dangling widget.
std::uintptr_t WindowHandle(const QWidget* window);
QWidget* WindowFromHandle(std::uintptr_t handle);
QWidget* WindowFromHandleText(const QString& decimal);

// The widget under a point of the screen (window shapes count: outside its mask a point
// belongs to the widget behind).
QWidget* WindowFromPoint(QPoint global);
QPoint CursorPos();

void SetCapture(QWidget* window);
void ReleaseCapture(QWidget* window);

// Posts a key-down message for the virtual key with its key-data word (repeat count in the
// low word, scan code in bits 16-23) to the window.
void PostKeyDown(QWidget* window, int virtualKey, std::uint32_t keyData);
// Virtual key of a posted key-down the receiver finds on a key event (0 if not one of ours).
int PostedVirtualKey(const QKeyEvent& event);

// The window's shape: outside the region the window is neither drawn nor hit.
void SetWindowRegion(QWidget* window, const Region& region);

// Screen extent in pixels of the screen showing the widget (or the primary screen).
int ScreenWidthPixels(const QWidget* window);
int ScreenHeightPixels(const QWidget* window);

}  // namespace calvox::platform::gdi
