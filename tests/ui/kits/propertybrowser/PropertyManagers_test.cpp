// Properties, their managers and the variant manager: values kept inside their limits, signals
// only on a change (or on every call where that is the rule), sub-properties that follow.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "FilePathManager.h"
#include "kits/KitTestUtil.h"
#include "QtStrListPropertyManager.h"
#include "qtpropertymanager.h"
#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"

namespace {

QStringList Names(const QList<QtProperty*>& props) {
  QStringList out;
  for (QtProperty* p : props) out << p->propertyName();
  return out;
}

QIcon Icon(Qt::GlobalColor c) {
  QPixmap pm(8, 8);
  pm.fill(c);
  return QIcon(pm);
}

}  // namespace

TEST(QtProperty, SubPropertiesKeepTheirPlaceAndRefuseCycles) {
  QtGroupPropertyManager m;
  QtProperty* root = m.addProperty("root");
  QtProperty* a = m.addProperty("a");
  QtProperty* b = m.addProperty("b");
  QtProperty* c = m.addProperty("c");
  QSignalSpy inserted(&m, &QtAbstractPropertyManager::propertyInserted);
  QSignalSpy removed(&m, &QtAbstractPropertyManager::propertyRemoved);

  root->addSubProperty(a);
  root->addSubProperty(c);
  root->insertSubProperty(b, a);
  EXPECT_EQ(Names(root->subProperties()), QStringList({"a", "b", "c"}));
  root->insertSubProperty(b, nullptr);                  // already there
  root->addSubProperty(root);                           // itself
  a->addSubProperty(root);                              // a cycle
  a->insertSubProperty(c, m.addProperty("elsewhere"));  // unknown after: at the front
  EXPECT_EQ(Names(root->subProperties()), QStringList({"a", "b", "c"}));
  EXPECT_EQ(Names(a->subProperties()), QStringList({"c"}));
  ASSERT_EQ(inserted.count(), 4);
  EXPECT_EQ(inserted.at(2).at(2).value<QtProperty*>(), a);  // b after a

  root->removeSubProperty(b);
  EXPECT_EQ(Names(root->subProperties()), QStringList({"a", "c"}));
  // A property that goes leaves every parent.
  delete c;
  EXPECT_EQ(Names(root->subProperties()), QStringList({"a"}));
  EXPECT_TRUE(a->subProperties().isEmpty());
  EXPECT_EQ(removed.count(), 3);
}

TEST(QtProperty, AttributesReportOnlyChanges) {
  QtGroupPropertyManager m;
  QtProperty* p = m.addProperty("p");
  QSignalSpy changed(&m, &QtAbstractPropertyManager::propertyChanged);
  p->setToolTip("tip");
  p->setToolTip("tip");
  p->setEnabled(false);
  p->setModified(true);
  p->setPropertyName("p");
  EXPECT_EQ(changed.count(), 3);
  EXPECT_FALSE(p->hasValue());
  QSignalSpy destroyed(&m, &QtAbstractPropertyManager::propertyDestroyed);
  m.clear();
  EXPECT_EQ(destroyed.count(), 1);
  EXPECT_TRUE(m.properties().isEmpty());
}

TEST(IntAndDoubleManagers, RangesHoldTheValue) {
  QtIntPropertyManager ints;
  QtProperty* i = ints.addProperty("i");
  QSignalSpy values(&ints, &QtIntPropertyManager::valueChanged);
  QSignalSpy ranges(&ints, &QtIntPropertyManager::rangeChanged);
  ints.setRange(i, 10, 0);  // swapped
  EXPECT_EQ(ints.minimum(i), 0);
  EXPECT_EQ(ints.maximum(i), 10);
  ints.setValue(i, 42);
  EXPECT_EQ(ints.value(i), 10);
  ints.setValue(i, 10);
  ints.setMinimum(i, 20);  // raises the maximum and the value
  EXPECT_EQ(ints.maximum(i), 20);
  EXPECT_EQ(ints.value(i), 20);
  ints.setMaximum(i, 5);  // lowers the minimum and the value
  EXPECT_EQ(ints.minimum(i), 5);
  EXPECT_EQ(ints.value(i), 5);
  EXPECT_EQ(values.count(), 3);
  EXPECT_EQ(ranges.count(), 3);
  ints.setSingleStep(i, -3);
  EXPECT_EQ(ints.singleStep(i), 0);

  QtDoublePropertyManager doubles;
  QtProperty* d = doubles.addProperty("d");
  doubles.setDecimals(d, 3);
  doubles.setValue(d, 2.5);
  EXPECT_EQ(d->valueText(), QStringLiteral("2.500"));
  doubles.setDecimals(d, 40);
  EXPECT_EQ(doubles.decimals(d), 13);
  doubles.setRange(d, -1, 1);
  EXPECT_EQ(doubles.value(d), 1.0);
  // A property of another manager is left alone.
  doubles.setValue(i, 3);
  EXPECT_EQ(doubles.value(i), 0.0);
}

TEST(StringManager, RegularExpressionRefusesValues) {
  QtStringPropertyManager m;
  QtProperty* p = m.addProperty("p");
  m.setValue(p, "free text");
  m.setRegExp(p, QRegExp("[0-9]+"));
  m.setValue(p, "12a");
  EXPECT_EQ(m.value(p), QStringLiteral("free text"));
  m.setValue(p, "123");
  EXPECT_EQ(m.value(p), QStringLiteral("123"));
}

TEST(EnumManager, NamesChooseAndIconsAlwaysReport) {
  QtEnumPropertyManager m;
  QtProperty* p = m.addProperty("p");
  EXPECT_EQ(m.value(p), -1);
  QSignalSpy values(&m, &QtEnumPropertyManager::valueChanged);
  QSignalSpy icons(&m, &QtEnumPropertyManager::enumIconsChanged);
  m.setEnumNames(p, {"Small", "Large"});
  EXPECT_EQ(m.value(p), 0);
  m.setValue(p, 1);
  m.setValue(p, 2);
  m.setValue(p, -1);
  EXPECT_EQ(m.value(p), 1);
  EXPECT_EQ(p->valueText(), QStringLiteral("Large"));
  const QMap<int, QIcon> map{{1, Icon(Qt::red)}};
  m.setEnumIcons(p, map);
  m.setEnumIcons(p, map);
  EXPECT_EQ(icons.count(), 2);
  EXPECT_FALSE(p->valueIcon().isNull());
  EXPECT_EQ(values.count(), 2);
}

TEST(FlagManager, BitsAndBoolSubPropertiesFollowEachOther) {
  QtFlagPropertyManager m;
  QtProperty* p = m.addProperty("p");
  m.setFlagNames(p, {"Bold", "Italic", "Underline"});
  const QList<QtProperty*> flags = p->subProperties();
  ASSERT_EQ(Names(flags), QStringList({"Bold", "Italic", "Underline"}));
  m.setValue(p, 5);
  EXPECT_TRUE(m.subBoolPropertyManager()->value(flags[0]));
  EXPECT_FALSE(m.subBoolPropertyManager()->value(flags[1]));
  EXPECT_EQ(p->valueText(), QStringLiteral("Bold|Underline"));
  m.subBoolPropertyManager()->setValue(flags[1], true);
  EXPECT_EQ(m.value(p), 7);
  m.setValue(p, 8);  // no fourth flag
  EXPECT_EQ(m.value(p), 7);
  m.setFlagNames(p, {"One"});
  EXPECT_EQ(Names(p->subProperties()), QStringList({"One"}));
  EXPECT_EQ(m.value(p), 0);
}

TEST(ColorManager, ChannelsAndDefault) {
  QtColorPropertyManager m;
  QtProperty* p = m.addProperty("p");
  const QList<QtProperty*> channels = p->subProperties();
  ASSERT_EQ(Names(channels), QStringList({"Red", "Green", "Blue", "Alpha"}));
  QSignalSpy values(&m, &QtColorPropertyManager::valueChanged);
  m.setValue(p, QColor(10, 20, 30, 40));
  EXPECT_EQ(m.subIntPropertyManager()->value(channels[2]), 30);
  m.subIntPropertyManager()->setValue(channels[0], 200);
  EXPECT_EQ(m.value(p), QColor(200, 20, 30, 40));
  m.subIntPropertyManager()->setValue(channels[3], 999);  // channels are 0 to 255
  EXPECT_EQ(m.value(p).alpha(), 255);
  EXPECT_EQ(p->valueText(), QStringLiteral("[200, 20, 30] (255)"));
  EXPECT_EQ(values.count(), 3);

  EXPECT_EQ(m.defaultValue(p), QColor(0, 0, 0, 255));
  QSignalSpy changed(&m, &QtAbstractPropertyManager::propertyChanged);
  m.setDefaultValue(p, QColor(1, 2, 3));
  EXPECT_EQ(m.defaultValue(p), QColor(1, 2, 3));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(values.count(), 3);
}

TEST(FontManager, PartsChangeTheFont) {
  QtFontPropertyManager m;
  QtProperty* p = m.addProperty("p");
  const QList<QtProperty*> parts = p->subProperties();
  ASSERT_EQ(parts.count(), 7);
  QFont f = m.value(p);
  f.setPointSize(17);
  m.setValue(p, f);
  EXPECT_EQ(m.subIntPropertyManager()->value(parts[1]), 17);
  m.subBoolPropertyManager()->setValue(parts[2], true);
  EXPECT_TRUE(m.value(p).bold());
  EXPECT_TRUE(p->valueText().endsWith(QStringLiteral(", 17]")));
}

TEST(StrListManager, SignalsAsTheLibraryDefinesThem) {
  QtStrListPropertyManager m;
  QtProperty* p = m.addProperty("p");
  QtIntPropertyManager other;
  QtProperty* foreign = other.addProperty("foreign");
  QSignalSpy changed(&m, &QtAbstractPropertyManager::propertyChanged);
  QSignalSpy values(&m, &QtStrListPropertyManager::valueChanged);
  QSignalSpy names(&m, &QtStrListPropertyManager::enumNamesChanged);
  QSignalSpy icons(&m, &QtStrListPropertyManager::enumIconsChanged);
  QSignalSpy readOnly(&m, &QtStrListPropertyManager::ReadOnlyChanged);
  QSignalSpy never(&m, &QtStrListPropertyManager::StrListNamesChanged);

  m.setValue(p, "JPEG");
  m.setValue(p, "JPEG");
  EXPECT_EQ(values.count(), 1);
  EXPECT_EQ(changed.count(), 1);

  // New names keep the value, and report names, a change and the value, in that order.
  QList<QString> order;
  QObject::connect(&m, &QtStrListPropertyManager::enumNamesChanged, [&] { order << "names"; });
  QObject::connect(&m, &QtAbstractPropertyManager::propertyChanged, [&] { order << "changed"; });
  QObject::connect(&m, &QtStrListPropertyManager::valueChanged, [&] { order << "value"; });
  m.setEnumNames(p, {"PNG", "WebP"});
  m.setEnumNames(p, {"PNG", "WebP"});
  EXPECT_EQ(order, QList<QString>({"names", "changed", "value"}));
  EXPECT_EQ(m.value(p), QStringLiteral("JPEG"));
  EXPECT_EQ(names.count(), 1);

  m.setEnumIcons(p, {{0, Icon(Qt::blue)}});
  m.setEnumIcons(p, {{0, Icon(Qt::blue)}});
  m.setReadOnly(p, true);
  m.setReadOnly(p, true);
  EXPECT_EQ(icons.count(), 2);
  EXPECT_EQ(readOnly.count(), 2);
  EXPECT_TRUE(m.isReadOnly(p));
  m.setValue(p, "WebP");
  EXPECT_TRUE(p->valueIcon().isNull());  // no icon for index 1
  m.setValue(p, "PNG");
  EXPECT_FALSE(p->valueIcon().isNull());

  const int before = changed.count();
  m.setValue(foreign, "x");
  m.setEnumNames(foreign, {"x"});
  m.setEnumIcons(foreign, {});
  m.setReadOnly(foreign, true);
  EXPECT_EQ(changed.count(), before);
  EXPECT_TRUE(m.enumNames(foreign).isEmpty());
  EXPECT_EQ(never.count(), 0);
}

TEST(FilePathManager, ValueOnceAndFilterWithoutChange) {
  FilePathManager m;
  QtProperty* p = m.addProperty("p");
  QSignalSpy changed(&m, &QtAbstractPropertyManager::propertyChanged);
  QSignalSpy values(&m, &FilePathManager::valueChanged);
  QSignalSpy filters(&m, &FilePathManager::filterChanged);
  m.setValue(p, "/tmp/a.jpg");
  m.setValue(p, "/tmp/a.jpg");
  m.setFilter(p, "Pictures (*.jpg)");
  m.setFilter(p, "Pictures (*.jpg)");
  EXPECT_EQ(values.count(), 1);
  EXPECT_EQ(filters.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(p->valueText(), QStringLiteral("/tmp/a.jpg"));
}

TEST(VariantManager, TypesValuesAndAttributes) {
  QtVariantPropertyManager m;
  for (int type :
       {int(QVariant::Int), int(QVariant::Double), int(QVariant::Bool), int(QVariant::String),
        int(QVariant::Color), int(QVariant::Font), QtVariantPropertyManager::enumTypeId(),
        QtVariantPropertyManager::flagTypeId(), QtVariantPropertyManager::groupTypeId(),
        QtVariantPropertyManager::strListTypeId(), QtVariantPropertyManager::filePathTypeId()})
    EXPECT_TRUE(m.isPropertyTypeSupported(type)) << type;
  EXPECT_FALSE(m.isPropertyTypeSupported(QVariant::Date));
  EXPECT_EQ(m.addProperty(QVariant::Date, "date"), nullptr);
  EXPECT_EQ(m.valueType(QtVariantPropertyManager::enumTypeId()), int(QVariant::Int));
  EXPECT_EQ(m.valueType(QtVariantPropertyManager::strListTypeId()), int(QVariant::String));
  EXPECT_EQ(m.valueType(QtVariantPropertyManager::groupTypeId()), int(QVariant::Invalid));
  EXPECT_EQ(m.attributeType(QtVariantPropertyManager::strListTypeId(), "readOnly"),
            int(QVariant::Bool));
  EXPECT_EQ(m.attributeType(QtVariantPropertyManager::filePathTypeId(), "filter"),
            int(QVariant::String));
  EXPECT_EQ(m.attributeType(QtVariantPropertyManager::enumTypeId(), "enumIcons"),
            QtVariantPropertyManager::iconMapTypeId());

  QSignalSpy attributes(&m, &QtVariantPropertyManager::attributeChanged);
  QtVariantProperty* i = m.addProperty(QVariant::Int, "i");
  i->setAttribute("minimum", 0);
  i->setAttribute("maximum", 100);
  i->setValue(250);
  EXPECT_EQ(i->value().toInt(), 100);
  i->setValue(QStringLiteral("not a number"));
  EXPECT_EQ(i->value().toInt(), 100);
  i->setValue(QStringLiteral("7"));
  EXPECT_EQ(i->value().toInt(), 7);
  EXPECT_EQ(m.variantProperty(i), i);

  QtVariantProperty* s = m.addProperty(QtVariantPropertyManager::strListTypeId(), "s");
  QtVariantProperty* f = m.addProperty(QtVariantPropertyManager::filePathTypeId(), "f");
  attributes.clear();
  s->setAttribute("readOnly", true);
  s->setAttribute("readOnly", true);
  f->setAttribute("filter", "*.png");
  f->setAttribute("filter", "*.png");
  ASSERT_EQ(attributes.count(), 3);  // the read-only flag reports every time, the filter once
  EXPECT_EQ(attributes.at(0).at(1).toString(), QStringLiteral("readOnly"));
  EXPECT_EQ(attributes.at(0).at(0).value<QtProperty*>(), s);
  EXPECT_EQ(attributes.at(2).at(1).toString(), QStringLiteral("filter"));
  EXPECT_EQ(attributes.at(2).at(2).toString(), QStringLiteral("*.png"));
  EXPECT_TRUE(s->attributeValue("readOnly").toBool());
  EXPECT_EQ(f->attributeValue("filter").toString(), QStringLiteral("*.png"));
  f->setValue(QStringLiteral("/tmp/x.png"));
  EXPECT_EQ(f->value().toString(), QStringLiteral("/tmp/x.png"));
  EXPECT_EQ(f->valueType(), int(QVariant::String));
}

TEST(VariantManager, SubPropertiesWrapTheInternalOnes) {
  QtVariantPropertyManager m;
  QtVariantProperty* c = m.addProperty(QVariant::Color, "c");
  ASSERT_EQ(Names(c->subProperties()), QStringList({"Red", "Green", "Blue", "Alpha"}));
  auto* red = m.variantProperty(c->subProperties().at(0));
  ASSERT_NE(red, nullptr);
  QSignalSpy values(&m, &QtVariantPropertyManager::valueChanged);
  c->setValue(QColor(5, 6, 7));
  EXPECT_EQ(red->value().toInt(), 5);
  red->setValue(99);
  EXPECT_EQ(c->value().value<QColor>(), QColor(99, 6, 7));
  EXPECT_GE(values.count(), 2);

  QtVariantProperty* flags = m.addProperty(QtVariantPropertyManager::flagTypeId(), "flags");
  flags->setAttribute("flagNames", QStringList({"A", "B"}));
  EXPECT_EQ(Names(flags->subProperties()), QStringList({"A", "B"}));
  flags->setAttribute("flagNames", QStringList({"C"}));
  EXPECT_EQ(Names(flags->subProperties()), QStringList({"C"}));
  m.variantProperty(flags->subProperties().at(0))->setValue(true);
  EXPECT_EQ(flags->value().toInt(), 1);

  // A wrapper of a channel deleted on its own leaves the colour whole.
  delete red;
  EXPECT_EQ(c->subProperties().count(), 3);
  c->setValue(QColor(1, 1, 1));
  delete c;
}

// A manager destroyed while its properties are shown: the browser lets go of every item.
TEST(VariantManager, DestroyedWhileShown) {
  QtTreePropertyBrowser browser;
  auto m = std::make_unique<QtVariantPropertyManager>();
  QtVariantProperty* group = m->addProperty(QtVariantPropertyManager::groupTypeId(), "g");
  group->addSubProperty(m->addProperty(QVariant::Color, "c"));
  group->addSubProperty(m->addProperty(QVariant::Font, "f"));
  browser.addProperty(group);
  EXPECT_EQ(browser.topLevelItems().count(), 1);
  EXPECT_EQ(browser.topLevelItems().at(0)->children().count(), 2);
  m.reset();
  EXPECT_TRUE(browser.topLevelItems().isEmpty());
  EXPECT_TRUE(browser.properties().isEmpty());
}
