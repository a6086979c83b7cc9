#include "qttreepropertybrowser.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include "Translate.h"

namespace {

class PropertyTreeView;

// What the tree view and its delegate share with the browser.
struct TreeState {
  virtual ~TreeState() = default;
  virtual QWidget* createEditor(QtProperty* property, QWidget* parent) = 0;

  PropertyTreeView* tree = nullptr;
  QHash<QtBrowserItem*, QTreeWidgetItem*> treeOf;
  QHash<QTreeWidgetItem*, QtBrowserItem*> browserOf;
  QHash<QtBrowserItem*, QColor> colors;
  QTreeWidgetItem* editedItem = nullptr;  // the row whose editor is open
  bool markWithoutValue = false;

  QtBrowserItem* browserItem(const QModelIndex& index) const;
  bool hasValue(QTreeWidgetItem* item) const {
    QtBrowserItem* b = browserOf.value(item);
    return b && b->property()->hasValue();
  }
  QColor calculatedColor(QtBrowserItem* item) const {
    for (QtBrowserItem* i = item; i; i = i->parent()) {
      const QColor c = colors.value(i);
      if (c.isValid()) return c;
    }
    return QColor();
  }
  bool editable(QTreeWidgetItem* item) const {
    const Qt::ItemFlags need = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return item && (item->flags() & need) == need && hasValue(item);
  }
};

}  // namespace

namespace {

QColor GridColor(const QWidget* w, const QStyleOptionViewItem& opt) {
  return QColor(static_cast<QRgb>(w->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, w)));
}

class PropertyTreeView : public QTreeWidget {
 public:
  PropertyTreeView(TreeState* d, QWidget* parent) : QTreeWidget(parent), d(d) {
    setObjectName(QStringLiteral("propertyTree"));
  }

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    QtBrowserItem* item = d->browserItem(index);
    const bool hasValue = item && item->property()->hasValue();
    if (!hasValue && d->markWithoutValue) {
      const QColor c = option.palette.color(QPalette::Dark);
      painter->fillRect(option.rect, c);
      opt.palette.setColor(QPalette::AlternateBase, c);
    } else if (item) {
      const QColor c = d->calculatedColor(item);
      if (c.isValid()) {
        painter->fillRect(option.rect, c);
        opt.palette.setColor(QPalette::AlternateBase, c.lighter(112));
      }
    }
    QTreeWidget::drawRow(painter, opt, index);
    painter->save();
    painter->setPen(GridColor(this, opt));
    painter->drawLine(opt.rect.x(), opt.rect.bottom(), opt.rect.right(), opt.rect.bottom());
    painter->restore();
  }

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
      case Qt::Key_F2:
        if (!d->editedItem && d->editable(currentItem())) {
          event->accept();
          QModelIndex index = currentIndex();
          if (index.column() == 0) {
            index = index.sibling(index.row(), 1);
            setCurrentIndex(index);
          }
          edit(index);
          return;
        }
        break;
      default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    QTreeWidget::mousePressEvent(event);
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item || item == d->editedItem || event->button() != Qt::LeftButton) return;
    // A click on the value opens the editor at once.
    if (header()->logicalIndexAt(event->pos().x()) == 1 && d->editable(item)) {
      editItem(item, 1);
    } else if (!d->hasValue(item) && d->markWithoutValue && !rootIsDecorated() &&
               event->pos().x() + header()->offset() < 20) {
      item->setExpanded(!item->isExpanded());
    }
  }

 public:
  using QTreeWidget::itemFromIndex;

 private:
  TreeState* d;
};

QtBrowserItem* TreeState::browserItem(const QModelIndex& index) const {
  return browserOf.value(tree->itemFromIndex(index));
}

class PropertyDelegate : public QItemDelegate {
 public:
  PropertyDelegate(TreeState* d, QObject* parent) : QItemDelegate(parent), d(d) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    if (index.column() != 1) return nullptr;
    QtBrowserItem* item = d->browserItem(index);
    // A disabled property (or one below a disabled parent) is not edited.
    if (!item || !(index.flags() & Qt::ItemIsEnabled)) return nullptr;
    QWidget* editor = d->createEditor(item->property(), parent);
    if (!editor) return nullptr;
    editor->setAutoFillBackground(true);
    editor->installEventFilter(const_cast<PropertyDelegate*>(this));
    QTreeWidgetItem* row = d->treeOf.value(item);
    d->editedItem = row;
    QObject::connect(editor, &QObject::destroyed, this, [this, row] {
      if (d->editedItem == row) d->editedItem = nullptr;
    });
    return editor;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
  }

  // The editors talk to their managers directly: nothing passes through the model.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void setEditorData(QWidget*, const QModelIndex&) const override {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    QtBrowserItem* item = d->browserItem(index);
    const bool hasValue = item && item->property()->hasValue();
    if (item && (index.column() == 0 || !hasValue) && item->property()->isModified()) {
      opt.font.setBold(true);
      opt.fontMetrics = QFontMetrics(opt.font);
    }
    if (!hasValue && d->markWithoutValue) {
      opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::BrightText));
    } else if (item) {
      const QColor c = d->calculatedColor(item);
      if (c.isValid()) {
        painter->fillRect(option.rect,
                          (opt.features & QStyleOptionViewItem::Alternate) ? c.lighter(112) : c);
      }
    }
    opt.state &= ~QStyle::State_HasFocus;
    QItemDelegate::paint(painter, opt, index);
    painter->save();
    painter->setPen(GridColor(qobject_cast<QWidget*>(parent()), opt));
    painter->drawLine(opt.rect.right(), opt.rect.y(), opt.rect.right(), opt.rect.bottom());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QItemDelegate::sizeHint(option, index) + QSize(3, 4);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    // A dialog the editor opens takes the focus: the editor stays.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
      return false;
    return QItemDelegate::eventFilter(object, event);
  }

 private:
  TreeState* d;
};

QHeaderView::ResizeMode HeaderMode(QtTreePropertyBrowser::ResizeMode mode) {
  switch (mode) {
    case QtTreePropertyBrowser::Interactive:
      return QHeaderView::Interactive;
    case QtTreePropertyBrowser::Fixed:
      return QHeaderView::Fixed;
    case QtTreePropertyBrowser::ResizeToContents:
      return QHeaderView::ResizeToContents;
    case QtTreePropertyBrowser::Stretch:
      break;
  }
  return QHeaderView::Stretch;
}

}  // namespace

struct QtTreePropertyBrowser::Private : TreeState {
  explicit Private(QtTreePropertyBrowser* q) : q(q) {}

  QWidget* createEditor(QtProperty* property, QWidget* parent) override {
    return q->createEditor(property, parent);
  }
  void updateItem(QtBrowserItem* item);
  void applyEnabled(QTreeWidgetItem* item, bool parentEnabled);

  QtTreePropertyBrowser* q;
  QtTreePropertyBrowser::ResizeMode resizeMode = QtTreePropertyBrowser::Stretch;
  bool syncingCurrent = false;
};

void QtTreePropertyBrowser::Private::applyEnabled(QTreeWidgetItem* item, bool parentEnabled) {
  QtBrowserItem* b = browserOf.value(item);
  const bool enabled = parentEnabled && b && b->property()->isEnabled();
  Qt::ItemFlags flags = item->flags();
  flags.setFlag(Qt::ItemIsEnabled, enabled);
  if (flags != item->flags()) item->setFlags(flags);
  for (int i = 0; i < item->childCount(); ++i) applyEnabled(item->child(i), enabled);
}

void QtTreePropertyBrowser::Private::updateItem(QtBrowserItem* item) {
  QTreeWidgetItem* row = treeOf.value(item);
  if (!row) return;
  QtProperty* p = item->property();
  const QString name = p->propertyName();
  const QString value = p->hasValue() ? p->valueText() : QString();
  row->setText(0, name);
  row->setToolTip(0, p->toolTip().isEmpty() ? name : p->toolTip());
  row->setStatusTip(0, p->statusTip());
  row->setWhatsThis(0, p->whatsThis());
  row->setText(1, value);
  row->setIcon(1, p->valueIcon());
  row->setToolTip(1, p->toolTip().isEmpty() ? value : p->toolTip());
  QFont font = row->font(0);
  if (font.bold() != p->isModified()) {
    font.setBold(p->isModified());
    row->setFont(0, font);
  }
  QTreeWidgetItem* parent = row->parent();
  applyEnabled(row, !parent || parent->flags().testFlag(Qt::ItemIsEnabled));
  tree->viewport()->update();
}

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget* parent)
    : QtAbstractPropertyBrowser(parent), d(new Private(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tree = new PropertyTreeView(d.get(), this);
  d->tree = tree;
  layout->addWidget(tree);
  setFocusProxy(tree);

  tree->setColumnCount(2);
  tree->setHeaderLabels({jxcore::Tr("QtTreePropertyBrowser", "Property"),
                         jxcore::Tr("QtTreePropertyBrowser", "Value")});
  tree->setItemDelegate(new PropertyDelegate(d.get(), tree));
  tree->setAlternatingRowColors(true);
  tree->setRootIsDecorated(true);
  tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->header()->setSectionsMovable(false);
  tree->header()->setSectionResizeMode(HeaderMode(d->resizeMode));

  connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (QtBrowserItem* b = d->browserOf.value(item)) emit collapsed(b);
  });
  connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (QtBrowserItem* b = d->browserOf.value(item)) emit expanded(b);
  });
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (d->syncingCurrent) return;
    d->syncingCurrent = true;
    setCurrentItem(d->browserOf.value(item));
    d->syncingCurrent = false;
  });
  connect(this, &QtAbstractPropertyBrowser::currentItemChanged, this, [this](QtBrowserItem* b) {
    if (d->syncingCurrent) return;
    d->syncingCurrent = true;
    d->tree->setCurrentItem(d->treeOf.value(b));
    d->syncingCurrent = false;
  });
}

QtTreePropertyBrowser::~QtTreePropertyBrowser() {
  // The tree and its open editors go while this browser is still whole.
  d->treeOf.clear();
  d->browserOf.clear();
  delete d->tree;
  d->tree = nullptr;
}

int QtTreePropertyBrowser::indentation() const { return d->tree->indentation(); }
void QtTreePropertyBrowser::setIndentation(int i) { d->tree->setIndentation(i); }
bool QtTreePropertyBrowser::rootIsDecorated() const { return d->tree->rootIsDecorated(); }
void QtTreePropertyBrowser::setRootIsDecorated(bool show) { d->tree->setRootIsDecorated(show); }
bool QtTreePropertyBrowser::alternatingRowColors() const { return d->tree->alternatingRowColors(); }
void QtTreePropertyBrowser::setAlternatingRowColors(bool enable) {
  d->tree->setAlternatingRowColors(enable);
}
bool QtTreePropertyBrowser::isHeaderVisible() const { return !d->tree->header()->isHidden(); }
void QtTreePropertyBrowser::setHeaderVisible(bool visible) {
  d->tree->header()->setVisible(visible);
}

QtTreePropertyBrowser::ResizeMode QtTreePropertyBrowser::resizeMode() const {
  return d->resizeMode;
}

void QtTreePropertyBrowser::setResizeMode(ResizeMode mode) {
  d->resizeMode = mode;
  d->tree->header()->setSectionResizeMode(HeaderMode(mode));
}

int QtTreePropertyBrowser::splitterPosition() const { return d->tree->header()->sectionSize(0); }
void QtTreePropertyBrowser::setSplitterPosition(int position) {
  d->tree->header()->resizeSection(0, position);
}

void QtTreePropertyBrowser::setExpanded(QtBrowserItem* item, bool expanded) {
  if (QTreeWidgetItem* row = d->treeOf.value(item)) row->setExpanded(expanded);
}

bool QtTreePropertyBrowser::isExpanded(QtBrowserItem* item) const {
  QTreeWidgetItem* row = d->treeOf.value(item);
  return row && row->isExpanded();
}

bool QtTreePropertyBrowser::isItemVisible(QtBrowserItem* item) const {
  QTreeWidgetItem* row = d->treeOf.value(item);
  return row && !row->isHidden();
}

void QtTreePropertyBrowser::setItemVisible(QtBrowserItem* item, bool visible) {
  if (QTreeWidgetItem* row = d->treeOf.value(item)) row->setHidden(!visible);
}

void QtTreePropertyBrowser::setBackgroundColor(QtBrowserItem* item, const QColor& color) {
  if (!d->treeOf.contains(item)) return;
  if (color.isValid())
    d->colors[item] = color;
  else
    d->colors.remove(item);
  d->tree->viewport()->update();
}

QColor QtTreePropertyBrowser::backgroundColor(QtBrowserItem* item) const {
  return d->colors.value(item);
}

QColor QtTreePropertyBrowser::calculatedBackgroundColor(QtBrowserItem* item) const {
  return d->calculatedColor(item);
}

void QtTreePropertyBrowser::setPropertiesWithoutValueMarked(bool mark) {
  if (d->markWithoutValue == mark) return;
  d->markWithoutValue = mark;
  d->tree->viewport()->update();
}

bool QtTreePropertyBrowser::propertiesWithoutValueMarked() const { return d->markWithoutValue; }

void QtTreePropertyBrowser::editItem(QtBrowserItem* item) {
  QTreeWidgetItem* row = d->treeOf.value(item);
  if (!row) return;
  d->tree->setCurrentItem(row, 1);
  d->tree->editItem(row, 1);
}

void QtTreePropertyBrowser::itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) {
  QTreeWidgetItem* after = d->treeOf.value(afterItem);
  QTreeWidgetItem* parent = d->treeOf.value(item->parent());
  QTreeWidgetItem* row =
      parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(d->tree, after);
  d->treeOf[item] = row;
  d->browserOf[row] = item;
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  row->setExpanded(true);
  d->updateItem(item);
}

void QtTreePropertyBrowser::itemRemoved(QtBrowserItem* item) {
  QTreeWidgetItem* row = d->treeOf.take(item);
  d->colors.remove(item);
  if (!row) return;
  d->browserOf.remove(row);
  if (d->editedItem == row) d->editedItem = nullptr;
  delete row;
}

void QtTreePropertyBrowser::itemChanged(QtBrowserItem* item) { d->updateItem(item); }
