#include "qtpropertymanager.h"

#include <QApplication>
#include <QFontDatabase>

#include "Translate.h"
#include "private/ValuePictures.h"

namespace {

// The value, range and step rules of the int and double managers: the value stays inside
// the range, a new range moves the value into it, and each signal goes out only on a change.
template <class Manager, class Map, typename V>
void SetNumber(Manager* m, Map& values, QtProperty* p, V val) {
  auto it = values.find(p);
  if (it == values.end()) return;
  val = qBound(it->minVal, val, it->maxVal);
  if (it->val == val) return;
  it->val = val;
  emit m->propertyChanged(p);
  emit m->valueChanged(p, val);
}

template <class Manager, class Map, typename V>
void SetRange(Manager* m, Map& values, QtProperty* p, V minVal, V maxVal) {
  auto it = values.find(p);
  if (it == values.end() || (it->minVal == minVal && it->maxVal == maxVal)) return;
  const V old = it->val;
  it->minVal = minVal;
  it->maxVal = maxVal;
  it->val = qBound(minVal, old, maxVal);
  const V val = it->val;
  emit m->rangeChanged(p, minVal, maxVal);
  if (val != old) {
    emit m->propertyChanged(p);
    emit m->valueChanged(p, val);
  }
}

// A new minimum raises the maximum when needed, a new maximum lowers the minimum.
template <class Manager, class Map, typename V>
void SetMinimum(Manager* m, Map& values, QtProperty* p, V minVal) {
  const auto it = values.constFind(p);
  if (it != values.constEnd()) SetRange(m, values, p, minVal, qMax(minVal, it->maxVal));
}

template <class Manager, class Map, typename V>
void SetMaximum(Manager* m, Map& values, QtProperty* p, V maxVal) {
  const auto it = values.constFind(p);
  if (it != values.constEnd()) SetRange(m, values, p, qMin(maxVal, it->minVal), maxVal);
}

template <class Manager, class Map, typename V>
void SetStep(Manager* m, Map& values, QtProperty* p, V step) {
  auto it = values.find(p);
  if (it == values.end()) return;
  step = qMax(V(0), step);
  if (it->singleStep == step) return;
  it->singleStep = step;
  emit m->singleStepChanged(p, step);
}

}  // namespace

// ---- QtGroupPropertyManager ----

QtGroupPropertyManager::QtGroupPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent) {}
QtGroupPropertyManager::~QtGroupPropertyManager() { clear(); }
bool QtGroupPropertyManager::hasValue(const QtProperty*) const { return false; }
void QtGroupPropertyManager::initializeProperty(QtProperty*) {}
void QtGroupPropertyManager::uninitializeProperty(QtProperty*) {}

// ---- QtIntPropertyManager ----

QtIntPropertyManager::QtIntPropertyManager(QObject* parent) : QtAbstractPropertyManager(parent) {}
QtIntPropertyManager::~QtIntPropertyManager() { clear(); }

int QtIntPropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }
int QtIntPropertyManager::minimum(const QtProperty* p) const { return m_values.value(p).minVal; }
int QtIntPropertyManager::maximum(const QtProperty* p) const { return m_values.value(p).maxVal; }
int QtIntPropertyManager::singleStep(const QtProperty* p) const {
  return m_values.value(p).singleStep;
}

QString QtIntPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QString() : QString::number(it->val);
}

void QtIntPropertyManager::setValue(QtProperty* p, int val) { SetNumber(this, m_values, p, val); }

void QtIntPropertyManager::setMinimum(QtProperty* p, int minVal) {
  SetMinimum(this, m_values, p, minVal);
}

void QtIntPropertyManager::setMaximum(QtProperty* p, int maxVal) {
  SetMaximum(this, m_values, p, maxVal);
}

void QtIntPropertyManager::setRange(QtProperty* p, int minVal, int maxVal) {
  if (minVal > maxVal) std::swap(minVal, maxVal);
  SetRange(this, m_values, p, minVal, maxVal);
}

void QtIntPropertyManager::setSingleStep(QtProperty* p, int step) {
  SetStep(this, m_values, p, step);
}

void QtIntPropertyManager::initializeProperty(QtProperty* p) { m_values[p] = Data(); }
void QtIntPropertyManager::uninitializeProperty(QtProperty* p) { m_values.remove(p); }

// ---- QtBoolPropertyManager ----

QtBoolPropertyManager::QtBoolPropertyManager(QObject* parent) : QtAbstractPropertyManager(parent) {}
QtBoolPropertyManager::~QtBoolPropertyManager() { clear(); }

bool QtBoolPropertyManager::value(const QtProperty* p) const { return m_values.value(p, false); }

QString QtBoolPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  if (it == m_values.constEnd()) return QString();
  return *it ? jxcore::Tr("QtBoolPropertyManager", "True")
             : jxcore::Tr("QtBoolPropertyManager", "False");
}

QIcon QtBoolPropertyManager::valueIcon(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QIcon() : jxkit::CheckBoxIcon(*it);
}

void QtBoolPropertyManager::setValue(QtProperty* p, bool val) {
  auto it = m_values.find(p);
  if (it == m_values.end() || *it == val) return;
  *it = val;
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtBoolPropertyManager::initializeProperty(QtProperty* p) { m_values[p] = false; }
void QtBoolPropertyManager::uninitializeProperty(QtProperty* p) { m_values.remove(p); }

// ---- QtDoublePropertyManager ----

QtDoublePropertyManager::QtDoublePropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent) {}
QtDoublePropertyManager::~QtDoublePropertyManager() { clear(); }

double QtDoublePropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }
double QtDoublePropertyManager::minimum(const QtProperty* p) const {
  return m_values.value(p).minVal;
}
double QtDoublePropertyManager::maximum(const QtProperty* p) const {
  return m_values.value(p).maxVal;
}
double QtDoublePropertyManager::singleStep(const QtProperty* p) const {
  return m_values.value(p).singleStep;
}
int QtDoublePropertyManager::decimals(const QtProperty* p) const {
  return m_values.value(p).decimals;
}

QString QtDoublePropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  // QString::number writes "." whatever the locale.
  return it == m_values.constEnd() ? QString() : QString::number(it->val, 'f', it->decimals);
}

void QtDoublePropertyManager::setValue(QtProperty* p, double val) {
  SetNumber(this, m_values, p, val);
}

void QtDoublePropertyManager::setMinimum(QtProperty* p, double minVal) {
  SetMinimum(this, m_values, p, minVal);
}

void QtDoublePropertyManager::setMaximum(QtProperty* p, double maxVal) {
  SetMaximum(this, m_values, p, maxVal);
}

void QtDoublePropertyManager::setRange(QtProperty* p, double minVal, double maxVal) {
  if (minVal > maxVal) std::swap(minVal, maxVal);
  SetRange(this, m_values, p, minVal, maxVal);
}

void QtDoublePropertyManager::setSingleStep(QtProperty* p, double step) {
  SetStep(this, m_values, p, step);
}

void QtDoublePropertyManager::setDecimals(QtProperty* p, int prec) {
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  prec = qBound(0, prec, 13);
  if (it->decimals == prec) return;
  it->decimals = prec;
  emit decimalsChanged(p, prec);
  emit propertyChanged(p);  // the text shows the new number of digits
}

void QtDoublePropertyManager::initializeProperty(QtProperty* p) { m_values[p] = Data(); }
void QtDoublePropertyManager::uninitializeProperty(QtProperty* p) { m_values.remove(p); }

// ---- QtStringPropertyManager ----

QtStringPropertyManager::QtStringPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent) {}
QtStringPropertyManager::~QtStringPropertyManager() { clear(); }

QString QtStringPropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }
QRegExp QtStringPropertyManager::regExp(const QtProperty* p) const {
  return m_values.value(p).regExp;
}
QString QtStringPropertyManager::valueText(const QtProperty* p) const { return value(p); }

void QtStringPropertyManager::setValue(QtProperty* p, const QString& val) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->val == val) return;
  const QRegExp& re = it->regExp;
  if (!re.isEmpty() && re.isValid() && !re.exactMatch(val)) return;
  it->val = val;
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtStringPropertyManager::setRegExp(QtProperty* p, const QRegExp& regExp) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->regExp == regExp) return;
  it->regExp = regExp;
  emit regExpChanged(p, regExp);
}

void QtStringPropertyManager::initializeProperty(QtProperty* p) { m_values[p] = Data(); }
void QtStringPropertyManager::uninitializeProperty(QtProperty* p) { m_values.remove(p); }

// ---- QtEnumPropertyManager ----

QtEnumPropertyManager::QtEnumPropertyManager(QObject* parent) : QtAbstractPropertyManager(parent) {}
QtEnumPropertyManager::~QtEnumPropertyManager() { clear(); }

int QtEnumPropertyManager::value(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? -1 : it->val;
}
QStringList QtEnumPropertyManager::enumNames(const QtProperty* p) const {
  return m_values.value(p).enumNames;
}
QMap<int, QIcon> QtEnumPropertyManager::enumIcons(const QtProperty* p) const {
  return m_values.value(p).enumIcons;
}

QString QtEnumPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QString() : it->enumNames.value(it->val);
}

QIcon QtEnumPropertyManager::valueIcon(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QIcon() : it->enumIcons.value(it->val);
}

void QtEnumPropertyManager::setValue(QtProperty* p, int val) {
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  // Only an index of a name, or -1 while there are no names.
  if (val >= it->enumNames.count() || (val < 0 && !it->enumNames.isEmpty())) return;
  if (val < 0) val = -1;
  if (it->val == val) return;
  it->val = val;
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtEnumPropertyManager::setEnumNames(QtProperty* p, const QStringList& names) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->enumNames == names) return;
  it->enumNames = names;
  it->val = names.isEmpty() ? -1 : 0;
  const int val = it->val;
  emit enumNamesChanged(p, names);
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtEnumPropertyManager::setEnumIcons(QtProperty* p, const QMap<int, QIcon>& icons) {
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  it->enumIcons = icons;  // icons do not compare: every call reports a change
  emit enumIconsChanged(p, icons);
  emit propertyChanged(p);
}

void QtEnumPropertyManager::initializeProperty(QtProperty* p) { m_values[p] = Data(); }
void QtEnumPropertyManager::uninitializeProperty(QtProperty* p) { m_values.remove(p); }

// ---- QtFlagPropertyManager ----

QtFlagPropertyManager::QtFlagPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent), m_boolManager(new QtBoolPropertyManager(this)) {
  connect(m_boolManager, &QtBoolPropertyManager::valueChanged, this,
          &QtFlagPropertyManager::slotBoolChanged);
  connect(m_boolManager, &QtAbstractPropertyManager::propertyDestroyed, this,
          &QtFlagPropertyManager::slotSubDestroyed);
}

QtFlagPropertyManager::~QtFlagPropertyManager() { clear(); }

QtBoolPropertyManager* QtFlagPropertyManager::subBoolPropertyManager() const {
  return m_boolManager;
}

int QtFlagPropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }
QStringList QtFlagPropertyManager::flagNames(const QtProperty* p) const {
  return m_values.value(p).flagNames;
}

QString QtFlagPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  if (it == m_values.constEnd()) return QString();
  QStringList set;
  for (int i = 0; i < it->flagNames.count() && i < 31; ++i) {
    if (it->val & (1 << i)) set << it->flagNames.at(i);
  }
  return set.join(QLatin1Char('|'));
}

void QtFlagPropertyManager::setValue(QtProperty* p, int val) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->val == val) return;
  const int count = qMin(it->flagNames.count(), 31);
  const qint64 all = (qint64(1) << count) - 1;
  if (val < 0 || val > all) return;
  it->val = val;
  const QList<QtProperty*> flags = it->flags;
  for (int i = 0; i < flags.count(); ++i) {
    if (flags[i]) m_boolManager->setValue(flags[i], (val & (1 << i)) != 0);
  }
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtFlagPropertyManager::setFlagNames(QtProperty* p, const QStringList& names) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->flagNames == names) return;
  it->flagNames = names;
  it->val = 0;
  const QList<QtProperty*> old = it->flags;
  it->flags.clear();
  for (QtProperty* flag : old) {
    if (!flag) continue;
    m_flagToProperty.remove(flag);
    delete flag;
  }
  QList<QtProperty*> created;
  for (const QString& name : names) {
    QtProperty* flag = m_boolManager->addProperty(name);
    m_flagToProperty[flag] = p;
    created << flag;
  }
  m_values[p].flags = created;
  for (QtProperty* flag : created) p->addSubProperty(flag);
  emit flagNamesChanged(p, names);
  emit propertyChanged(p);
  emit valueChanged(p, 0);
}

void QtFlagPropertyManager::slotBoolChanged(QtProperty* flag, bool on) {
  QtProperty* p = m_flagToProperty.value(flag);
  if (!p) return;
  const int i = m_values.value(p).flags.indexOf(flag);
  if (i < 0 || i > 30) return;
  const int val = value(p);
  setValue(p, on ? (val | (1 << i)) : (val & ~(1 << i)));
}

void QtFlagPropertyManager::slotSubDestroyed(QtProperty* flag) {
  QtProperty* p = m_flagToProperty.take(flag);
  if (!p) return;
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  const int i = it->flags.indexOf(flag);
  if (i >= 0) it->flags[i] = nullptr;
}

void QtFlagPropertyManager::initializeProperty(QtProperty* p) { m_values[p] = Data(); }

void QtFlagPropertyManager::uninitializeProperty(QtProperty* p) {
  const QList<QtProperty*> flags = m_values.value(p).flags;
  for (QtProperty* flag : flags) {
    if (!flag) continue;
    m_flagToProperty.remove(flag);
    delete flag;
  }
  m_values.remove(p);
}

// ---- QtColorPropertyManager ----

QtColorPropertyManager::QtColorPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent), m_intManager(new QtIntPropertyManager(this)) {
  connect(m_intManager, &QtIntPropertyManager::valueChanged, this,
          &QtColorPropertyManager::slotIntChanged);
  connect(m_intManager, &QtAbstractPropertyManager::propertyDestroyed, this,
          &QtColorPropertyManager::slotPropertyDestroyed);
}

QtColorPropertyManager::~QtColorPropertyManager() { clear(); }

QtIntPropertyManager* QtColorPropertyManager::subIntPropertyManager() const { return m_intManager; }

QColor QtColorPropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }

QColor QtColorPropertyManager::defaultValue(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it != m_values.constEnd() && it->hasDefault ? it->defaultVal : QColor(0, 0, 0, 255);
}

void QtColorPropertyManager::setDefaultValue(QtProperty* p, const QColor& val) {
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  it->defaultVal = val;
  it->hasDefault = true;
}

QString QtColorPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  if (it == m_values.constEnd()) return QString();
  return jxkit::ColorText(it->val);
}

QIcon QtColorPropertyManager::valueIcon(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QIcon() : jxkit::ColorIcon(it->val);
}

void QtColorPropertyManager::setValue(QtProperty* p, const QColor& val) {
  auto it = m_values.find(p);
  if (it == m_values.end() || it->val == val) return;
  it->val = val;
  // The stored colour is already the new one, so the channels' echo changes nothing.
  const int channel[4] = {val.red(), val.green(), val.blue(), val.alpha()};
  QtProperty* const* subs = it->channels;
  QtProperty* copy[4] = {subs[0], subs[1], subs[2], subs[3]};
  for (int i = 0; i < 4; ++i) {
    if (copy[i]) m_intManager->setValue(copy[i], channel[i]);
  }
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtColorPropertyManager::slotIntChanged(QtProperty* sub, int v) {
  QtProperty* p = m_channelToProperty.value(sub);
  if (!p) return;
  const Data data = m_values.value(p);
  QColor c = data.val;
  if (sub == data.channels[0])
    c.setRed(v);
  else if (sub == data.channels[1])
    c.setGreen(v);
  else if (sub == data.channels[2])
    c.setBlue(v);
  else if (sub == data.channels[3])
    c.setAlpha(v);
  setValue(p, c);
}

void QtColorPropertyManager::slotPropertyDestroyed(QtProperty* sub) {
  QtProperty* p = m_channelToProperty.take(sub);
  if (!p) return;
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  for (QtProperty*& c : it->channels) {
    if (c == sub) c = nullptr;
  }
}

void QtColorPropertyManager::initializeProperty(QtProperty* p) {
  Data data;
  static const char* const kNames[4] = {"Red", "Green", "Blue", "Alpha"};
  const int channel[4] = {data.val.red(), data.val.green(), data.val.blue(), data.val.alpha()};
  for (int i = 0; i < 4; ++i) {
    QtProperty* sub = m_intManager->addProperty(jxcore::Tr("QtColorPropertyManager", kNames[i]));
    m_intManager->setRange(sub, 0, 255);
    m_intManager->setValue(sub, channel[i]);
    m_channelToProperty[sub] = p;
    data.channels[i] = sub;
  }
  m_values[p] = data;
  for (QtProperty* sub : data.channels) p->addSubProperty(sub);
}

void QtColorPropertyManager::uninitializeProperty(QtProperty* p) {
  const Data data = m_values.take(p);
  for (QtProperty* sub : data.channels) {
    if (!sub) continue;
    m_channelToProperty.remove(sub);
    delete sub;
  }
}

// ---- QtFontPropertyManager ----

QtFontPropertyManager::QtFontPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent),
      m_intManager(new QtIntPropertyManager(this)),
      m_enumManager(new QtEnumPropertyManager(this)),
      m_boolManager(new QtBoolPropertyManager(this)),
      m_families(QFontDatabase().families()) {
  connect(m_intManager, &QtIntPropertyManager::valueChanged, this,
          [this](QtProperty* part, int) { slotPartChanged(part); });
  connect(m_enumManager, &QtEnumPropertyManager::valueChanged, this,
          [this](QtProperty* part, int) { slotPartChanged(part); });
  connect(m_boolManager, &QtBoolPropertyManager::valueChanged, this,
          [this](QtProperty* part, bool) { slotPartChanged(part); });
  for (QtAbstractPropertyManager* m : {static_cast<QtAbstractPropertyManager*>(m_intManager),
                                       static_cast<QtAbstractPropertyManager*>(m_enumManager),
                                       static_cast<QtAbstractPropertyManager*>(m_boolManager)}) {
    connect(m, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtFontPropertyManager::slotSubDestroyed);
  }
}

QtFontPropertyManager::~QtFontPropertyManager() { clear(); }

QtIntPropertyManager* QtFontPropertyManager::subIntPropertyManager() const { return m_intManager; }
QtEnumPropertyManager* QtFontPropertyManager::subEnumPropertyManager() const {
  return m_enumManager;
}
QtBoolPropertyManager* QtFontPropertyManager::subBoolPropertyManager() const {
  return m_boolManager;
}

QFont QtFontPropertyManager::value(const QtProperty* p) const { return m_values.value(p).val; }

QString QtFontPropertyManager::valueText(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  if (it == m_values.constEnd()) return QString();
  return QStringLiteral("[%1, %2]").arg(it->val.family()).arg(it->val.pointSize());
}

QIcon QtFontPropertyManager::valueIcon(const QtProperty* p) const {
  const auto it = m_values.constFind(p);
  return it == m_values.constEnd() ? QIcon() : jxkit::FontIcon(it->val);
}

void QtFontPropertyManager::setValue(QtProperty* p, const QFont& val) {
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  if (it->val == val && it->val.resolve() == val.resolve()) return;
  it->val = val;
  updateParts(p);
  emit propertyChanged(p);
  emit valueChanged(p, val);
}

void QtFontPropertyManager::updateParts(const QtProperty* p) {
  const Data data = m_values.value(p);
  const QFont& f = data.val;
  m_updating = true;
  if (QtProperty* part = data.parts[Family])
    m_enumManager->setValue(part, m_families.indexOf(f.family()));
  if (QtProperty* part = data.parts[PointSize]) m_intManager->setValue(part, f.pointSize());
  const bool flags[] = {f.bold(), f.italic(), f.underline(), f.strikeOut(), f.kerning()};
  for (int i = Bold; i <= Kerning; ++i) {
    if (QtProperty* part = data.parts[i]) m_boolManager->setValue(part, flags[i - Bold]);
  }
  m_updating = false;
}

void QtFontPropertyManager::slotPartChanged(QtProperty* part) {
  if (m_updating) return;
  QtProperty* p = m_partToProperty.value(part);
  if (!p) return;
  const Data data = m_values.value(p);
  QFont f = data.val;
  if (part == data.parts[Family]) {
    const int i = m_enumManager->value(part);
    if (i >= 0 && i < m_families.count()) f.setFamily(m_families.at(i));
  } else if (part == data.parts[PointSize]) {
    f.setPointSize(m_intManager->value(part));
  } else if (part == data.parts[Bold]) {
    f.setBold(m_boolManager->value(part));
  } else if (part == data.parts[Italic]) {
    f.setItalic(m_boolManager->value(part));
  } else if (part == data.parts[Underline]) {
    f.setUnderline(m_boolManager->value(part));
  } else if (part == data.parts[Strikeout]) {
    f.setStrikeOut(m_boolManager->value(part));
  } else if (part == data.parts[Kerning]) {
    f.setKerning(m_boolManager->value(part));
  }
  setValue(p, f);
}

void QtFontPropertyManager::slotSubDestroyed(QtProperty* part) {
  QtProperty* p = m_partToProperty.take(part);
  if (!p) return;
  auto it = m_values.find(p);
  if (it == m_values.end()) return;
  for (QtProperty*& s : it->parts) {
    if (s == part) s = nullptr;
  }
}

void QtFontPropertyManager::initializeProperty(QtProperty* p) {
  Data data;
  data.val = QApplication::font();
  const char* ctx = "QtFontPropertyManager";
  data.parts[Family] = m_enumManager->addProperty(jxcore::Tr(ctx, "Family"));
  m_enumManager->setEnumNames(data.parts[Family], m_families);
  data.parts[PointSize] = m_intManager->addProperty(jxcore::Tr(ctx, "Point Size"));
  m_intManager->setMinimum(data.parts[PointSize], 1);
  static const char* const kFlags[] = {"Bold", "Italic", "Underline", "Strikeout", "Kerning"};
  for (int i = Bold; i <= Kerning; ++i)
    data.parts[i] = m_boolManager->addProperty(jxcore::Tr(ctx, kFlags[i - Bold]));
  for (QtProperty* part : data.parts) m_partToProperty[part] = p;
  m_values[p] = data;
  updateParts(p);
  for (QtProperty* part : data.parts) p->addSubProperty(part);
}

void QtFontPropertyManager::uninitializeProperty(QtProperty* p) {
  const Data data = m_values.take(p);
  for (QtProperty* part : data.parts) {
    if (!part) continue;
    m_partToProperty.remove(part);
    delete part;
  }
}
