#pragma once
#include <QString>
#include <QUrl>
#include <optional>

namespace calvox::shell {

// The two pages behind the link at the bottom right and the "程序主页" button. By
// default both are the program's own manual, built from the README and installed with
// the program, so that they work without a network: the home page is the whole manual,
// the product page its first section, the one about the program. Either can be set in
// the settings file:
//
//   [Links]
//   HomePage=https://example.net/
//   ProductPage=https://example.net/calvox/
//
// Only a well-formed http, https or file address counts; anything else keeps the default.
inline const QString kLinksSection = QStringLiteral("Links");
inline const QString kHomePageKey = QStringLiteral("HomePage");
inline const QString kProductPageKey = QStringLiteral("ProductPage");
inline const QString kProductSection = QStringLiteral("calvox");
inline const QString kManualCaption = QStringLiteral("使用说明");

struct Links {
  QUrl HomePage;
  QUrl ProductPage;
};

// The manual page: the build folder's for a program started from the build tree, else
// prefix/share/calvox/manual.html of the installation the program belongs to.
QString ManualFile();

Links DefaultLinks();

// The address a user wrote, when it is one the program may open.
std::optional<QUrl> AcceptedAddress(const QString& text);

// The defaults with what the settings file overrides.
Links ReadLinks();

// The links as read at start (the first call reads them).
const Links& CurrentLinks();

// What the link at the bottom right shows: the host of a web address, "使用说明" for a
// local page.
QString LinkCaption(const QUrl& page);

}  // namespace calvox::shell
