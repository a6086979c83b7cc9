#include "QtStrListEditorFactory.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "private/ComboItems.h"
#include "private/EditorBook.h"

namespace {

// The editor: with no choice current it writes its placeholder text, which QComboBox of Qt 5.15
// keeps but does not paint.
class StrListCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (currentIndex() >= 0 || isEditable() || placeholderText().isEmpty()) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = placeholderText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

// Shows the property's value. A read-only editor whose value is not one of its choices shows
// no choice, with the value as its placeholder: left on a choice it would show a value that is
// not the property's, and picking that choice would change nothing.
void ShowValue(QComboBox* editor, const QString& value) {
  if (editor->isEditable()) {
    editor->setPlaceholderText(QString());
    editor->setCurrentText(value);
    return;
  }
  const int index = editor->findText(value);
  editor->setPlaceholderText(index < 0 ? value : QString());
  editor->setCurrentIndex(index);
}

}  // namespace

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
  auto* editor = new StrListCombo(parent);
  editor->setEditable(!manager->isReadOnly(property));
  editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  editor->setMinimumContentsLength(1);
  editor->setInsertPolicy(QComboBox::NoInsert);
  jxkit::FillCombo(editor, manager->enumNames(property), manager->enumIcons(property));
  ShowValue(editor, manager->value(property));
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
    ShowValue(editor, value);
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
    ShowValue(editor, value);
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
    ShowValue(editor, manager->value(property));
  }
}

void QtStrListEditorFactory::slotSetValue(const QString& text) {
  QtProperty* property = d->book.property(sender());
  if (QtStrListPropertyManager* manager = propertyManager(property))
    manager->setValue(property, text);
}

void QtStrListEditorFactory::slotEditorDestroyed(QObject* object) { d->book.removeEditor(object); }
