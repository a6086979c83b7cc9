#pragma once
// File-path editors (QtFilePathEdit) for FilePathManager properties.
#include <memory>

#include "FilePathManager.h"

class JXCORE_EXPORT QtFilePathEditFactory : public QtAbstractEditorFactory<FilePathManager> {
  Q_OBJECT

 public:
  explicit QtFilePathEditFactory(QObject* parent = nullptr);
  ~QtFilePathEditFactory() override;

 protected:
  void connectPropertyManager(FilePathManager* manager) override;
  QWidget* createEditor(FilePathManager* manager, QtProperty* property, QWidget* parent) override;
  void disconnectPropertyManager(FilePathManager* manager) override;

 private Q_SLOTS:
  void slotPropertyChanged(QtProperty* property, const QString& value);
  void slotFilterChanged(QtProperty* property, const QString& filter);
  void slotSetValue(const QString& value);
  void slotEditorDestroyed(QObject* object);

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
