#pragma once
#include <QString>
#include <QUrl>

namespace calvox::shell {

// The maker's two web pages: the home page behind the link at the bottom right and
// the program's own page behind the "程序主页" button.
inline const QString kHomePageAddress = QStringLiteral("https://calvox.example.org/");
inline const QString kProductPageAddress = QStringLiteral("https://calvox.example.org/calvox/");

// What the link at the bottom right shows: the home page's bare host name.
inline QString HomePageHost() { return QUrl(kHomePageAddress).host(); }

}  // namespace calvox::shell
