#include "qtgroupboxpropertybrowser.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The widgets of one item: a row (label and editor) for a property with a value, a group box
// for its sub-properties (or for a property without a value).
struct Entry {
  QLabel* label = nullptr;
  QPointer<QWidget> editor;  // the factory's editor, or a label with the value text
  bool editorIsLabel = false;
  QGroupBox* group = nullptr;
  QFormLayout* groupLayout = nullptr;
};
}  // namespace

struct QtGroupBoxPropertyBrowser::Private {
  explicit Private(QtGroupBoxPropertyBrowser* q) : q(q) {}

  QtGroupBoxPropertyBrowser* q;
  QWidget* top = nullptr;
  QFormLayout* topLayout = nullptr;
  QHash<QtBrowserItem*, Entry> entries;

  QFormLayout* layoutFor(QtBrowserItem* parent) {
    if (!parent) return topLayout;
    Entry& e = entries[parent];
    if (!e.group) makeGroup(parent, e);
    return e.groupLayout;
  }

  // Rows the item's earlier siblings take in their layout: one each, one more for the group
  // box of a property with a value and sub-properties.
  int rowOf(QtBrowserItem* item) {
    const QList<QtBrowserItem*> siblings =
        item->parent() ? item->parent()->children() : q->topLevelItems();
    int row = 0;
    for (QtBrowserItem* s : siblings) {
      if (s == item) break;
      const auto it = entries.constFind(s);
      if (it == entries.constEnd()) continue;
      row += (it->label ? 1 : 0) + (it->group ? 1 : 0);
    }
    return row;
  }

  void makeGroup(QtBrowserItem* item, Entry& e) {
    e.group = new QGroupBox(item->property()->propertyName());
    e.groupLayout = new QFormLayout(e.group);
    QFormLayout* layout = layoutFor(item->parent());
    layout->insertRow(rowOf(item) + (e.label ? 1 : 0), e.group);
  }

  void update(QtBrowserItem* item) {
    Entry& e = entries[item];
    QtProperty* p = item->property();
    if (e.label) {
      e.label->setText(p->propertyName());
      e.label->setToolTip(p->toolTip());
      e.label->setEnabled(p->isEnabled());
      QFont f = e.label->font();
      f.setBold(p->isModified());
      e.label->setFont(f);
    }
    if (e.editorIsLabel && e.editor) static_cast<QLabel*>(e.editor.data())->setText(p->valueText());
    if (e.editor) e.editor->setEnabled(p->isEnabled());
    if (e.group) {
      e.group->setTitle(p->propertyName());
      e.group->setEnabled(p->isEnabled());
    }
  }
};

QtGroupBoxPropertyBrowser::QtGroupBoxPropertyBrowser(QWidget* parent)
    : QtAbstractPropertyBrowser(parent), d(new Private(this)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  d->top = new QWidget(this);
  d->topLayout = new QFormLayout(d->top);
  outer->addWidget(d->top);
  outer->addStretch();
}

QtGroupBoxPropertyBrowser::~QtGroupBoxPropertyBrowser() {
  d->entries.clear();
  delete d->top;
}

void QtGroupBoxPropertyBrowser::itemInserted(QtBrowserItem* item, QtBrowserItem*) {
  QtProperty* p = item->property();
  QFormLayout* layout = d->layoutFor(item->parent());
  const int row = d->rowOf(item);
  Entry& e = d->entries[item];
  if (p->hasValue()) {
    e.label = new QLabel;
    QWidget* editor = createEditor(p, nullptr);
    if (!editor) {
      editor = new QLabel;
      e.editorIsLabel = true;
    }
    e.editor = editor;
    layout->insertRow(row, e.label, editor);
  } else {
    d->makeGroup(item, e);
  }
  d->update(item);
}

void QtGroupBoxPropertyBrowser::itemRemoved(QtBrowserItem* item) {
  const auto it = d->entries.find(item);
  if (it == d->entries.end()) return;
  Entry e = *it;
  d->entries.erase(it);
  // The widgets own nothing of the browser: deleting them empties their rows.
  delete e.group;
  delete e.label;
  delete e.editor.data();
  QFormLayout* layout =
      item->parent() ? d->entries.value(item->parent()).groupLayout : d->topLayout;
  if (!layout) return;
  for (int row = layout->rowCount() - 1; row >= 0; --row) {
    if (!layout->itemAt(row, QFormLayout::LabelRole) &&
        !layout->itemAt(row, QFormLayout::FieldRole) &&
        !layout->itemAt(row, QFormLayout::SpanningRole))
      layout->removeRow(row);
  }
}

void QtGroupBoxPropertyBrowser::itemChanged(QtBrowserItem* item) { d->update(item); }
