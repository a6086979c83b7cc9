#pragma once
// A property browser that lays properties out as a form: a property without a value is a
// group box holding its sub-properties; one with a value is a row of its name and editor,
// followed by a group box of its sub-properties when it has any.
#include <memory>

#include "qtpropertybrowser.h"

class JXCORE_EXPORT QtGroupBoxPropertyBrowser : public QtAbstractPropertyBrowser {
  Q_OBJECT

 public:
  explicit QtGroupBoxPropertyBrowser(QWidget* parent = nullptr);
  ~QtGroupBoxPropertyBrowser() override;

 protected:
  void itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) override;
  void itemRemoved(QtBrowserItem* item) override;
  void itemChanged(QtBrowserItem* item) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
};
