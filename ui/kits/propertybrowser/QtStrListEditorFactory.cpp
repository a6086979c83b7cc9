#include "QtStrListEditorFactory.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "private/ComboItems.h"
#include "private/EditorBook.h"

struct QtStrListEditorFactory::Private {
  EditorBook<QComboBox> book;
};

QtStrListEditorFactory::QtStrListEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtStrListPropertyManager>(parent), d(new Private) {}

QtStrListEditorFactory::~QtStrListEditorFactory() = default;

void QtStrListEditorFactory::connectPropertyManager(QtStrListPropertyManager* manager) {
  connect(manager, &QtStrListPropertyManager::valueChanged, this,
          &QtStrListEditorFactory::slotPropertyChanged);
  connect(manager, &QtStrListPropertyManager::enumNamesChanged, this,
          &QtStrListEditorFactory::slotStrListNamesChanged);
  connect(manager, &QtStrListPropertyManager::enumIconsChanged, this,
          &QtStrListEditorFactory::slotStrListIconsChanged);
  connect(manager, &QtStrListPropertyManager::ReadOnlyChanged, this,
          &QtStrListEditorFactory::slotStrListReadOnlyChanged);
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtStrListEditorFactory::createEditor(QtStrListPropertyManager* manager,
                                              QtProperty* property, QWidget* parent) {
  auto* editor = new QComboBox(parent);
  editor->setEditable(!manager->isReadOnly(property));
  editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  editor->setMinimumContentsLength(1);
  editor->setInsertPolicy(QComboBox::NoInsert);
  jxkit::FillCombo(editor, manager->enumNames(property), manager->enumIcons(property));
  editor->setCurrentText(manager->value(property));
  d->book.add(property, editor);
  connect(editor, &QComboBox::currentTextChanged, this, &QtStrListEditorFactory::slotSetValue);
  connect(editor, &QObject::destroyed, this, &QtStrListEditorFactory::slotEditorDestroyed);
  return editor;
}

void QtStrListEditorFactory::disconnectPropertyManager(QtStrListPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

void QtStrListEditorFactory::slotPropertyChanged(QtProperty* property, const QString& value) {
  for (QComboBox* editor : d->book.editors(property)) {
    const QSignalBlocker block(editor);
    // A read-only editor shows the value by choosing it among its items.
    editor->setCurrentText(value);
  }
}

void QtStrListEditorFactory::slotStrListNamesChanged(QtProperty* property, QStringList names) {
  const QList<QComboBox*> editors = d->book.editors(property);
  QtStrListPropertyManager* manager = propertyManager(property);
  if (editors.isEmpty() || !manager) return;
  const QMap<int, QIcon> icons = manager->enumIcons(property);
  const QString value = manager->value(property);
  for (QComboBox* editor : editors) {
    const QSignalBlocker block(editor);
    jxkit::FillCombo(editor, names, icons);
    editor->setCurrentText(value);
  }
}

void QtStrListEditorFactory::slotStrListIconsChanged(QtProperty* property,
                                                     const QMap<int, QIcon>& icons) {
  const QList<QComboBox*> editors = d->book.editors(property);
  QtStrListPropertyManager* manager = propertyManager(property);
  if (editors.isEmpty() || !manager) return;
  const int count = manager->enumNames(property).count();
  for (QComboBox* editor : editors) {
    const QSignalBlocker block(editor);
    jxkit::SetComboIcons(editor, count, icons);
  }
}

void QtStrListEditorFactory::slotStrListReadOnlyChanged(QtProperty* property, bool readOnly) {
  const QList<QComboBox*> editors = d->book.editors(property);
  QtStrListPropertyManager* manager = propertyManager(property);
  if (editors.isEmpty() || !manager) return;
  for (QComboBox* editor : editors) {
    const QSignalBlocker block(editor);
    editor->setEditable(!readOnly);
  }
}

void QtStrListEditorFactory::slotSetValue(const QString& text) {
  QtProperty* property = d->book.property(sender());
  if (QtStrListPropertyManager* manager = propertyManager(property))
    manager->setValue(property, text);
}

void QtStrListEditorFactory::slotEditorDestroyed(QObject* object) { d->book.removeEditor(object); }
