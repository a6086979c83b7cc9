#include "qtpropertybrowser.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

// ---- QtProperty ----

QtProperty::QtProperty(QtAbstractPropertyManager* manager) : m_manager(manager) {}

QtProperty::~QtProperty() {
  // Parents first learn that the property leaves them (browsers drop its items), then its
  // own manager forgets it.
  const QList<QtProperty*> parents = m_parents;
  for (QtProperty* parent : parents) {
    parent->m_subProperties.removeAll(this);
    m_parents.removeAll(parent);
    emit parent->m_manager->propertyRemoved(this, parent);
  }
  m_manager->propertyGone(this);
  for (QtProperty* child : m_subProperties) child->m_parents.removeAll(this);
}

QList<QtProperty*> QtProperty::subProperties() const { return m_subProperties; }
QtAbstractPropertyManager* QtProperty::propertyManager() const { return m_manager; }
QString QtProperty::toolTip() const { return m_toolTip; }
QString QtProperty::statusTip() const { return m_statusTip; }
QString QtProperty::whatsThis() const { return m_whatsThis; }
QString QtProperty::propertyName() const { return m_name; }
bool QtProperty::isEnabled() const { return m_enabled; }
bool QtProperty::isModified() const { return m_modified; }
bool QtProperty::hasValue() const { return m_manager->hasValue(this); }
QIcon QtProperty::valueIcon() const { return m_manager->valueIcon(this); }
QString QtProperty::valueText() const { return m_manager->valueText(this); }

namespace {
template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void QtProperty::setToolTip(const QString& text) {
  if (Assign(m_toolTip, text)) propertyChanged();
}
void QtProperty::setStatusTip(const QString& text) {
  if (Assign(m_statusTip, text)) propertyChanged();
}
void QtProperty::setWhatsThis(const QString& text) {
  if (Assign(m_whatsThis, text)) propertyChanged();
}
void QtProperty::setPropertyName(const QString& text) {
  if (Assign(m_name, text)) propertyChanged();
}
void QtProperty::setEnabled(bool enable) {
  if (Assign(m_enabled, enable)) propertyChanged();
}
void QtProperty::setModified(bool modified) {
  if (Assign(m_modified, modified)) propertyChanged();
}

void QtProperty::addSubProperty(QtProperty* property) {
  insertSubProperty(property, m_subProperties.isEmpty() ? nullptr : m_subProperties.last());
}

void QtProperty::insertSubProperty(QtProperty* property, QtProperty* afterProperty) {
  if (!property || property == this || m_subProperties.contains(property)) return;
  // No cycles: this property must not lie below the one inserted.
  QList<QtProperty*> pending{property};
  while (!pending.isEmpty()) {
    QtProperty* p = pending.takeLast();
    if (p == this) return;
    pending += p->m_subProperties;
  }
  const int at = m_subProperties.indexOf(afterProperty);
  QtProperty* after = at >= 0 ? afterProperty : nullptr;
  m_subProperties.insert(at + 1, property);
  property->m_parents.append(this);
  emit m_manager->propertyInserted(property, this, after);
}

void QtProperty::removeSubProperty(QtProperty* property) {
  if (!m_subProperties.removeOne(property)) return;
  property->m_parents.removeAll(this);
  emit m_manager->propertyRemoved(property, this);
}

void QtProperty::propertyChanged() { emit m_manager->propertyChanged(this); }

// ---- QtAbstractPropertyManager ----

QtAbstractPropertyManager::QtAbstractPropertyManager(QObject* parent) : QObject(parent) {}

QtAbstractPropertyManager::~QtAbstractPropertyManager() { clear(); }

QSet<QtProperty*> QtAbstractPropertyManager::properties() const {
  return QSet<QtProperty*>(m_properties.begin(), m_properties.end());
}

void QtAbstractPropertyManager::clear() const {
  // Deleting a property can delete others (sub-properties a manager keeps itself).
  while (!m_properties.isEmpty()) delete m_properties.last();
}

QtProperty* QtAbstractPropertyManager::addProperty(const QString& name) {
  QtProperty* property = createProperty();
  if (!property) return nullptr;
  property->setPropertyName(name);
  m_properties.append(property);
  initializeProperty(property);
  return property;
}

bool QtAbstractPropertyManager::hasValue(const QtProperty*) const { return true; }
QIcon QtAbstractPropertyManager::valueIcon(const QtProperty*) const { return QIcon(); }
QString QtAbstractPropertyManager::valueText(const QtProperty*) const { return QString(); }
void QtAbstractPropertyManager::uninitializeProperty(QtProperty*) {}
QtProperty* QtAbstractPropertyManager::createProperty() { return new QtProperty(this); }

void QtAbstractPropertyManager::propertyGone(QtProperty* property) {
  emit propertyDestroyed(property);
  uninitializeProperty(property);
  m_properties.removeAll(property);
}

// ---- QtAbstractPropertyBrowser ----

namespace {
// Which browsers use a factory for a manager, process-wide: a factory lets go of a manager
// only when no browser uses the pair any more. GUI thread only.
using FactoryViews = QHash<QtAbstractEditorFactoryBase*, QList<QtAbstractPropertyBrowser*>>;
QHash<QtAbstractPropertyManager*, FactoryViews>& ManagerFactoryViews() {
  static QHash<QtAbstractPropertyManager*, FactoryViews> map;
  return map;
}
}  // namespace

struct QtAbstractPropertyBrowser::Private {
  explicit Private(QtAbstractPropertyBrowser* q) : q(q) {}

  struct ManagerLink {
    QList<QtProperty*> shown;  // properties of the manager shown here (once each)
    QList<QMetaObject::Connection> connections;
  };
  struct FactoryLink {
    QPointer<QtAbstractEditorFactoryBase> factory;
    QList<QMetaObject::Connection> connections;  // manager and factory destroyed
  };

  QtAbstractPropertyBrowser* q;
  QList<QtProperty*> topLevel;
  QList<QtBrowserItem*> topLevelItems;
  QHash<QtProperty*, QtBrowserItem*> topLevelItemOf;
  QHash<QtProperty*, QList<QtBrowserItem*>> itemsOf;
  // Every property in the browser with the parents it is shown under (null for top level).
  QHash<QtProperty*, QList<QtProperty*>> parentsOf;
  QHash<QtAbstractPropertyManager*, ManagerLink> managers;
  QHash<QtAbstractPropertyManager*, FactoryLink> factories;
  QtBrowserItem* current = nullptr;

  void insertSubTree(QtProperty* property, QtProperty* parent) {
    auto it = parentsOf.find(property);
    if (it != parentsOf.end()) {
      it->append(parent);
      return;
    }
    parentsOf[property].append(parent);
    QtAbstractPropertyManager* manager = property->propertyManager();
    ManagerLink& link = managers[manager];
    if (link.shown.isEmpty()) connectManager(manager, link);
    link.shown.append(property);
    for (QtProperty* child : property->subProperties()) insertSubTree(child, property);
  }

  void removeSubTree(QtProperty* property, QtProperty* parent) {
    auto it = parentsOf.find(property);
    if (it == parentsOf.end()) return;
    it->removeOne(parent);
    if (!it->isEmpty()) return;
    parentsOf.erase(it);
    QtAbstractPropertyManager* manager = property->propertyManager();
    auto link = managers.find(manager);
    if (link != managers.end()) {
      link->shown.removeOne(property);
      if (link->shown.isEmpty()) {
        for (const auto& c : link->connections) QObject::disconnect(c);
        managers.erase(link);
      }
    }
    for (QtProperty* child : property->subProperties()) removeSubTree(child, property);
  }

  void connectManager(QtAbstractPropertyManager* m, ManagerLink& link) {
    link.connections << QObject::connect(
                            m, &QtAbstractPropertyManager::propertyInserted, q,
                            [this](QtProperty* p, QtProperty* parent, QtProperty* after) {
                              propertyInserted(p, parent, after);
                            })
                     << QObject::connect(m, &QtAbstractPropertyManager::propertyRemoved, q,
                                         [this](QtProperty* p, QtProperty* parent) {
                                           propertyRemoved(p, parent);
                                         })
                     << QObject::connect(m, &QtAbstractPropertyManager::propertyDestroyed, q,
                                         [this](QtProperty* p) { propertyDestroyed(p); })
                     << QObject::connect(m, &QtAbstractPropertyManager::propertyChanged, q,
                                         [this](QtProperty* p) { propertyChanged(p); });
  }

  // Items for property under every item of parent (null: the top level), each after the
  // item of afterProperty under the same parent item; then the items of its sub-tree.
  void createItems(QtProperty* property, QtProperty* parent, QtProperty* afterProperty) {
    if (!parent) {
      createItem(property, nullptr, afterProperty ? topLevelItemOf.value(afterProperty) : nullptr);
      return;
    }
    for (QtBrowserItem* parentItem : itemsOf.value(parent)) {
      QtBrowserItem* afterItem = nullptr;
      if (afterProperty) {
        for (QtBrowserItem* c : parentItem->m_children) {
          if (c->property() == afterProperty) afterItem = c;
        }
      }
      createItem(property, parentItem, afterItem);
    }
  }

  void createItem(QtProperty* property, QtBrowserItem* parentItem, QtBrowserItem* afterItem) {
    auto* item = new QtBrowserItem(q, property, parentItem);
    QList<QtBrowserItem*>& siblings = parentItem ? parentItem->m_children : topLevelItems;
    siblings.insert(siblings.indexOf(afterItem) + 1, item);  // -1 + 1: at the front
    if (!parentItem) topLevelItemOf[property] = item;
    itemsOf[property].append(item);
    q->itemInserted(item, afterItem);
    QtBrowserItem* after = nullptr;
    for (QtProperty* child : property->subProperties()) {
      createItem(child, item, after);
      after = item->m_children.last();
    }
  }

  void removeItems(QtProperty* property, QtProperty* parent) {
    if (!parent) {
      if (QtBrowserItem* item = topLevelItemOf.value(property)) removeItem(item);
      return;
    }
    const QList<QtBrowserItem*> parentItems = itemsOf.value(parent);
    for (QtBrowserItem* parentItem : parentItems) {
      const QList<QtBrowserItem*> children = parentItem->m_children;
      for (QtBrowserItem* c : children) {
        if (c->property() == property) removeItem(c);
      }
    }
  }

  void removeItem(QtBrowserItem* item) {
    const QList<QtBrowserItem*> children = item->m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) removeItem(*it);
    if (current == item) q->setCurrentItem(nullptr);
    q->itemRemoved(item);
    if (QtBrowserItem* parentItem = item->m_parent) {
      parentItem->m_children.removeOne(item);
    } else {
      topLevelItems.removeOne(item);
      topLevelItemOf.remove(item->property());
    }
    auto it = itemsOf.find(item->property());
    if (it != itemsOf.end()) {
      it->removeOne(item);
      if (it->isEmpty()) itemsOf.erase(it);
    }
    delete item;
  }

  void propertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after) {
    if (!parentsOf.contains(parent)) return;
    createItems(property, parent, after);
    insertSubTree(property, parent);
  }

  void propertyRemoved(QtProperty* property, QtProperty* parent) {
    if (!parentsOf.contains(parent)) return;
    removeItems(property, parent);
    removeSubTree(property, parent);
  }

  void propertyDestroyed(QtProperty* property) {
    if (topLevel.contains(property)) q->removeProperty(property);
  }

  void propertyChanged(QtProperty* property) {
    for (QtBrowserItem* item : itemsOf.value(property)) q->itemChanged(item);
  }

  // Forgets the pair manager-factory of this browser; the factory lets go of the manager
  // when no other browser uses the pair.
  void dropFactory(QtAbstractPropertyManager* manager) {
    auto it = factories.find(manager);
    if (it == factories.end()) return;
    for (const auto& c : it->connections) QObject::disconnect(c);
    QtAbstractEditorFactoryBase* factory = it->factory.data();
    factories.erase(it);
    auto& views = ManagerFactoryViews();
    auto mv = views.find(manager);
    if (mv == views.end()) return;
    for (auto fv = mv->begin(); fv != mv->end();) {
      fv->removeAll(q);
      if (fv->isEmpty()) {
        if (fv.key() == factory) factory->breakConnection(manager);
        fv = mv->erase(fv);
      } else {
        ++fv;
      }
    }
    if (mv->isEmpty()) views.erase(mv);
  }
};

QtAbstractPropertyBrowser::QtAbstractPropertyBrowser(QWidget* parent)
    : QWidget(parent), d(new Private(this)) {}

QtAbstractPropertyBrowser::~QtAbstractPropertyBrowser() {
  // Subclasses have cleared their own items already; what is left is bookkeeping.
  const QList<QtBrowserItem*> items = d->topLevelItems;
  for (QtBrowserItem* item : items) {
    // The items' views are gone: delete the items without calling back.
    QList<QtBrowserItem*> pending{item};
    while (!pending.isEmpty()) {
      QtBrowserItem* i = pending.takeLast();
      pending += i->m_children;
      delete i;
    }
  }
  d->topLevelItems.clear();
  d->topLevelItemOf.clear();
  d->itemsOf.clear();
  d->current = nullptr;
  for (auto& link : d->managers) {
    for (const auto& c : link.connections) QObject::disconnect(c);
  }
  d->managers.clear();
  const QList<QtAbstractPropertyManager*> managers = d->factories.keys();
  for (QtAbstractPropertyManager* m : managers) d->dropFactory(m);
}

QList<QtProperty*> QtAbstractPropertyBrowser::properties() const { return d->topLevel; }

QList<QtBrowserItem*> QtAbstractPropertyBrowser::items(QtProperty* property) const {
  return d->itemsOf.value(property);
}

QtBrowserItem* QtAbstractPropertyBrowser::topLevelItem(QtProperty* property) const {
  return d->topLevelItemOf.value(property);
}

QList<QtBrowserItem*> QtAbstractPropertyBrowser::topLevelItems() const { return d->topLevelItems; }

void QtAbstractPropertyBrowser::clear() {
  const QList<QtProperty*> props = d->topLevel;
  for (auto it = props.rbegin(); it != props.rend(); ++it) removeProperty(*it);
}

QtBrowserItem* QtAbstractPropertyBrowser::addProperty(QtProperty* property) {
  return insertProperty(property, d->topLevel.isEmpty() ? nullptr : d->topLevel.last());
}

QtBrowserItem* QtAbstractPropertyBrowser::insertProperty(QtProperty* property,
                                                         QtProperty* afterProperty) {
  if (!property || d->topLevel.contains(property)) return nullptr;
  const int at = d->topLevel.indexOf(afterProperty);
  QtProperty* after = at >= 0 ? afterProperty : nullptr;
  d->topLevel.insert(at + 1, property);
  d->createItems(property, nullptr, after);
  d->insertSubTree(property, nullptr);
  return topLevelItem(property);
}

void QtAbstractPropertyBrowser::removeProperty(QtProperty* property) {
  if (!d->topLevel.removeOne(property)) return;
  d->removeItems(property, nullptr);
  d->removeSubTree(property, nullptr);
}

bool QtAbstractPropertyBrowser::addFactory(QtAbstractPropertyManager* manager,
                                           QtAbstractEditorFactoryBase* factory) {
  if (!manager || !factory) return false;
  auto it = d->factories.find(manager);
  if (it != d->factories.end()) {
    if (it->factory == factory) return false;
    unsetFactoryForManager(manager);
  }
  Private::FactoryLink link;
  link.factory = factory;
  // Neither a destroyed manager nor a destroyed factory stays in the tables.
  link.connections << connect(manager, &QObject::destroyed, this, [this, manager] {
    auto f = d->factories.find(manager);
    if (f != d->factories.end()) {
      for (const auto& c : f->connections) disconnect(c);
      d->factories.erase(f);
    }
    ManagerFactoryViews().remove(manager);
  });
  link.connections << connect(factory, &QObject::destroyed, this, [this, manager, factory] {
    auto f = d->factories.find(manager);
    if (f != d->factories.end()) {
      for (const auto& c : f->connections) disconnect(c);
      d->factories.erase(f);
    }
    auto mv = ManagerFactoryViews().find(manager);
    if (mv != ManagerFactoryViews().end()) {
      mv->remove(factory);
      if (mv->isEmpty()) ManagerFactoryViews().erase(mv);
    }
  });
  d->factories.insert(manager, link);
  QList<QtAbstractPropertyBrowser*>& views = ManagerFactoryViews()[manager][factory];
  if (!views.contains(this)) views.append(this);
  return true;
}

void QtAbstractPropertyBrowser::unsetFactoryForManager(QtAbstractPropertyManager* manager) {
  d->dropFactory(manager);
}

QtBrowserItem* QtAbstractPropertyBrowser::currentItem() const { return d->current; }

void QtAbstractPropertyBrowser::setCurrentItem(QtBrowserItem* item) {
  if (d->current == item) return;
  d->current = item;
  emit currentItemChanged(item);
}

QWidget* QtAbstractPropertyBrowser::createEditor(QtProperty* property, QWidget* parent) {
  if (!property) return nullptr;
  const auto it = d->factories.constFind(property->propertyManager());
  if (it == d->factories.constEnd() || !it->factory) return nullptr;
  return it->factory->createEditor(property, parent);
}
