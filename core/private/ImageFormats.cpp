#include "private/ImageFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace jxcore {

namespace {

// The image reader's own formats in Qt 5 (the rest come from plug-ins).
const char* const kBuiltIn[] = {"bmp", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};

// The keys of one plug-in's metadata when it is an image plug-in Qt would use: the image-I/O
// interface, built for this Qt's major version and no later minor version.
void AddKeys(const QJsonObject& meta, QStringList& formats) {
  if (meta.value(QLatin1String("IID")).toString() !=
      QLatin1String("org.qt-project.Qt.QImageIOHandlerFactoryInterface"))
    return;
  const auto version = static_cast<unsigned>(meta.value(QLatin1String("version")).toDouble());
  if ((version & 0xff0000u) != (QT_VERSION & 0xff0000u) ||
      (version & 0x00ff00u) > (QT_VERSION & 0x00ff00u))
    return;
  const QJsonArray keys =
      meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
  for (const QJsonValue& key : keys) formats << key.toString().toLower();
}

}  // namespace

QStringList SupportedImageFormats() {
  QStringList formats;
  for (const char* f : kBuiltIn) formats << QLatin1String(f);
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
    AddKeys(plugin.metaData(), formats);
  // The folders where Qt's plug-in loader looks, in its order.
  for (const QString& folder : QCoreApplication::libraryPaths()) {
    const QDir dir(folder + QLatin1String("/imageformats"));
    for (const QString& file : dir.entryList(QDir::Files)) {
      if (!QLibrary::isLibrary(file)) continue;
      AddKeys(QPluginLoader(dir.filePath(file)).metaData(), formats);
    }
  }
  formats.sort();
  formats.removeDuplicates();
  return formats;
}

}  // namespace jxcore
