#pragma once
// A file-path property: the path and the filter its editor's file dialog offers.
#include <QMap>
#include <QString>

#include "qtpropertybrowser.h"

class JXCORE_EXPORT FilePathManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit FilePathManager(QObject* parent = nullptr);
  ~FilePathManager() override;

  QString value(const QtProperty* property) const;
  QString filter(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, const QString& value);
  // Reported by filterChanged only: the shown value does not change.
  void setFilter(QtProperty* property, const QString& filter);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, const QString& value);
  void filterChanged(QtProperty* property, const QString& filter);

 protected:
  QString valueText(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    QString value;
    QString filter;
  };
  QMap<const QtProperty*, Data> m_values;
};
