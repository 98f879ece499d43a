#pragma once
#include <QString>
#include <QStringList>

namespace calvox::platform {

// Starts a program by name with an argument list, detached from this process. The
// program is looked up on PATH and run directly, never through a shell. Returns false
// when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);

// Opens a web address with the desktop's default handler. Returns false on failure.
bool OpenUrl(const QString& address);

}  // namespace calvox::platform
