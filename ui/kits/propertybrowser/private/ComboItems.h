#pragma once
// The items of the enum and string-list editors: names with an icon each.
#include <QComboBox>
#include <QIcon>
#include <QMap>
#include <QStringList>

namespace jxkit {

// Puts the names in the combo box in place of its items, each with its icon.
inline void FillCombo(QComboBox* combo, const QStringList& names, const QMap<int, QIcon>& icons) {
  combo->clear();
  combo->addItems(names);
  for (int i = 0; i < names.count(); ++i) combo->setItemIcon(i, icons.value(i));
}

// Gives the first count items their new icons.
inline void SetComboIcons(QComboBox* combo, int count, const QMap<int, QIcon>& icons) {
  for (int i = 0; i < count && i < combo->count(); ++i) combo->setItemIcon(i, icons.value(i));
}

}  // namespace jxkit
