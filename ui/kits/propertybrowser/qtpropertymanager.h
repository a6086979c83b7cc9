#pragma once
// The kit's property managers: group, bool, int, double, string, enum, flag, colour and font.
// Every manager keeps the values of its own properties, emits propertyChanged and its own
// valueChanged when a value really changes, and keeps each value inside its limits.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMap>
#include <QRegExp>
#include <QStringList>

#include "qtpropertybrowser.h"

// Properties without a value, only there to hold sub-properties.
class JXCORE_EXPORT QtGroupPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtGroupPropertyManager(QObject* parent = nullptr);
  ~QtGroupPropertyManager() override;

 protected:
  bool hasValue(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;
};

class JXCORE_EXPORT QtIntPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtIntPropertyManager(QObject* parent = nullptr);
  ~QtIntPropertyManager() override;

  int value(const QtProperty* property) const;
  int minimum(const QtProperty* property) const;
  int maximum(const QtProperty* property) const;
  int singleStep(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, int val);
  void setMinimum(QtProperty* property, int minVal);
  void setMaximum(QtProperty* property, int maxVal);
  void setRange(QtProperty* property, int minVal, int maxVal);
  void setSingleStep(QtProperty* property, int step);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, int val);
  void rangeChanged(QtProperty* property, int minVal, int maxVal);
  void singleStepChanged(QtProperty* property, int step);

 protected:
  QString valueText(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    int val = 0;
    int minVal = -2147483647 - 1;
    int maxVal = 2147483647;
    int singleStep = 1;
  };
  QMap<const QtProperty*, Data> m_values;
};

class JXCORE_EXPORT QtBoolPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtBoolPropertyManager(QObject* parent = nullptr);
  ~QtBoolPropertyManager() override;

  bool value(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, bool val);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, bool val);

 protected:
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  QMap<const QtProperty*, bool> m_values;
};

class JXCORE_EXPORT QtDoublePropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtDoublePropertyManager(QObject* parent = nullptr);
  ~QtDoublePropertyManager() override;

  double value(const QtProperty* property) const;
  double minimum(const QtProperty* property) const;
  double maximum(const QtProperty* property) const;
  double singleStep(const QtProperty* property) const;
  int decimals(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, double val);
  void setMinimum(QtProperty* property, double minVal);
  void setMaximum(QtProperty* property, double maxVal);
  void setRange(QtProperty* property, double minVal, double maxVal);
  void setSingleStep(QtProperty* property, double step);
  // 0 to 13 digits after the point.
  void setDecimals(QtProperty* property, int prec);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, double val);
  void rangeChanged(QtProperty* property, double minVal, double maxVal);
  void singleStepChanged(QtProperty* property, double step);
  void decimalsChanged(QtProperty* property, int prec);

 protected:
  QString valueText(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    double val = 0;
    double minVal = -1.7976931348623157e308;
    double maxVal = 1.7976931348623157e308;
    double singleStep = 1;
    int decimals = 2;
  };
  QMap<const QtProperty*, Data> m_values;
};

class JXCORE_EXPORT QtStringPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtStringPropertyManager(QObject* parent = nullptr);
  ~QtStringPropertyManager() override;

  QString value(const QtProperty* property) const;
  QRegExp regExp(const QtProperty* property) const;

 public Q_SLOTS:
  // A value that the regular expression (when one is set) does not match whole is refused.
  void setValue(QtProperty* property, const QString& val);
  void setRegExp(QtProperty* property, const QRegExp& regExp);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, const QString& val);
  void regExpChanged(QtProperty* property, const QRegExp& regExp);

 protected:
  QString valueText(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    QString val;
    QRegExp regExp;
  };
  QMap<const QtProperty*, Data> m_values;
};

// A choice among names: the value is the index of the chosen name, -1 without names.
class JXCORE_EXPORT QtEnumPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtEnumPropertyManager(QObject* parent = nullptr);
  ~QtEnumPropertyManager() override;

  int value(const QtProperty* property) const;
  QStringList enumNames(const QtProperty* property) const;
  QMap<int, QIcon> enumIcons(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, int val);
  // New names choose the first one (or -1 when there is none).
  void setEnumNames(QtProperty* property, const QStringList& names);
  void setEnumIcons(QtProperty* property, const QMap<int, QIcon>& icons);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, int val);
  void enumNamesChanged(QtProperty* property, const QStringList& names);
  void enumIconsChanged(QtProperty* property, const QMap<int, QIcon>& icons);

 protected:
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    int val = -1;
    QStringList enumNames;
    QMap<int, QIcon> enumIcons;
  };
  QMap<const QtProperty*, Data> m_values;
};

// A set of flags: bit i of the value stands for name i; each flag is also a bool
// sub-property.
class JXCORE_EXPORT QtFlagPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtFlagPropertyManager(QObject* parent = nullptr);
  ~QtFlagPropertyManager() override;

  QtBoolPropertyManager* subBoolPropertyManager() const;

  int value(const QtProperty* property) const;
  QStringList flagNames(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, int val);
  void setFlagNames(QtProperty* property, const QStringList& names);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, int val);
  void flagNamesChanged(QtProperty* property, const QStringList& names);

 protected:
  QString valueText(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  struct Data {
    int val = 0;
    QStringList flagNames;
    QList<QtProperty*> flags;
  };
  void slotBoolChanged(QtProperty* property, bool value);
  void slotSubDestroyed(QtProperty* property);

  QtBoolPropertyManager* m_boolManager;
  QMap<const QtProperty*, Data> m_values;
  QMap<const QtProperty*, QtProperty*> m_flagToProperty;
};

// A colour with red, green, blue and alpha sub-properties (0 to 255), and a default colour
// that the colour editor's reset button returns to (opaque black when none was set).
class JXCORE_EXPORT QtColorPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtColorPropertyManager(QObject* parent = nullptr);
  ~QtColorPropertyManager() override;

  QtIntPropertyManager* subIntPropertyManager() const;

  QColor value(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, const QColor& val);
  QColor defaultValue(const QtProperty* property) const;
  // Stores the default only; nothing is emitted.
  void setDefaultValue(QtProperty* property, const QColor& val);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, const QColor& val);

 protected:
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private Q_SLOTS:
  void slotIntChanged(QtProperty* property, int value);
  void slotPropertyDestroyed(QtProperty* property);

 private:
  struct Data {
    QColor val;
    QColor defaultVal;
    bool hasDefault = false;
    QtProperty* channels[4] = {nullptr, nullptr, nullptr, nullptr};  // r, g, b, a
  };
  QtIntPropertyManager* m_intManager;
  QMap<const QtProperty*, Data> m_values;
  QMap<const QtProperty*, QtProperty*> m_channelToProperty;
};

// A font with family (an enum of the installed families), point size and style
// sub-properties.
class JXCORE_EXPORT QtFontPropertyManager : public QtAbstractPropertyManager {
  Q_OBJECT

 public:
  explicit QtFontPropertyManager(QObject* parent = nullptr);
  ~QtFontPropertyManager() override;

  QtIntPropertyManager* subIntPropertyManager() const;
  QtEnumPropertyManager* subEnumPropertyManager() const;
  QtBoolPropertyManager* subBoolPropertyManager() const;

  QFont value(const QtProperty* property) const;

 public Q_SLOTS:
  void setValue(QtProperty* property, const QFont& val);

 Q_SIGNALS:
  void valueChanged(QtProperty* property, const QFont& val);

 protected:
  QString valueText(const QtProperty* property) const override;
  QIcon valueIcon(const QtProperty* property) const override;
  void initializeProperty(QtProperty* property) override;
  void uninitializeProperty(QtProperty* property) override;

 private:
  enum Part { Family, PointSize, Bold, Italic, Underline, Strikeout, Kerning, PartCount };
  struct Data {
    QFont val;
    QtProperty* parts[PartCount] = {};
  };
  void updateParts(const QtProperty* property);
  void slotPartChanged(QtProperty* part);
  void slotSubDestroyed(QtProperty* part);

  QtIntPropertyManager* m_intManager;
  QtEnumPropertyManager* m_enumManager;
  QtBoolPropertyManager* m_boolManager;
  QStringList m_families;
  QMap<const QtProperty*, Data> m_values;
  QMap<const QtProperty*, QtProperty*> m_partToProperty;
  bool m_updating = false;
};
