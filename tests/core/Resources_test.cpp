// The compiled-in resources: every name the library, its dialogs and hosts use opens, every url()
// of the style sheets resolves, the SVG pictures are SVG Tiny with a size and a view box, and the
// PNG icons have the size their names give. (The resources live in the library: the first test
// uses the core object, which also keeps the library linked.)
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMovie>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "CJXCore.h"

namespace {

// Every picture, style sheet and list that the library or a host names; the tree holds these
// and nothing else.
const char* const kNames[] = {
    ":/res/SVG/Play.svg",
    ":/res/SVG/Add.svg",
    ":/res/SVG/Back.svg",
    ":/res/SVG/Copy.svg",
    ":/res/SVG/Download.svg",
    ":/res/SVG/Error.svg",
    ":/res/SVG/Folder.svg",
    ":/res/SVG/FolderTree.svg",
    ":/res/SVG/OK.svg",
    ":/res/SVG/Platinum.svg",
    ":/res/SVG/Refresh.svg",
    ":/res/SVG/Remove.svg",
    ":/res/SVG/RemoveAll.svg",
    ":/res/SVG/Type.svg",
    ":/res/SVG/URL.svg",
    ":/res/SVG/about.svg",
    ":/res/SVG/author.svg",
    ":/res/SVG/begin.svg",
    ":/res/SVG/cancel.svg",
    ":/res/SVG/close.svg",
    ":/res/SVG/edit.svg",
    ":/res/SVG/email.svg",
    ":/res/SVG/end.svg",
    ":/res/SVG/filter.svg",
    ":/res/SVG/language-sharp.svg",
    ":/res/SVG/moveLR.svg",
    ":/res/SVG/new.svg",
    ":/res/SVG/splitL.svg",
    ":/res/SVG/splitLR.svg",
    ":/res/SVG/splitR.svg",
    ":/res/Icon/Veltrabox64.png",
    ":/res/Icon/GlimmoraShows32.png",
    ":/res/Icon/GlimmoraTools32.png",
    ":/res/Icon/MultiLanguage64.png",
    ":/res/Icon/Default.png",
    ":/res/Icon/English.png",
    ":/res/Icon/FolderLang.png",
    ":/res/Icon/OK.png",
    ":/res/Icon/Cfg128.png",
    ":/res/Icon/DLArrow64.png",
    ":/res/Icon/Download32.png",
    ":/res/Icon/JXLogo.png",
    ":/res/GUI/Info96.png",
    ":/res/Skin/TitleBar.css",
    ":/res/Skin/TitleBarD.css",
    ":/res/Skin/svg/min.svg",
    ":/res/Skin/svg/max.svg",
    ":/res/Skin/svg/restore.svg",
    ":/res/Skin/svg/close.svg",
    ":/res/Skin/svg/Dark/min.svg",
    ":/res/Skin/svg/Dark/max.svg",
    ":/res/Skin/svg/Dark/restore.svg",
    ":/res/Skin/svg/Dark/close.svg",
    ":/res/PNG/128/Modules.png",
    ":/res/PNG/VX32.png",
    ":/res/PNG/128/VX.png",
    ":/res/Splash/VX.png",
    ":/res/JXMod.json",
    ":/res/UpdateLeft.png",
    ":/res/SVG/MediaPlayer/Play.svg",
    ":/res/SVG/MediaPlayer/Pause.svg",
    ":/res/SVG/MediaPlayer/Stop.svg",
    ":/res/SVG/MediaPlayer/Previous.svg",
    ":/res/SVG/MediaPlayer/Next.svg",
    ":/res/SVG/MediaPlayer/Volume.svg",
    ":/res/SVG/MediaPlayer/Mute.svg",
    ":/res/Icon/Folder32.png",
    ":/res/Icon/FolderOpen32.png",
    ":/res/GUI/Open.png",
    ":/res/GUI/Save.png",
    ":/res/GUI/SaveAs.png",
    ":/res/GUI/Print.png",
    ":/res/GUI/Undo.png",
    ":/res/GUI/Redo.png",
    ":/res/GUI/ZoomIn.png",
    ":/res/GUI/ZoomOut.png",
    ":/res/GUI/ZoomFit.png",
    ":/res/GUI/ZoomOriginal.png",
    ":/res/GUI/FlipHorizontal.png",
    ":/res/GUI/FlipVertical.png",
    ":/res/GUI/RotateLeft.png",
    ":/res/GUI/RotateRight.png",
    ":/res/GUI/Line.png",
    ":/res/GUI/Arrow.png",
    ":/res/GUI/Rectangle.png",
    ":/res/GUI/Ellipse.png",
    ":/res/GUI/Polygon.png",
    ":/res/GUI/Pen.png",
    ":/res/GUI/Text.png",
    ":/res/GUI/Eraser.png",
    ":/res/GUI/BackgroundFore.png",
    ":/res/GUI/BackgroundBack.png",
    ":/res/Format/NoFiles.png",
    ":/res/Format/Picture.png",
    ":/res/Format/PDF.png",
    ":/res/Format/Document.png",
    ":/res/Format/DVD.png",
    ":/res/Format/Disc.png",
    ":/res/Format/Word.png",
    ":/res/Format/Sound.png",
    ":/res/Format/Video.png",
    ":/res/Color/Yellow.svg",
    ":/res/Color/Blue.svg",
    ":/res/Color/Gold.svg",
    ":/res/Color/Gray.svg",
    ":/res/Color/Red.svg",
    ":/res/Color/Green.svg",
    ":/res/Loading.gif",
    ":/res/LoadImageList.png",
};

TEST(Resources, EveryNameLoads) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const QString path = QString::fromLatin1(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 0);
    if (path.endsWith(QLatin1String(".svg"))) {
      EXPECT_TRUE(QSvgRenderer(path).isValid());
      EXPECT_FALSE(QImage(path).isNull());  // through the SVG image-format plug-in
    } else if (path.endsWith(QLatin1String(".png"))) {
      EXPECT_NE(gJXCore.GetImage(name), nullptr);  // the core's own cache
    } else if (path.endsWith(QLatin1String(".gif"))) {
      QMovie movie(path);
      EXPECT_TRUE(movie.isValid());
      EXPECT_GT(movie.frameCount(), 1);  // an animation
    }
  }
}

TEST(Resources, TheTreeHoldsTheListAndNothingElse) {
  QStringList listed;
  for (const char* name : kNames) listed << QString::fromLatin1(name);
  QStringList found;
  for (QDirIterator it(QStringLiteral(":/res"), QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    found << it.next();
  listed.sort();
  found.sort();
  EXPECT_EQ(found, listed);
}

TEST(Resources, StyleSheetUrlsResolve) {
  const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
  for (const char* sheet : {":/res/Skin/TitleBar.css", ":/res/Skin/TitleBarD.css"}) {
    QFile file(QString::fromLatin1(sheet));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    int urls = 0;
    for (auto it = url.globalMatch(text); it.hasNext(); ++urls) {
      const QString target = it.next().captured(1).trimmed().remove(QLatin1Char('"'));
      SCOPED_TRACE(target.toStdString());
      EXPECT_TRUE(QSvgRenderer(target).isValid());
    }
    EXPECT_EQ(urls, 4);
  }
}

TEST(Resources, SvgTinyWithSizeAndViewBox) {
  int count = 0;
  for (QDirIterator it(QStringLiteral(":/res"), {QStringLiteral("*.svg")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    ASSERT_EQ(xml.name(), QLatin1String("svg"));
    const auto attrs = xml.attributes();
    EXPECT_EQ(attrs.value(QLatin1String("baseProfile")), QLatin1String("tiny"));
    EXPECT_EQ(attrs.value(QLatin1String("version")), QLatin1String("1.2"));
    EXPECT_FALSE(attrs.value(QLatin1String("width")).isEmpty());
    EXPECT_FALSE(attrs.value(QLatin1String("height")).isEmpty());
    EXPECT_FALSE(attrs.value(QLatin1String("viewBox")).isEmpty());
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ++count;
  }
  EXPECT_GT(count, 30);
}

TEST(Resources, PngSizesFollowTheirNames) {
  const QRegularExpression sized(QStringLiteral("(\\d+)\\.png$"));
  for (QDirIterator it(QStringLiteral(":/res"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    int size = 0;
    const auto m = sized.match(path);
    if (m.hasMatch())
      size = m.captured(1).toInt();
    else if (path.contains(QLatin1String("/128/")) || path.contains(QLatin1String("/Format/")))
      size = 128;
    else if (path.contains(QLatin1String("/GUI/")))
      size = 32;  // the editors' tool pictures
    if (size > 0) EXPECT_EQ(image.size(), QSize(size, size));
  }
}

TEST(Resources, BuiltInModuleList) {
  QFile file(QStringLiteral(":/res/JXMod.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  const QJsonObject root = doc.object();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))
                  .match(root.value(QStringLiteral("LastUpdate")).toString())
                  .hasMatch());
  const QJsonArray modules = root.value(QStringLiteral("Modules")).toArray();
  ASSERT_GE(modules.size(), 5);
  int tests = 0;
  for (const QJsonValue& v : modules) {
    const QJsonObject m = v.toObject();
    EXPECT_FALSE(m.value(QStringLiteral("Name")).toString().isEmpty());
    for (const QString& key : m.keys()) {
      EXPECT_TRUE(m.value(key).isString()) << key.toStdString();
      EXPECT_FALSE(m.value(key).toString().contains(QLatin1String("://"))) << "no server address";
    }
    const QString location = m.value(QStringLiteral("Location")).toString();
    EXPECT_FALSE(location.contains(QLatin1Char('/')) || location.contains(QLatin1Char('\\')) ||
                 location.contains(QLatin1String("..")));
    tests += m.value(QStringLiteral("Type")).toString() == QLatin1String("Test");
  }
  EXPECT_EQ(tests, 2);
}

}  // namespace
