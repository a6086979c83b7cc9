// A host written against the documented interface of the stock property-browser and
// action-panel kits only (their header and class names, nothing the library adds): it must
// build and behave unchanged against the library's own kits.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QtGroupBoxPropertyBrowser>
#include <QtTreePropertyBrowser>
#include <QtVariantEditorFactory>
#include <QtVariantPropertyManager>
#include <cstdio>

#include "actiongroup.h"
#include "actionlabel.h"
#include "actionpanel.h"
#include "actionpanelscheme.h"
#include "qteditorfactory.h"
#include "qtpropertymanager.h"

static int failures = 0;

static void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  // A settings panel the way hosts of the kit build theirs.
  QtVariantPropertyManager manager;
  int valueChanges = 0;
  int attributeChanges = 0;
  QObject::connect(&manager, &QtVariantPropertyManager::valueChanged,
                   [&](QtProperty*, const QVariant&) { ++valueChanges; });
  QObject::connect(&manager, &QtVariantPropertyManager::attributeChanged,
                   [&](QtProperty*, const QString&, const QVariant&) { ++attributeChanges; });

  QtVariantProperty* picture =
      manager.addProperty(QtVariantPropertyManager::groupTypeId(), QLatin1String("Picture"));
  QtVariantProperty* quality = manager.addProperty(QVariant::Int, QLatin1String("Quality"));
  quality->setAttribute(QLatin1String("minimum"), 0);
  quality->setAttribute(QLatin1String("maximum"), 100);
  quality->setValue(85);
  picture->addSubProperty(quality);
  QtVariantProperty* gamma = manager.addProperty(QVariant::Double, QLatin1String("Gamma"));
  gamma->setAttribute(QLatin1String("decimals"), 2);
  gamma->setAttribute(QLatin1String("singleStep"), 0.1);
  gamma->setValue(1.25);
  picture->addSubProperty(gamma);
  QtVariantProperty* keep = manager.addProperty(QVariant::Bool, QLatin1String("Keep EXIF"));
  keep->setValue(true);
  picture->addSubProperty(keep);
  QtVariantProperty* author = manager.addProperty(QVariant::String, QLatin1String("Author"));
  author->setAttribute(QLatin1String("regExp"), QRegExp(QLatin1String("[A-Za-z ]*")));
  author->setValue(QLatin1String("Ann Example"));
  author->setValue(QLatin1String("no digits 123"));
  picture->addSubProperty(author);
  QtVariantProperty* format =
      manager.addProperty(QtVariantPropertyManager::enumTypeId(), QLatin1String("Format"));
  QStringList formats;
  formats << QLatin1String("JPEG") << QLatin1String("PNG") << QLatin1String("WebP");
  format->setAttribute(QLatin1String("enumNames"), formats);
  format->setValue(1);
  picture->addSubProperty(format);
  QtVariantProperty* channels =
      manager.addProperty(QtVariantPropertyManager::flagTypeId(), QLatin1String("Channels"));
  QStringList flagNames;
  flagNames << QLatin1String("Red") << QLatin1String("Green") << QLatin1String("Blue");
  channels->setAttribute(QLatin1String("flagNames"), flagNames);
  channels->setValue(5);
  picture->addSubProperty(channels);
  QtVariantProperty* background = manager.addProperty(QVariant::Color, QLatin1String("Background"));
  background->setValue(QColor(10, 20, 30));
  picture->addSubProperty(background);
  QtVariantProperty* caption = manager.addProperty(QVariant::Font, QLatin1String("Caption"));
  picture->addSubProperty(caption);

  Check(quality->value().toInt() == 85 && quality->valueText() == QLatin1String("85"), "int value");
  Check(gamma->valueText() == QLatin1String("1.25"), "double text with its decimals");
  Check(author->value().toString() == QLatin1String("Ann Example"), "regExp refuses a value");
  Check(format->valueText() == QLatin1String("PNG"), "enum value text");
  Check(channels->valueText() == QLatin1String("Red|Blue"), "flag value text");
  Check(channels->subProperties().size() == 3, "a bool sub-property per flag");
  Check(background->subProperties().size() == 4, "colour channels as sub-properties");
  Check(manager.propertyType(format) == QtVariantPropertyManager::enumTypeId() &&
            manager.valueType(format) == QVariant::Int,
        "property and value types");
  Check(!manager.isPropertyTypeSupported(QVariant::UserType + 1000), "unsupported type");
  Check(valueChanges > 0 && attributeChanges > 0, "value and attribute signals");

  QtVariantEditorFactory factory;
  QtTreePropertyBrowser tree;
  tree.setFactoryForManager(&manager, &factory);
  tree.setPropertiesWithoutValueMarked(true);
  tree.setRootIsDecorated(false);
  tree.setResizeMode(QtTreePropertyBrowser::ResizeToContents);
  QtBrowserItem* top = tree.addProperty(picture);
  tree.resize(400, 500);
  tree.show();
  app.processEvents();
  Check(top && tree.topLevelItems().size() == 1 && top->children().size() == 8,
        "tree browser items");
  Check(tree.items(quality).size() == 1 && tree.isExpanded(top), "items of a property");
  tree.setExpanded(top, false);
  Check(!tree.isExpanded(top), "collapse an item");
  tree.setExpanded(top, true);

  // The editor the factory makes for the int property edits it in place.
  tree.editItem(tree.items(quality).first());
  app.processEvents();
  QSpinBox* spin = tree.findChild<QSpinBox*>();
  Check(spin && spin->maximum() == 100 && spin->value() == 85, "spin box editor in place");
  if (spin) {
    spin->setValue(42);
    Check(quality->value().toInt() == 42, "editor changes the value");
  }
  tree.editItem(tree.items(format).first());
  app.processEvents();
  QComboBox* combo = tree.findChild<QComboBox*>();
  Check(combo && combo->count() == 3, "combo box editor for enums");
  if (combo) {
    combo->setCurrentIndex(2);
    Check(format->value().toInt() == 2, "combo box changes the value");
  }

  // Plain managers and factories in a group-box browser.
  QtIntPropertyManager ints;
  QtSpinBoxFactory spinFactory;
  QtProperty* count = ints.addProperty(QLatin1String("Count"));
  ints.setRange(count, 1, 9);
  ints.setValue(count, 20);
  Check(ints.value(count) == 9, "int manager keeps its range");
  QtGroupBoxPropertyBrowser boxes;
  boxes.setFactoryForManager(&ints, &spinFactory);
  boxes.addProperty(count);
  boxes.show();
  app.processEvents();
  QSpinBox* boxSpin = boxes.findChild<QSpinBox*>();
  Check(boxSpin && boxSpin->value() == 9, "group-box browser shows an editor");
  if (boxSpin) {
    boxSpin->setValue(3);
    Check(ints.value(count) == 3, "group-box editor changes the value");
  }
  boxes.removeProperty(count);
  Check(boxes.properties().isEmpty(), "remove a property");

  // An action panel of groups.
  QSint::ActionPanel panel;
  panel.setScheme(QSint::ActionPanelScheme::defaultScheme());
  QSint::ActionGroup* tasks = panel.createGroup(QPixmap(), QLatin1String("Tasks"));
  QAction open(QLatin1String("Open"), &panel);
  int triggered = 0;
  QObject::connect(&open, &QAction::triggered, [&] { ++triggered; });
  QSint::ActionLabel* label = tasks->addAction(&open);
  QSint::ActionGroup* more = panel.createGroup(QLatin1String("More"), false);
  more->addWidget(new QSpinBox);
  panel.addStretch();
  panel.show();
  app.processEvents();
  Check(
      tasks->isExpandable() && tasks->hasHeader() && tasks->headerText() == QLatin1String("Tasks"),
      "group header");
  Check(!more->isExpandable(), "group without a fold button");
  Check(label && label->defaultAction() == &open, "action label");
  if (label) label->click();
  Check(triggered == 1, "action label triggers its action");

  std::printf("%s\n", failures ? "FAILED" : "all ok");
  return failures ? 1 : 0;
}
