#include "QtFilePathEditFactory.h"

#include "QtFilePathEdit.h"
#include "private/EditorBook.h"

struct QtFilePathEditFactory::Private {
  EditorBook<QtFilePathEdit> book;
};

QtFilePathEditFactory::QtFilePathEditFactory(QObject* parent)
    : QtAbstractEditorFactory<FilePathManager>(parent), d(new Private) {}

QtFilePathEditFactory::~QtFilePathEditFactory() = default;

void QtFilePathEditFactory::connectPropertyManager(FilePathManager* manager) {
  connect(manager, &FilePathManager::valueChanged, this,
          &QtFilePathEditFactory::slotPropertyChanged);
  connect(manager, &FilePathManager::filterChanged, this,
          &QtFilePathEditFactory::slotFilterChanged);
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtFilePathEditFactory::createEditor(FilePathManager* manager, QtProperty* property,
                                             QWidget* parent) {
  auto* editor = new QtFilePathEdit(parent);
  editor->setFilePath(manager->value(property));
  editor->setFilter(manager->filter(property));
  d->book.add(property, editor);
  connect(editor, &QtFilePathEdit::filePathChanged, this, &QtFilePathEditFactory::slotSetValue);
  connect(editor, &QObject::destroyed, this, &QtFilePathEditFactory::slotEditorDestroyed);
  return editor;
}

void QtFilePathEditFactory::disconnectPropertyManager(FilePathManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

void QtFilePathEditFactory::slotPropertyChanged(QtProperty* property, const QString& value) {
  for (QtFilePathEdit* editor : d->book.editors(property)) {
    if (editor->filePath() != value) editor->setFilePath(value);
  }
}

void QtFilePathEditFactory::slotFilterChanged(QtProperty* property, const QString& filter) {
  for (QtFilePathEdit* editor : d->book.editors(property)) editor->setFilter(filter);
}

void QtFilePathEditFactory::slotSetValue(const QString& value) {
  QtProperty* property = d->book.property(sender());
  if (FilePathManager* manager = propertyManager(property)) manager->setValue(property, value);
}

void QtFilePathEditFactory::slotEditorDestroyed(QObject* object) { d->book.removeEditor(object); }
