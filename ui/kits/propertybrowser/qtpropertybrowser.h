#pragma once
// The property browser kit: properties and their managers, editor factories, and the
// abstract browser that shows properties as a tree of items. Hosts written for the stock
// kit include this header (or the class-named forwarding headers) unchanged.
//
// A property belongs to the manager that created it; the manager keeps its value and tells
// every browser about changes by its signals. A browser shows properties of any number of
// managers and asks the factory set for a manager (setFactoryForManager) for an editor when
// the user edits a property.
#include <QIcon>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include <JXCore/jxcore_export.h>

class QtAbstractPropertyManager;
class QtAbstractPropertyBrowser;

class JXCORE_EXPORT QtProperty {
 public:
  virtual ~QtProperty();

  QList<QtProperty*> subProperties() const;
  QtAbstractPropertyManager* propertyManager() const;

  QString toolTip() const;
  QString statusTip() const;
  QString whatsThis() const;
  QString propertyName() const;
  bool isEnabled() const;
  bool isModified() const;

  // Asked of the manager: whether the property has a value, and its text and icon.
  bool hasValue() const;
  QIcon valueIcon() const;
  QString valueText() const;

  void setToolTip(const QString& text);
  void setStatusTip(const QString& text);
  void setWhatsThis(const QString& text);
  void setPropertyName(const QString& text);
  void setEnabled(bool enable);
  void setModified(bool modified);

  // A property may be the sub-property of several parents, never of itself or of one of
  // its own sub-properties; inserting one that is already there does nothing. An
  // afterProperty that is not a sub-property inserts at the front.
  void addSubProperty(QtProperty* property);
  void insertSubProperty(QtProperty* property, QtProperty* afterProperty);
  void removeSubProperty(QtProperty* property);

 protected:
  explicit QtProperty(QtAbstractPropertyManager* manager);
  // Reports a change of this property through its manager's propertyChanged.
  void propertyChanged();

 private:
  friend class QtAbstractPropertyManager;
  QtAbstractPropertyManager* m_manager;
  QList<QtProperty*> m_subProperties;
  QList<QtProperty*> m_parents;
  QString m_name;
  QString m_toolTip;
  QString m_statusTip;
  QString m_whatsThis;
  bool m_enabled = true;
  bool m_modified = false;
};

class JXCORE_EXPORT QtAbstractPropertyManager : public QObject {
  Q_OBJECT

 public:
  explicit QtAbstractPropertyManager(QObject* parent = nullptr);
  ~QtAbstractPropertyManager() override;

  QSet<QtProperty*> properties() const;
  // Deletes every property of this manager.
  void clear() const;
  // Creates a property (createProperty), names it and initialises it (initializeProperty).
  QtProperty* addProperty(const QString& name = QString());

 Q_SIGNALS:
  void propertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after);
  void propertyChanged(QtProperty* property);
  void propertyRemoved(QtProperty* property, QtProperty* parent);
  void propertyDestroyed(QtProperty* property);

 protected:
  virtual bool hasValue(const QtProperty* property) const;
  virtual QIcon valueIcon(const QtProperty* property) const;
  virtual QString valueText(const QtProperty* property) const;
  virtual void initializeProperty(QtProperty* property) = 0;
  virtual void uninitializeProperty(QtProperty* property);
  virtual QtProperty* createProperty();

 private:
  friend class QtProperty;
  // Called by a property's destructor.
  void propertyGone(QtProperty* property);

  QList<QtProperty*> m_properties;  // in creation order, so clear() deletes the newest last
};

class JXCORE_EXPORT QtAbstractEditorFactoryBase : public QObject {
  Q_OBJECT

 public:
  virtual QWidget* createEditor(QtProperty* property, QWidget* parent) = 0;

 protected:
  explicit QtAbstractEditorFactoryBase(QObject* parent = nullptr) : QObject(parent) {}
  virtual void breakConnection(QtAbstractPropertyManager* manager) = 0;

 protected Q_SLOTS:
  virtual void managerDestroyed(QObject* manager) = 0;

  friend class QtAbstractPropertyBrowser;
};

// A factory of editors for the properties of one kind of manager. A factory serves any
// number of managers of that kind (addPropertyManager); a manager that is destroyed is
// forgotten at once.
template <class PropertyManager>
class QtAbstractEditorFactory : public QtAbstractEditorFactoryBase {
 public:
  explicit QtAbstractEditorFactory(QObject* parent) : QtAbstractEditorFactoryBase(parent) {}

  QWidget* createEditor(QtProperty* property, QWidget* parent) override {
    PropertyManager* manager = propertyManager(property);
    return manager ? createEditor(manager, property, parent) : nullptr;
  }

  void addPropertyManager(PropertyManager* manager) {
    if (!manager || m_managers.contains(manager)) return;
    m_managers.insert(manager);
    connectPropertyManager(manager);
    QObject::connect(manager, &QObject::destroyed, this,
                     [this](QObject* object) { managerDestroyed(object); });
  }

  void removePropertyManager(PropertyManager* manager) {
    if (!manager || !m_managers.contains(manager)) return;
    QObject::disconnect(manager, &QObject::destroyed, this, nullptr);
    disconnectPropertyManager(manager);
    m_managers.remove(manager);
  }

  QSet<PropertyManager*> propertyManagers() const { return m_managers; }

  PropertyManager* propertyManager(QtProperty* property) const {
    if (!property) return nullptr;
    QtAbstractPropertyManager* manager = property->propertyManager();
    for (PropertyManager* m : m_managers) {
      if (static_cast<QtAbstractPropertyManager*>(m) == manager) return m;
    }
    return nullptr;
  }

 protected:
  virtual void connectPropertyManager(PropertyManager* manager) = 0;
  virtual QWidget* createEditor(PropertyManager* manager, QtProperty* property,
                                QWidget* parent) = 0;
  virtual void disconnectPropertyManager(PropertyManager* manager) = 0;

  void managerDestroyed(QObject* manager) override {
    // The manager is already half destroyed: compare addresses only.
    for (auto it = m_managers.begin(); it != m_managers.end(); ++it) {
      if (static_cast<QObject*>(*it) == manager) {
        m_managers.erase(it);
        return;
      }
    }
  }

 private:
  void breakConnection(QtAbstractPropertyManager* manager) override {
    for (PropertyManager* m : m_managers) {
      if (static_cast<QtAbstractPropertyManager*>(m) == manager) {
        removePropertyManager(m);
        return;
      }
    }
  }

  QSet<PropertyManager*> m_managers;
};

// One place of a property in a browser: a property shown under two parents has two items.
class JXCORE_EXPORT QtBrowserItem {
 public:
  QtProperty* property() const { return m_property; }
  QtBrowserItem* parent() const { return m_parent; }
  QList<QtBrowserItem*> children() const { return m_children; }
  QtAbstractPropertyBrowser* browser() const { return m_browser; }

 private:
  friend class QtAbstractPropertyBrowser;
  QtBrowserItem(QtAbstractPropertyBrowser* browser, QtProperty* property, QtBrowserItem* parent)
      : m_browser(browser), m_property(property), m_parent(parent) {}
  ~QtBrowserItem() = default;

  QtAbstractPropertyBrowser* m_browser;
  QtProperty* m_property;
  QtBrowserItem* m_parent;
  QList<QtBrowserItem*> m_children;
};

class JXCORE_EXPORT QtAbstractPropertyBrowser : public QWidget {
  Q_OBJECT

 public:
  explicit QtAbstractPropertyBrowser(QWidget* parent = nullptr);
  ~QtAbstractPropertyBrowser() override;

  // The top-level properties, in order.
  QList<QtProperty*> properties() const;
  QList<QtBrowserItem*> items(QtProperty* property) const;
  QtBrowserItem* topLevelItem(QtProperty* property) const;
  QList<QtBrowserItem*> topLevelItems() const;
  // Removes every top-level property (the properties themselves stay).
  void clear();

  // Editors of the manager's properties come from factory; a browser has one factory per
  // manager (setting another replaces the first).
  template <class PropertyManager>
  void setFactoryForManager(PropertyManager* manager,
                            QtAbstractEditorFactory<PropertyManager>* factory) {
    QtAbstractPropertyManager* abstractManager = manager;
    QtAbstractEditorFactoryBase* abstractFactory = factory;
    if (addFactory(abstractManager, abstractFactory)) factory->addPropertyManager(manager);
  }
  void unsetFactoryForManager(QtAbstractPropertyManager* manager);

  QtBrowserItem* currentItem() const;
  void setCurrentItem(QtBrowserItem* item);

 Q_SIGNALS:
  void currentItemChanged(QtBrowserItem* current);

 public Q_SLOTS:
  QtBrowserItem* addProperty(QtProperty* property);
  QtBrowserItem* insertProperty(QtProperty* property, QtProperty* afterProperty);
  void removeProperty(QtProperty* property);

 protected:
  virtual void itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) = 0;
  virtual void itemRemoved(QtBrowserItem* item) = 0;
  virtual void itemChanged(QtBrowserItem* item) = 0;
  // An editor from the factory set for the property's manager, or null.
  virtual QWidget* createEditor(QtProperty* property, QWidget* parent);

 private:
  bool addFactory(QtAbstractPropertyManager* manager, QtAbstractEditorFactoryBase* factory);

  struct Private;
  friend struct Private;
  std::unique_ptr<Private> d;
};
