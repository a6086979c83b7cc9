#include "QtStrListPropertyManager.h"

QtStrListPropertyManager::QtStrListPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent) {}

QtStrListPropertyManager::~QtStrListPropertyManager() { clear(); }

QString QtStrListPropertyManager::value(const QtProperty* property) const {
  return m_values.value(property).value;
}

QStringList QtStrListPropertyManager::enumNames(const QtProperty* property) const {
  return m_values.value(property).names;
}

QMap<int, QIcon> QtStrListPropertyManager::enumIcons(const QtProperty* property) const {
  return m_values.value(property).icons;
}

bool QtStrListPropertyManager::isReadOnly(const QtProperty* property) const {
  return m_values.value(property).readOnly;
}

void QtStrListPropertyManager::setValue(QtProperty* property, const QString& value) {
  auto it = m_values.find(property);
  if (it == m_values.end() || it->value == value) return;
  it->value = value;
  emit propertyChanged(property);
  emit valueChanged(property, value);
}

void QtStrListPropertyManager::setEnumNames(QtProperty* property, const QStringList& names) {
  auto it = m_values.find(property);
  if (it == m_values.end() || it->names == names) return;
  it->names = names;
  const QString value = it->value;
  emit enumNamesChanged(property, names);
  emit propertyChanged(property);
  emit valueChanged(property, value);
}

void QtStrListPropertyManager::setEnumIcons(QtProperty* property, const QMap<int, QIcon>& icons) {
  auto it = m_values.find(property);
  if (it == m_values.end()) return;
  it->icons = icons;
  emit enumIconsChanged(property, icons);
  emit propertyChanged(property);
}

void QtStrListPropertyManager::setReadOnly(QtProperty* property, bool readOnly) {
  auto it = m_values.find(property);
  if (it == m_values.end()) return;
  it->readOnly = readOnly;
  emit ReadOnlyChanged(property, readOnly);
  emit propertyChanged(property);
}

QString QtStrListPropertyManager::valueText(const QtProperty* property) const {
  return value(property);
}

QIcon QtStrListPropertyManager::valueIcon(const QtProperty* property) const {
  const auto it = m_values.constFind(property);
  if (it == m_values.constEnd()) return QIcon();
  return it->icons.value(it->names.indexOf(it->value));
}

void QtStrListPropertyManager::initializeProperty(QtProperty* property) {
  m_values[property] = Data();
}

void QtStrListPropertyManager::uninitializeProperty(QtProperty* property) {
  m_values.remove(property);
}
