// The add-on module dialog, against a module server given with --module-server URL (its list
// at URL/JXMod/JXMod.json, icons at URL/JXMod/Icon.zip, queries at URL/JXMod?n=NAME), else
// against the list shipped with the demo, kept in the demo's own data folder.
#include <QByteArray>
#include <QFile>
#include <memory>

#include <JXCore/JXCore.h>

#include "DemoEntries.h"
#include "DemoWindow.h"

namespace {

bool gServerGiven = false;

QByteArray ShippedList() {
  QFile f(QStringLiteral(":/demo/ModulesDemo.json"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const bool gOption = AddDemoOption(
    {QStringLiteral("module-server"),
     QStringLiteral("Root address of a module server for the module dialog."),
     QStringLiteral("URL"), [](DemoWindow&, const QString& value) {
       QString root = value;
       while (root.endsWith(QLatin1Char('/'))) root.chop(1);
       SetJXModServer(root + QStringLiteral("/JXMod/JXMod.json"),
                      root + QStringLiteral("/JXMod/Icon.zip"), root + QStringLiteral("/"));
       gServerGiven = true;
       return -1;
     }});

const bool gEntry =
    AddDemoEntry({QStringLiteral("online"), QStringLiteral("modules"),
                  QStringLiteral("Add-on modules"), [](DemoWindow& window) {
                    if (!gServerGiven) {
                      // The sample list goes into the demo's own module folder (see main.cpp).
                      QFile local(GetJXModPath() + QStringLiteral("/JXMod.json"));
                      if (!local.exists() && local.open(QIODevice::WriteOnly))
                        local.write(ShippedList());
                    }  // written and closed before the dialog's list thread reads it
                    window.KeepOpen(std::make_unique<QDlgJXModDL>(QString()));
                  }});

}  // namespace
