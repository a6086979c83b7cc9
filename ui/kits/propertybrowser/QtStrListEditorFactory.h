#pragma once
// Combo-box editors for string-list properties: the choices with their icons, editable text
// unless the property is read-only.
#include <QIcon>
#include <QMap>
#include <QStringList>
#include <memory>

#include "QtStrListPropertyManager.h"

class JXCORE_EXPORT QtStrListEditorFactory
    : public QtAbstractEditorFactory<QtStrListPropertyManager> {
  Q_OBJECT

 public:
  explicit QtStrListEditorFactory(QObject* parent = nullptr);
  ~QtStrListEditorFactory() override;

 protected:
  void connectPropertyManager(QtStrListPropertyManager* manager) override;
  QWidget* createEditor(QtStrListPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtStrListPropertyManager* manager) override;

 private Q_SLOTS:
  void slotPropertyChanged(QtProperty* property, const QString& value);
  void slotStrListNamesChanged(QtProperty* property, QStringList names);
  void slotStrListIconsChanged(QtProperty* property, const QMap<int, QIcon>& icons);
  void slotStrListReadOnlyChanged(QtProperty* property, bool readOnly);
  void slotSetValue(const QString& text);
  void slotEditorDestroyed(QObject* object);

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
