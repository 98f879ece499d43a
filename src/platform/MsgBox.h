#pragma once
#include <QString>

class QWidget;

namespace calvox::platform {

enum class MsgBoxButtons { OkOnly, YesNo };
enum class MsgBoxIcon { None, Question, Information, Exclamation, Critical };
enum class MsgBoxDefault { First, Second };
enum class MsgBoxResult { Ok, Yes, No, Cancel };

// A modal message box with the application title. Closing the box without choosing
// answers No for a Yes/No box and OK for an OK box, as the form toolkit does.
MsgBoxResult MsgBox(QWidget* owner, const QString& prompt, MsgBoxButtons buttons = MsgBoxButtons::OkOnly,
                    MsgBoxIcon icon = MsgBoxIcon::None, MsgBoxDefault default_button = MsgBoxDefault::First);

}  // namespace calvox::platform
