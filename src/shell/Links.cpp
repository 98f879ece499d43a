#include "shell/Links.h"

#include <filesystem>

#include "locations/Locations.h"
#include "platform/App.h"
#include "platform/Settings.h"

namespace calvox::shell {
namespace {

namespace fs = std::filesystem;

QUrl ProductPageOf(QUrl manual) {
  manual.setFragment(kProductSection);
  return manual;
}

}  // namespace

QString ManualFile() {
  const fs::path program = locations::ProgramPath();
  if (program.empty() || locations::IsInBuildTree(program)) return QString::fromStdString(CALVOX_BUILT_MANUAL);
  return QString::fromStdString((locations::InstallationPrefixOf(program) / CALVOX_INSTALLED_MANUAL).string());
}

Links DefaultLinks() {
  const QUrl manual = QUrl::fromLocalFile(ManualFile());
  return {manual, ProductPageOf(manual)};
}

std::optional<QUrl> AcceptedAddress(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    if (url.host().isEmpty()) return std::nullopt;
  } else if (scheme == QLatin1String("file")) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return url;
}

Links ReadLinks() {
  Links links = DefaultLinks();
  const auto read = [](const QString& key) {
    return AcceptedAddress(platform::GetSetting(platform::App::Title, kLinksSection, key, QString()));
  };
  if (auto home = read(kHomePageKey)) links.HomePage = *home;
  if (auto product = read(kProductPageKey)) links.ProductPage = *product;
  return links;
}

const Links& CurrentLinks() {
  static const Links links = ReadLinks();
  return links;
}

QString LinkCaption(const QUrl& page) {
  if (page.isLocalFile()) return kManualCaption;
  return page.host();
}

}  // namespace calvox::shell
