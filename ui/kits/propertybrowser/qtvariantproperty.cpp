#include "qtvariantproperty.h"

#include <QHash>
#include <algorithm>
#include <QRegExp>
#include <type_traits>

#include "FilePathManager.h"
#include "QtFilePathEditFactory.h"
#include "QtStrListEditorFactory.h"
#include "QtStrListPropertyManager.h"
#include "qteditorfactory.h"
#include "qtpropertymanager.h"

// Markers of the property types that have no QVariant type of their own.
class QtEnumPropertyType {};
class QtFlagPropertyType {};
class QtGroupPropertyType {};
class QtStrListPropertyType {};
class QtFilePathPropertyType {};
Q_DECLARE_METATYPE(QtEnumPropertyType)
Q_DECLARE_METATYPE(QtFlagPropertyType)
Q_DECLARE_METATYPE(QtGroupPropertyType)
Q_DECLARE_METATYPE(QtStrListPropertyType)
Q_DECLARE_METATYPE(QtFilePathPropertyType)

namespace {
const QString kMinimum = QStringLiteral("minimum");
const QString kMaximum = QStringLiteral("maximum");
const QString kSingleStep = QStringLiteral("singleStep");
const QString kDecimals = QStringLiteral("decimals");
const QString kRegExp = QStringLiteral("regExp");
const QString kEnumNames = QStringLiteral("enumNames");
const QString kEnumIcons = QStringLiteral("enumIcons");
const QString kFlagNames = QStringLiteral("flagNames");
const QString kReadOnly = QStringLiteral("readOnly");
const QString kFilter = QStringLiteral("filter");
}  // namespace

// ---- QtVariantProperty ----

QtVariantProperty::QtVariantProperty(QtVariantPropertyManager* manager)
    : QtProperty(manager), m_variantManager(manager) {}

QtVariantProperty::~QtVariantProperty() = default;

QVariant QtVariantProperty::value() const { return m_variantManager->value(this); }
QVariant QtVariantProperty::attributeValue(const QString& attribute) const {
  return m_variantManager->attributeValue(this, attribute);
}
int QtVariantProperty::valueType() const { return m_variantManager->valueType(this); }
int QtVariantProperty::propertyType() const { return m_variantManager->propertyType(this); }
void QtVariantProperty::setValue(const QVariant& value) { m_variantManager->setValue(this, value); }
void QtVariantProperty::setAttribute(const QString& attribute, const QVariant& value) {
  m_variantManager->setAttribute(this, attribute, value);
}

// ---- QtVariantPropertyManager ----

// Every variant property wraps a property of an internal manager of its type; the internal
// property's sub-properties (a colour's channels, a font's parts, a flag's bits) are wrapped
// by variant sub-properties that follow them.
struct QtVariantPropertyManager::Private {
  explicit Private(QtVariantPropertyManager* q) : q(q) {}

  struct Wrap {
    QtProperty* internal = nullptr;
    int type = 0;
    bool owns = false;                    // made by addProperty: deletes its internal property
    QtVariantProperty* parent = nullptr;  // the wrapper of the internal parent
    QList<QtVariantProperty*> subs;       // wrappers of the internal sub-properties
  };

  QtVariantPropertyManager* q;
  std::unique_ptr<QtIntPropertyManager> intManager{new QtIntPropertyManager};
  std::unique_ptr<QtDoublePropertyManager> doubleManager{new QtDoublePropertyManager};
  std::unique_ptr<QtBoolPropertyManager> boolManager{new QtBoolPropertyManager};
  std::unique_ptr<QtStringPropertyManager> stringManager{new QtStringPropertyManager};
  std::unique_ptr<QtEnumPropertyManager> enumManager{new QtEnumPropertyManager};
  std::unique_ptr<QtFlagPropertyManager> flagManager{new QtFlagPropertyManager};
  std::unique_ptr<QtColorPropertyManager> colorManager{new QtColorPropertyManager};
  std::unique_ptr<QtFontPropertyManager> fontManager{new QtFontPropertyManager};
  std::unique_ptr<QtGroupPropertyManager> groupManager{new QtGroupPropertyManager};
  std::unique_ptr<QtStrListPropertyManager> strListManager{new QtStrListPropertyManager};
  std::unique_ptr<FilePathManager> filePathManager{new FilePathManager};

  QHash<int, QtAbstractPropertyManager*> managerOfType;  // the manager that makes each type
  // Every internal manager, sub-managers included, with the type of its properties.
  QList<QPair<QtAbstractPropertyManager*, int>> internalManagers;

  QHash<const QtProperty*, Wrap> wraps;                    // by variant property
  QHash<const QtProperty*, QtVariantProperty*> wrapperOf;  // by internal property

  // While addProperty runs: the type, and for a sub-wrapper the internal property.
  int creatingType = 0;
  QtProperty* creatingInternal = nullptr;
  bool creating = false;
  bool resettingModified = false;

  QtVariantProperty* wrapperFor(const QtProperty* internal) const {
    return wrapperOf.value(internal);
  }

  QtProperty* internalOf(const QtProperty* variant) const {
    const auto it = wraps.constFind(variant);
    return it == wraps.constEnd() ? nullptr : it->internal;
  }

  int typeOfManager(const QtAbstractPropertyManager* m) const {
    for (const auto& e : internalManagers) {
      if (e.first == m) return e.second;
    }
    return 0;
  }

  QtVariantProperty* addWrapper(int type, QtProperty* internal, const QString& name) {
    const int savedType = creatingType;
    QtProperty* savedInternal = creatingInternal;
    const bool savedCreating = creating;
    creatingType = type;
    creatingInternal = internal;
    creating = true;
    QtProperty* p = q->QtAbstractPropertyManager::addProperty(name);
    creatingType = savedType;
    creatingInternal = savedInternal;
    creating = savedCreating;
    return static_cast<QtVariantProperty*>(p);
  }

  // A wrapper for a new internal sub-property, placed after the wrapper of after.
  void wrapSub(QtVariantProperty* parent, QtProperty* internal, QtProperty* after) {
    const int type = typeOfManager(internal->propertyManager());
    if (!type || wrapperOf.contains(internal)) return;
    QtVariantProperty* sub = addWrapper(type, internal, internal->propertyName());
    if (!sub) return;
    Wrap& w = wraps[sub];
    w.parent = parent;
    Wrap& pw = wraps[parent];
    QtVariantProperty* afterWrapper = after ? wrapperOf.value(after) : nullptr;
    const int at = afterWrapper ? pw.subs.indexOf(afterWrapper) + 1 : 0;
    pw.subs.insert(at, sub);
    parent->insertSubProperty(sub, afterWrapper);
  }

  template <class Manager, typename T>
  void connectValue(Manager* m) {
    QObject::connect(m, &Manager::valueChanged, q, [this](QtProperty* internal, T val) {
      if (QtVariantProperty* v = wrapperFor(internal))
        emit q->valueChanged(v, QVariant::fromValue<std::decay_t<T>>(val));
    });
  }

  void emitAttribute(QtProperty* internal, const QString& name, const QVariant& val) {
    if (QtVariantProperty* v = wrapperFor(internal)) emit q->attributeChanged(v, name, val);
  }

  void connectManager(QtAbstractPropertyManager* m, int type) {
    internalManagers.append({m, type});
    QObject::connect(m, &QtAbstractPropertyManager::propertyChanged, q,
                     [this](QtProperty* internal) { internalChanged(internal); });
    QObject::connect(m, &QtAbstractPropertyManager::propertyInserted, q,
                     [this](QtProperty* internal, QtProperty* parent, QtProperty* after) {
                       if (QtVariantProperty* v = wrapperFor(parent)) wrapSub(v, internal, after);
                     });
    QObject::connect(m, &QtAbstractPropertyManager::propertyRemoved, q,
                     [this](QtProperty* internal, QtProperty* parent) {
                       QtVariantProperty* v = wrapperFor(internal);
                       if (v && wrapperFor(parent) == wraps.value(v).parent) delete v;
                     });
  }

  // A change of an internal property is a change of its wrapper. Marking the internal
  // property as modified (the colour editor does) marks the wrapper, the one a browser shows.
  void internalChanged(QtProperty* internal) {
    if (resettingModified) return;
    QtVariantProperty* v = wrapperFor(internal);
    if (!v) return;
    if (internal->isModified()) {
      resettingModified = true;
      internal->setModified(false);
      resettingModified = false;
      if (!v->isModified()) {
        v->setModified(true);
        return;
      }
    }
    emit q->propertyChanged(v);
  }

  void setUp() {
    managerOfType = {
        {QVariant::Int, intManager.get()},        {QVariant::Double, doubleManager.get()},
        {QVariant::Bool, boolManager.get()},      {QVariant::String, stringManager.get()},
        {QVariant::Color, colorManager.get()},    {QVariant::Font, fontManager.get()},
        {enumTypeId(), enumManager.get()},        {flagTypeId(), flagManager.get()},
        {groupTypeId(), groupManager.get()},      {strListTypeId(), strListManager.get()},
        {filePathTypeId(), filePathManager.get()}};
    for (auto it = managerOfType.cbegin(); it != managerOfType.cend(); ++it)
      connectManager(it.value(), it.key());
    connectManager(colorManager->subIntPropertyManager(), QVariant::Int);
    connectManager(fontManager->subIntPropertyManager(), QVariant::Int);
    connectManager(fontManager->subEnumPropertyManager(), enumTypeId());
    connectManager(fontManager->subBoolPropertyManager(), QVariant::Bool);
    connectManager(flagManager->subBoolPropertyManager(), QVariant::Bool);

    for (QtIntPropertyManager* m : {intManager.get(), colorManager->subIntPropertyManager(),
                                    fontManager->subIntPropertyManager()}) {
      connectValue<QtIntPropertyManager, int>(m);
      QObject::connect(m, &QtIntPropertyManager::rangeChanged, q,
                       [this](QtProperty* p, int minVal, int maxVal) {
                         emitAttribute(p, kMinimum, minVal);
                         emitAttribute(p, kMaximum, maxVal);
                       });
      QObject::connect(m, &QtIntPropertyManager::singleStepChanged, q,
                       [this](QtProperty* p, int step) { emitAttribute(p, kSingleStep, step); });
    }
    connectValue<QtDoublePropertyManager, double>(doubleManager.get());
    QObject::connect(doubleManager.get(), &QtDoublePropertyManager::rangeChanged, q,
                     [this](QtProperty* p, double minVal, double maxVal) {
                       emitAttribute(p, kMinimum, minVal);
                       emitAttribute(p, kMaximum, maxVal);
                     });
    QObject::connect(doubleManager.get(), &QtDoublePropertyManager::singleStepChanged, q,
                     [this](QtProperty* p, double step) { emitAttribute(p, kSingleStep, step); });
    QObject::connect(doubleManager.get(), &QtDoublePropertyManager::decimalsChanged, q,
                     [this](QtProperty* p, int prec) { emitAttribute(p, kDecimals, prec); });
    for (QtBoolPropertyManager* m : {boolManager.get(), fontManager->subBoolPropertyManager(),
                                     flagManager->subBoolPropertyManager()}) {
      connectValue<QtBoolPropertyManager, bool>(m);
    }
    connectValue<QtStringPropertyManager, const QString&>(stringManager.get());
    QObject::connect(stringManager.get(), &QtStringPropertyManager::regExpChanged, q,
                     [this](QtProperty* p, const QRegExp& re) { emitAttribute(p, kRegExp, re); });
    for (QtEnumPropertyManager* m : {enumManager.get(), fontManager->subEnumPropertyManager()}) {
      connectValue<QtEnumPropertyManager, int>(m);
      QObject::connect(
          m, &QtEnumPropertyManager::enumNamesChanged, q,
          [this](QtProperty* p, const QStringList& names) { emitAttribute(p, kEnumNames, names); });
      QObject::connect(m, &QtEnumPropertyManager::enumIconsChanged, q,
                       [this](QtProperty* p, const QMap<int, QIcon>& icons) {
                         emitAttribute(p, kEnumIcons, QVariant::fromValue(icons));
                       });
    }
    connectValue<QtFlagPropertyManager, int>(flagManager.get());
    QObject::connect(
        flagManager.get(), &QtFlagPropertyManager::flagNamesChanged, q,
        [this](QtProperty* p, const QStringList& names) { emitAttribute(p, kFlagNames, names); });
    connectValue<QtColorPropertyManager, const QColor&>(colorManager.get());
    connectValue<QtFontPropertyManager, const QFont&>(fontManager.get());
    QtStrListPropertyManager* strList = strListManager.get();
    QObject::connect(strList, &QtStrListPropertyManager::valueChanged, q,
                     [this](QtProperty* p, QString val) {
                       if (QtVariantProperty* v = wrapperFor(p)) emit q->valueChanged(v, val);
                     });
    QObject::connect(
        strList, &QtStrListPropertyManager::enumNamesChanged, q,
        [this](QtProperty* p, const QStringList& names) { emitAttribute(p, kEnumNames, names); });
    QObject::connect(strList, &QtStrListPropertyManager::enumIconsChanged, q,
                     [this](QtProperty* p, const QMap<int, QIcon>& icons) {
                       emitAttribute(p, kEnumIcons, QVariant::fromValue(icons));
                     });
    QObject::connect(strList, &QtStrListPropertyManager::ReadOnlyChanged, q,
                     &QtVariantPropertyManager::slotReadOnlyChanged);
    connectValue<FilePathManager, const QString&>(filePathManager.get());
    QObject::connect(filePathManager.get(), &FilePathManager::filterChanged, q,
                     &QtVariantPropertyManager::slotFilterChanged);
  }
};

QtVariantPropertyManager::QtVariantPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent), d(new Private(this)) {
  d->setUp();
}

QtVariantPropertyManager::~QtVariantPropertyManager() {
  clear();
  // The internal managers go now, while this manager is still whole.
  d.reset();
}

int QtVariantPropertyManager::enumTypeId() { return qMetaTypeId<QtEnumPropertyType>(); }
int QtVariantPropertyManager::flagTypeId() { return qMetaTypeId<QtFlagPropertyType>(); }
int QtVariantPropertyManager::groupTypeId() { return qMetaTypeId<QtGroupPropertyType>(); }
int QtVariantPropertyManager::iconMapTypeId() { return qMetaTypeId<QtIconMap>(); }
int QtVariantPropertyManager::strListTypeId() { return qMetaTypeId<QtStrListPropertyType>(); }
int QtVariantPropertyManager::filePathTypeId() { return qMetaTypeId<QtFilePathPropertyType>(); }

QtVariantProperty* QtVariantPropertyManager::addProperty(int propertyType, const QString& name) {
  if (!isPropertyTypeSupported(propertyType)) return nullptr;
  return d->addWrapper(propertyType, nullptr, name);
}

int QtVariantPropertyManager::propertyType(const QtProperty* property) const {
  const auto it = d->wraps.constFind(property);
  return it == d->wraps.constEnd() ? 0 : it->type;
}

int QtVariantPropertyManager::valueType(const QtProperty* property) const {
  return valueType(propertyType(property));
}

QtVariantProperty* QtVariantPropertyManager::variantProperty(const QtProperty* property) const {
  if (!d->wraps.contains(property)) return nullptr;
  return static_cast<QtVariantProperty*>(const_cast<QtProperty*>(property));
}

bool QtVariantPropertyManager::isPropertyTypeSupported(int propertyType) const {
  return d->managerOfType.contains(propertyType);
}

int QtVariantPropertyManager::valueType(int propertyType) const {
  if (propertyType == enumTypeId() || propertyType == flagTypeId()) return QVariant::Int;
  if (propertyType == strListTypeId() || propertyType == filePathTypeId()) return QVariant::String;
  if (propertyType == groupTypeId() || !isPropertyTypeSupported(propertyType))
    return QVariant::Invalid;
  return propertyType;
}

QStringList QtVariantPropertyManager::attributes(int propertyType) const {
  switch (propertyType) {
    case QVariant::Int:
      return {kMinimum, kMaximum, kSingleStep};
    case QVariant::Double:
      return {kMinimum, kMaximum, kSingleStep, kDecimals};
    case QVariant::String:
      return {kRegExp};
    default:
      break;
  }
  if (propertyType == enumTypeId()) return {kEnumNames, kEnumIcons};
  if (propertyType == flagTypeId()) return {kFlagNames};
  if (propertyType == strListTypeId()) return {kEnumNames, kEnumIcons, kReadOnly};
  if (propertyType == filePathTypeId()) return {kFilter};
  return {};
}

int QtVariantPropertyManager::attributeType(int propertyType, const QString& attribute) const {
  if (!attributes(propertyType).contains(attribute)) return QVariant::Invalid;
  if (attribute == kEnumNames || attribute == kFlagNames) return QVariant::StringList;
  if (attribute == kEnumIcons) return iconMapTypeId();
  if (attribute == kReadOnly) return QVariant::Bool;
  if (attribute == kFilter) return QVariant::String;
  if (attribute == kRegExp) return QVariant::RegExp;
  if (attribute == kDecimals) return QVariant::Int;
  return propertyType;  // minimum, maximum, singleStep
}

QVariant QtVariantPropertyManager::value(const QtProperty* property) const {
  QtProperty* internal = d->internalOf(property);
  if (!internal) return QVariant();
  QtAbstractPropertyManager* m = internal->propertyManager();
  if (auto* x = qobject_cast<QtIntPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtDoublePropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtBoolPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtStringPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtEnumPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtFlagPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtColorPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtFontPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<QtStrListPropertyManager*>(m)) return x->value(internal);
  if (auto* x = qobject_cast<FilePathManager*>(m)) return x->value(internal);
  return QVariant();
}

void QtVariantPropertyManager::setValue(QtProperty* property, const QVariant& val) {
  QtProperty* internal = d->internalOf(property);
  const int type = valueType(property);
  if (!internal || type == QVariant::Invalid) return;
  QVariant v = val;
  if (v.userType() != type && !v.convert(type)) return;
  QtAbstractPropertyManager* m = internal->propertyManager();
  if (auto* x = qobject_cast<QtIntPropertyManager*>(m))
    x->setValue(internal, v.toInt());
  else if (auto* x = qobject_cast<QtDoublePropertyManager*>(m))
    x->setValue(internal, v.toDouble());
  else if (auto* x = qobject_cast<QtBoolPropertyManager*>(m))
    x->setValue(internal, v.toBool());
  else if (auto* x = qobject_cast<QtStringPropertyManager*>(m))
    x->setValue(internal, v.toString());
  else if (auto* x = qobject_cast<QtEnumPropertyManager*>(m))
    x->setValue(internal, v.toInt());
  else if (auto* x = qobject_cast<QtFlagPropertyManager*>(m))
    x->setValue(internal, v.toInt());
  else if (auto* x = qobject_cast<QtColorPropertyManager*>(m))
    x->setValue(internal, v.value<QColor>());
  else if (auto* x = qobject_cast<QtFontPropertyManager*>(m))
    x->setValue(internal, v.value<QFont>());
  else if (auto* x = qobject_cast<QtStrListPropertyManager*>(m))
    x->setValue(internal, v.toString());
  else if (auto* x = qobject_cast<FilePathManager*>(m))
    x->setValue(internal, v.toString());
}

QVariant QtVariantPropertyManager::attributeValue(const QtProperty* property,
                                                  const QString& attribute) const {
  QtProperty* internal = d->internalOf(property);
  if (!internal || !attributes(propertyType(property)).contains(attribute)) return QVariant();
  QtAbstractPropertyManager* m = internal->propertyManager();
  if (auto* x = qobject_cast<QtIntPropertyManager*>(m)) {
    if (attribute == kMinimum) return x->minimum(internal);
    if (attribute == kMaximum) return x->maximum(internal);
    return x->singleStep(internal);
  }
  if (auto* x = qobject_cast<QtDoublePropertyManager*>(m)) {
    if (attribute == kMinimum) return x->minimum(internal);
    if (attribute == kMaximum) return x->maximum(internal);
    if (attribute == kSingleStep) return x->singleStep(internal);
    return x->decimals(internal);
  }
  if (auto* x = qobject_cast<QtStringPropertyManager*>(m)) return x->regExp(internal);
  if (auto* x = qobject_cast<QtEnumPropertyManager*>(m)) {
    if (attribute == kEnumNames) return x->enumNames(internal);
    return QVariant::fromValue(x->enumIcons(internal));
  }
  if (auto* x = qobject_cast<QtFlagPropertyManager*>(m)) return x->flagNames(internal);
  if (auto* x = qobject_cast<QtStrListPropertyManager*>(m)) {
    if (attribute == kEnumNames) return x->enumNames(internal);
    if (attribute == kEnumIcons) return QVariant::fromValue(x->enumIcons(internal));
    return x->isReadOnly(internal);
  }
  if (auto* x = qobject_cast<FilePathManager*>(m)) return x->filter(internal);
  return QVariant();
}

void QtVariantPropertyManager::setAttribute(QtProperty* property, const QString& attribute,
                                            const QVariant& value) {
  QtProperty* internal = d->internalOf(property);
  const int type = attributeType(propertyType(property), attribute);
  if (!internal || type == QVariant::Invalid) return;
  QVariant v = value;
  if (v.userType() != type && !v.convert(type)) return;
  QtAbstractPropertyManager* m = internal->propertyManager();
  if (auto* x = qobject_cast<QtIntPropertyManager*>(m)) {
    if (attribute == kMinimum)
      x->setMinimum(internal, v.toInt());
    else if (attribute == kMaximum)
      x->setMaximum(internal, v.toInt());
    else
      x->setSingleStep(internal, v.toInt());
  } else if (auto* x = qobject_cast<QtDoublePropertyManager*>(m)) {
    if (attribute == kMinimum)
      x->setMinimum(internal, v.toDouble());
    else if (attribute == kMaximum)
      x->setMaximum(internal, v.toDouble());
    else if (attribute == kSingleStep)
      x->setSingleStep(internal, v.toDouble());
    else
      x->setDecimals(internal, v.toInt());
  } else if (auto* x = qobject_cast<QtStringPropertyManager*>(m)) {
    x->setRegExp(internal, v.toRegExp());
  } else if (auto* x = qobject_cast<QtEnumPropertyManager*>(m)) {
    if (attribute == kEnumNames)
      x->setEnumNames(internal, v.toStringList());
    else
      x->setEnumIcons(internal, v.value<QtIconMap>());
  } else if (auto* x = qobject_cast<QtFlagPropertyManager*>(m)) {
    x->setFlagNames(internal, v.toStringList());
  } else if (auto* x = qobject_cast<QtStrListPropertyManager*>(m)) {
    if (attribute == kEnumNames)
      x->setEnumNames(internal, v.toStringList());
    else if (attribute == kEnumIcons)
      x->setEnumIcons(internal, v.value<QtIconMap>());
    else
      x->setReadOnly(internal, v.toBool());
  } else if (auto* x = qobject_cast<FilePathManager*>(m)) {
    x->setFilter(internal, v.toString());
  }
}

void QtVariantPropertyManager::slotReadOnlyChanged(QtProperty* property, bool readOnly) {
  d->emitAttribute(property, kReadOnly, readOnly);
}

void QtVariantPropertyManager::slotFilterChanged(QtProperty* property, const QString& filter) {
  d->emitAttribute(property, kFilter, filter);
}

bool QtVariantPropertyManager::hasValue(const QtProperty* property) const {
  return propertyType(property) != groupTypeId();
}

QString QtVariantPropertyManager::valueText(const QtProperty* property) const {
  QtProperty* internal = d->internalOf(property);
  return internal ? internal->valueText() : QString();
}

QIcon QtVariantPropertyManager::valueIcon(const QtProperty* property) const {
  QtProperty* internal = d->internalOf(property);
  return internal ? internal->valueIcon() : QIcon();
}

QtProperty* QtVariantPropertyManager::createProperty() {
  // Only addProperty(type, name) makes properties: the type must be known.
  return d->creating ? new QtVariantProperty(this) : nullptr;
}

void QtVariantPropertyManager::initializeProperty(QtProperty* property) {
  auto* variant = static_cast<QtVariantProperty*>(property);
  Private::Wrap w;
  w.type = d->creatingType;
  if (d->creatingInternal) {
    w.internal = d->creatingInternal;
  } else {
    w.internal = d->managerOfType.value(w.type)->addProperty(property->propertyName());
    w.owns = true;
  }
  d->wraps.insert(variant, w);
  d->wrapperOf.insert(w.internal, variant);
  QtProperty* after = nullptr;
  for (QtProperty* sub : w.internal->subProperties()) {
    d->wrapSub(variant, sub, after);
    after = sub;
  }
}

void QtVariantPropertyManager::uninitializeProperty(QtProperty* property) {
  const auto it = d->wraps.find(property);
  if (it == d->wraps.end()) return;
  const Private::Wrap w = *it;
  d->wraps.erase(it);
  d->wrapperOf.remove(w.internal);
  if (w.parent) {
    auto p = d->wraps.find(w.parent);
    // The property is half destroyed already: compare addresses, no downcast.
    if (p != d->wraps.end()) {
      p->subs.erase(std::remove_if(p->subs.begin(), p->subs.end(),
                                   [property](QtVariantProperty* s) {
                                     return static_cast<QtProperty*>(s) == property;
                                   }),
                    p->subs.end());
    }
  }
  // The wrappers of the internal sub-properties go with this one.
  for (QtVariantProperty* sub : w.subs) {
    auto s = d->wraps.find(sub);
    if (s != d->wraps.end()) s->parent = nullptr;
    delete sub;
  }
  if (w.owns) delete w.internal;
}

// ---- QtVariantEditorFactory ----

struct QtVariantEditorFactory::Private {
  QtSpinBoxFactory spinBox;
  QtDoubleSpinBoxFactory doubleSpinBox;
  QtCheckBoxFactory checkBox;
  QtLineEditFactory lineEdit;
  QtEnumEditorFactory comboBox;
  QtColorEditorFactory color;
  QtStrListEditorFactory strList;
  QtFilePathEditFactory filePath;

  // Adds (or removes) every internal manager of the variant manager to its factory.
  template <class Manager, class Factory>
  static void Link(QtAbstractPropertyManager* m, Factory& factory, bool add) {
    if (auto* x = qobject_cast<Manager*>(m)) {
      if (add)
        factory.addPropertyManager(x);
      else
        factory.removePropertyManager(x);
    }
  }

  void link(QtVariantPropertyManager* manager, bool add) {
    for (const auto& e : manager->d->internalManagers) {
      QtAbstractPropertyManager* m = e.first;
      Link<QtIntPropertyManager>(m, spinBox, add);
      Link<QtDoublePropertyManager>(m, doubleSpinBox, add);
      Link<QtBoolPropertyManager>(m, checkBox, add);
      Link<QtStringPropertyManager>(m, lineEdit, add);
      Link<QtEnumPropertyManager>(m, comboBox, add);
      Link<QtColorPropertyManager>(m, color, add);
      Link<QtStrListPropertyManager>(m, strList, add);
      Link<FilePathManager>(m, filePath, add);
    }
  }

  QWidget* createEditor(QtProperty* internal, QWidget* parent) {
    for (QtAbstractEditorFactoryBase* f : std::initializer_list<QtAbstractEditorFactoryBase*>{
             &spinBox, &doubleSpinBox, &checkBox, &lineEdit, &comboBox, &color, &strList,
             &filePath}) {
      if (QWidget* editor = f->createEditor(internal, parent)) return editor;
    }
    return nullptr;
  }
};

QtVariantEditorFactory::QtVariantEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtVariantPropertyManager>(parent), d(new Private) {}

QtVariantEditorFactory::~QtVariantEditorFactory() = default;

void QtVariantEditorFactory::connectPropertyManager(QtVariantPropertyManager* manager) {
  d->link(manager, true);
}

QWidget* QtVariantEditorFactory::createEditor(QtVariantPropertyManager* manager,
                                              QtProperty* property, QWidget* parent) {
  QtProperty* internal = manager->d->internalOf(property);
  return internal ? d->createEditor(internal, parent) : nullptr;
}

void QtVariantEditorFactory::disconnectPropertyManager(QtVariantPropertyManager* manager) {
  d->link(manager, false);
}
