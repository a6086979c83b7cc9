#pragma once
// A property browser that shows properties as a two-column tree (name, value); a property's
// editor opens in place when its value is clicked or F2, Return or Space is pressed on it.
#include <QColor>
#include <memory>

#include "qtpropertybrowser.h"

class JXCORE_EXPORT QtTreePropertyBrowser : public QtAbstractPropertyBrowser {
  Q_OBJECT
  Q_PROPERTY(int indentation READ indentation WRITE setIndentation)
  Q_PROPERTY(bool rootIsDecorated READ rootIsDecorated WRITE setRootIsDecorated)
  Q_PROPERTY(bool alternatingRowColors READ alternatingRowColors WRITE setAlternatingRowColors)
  Q_PROPERTY(bool headerVisible READ isHeaderVisible WRITE setHeaderVisible)
  Q_PROPERTY(ResizeMode resizeMode READ resizeMode WRITE setResizeMode)
  Q_PROPERTY(int splitterPosition READ splitterPosition WRITE setSplitterPosition)
  Q_PROPERTY(bool propertiesWithoutValueMarked READ propertiesWithoutValueMarked WRITE
                 setPropertiesWithoutValueMarked)

 public:
  enum ResizeMode { Interactive, Stretch, Fixed, ResizeToContents };
  Q_ENUM(ResizeMode)

  explicit QtTreePropertyBrowser(QWidget* parent = nullptr);
  ~QtTreePropertyBrowser() override;

  int indentation() const;
  void setIndentation(int i);

  bool rootIsDecorated() const;
  void setRootIsDecorated(bool show);

  bool alternatingRowColors() const;
  void setAlternatingRowColors(bool enable);

  bool isHeaderVisible() const;
  void setHeaderVisible(bool visible);

  ResizeMode resizeMode() const;
  void setResizeMode(ResizeMode mode);

  // The width of the name column.
  int splitterPosition() const;
  void setSplitterPosition(int position);

  void setExpanded(QtBrowserItem* item, bool expanded);
  bool isExpanded(QtBrowserItem* item) const;

  bool isItemVisible(QtBrowserItem* item) const;
  void setItemVisible(QtBrowserItem* item, bool visible);

  // A row's own background; an invalid colour takes the parent's (calculatedBackgroundColor).
  void setBackgroundColor(QtBrowserItem* item, const QColor& color);
  QColor backgroundColor(QtBrowserItem* item) const;
  QColor calculatedBackgroundColor(QtBrowserItem* item) const;

  // Rows of properties without a value are drawn in the palette's dark colours.
  void setPropertiesWithoutValueMarked(bool mark);
  bool propertiesWithoutValueMarked() const;

  void editItem(QtBrowserItem* item);

 Q_SIGNALS:
  void collapsed(QtBrowserItem* item);
  void expanded(QtBrowserItem* item);

 protected:
  void itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) override;
  void itemRemoved(QtBrowserItem* item) override;
  void itemChanged(QtBrowserItem* item) override;

 private:
  // A nested class takes the browser's visibility: its internals stay out of the library's
  // symbols.
  struct JXCORE_NO_EXPORT Private;
  friend struct Private;
  std::unique_ptr<Private> d;
};
