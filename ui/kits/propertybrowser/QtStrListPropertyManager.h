#pragma once
// A text property with a list of named choices, each with an optional icon; the text may
// also be one that is not among the choices unless the property is read-only.
#include <QIcon>
#include <QMap>
#include <QStringList>

#include "qtpropertybrowser.h"

class JXCORE_EXPORT QtStrListPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtStrListPropertyManager(QObject* parent = nullptr);
  ~QtStrListPropertyManager() override;

  QString value(const QtProperty* property) const;
  // Empty for a property of another manager.
  QStringList enumNames(const QtProperty* property) const;
  QMap<int, QIcon> enumIcons(const QtProperty* property) const;
  bool isReadOnly(const QtProperty* property) const;

 Q_SIGNALS:
  void valueChanged(QtProperty* property, QString value);
  void enumNamesChanged(QtProperty* property, const QStringList& names);
  void enumIconsChanged(QtProperty* property, const QMap<int, QIcon>& icons);
  void ReadOnlyChanged(QtProperty* property, bool bReadOnly);
  void StrListNamesChanged(QtProperty* property, QStringList names);  // never emitted

 public Q_SLOTS:
  void setValue(QtProperty* property, const QString& value);
  // New names keep the value as it is.
  void setEnumNames(QtProperty* property, const QStringList& names);
  // Icons and the read-only flag report every call, changed or not.
  void setEnumIcons(QtProperty* property, const QMap<int, QIcon>& icons);
  void setReadOnly(QtProperty* property, bool readOnly);

 protected:
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    QString value;
    QStringList names;
    QMap<int, QIcon> icons;
    bool readOnly = false;
  };
  QMap<const QtProperty*, Data> m_values;
};
