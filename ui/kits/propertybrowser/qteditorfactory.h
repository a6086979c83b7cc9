#pragma once
// The kit's editor factories: check box, spin boxes, line edit, combo box and the colour
// editor. Each editor shows its property's value at once, passes the user's changes to the
// manager and follows the manager's later changes (with its own signals blocked).
#include <QColor>
#include <QPointer>
#include <memory>

#include "qtpropertymanager.h"

class QLabel;
class QToolButton;

class JXCORE_EXPORT QtCheckBoxFactory : public QtAbstractEditorFactory<QtBoolPropertyManager> {
  Q_OBJECT

 public:
  explicit QtCheckBoxFactory(QObject* parent = nullptr);
  ~QtCheckBoxFactory() override;

 protected:
  void connectPropertyManager(QtBoolPropertyManager* manager) override;
  QWidget* createEditor(QtBoolPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtBoolPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

class JXCORE_EXPORT QtSpinBoxFactory : public QtAbstractEditorFactory<QtIntPropertyManager> {
  Q_OBJECT

 public:
  explicit QtSpinBoxFactory(QObject* parent = nullptr);
  ~QtSpinBoxFactory() override;

 protected:
  void connectPropertyManager(QtIntPropertyManager* manager) override;
  QWidget* createEditor(QtIntPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtIntPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

class JXCORE_EXPORT QtDoubleSpinBoxFactory
    : public QtAbstractEditorFactory<QtDoublePropertyManager> {
  Q_OBJECT

 public:
  explicit QtDoubleSpinBoxFactory(QObject* parent = nullptr);
  ~QtDoubleSpinBoxFactory() override;

 protected:
  void connectPropertyManager(QtDoublePropertyManager* manager) override;
  QWidget* createEditor(QtDoublePropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtDoublePropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

// A line edit; a regular expression of the property becomes its validator.
class JXCORE_EXPORT QtLineEditFactory : public QtAbstractEditorFactory<QtStringPropertyManager> {
  Q_OBJECT

 public:
  explicit QtLineEditFactory(QObject* parent = nullptr);
  ~QtLineEditFactory() override;

 protected:
  void connectPropertyManager(QtStringPropertyManager* manager) override;
  QWidget* createEditor(QtStringPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtStringPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

class JXCORE_EXPORT QtEnumEditorFactory : public QtAbstractEditorFactory<QtEnumPropertyManager> {
  Q_OBJECT

 public:
  explicit QtEnumEditorFactory(QObject* parent = nullptr);
  ~QtEnumEditorFactory() override;

 protected:
  void connectPropertyManager(QtEnumPropertyManager* manager) override;
  QWidget* createEditor(QtEnumPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtEnumPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

// The colour editor: the colour's swatch and text, a button that opens the colour dialog and
// a button that resets the colour to its manager's default.
class JXCORE_EXPORT QtColorEditWidget : public QWidget {
  Q_OBJECT

 public:
  // The manager and property whose default the reset button takes; either may be null.
  QtColorEditWidget(QtColorPropertyManager* manager, QtProperty* property,
                    QWidget* parent = nullptr);
  ~QtColorEditWidget() override;

  QColor value() const { return m_color; }
  QtColorPropertyManager* colorManager() const { return m_manager; }
  QtProperty* colorProperty() const { return m_property; }

 public Q_SLOTS:
  void setValue(const QColor& value);
  // Opens the colour dialog (alpha shown); a different valid colour is taken and marks the
  // property as modified.
  void buttonClicked();
  // Takes the manager's default colour and marks the property as modified.
  void btDefaultClicked();

 Q_SIGNALS:
  void valueChanged(const QColor& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takeColor(const QColor& color);

  QPointer<QtColorPropertyManager> m_manager;
  QtProperty* m_property;  // cleared when the manager destroys it
  QColor m_color;
  QLabel* m_pixmapLabel;
  QLabel* m_label;
  QToolButton* m_button;
  QToolButton* m_defaultButton;
};

class JXCORE_EXPORT QtColorEditorFactory : public QtAbstractEditorFactory<QtColorPropertyManager> {
  Q_OBJECT

 public:
  explicit QtColorEditorFactory(QObject* parent = nullptr);
  ~QtColorEditorFactory() override;

 protected:
  void connectPropertyManager(QtColorPropertyManager* manager) override;
  QWidget* createEditor(QtColorPropertyManager* manager, QtProperty* property,
                        QWidget* parent) override;
  void disconnectPropertyManager(QtColorPropertyManager* manager) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
