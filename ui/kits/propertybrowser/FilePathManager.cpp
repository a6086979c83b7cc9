#include "FilePathManager.h"

FilePathManager::FilePathManager(QObject* parent) : QtAbstractPropertyManager(parent) {}

FilePathManager::~FilePathManager() { clear(); }

QString FilePathManager::value(const QtProperty* property) const {
  return m_values.value(property).value;
}

QString FilePathManager::filter(const QtProperty* property) const {
  return m_values.value(property).filter;
}

void FilePathManager::setValue(QtProperty* property, const QString& value) {
  auto it = m_values.find(property);
  if (it == m_values.end() || it->value == value) return;
  it->value = value;
  emit propertyChanged(property);
  emit valueChanged(property, value);
}

void FilePathManager::setFilter(QtProperty* property, const QString& filter) {
  auto it = m_values.find(property);
  if (it == m_values.end() || it->filter == filter) return;
  it->filter = filter;
  emit filterChanged(property, filter);
}

QString FilePathManager::valueText(const QtProperty* property) const { return value(property); }

void FilePathManager::initializeProperty(QtProperty* property) { m_values[property] = Data(); }

void FilePathManager::uninitializeProperty(QtProperty* property) { m_values.remove(property); }
