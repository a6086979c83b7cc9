#pragma once
// What the kit tests share: the kits' pointer types in signal spies, and the rows of a tree
// browser.
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMap>
#include <QMetaType>
#include <QTreeWidget>

#include "qtpropertybrowser.h"

Q_DECLARE_METATYPE(QtProperty*)
Q_DECLARE_METATYPE(QtBrowserItem*)

namespace jxkittest {

inline bool RegisterTypes() {
  qRegisterMetaType<QtProperty*>("QtProperty*");
  qRegisterMetaType<QtBrowserItem*>("QtBrowserItem*");
  qRegisterMetaType<QMap<int, QIcon>>("QMap<int,QIcon>");
  return true;
}
static const bool kTypesRegistered = RegisterTypes();

inline QTreeWidget* Tree(QWidget* browser) {
  return browser->findChild<QTreeWidget*>(QStringLiteral("propertyTree"));
}

inline QTreeWidgetItem* Row(QTreeWidget* tree, const QString& name) {
  const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
  return items.isEmpty() ? nullptr : items.first();
}

// A point in the value column of a row, in the tree's viewport.
inline QPoint ValuePoint(QTreeWidget* tree, QTreeWidgetItem* row) {
  const QRect r = tree->visualItemRect(row);
  return QPoint(tree->header()->sectionViewportPosition(1) + 12, r.center().y());
}

inline QPoint NamePoint(QTreeWidget* tree, QTreeWidgetItem* row) {
  const QRect r = tree->visualItemRect(row);
  return QPoint(tree->header()->sectionViewportPosition(0) + 40, r.center().y());
}

}  // namespace jxkittest
