#pragma once
// QVariant-based properties: one manager for every supported type, and one editor factory
// for all of them.
//
// Property types, their value types and attributes:
//   QVariant::Int       Int      "minimum", "maximum", "singleStep" (Int)
//   QVariant::Double    Double   "minimum", "maximum", "singleStep" (Double), "decimals" (Int)
//   QVariant::Bool      Bool
//   QVariant::String    String   "regExp" (RegExp)
//   QVariant::Color     Color    (sub-properties Red, Green, Blue, Alpha)
//   QVariant::Font      Font     (sub-properties Family, Point Size, Bold, Italic, ...)
//   enumTypeId()        Int      "enumNames" (StringList), "enumIcons" (iconMapTypeId())
//   flagTypeId()        Int      "flagNames" (StringList)
//   groupTypeId()       Invalid  (no value: holds sub-properties)
//   strListTypeId()     String   "enumNames" (StringList), "enumIcons" (iconMapTypeId()),
//                                "readOnly" (Bool): a text with named choices
//   filePathTypeId()    String   "filter" (String): a file path with a browse button
#include <QIcon>
#include <QMap>
#include <QVariant>
#include <memory>

#include "qtpropertybrowser.h"

typedef QMap<int, QIcon> QtIconMap;

class QtVariantPropertyManager;

class JXCORE_EXPORT QtVariantProperty : public QtProperty {
 public:
  ~QtVariantProperty() override;

  QVariant value() const;
  QVariant attributeValue(const QString& attribute) const;
  int valueType() const;
  int propertyType() const;

  void setValue(const QVariant& value);
  void setAttribute(const QString& attribute, const QVariant& value);

 protected:
  explicit QtVariantProperty(QtVariantPropertyManager* manager);

 private:
  friend class QtVariantPropertyManager;
  QtVariantPropertyManager* m_variantManager;
};

class JXCORE_EXPORT QtVariantPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtVariantPropertyManager(QObject* parent = nullptr);
  ~QtVariantPropertyManager() override;

  // Null for a type that is not supported.
  virtual QtVariantProperty* addProperty(int propertyType, const QString& name = QString());

  int propertyType(const QtProperty* property) const;
  int valueType(const QtProperty* property) const;
  QtVariantProperty* variantProperty(const QtProperty* property) const;

  virtual bool isPropertyTypeSupported(int propertyType) const;
  virtual int valueType(int propertyType) const;
  virtual QStringList attributes(int propertyType) const;
  virtual int attributeType(int propertyType, const QString& attribute) const;

  virtual QVariant value(const QtProperty* property) const;
  virtual QVariant attributeValue(const QtProperty* property, const QString& attribute) const;

  static int enumTypeId();
  static int flagTypeId();
  static int groupTypeId();
  static int iconMapTypeId();
  static int strListTypeId();
  static int filePathTypeId();

 public Q_SLOTS:
  // A value that does not convert to the property's value type is ignored.
  virtual void setValue(QtProperty* property, const QVariant& val);
  virtual void setAttribute(QtProperty* property, const QString& attribute, const QVariant& value);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, const QVariant& val);
  void attributeChanged(QtProperty* property, const QString& attribute, const QVariant& val);

 protected:
  bool hasValue(const QtProperty* property) const override;
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;
  QtProperty* createProperty() override;

 private Q_SLOTS:
  void slotReadOnlyChanged(QtProperty* property, bool readOnly);
  void slotFilterChanged(QtProperty* property, const QString& filter);

 private:
  friend class QtVariantEditorFactory;
  struct Private;
  std::unique_ptr<Private> d;
};

class JXCORE_EXPORT QtVariantEditorFactory
    : public QtAbstractEditorFactory<QtVariantPropertyManager> {
  Q_OBJECT

 public:
  explicit QtVariantEditorFactory(QObject* parent = nullptr);
  ~QtVariantEditorFactory() override;

 protected:
  void connectPropertyManager(QtVariantPropertyManager* manager) override;
  QWidget* createEditor(QtVariantPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtVariantPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
