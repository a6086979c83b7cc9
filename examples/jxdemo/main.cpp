// jxdemo: a small host of the library.
//   jxdemo [--open NAME] [--screenshot FILE] [--list]
// --open opens one window or dialog at start; --screenshot grabs it (or the main window)
// once it is shown, writes a PNG and quits, so the demo runs headless under Xvfb or the
// offscreen platform.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "DemoEntries.h"
#include "DemoWindow.h"
#include <JXCore/JXCore.h>

namespace {

// The window the screenshot shows: the modal or newest dialog when one was opened.
QWidget* ScreenshotTarget(QWidget* main, bool opened) {
  if (!opened) return main;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != main && w->isVisible() && w->isWindow() && w->inherits("QDialog")) return w;
  }
  return nullptr;
}

// The demo's data (the temporary folder and the module folder below it, with the sample module
// list) lives in a folder of the demo's own, so that trying the demo changes nothing in the
// user's folders. The library finds both below the per-user data folder.
void UseOwnDataFolder() {
  const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                      QStringLiteral("/sample-data");
  if (QDir().mkpath(own)) qputenv("XDG_DATA_HOME", QFile::encodeName(own));
}

}  // namespace

int main(int argc, char** argv) {
  // gJXCore was constructed when the library loaded, before this application object.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("jxdemo"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Demo host of the JXCore library"));
  parser.addHelpOption();
  QCommandLineOption openOption(QStringLiteral("open"),
                                QStringLiteral("Open one window or dialog at start."),
                                QStringLiteral("NAME"));
  QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                QStringLiteral("Write a PNG of the shown window to FILE and quit."),
                                QStringLiteral("FILE"));
  QCommandLineOption listOption(QStringLiteral("list"),
                                QStringLiteral("List the names --open takes."));
  parser.addOption(openOption);
  parser.addOption(shotOption);
  parser.addOption(listOption);
  std::vector<QCommandLineOption> extraOptions;
  for (const DemoOption& o : DemoOptions()) {
    extraOptions.push_back(o.valueName.isEmpty()
                               ? QCommandLineOption(o.name, o.description)
                               : QCommandLineOption(o.name, o.description, o.valueName));
    parser.addOption(extraOptions.back());
  }
  parser.process(app);
  // With a module server the user may install modules, and they go where the library keeps them.
  if (!parser.isSet(QStringLiteral("module-server"))) UseOwnDataFolder();

  // The demo's settings go under a key of its own, never under a product's.
  gJXCore.Init(L"JXCoreDemo\\Veltrabox", L"5.4.0");

  // The skin first, so that the windows below are built with its palette.
  gQtSkin.AppInitLoad();
  DemoWindow window;
  window.TitleBar()->setText(QStringLiteral("JXCore demo"));
  window.resize(720, 420);
  gJXCore.LoadSetting(&window);
  window.show();

  if (parser.isSet(listOption)) {
    for (const QString& n : window.Names()) std::printf("%s\n", qPrintable(n));
    gJXCore.Release();
    return 0;
  }

  for (size_t i = 0; i < DemoOptions().size(); ++i) {
    if (!parser.isSet(extraOptions[i])) continue;
    const int rc = DemoOptions()[i].apply(window, parser.value(extraOptions[i]));
    if (rc >= 0) {
      gJXCore.Release();
      return rc;
    }
  }

  const QString openName = parser.value(openOption);
  if (!openName.isEmpty() && !window.Names().contains(openName)) {
    std::fprintf(stderr, "jxdemo: unknown name %s (see --list)\n", qPrintable(openName));
    gJXCore.Release();
    return 2;
  }

  const QString shotFile = parser.value(shotOption);
  int exitCode = 0;
  if (!shotFile.isEmpty()) {
    auto* poll = new QTimer(&app);
    auto* clock = new QElapsedTimer;
    auto* shownSince = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [&, poll, clock, shownSince] {
      QWidget* target = ScreenshotTarget(&window, !openName.isEmpty());
      if (target && target->isVisible()) {
        if (!shownSince->isValid()) shownSince->start();
        if (shownSince->elapsed() < 400) return;  // let it paint once or twice
        poll->stop();
        const QPixmap pixmap = target->grab();
        const bool saved = pixmap.save(shotFile, "PNG");
        const QTitleBar* bar = target->findChild<QTitleBar*>();
        std::printf("screenshot %s %dx%d titlebar %d\n", qPrintable(shotFile), pixmap.width(),
                    pixmap.height(), bar && bar->isVisible() ? bar->height() : 0);
        std::fflush(stdout);
        exitCode = saved ? 0 : 1;
        QCoreApplication::exit(exitCode);
      } else if (clock->elapsed() > 15000) {
        poll->stop();
        std::fprintf(stderr, "jxdemo: nothing to grab\n");
        exitCode = 3;
        QCoreApplication::exit(exitCode);
      }
    });
    poll->start(50);
  }

  if (!openName.isEmpty()) QTimer::singleShot(100, &window, [&] { window.Open(openName); });

  const int rc = app.exec();
  gJXCore.Release();
  return shotFile.isEmpty() ? rc : exitCode;
}
