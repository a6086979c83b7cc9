// The smallest host: start the library, pick a language and a skin, and open a frameless main
// window with a layout. The order of the calls matters; each step says why.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <JXCore/JXCore.h>

int main(int argc, char** argv) {
  // 1. Loading libJXCore.so constructed gJXCore, gMultiLanguage and gQtSkin and set Qt's
  //    high-DPI attributes, which must come before the application object.
  QApplication app(argc, argv);

  // 2. Init sets the settings root ("HKCU\Software\" plus this key path), starts the language
  //    found at start-up and records the application's name (after the last backslash) and
  //    version. Settings written before Init are refused.
  gJXCore.Init(L"ExampleMaker\\FirstHost", L"1.0.0");

  // 3. A language: Language/German.txt beside the program (listed in Language/Language.lst).
  //    Without the file the call returns false and the texts stay English.
  gMultiLanguage.SelectLanguage(L"German");

  // 4. The main window: a ZWMainWindow holds its layout in a central widget, below the title bar.
  ZWMainWindow window;
  window.setCentralWidget(new QWidget);
  auto* layout = new QVBoxLayout;
  layout->addWidget(new QLabel(gMultiLanguage.TranslateQ(QStringLiteral("Please select"))));
  window.setLayout(layout);
  window.TitleBar()->setText(QStringLiteral("First host"));

  // 5. LoadSetting applies the stored skin and the window's stored size; a skin picked before it
  //    would be replaced by the stored one, so ChangeSkin comes after.
  gJXCore.LoadSetting(&window);
  gQtSkin.ChangeSkin(2);
  window.show();

  // (The package's test runs the program once and ends it when the window is up.)
  if (app.arguments().contains(QStringLiteral("--quit-when-shown")))
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  const int rc = app.exec();

  // 6. Release saves the skin and the window size and empties the language tables.
  gJXCore.Release();
  return rc;
}
