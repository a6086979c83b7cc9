#include "qteditorfactory.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "private/ComboItems.h"
#include "private/EditorBook.h"
#include "private/EditorKeys.h"
#include "Translate.h"
#include "private/ValuePictures.h"

namespace {

// The bool editor: a check box that a click anywhere on the editor toggles.
class BoolEdit : public QWidget {
 public:
  explicit BoolEdit(QWidget* parent) : QWidget(parent), box(new QCheckBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(box);
    setFocusProxy(box);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool on) { showText(on); });
    showText(false);
  }

  void setChecked(bool on) {
    box->setChecked(on);
    showText(on);
  }

  QCheckBox* box;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->buttons() == Qt::LeftButton) {
      box->click();
      event->accept();
      return;
    }
    QWidget::mousePressEvent(event);
  }

 private:
  void showText(bool on) {
    box->setText(on ? jxcore::Tr("QtBoolPropertyManager", "True")
                    : jxcore::Tr("QtBoolPropertyManager", "False"));
  }
};

template <class Editor, class Factory, class Book>
void TrackEditor(Factory* factory, Book& book, QtProperty* property, Editor* editor) {
  book.add(property, editor);
  QObject::connect(editor, &QObject::destroyed, factory,
                   [&book](QObject* object) { book.removeEditor(object); });
}

}  // namespace

// ---- QtCheckBoxFactory ----

struct QtCheckBoxFactory::Private {
  EditorBook<BoolEdit> book;
};

QtCheckBoxFactory::QtCheckBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtBoolPropertyManager>(parent), d(new Private) {}
QtCheckBoxFactory::~QtCheckBoxFactory() = default;

void QtCheckBoxFactory::connectPropertyManager(QtBoolPropertyManager* manager) {
  connect(manager, &QtBoolPropertyManager::valueChanged, this, [this](QtProperty* p, bool v) {
    for (BoolEdit* e : d->book.editors(p)) {
      const QSignalBlocker block(e->box);
      e->setChecked(v);
    }
  });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtCheckBoxFactory::createEditor(QtBoolPropertyManager* manager, QtProperty* property,
                                         QWidget* parent) {
  auto* editor = new BoolEdit(parent);
  editor->setChecked(manager->value(property));
  TrackEditor(this, d->book, property, editor);
  connect(editor->box, &QCheckBox::toggled, this, [this, editor](bool on) {
    QtProperty* p = d->book.property(editor);
    if (QtBoolPropertyManager* m = propertyManager(p)) m->setValue(p, on);
  });
  return editor;
}

void QtCheckBoxFactory::disconnectPropertyManager(QtBoolPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

// ---- QtSpinBoxFactory ----

struct QtSpinBoxFactory::Private {
  EditorBook<QSpinBox> book;
};

QtSpinBoxFactory::QtSpinBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtIntPropertyManager>(parent), d(new Private) {}
QtSpinBoxFactory::~QtSpinBoxFactory() = default;

void QtSpinBoxFactory::connectPropertyManager(QtIntPropertyManager* manager) {
  connect(manager, &QtIntPropertyManager::valueChanged, this, [this](QtProperty* p, int v) {
    for (QSpinBox* e : d->book.editors(p)) {
      const QSignalBlocker block(e);
      if (e->value() != v) e->setValue(v);
    }
  });
  connect(manager, &QtIntPropertyManager::rangeChanged, this,
          [this, manager](QtProperty* p, int minVal, int maxVal) {
            for (QSpinBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              e->setRange(minVal, maxVal);
              e->setValue(manager->value(p));
            }
          });
  connect(manager, &QtIntPropertyManager::singleStepChanged, this, [this](QtProperty* p, int s) {
    for (QSpinBox* e : d->book.editors(p)) {
      const QSignalBlocker block(e);
      e->setSingleStep(s);
    }
  });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtSpinBoxFactory::createEditor(QtIntPropertyManager* manager, QtProperty* property,
                                        QWidget* parent) {
  auto* editor = new QSpinBox(parent);
  editor->setSingleStep(manager->singleStep(property));
  editor->setRange(manager->minimum(property), manager->maximum(property));
  editor->setValue(manager->value(property));
  editor->setKeyboardTracking(false);
  TrackEditor(this, d->book, property, editor);
  connect(editor, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, editor](int v) {
    QtProperty* p = d->book.property(editor);
    if (QtIntPropertyManager* m = propertyManager(p)) m->setValue(p, v);
  });
  return editor;
}

void QtSpinBoxFactory::disconnectPropertyManager(QtIntPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

// ---- QtDoubleSpinBoxFactory ----

struct QtDoubleSpinBoxFactory::Private {
  EditorBook<QDoubleSpinBox> book;
};

QtDoubleSpinBoxFactory::QtDoubleSpinBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtDoublePropertyManager>(parent), d(new Private) {}
QtDoubleSpinBoxFactory::~QtDoubleSpinBoxFactory() = default;

void QtDoubleSpinBoxFactory::connectPropertyManager(QtDoublePropertyManager* manager) {
  connect(manager, &QtDoublePropertyManager::valueChanged, this, [this](QtProperty* p, double v) {
    for (QDoubleSpinBox* e : d->book.editors(p)) {
      const QSignalBlocker block(e);
      if (e->value() != v) e->setValue(v);
    }
  });
  connect(manager, &QtDoublePropertyManager::rangeChanged, this,
          [this, manager](QtProperty* p, double minVal, double maxVal) {
            for (QDoubleSpinBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              e->setRange(minVal, maxVal);
              e->setValue(manager->value(p));
            }
          });
  connect(manager, &QtDoublePropertyManager::singleStepChanged, this,
          [this](QtProperty* p, double s) {
            for (QDoubleSpinBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              e->setSingleStep(s);
            }
          });
  connect(manager, &QtDoublePropertyManager::decimalsChanged, this,
          [this, manager](QtProperty* p, int prec) {
            for (QDoubleSpinBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              e->setDecimals(prec);
              e->setValue(manager->value(p));
            }
          });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtDoubleSpinBoxFactory::createEditor(QtDoublePropertyManager* manager,
                                              QtProperty* property, QWidget* parent) {
  auto* editor = new QDoubleSpinBox(parent);
  // The spin box shows "." whatever the user's locale, as the property's text does.
  editor->setLocale(QLocale::c());
  editor->setDecimals(manager->decimals(property));
  editor->setSingleStep(manager->singleStep(property));
  editor->setRange(manager->minimum(property), manager->maximum(property));
  editor->setValue(manager->value(property));
  editor->setKeyboardTracking(false);
  TrackEditor(this, d->book, property, editor);
  connect(editor, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          [this, editor](double v) {
            QtProperty* p = d->book.property(editor);
            if (QtDoublePropertyManager* m = propertyManager(p)) m->setValue(p, v);
          });
  return editor;
}

void QtDoubleSpinBoxFactory::disconnectPropertyManager(QtDoublePropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

// ---- QtLineEditFactory ----

namespace {
void SetRegExp(QLineEdit* editor, const QRegExp& re) {
  const QValidator* old = editor->validator();
  editor->setValidator(!re.isEmpty() && re.isValid() ? new QRegExpValidator(re, editor) : nullptr);
  delete old;
}
}  // namespace

struct QtLineEditFactory::Private {
  EditorBook<QLineEdit> book;
};

QtLineEditFactory::QtLineEditFactory(QObject* parent)
    : QtAbstractEditorFactory<QtStringPropertyManager>(parent), d(new Private) {}
QtLineEditFactory::~QtLineEditFactory() = default;

void QtLineEditFactory::connectPropertyManager(QtStringPropertyManager* manager) {
  connect(manager, &QtStringPropertyManager::valueChanged, this,
          [this](QtProperty* p, const QString& v) {
            for (QLineEdit* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              if (e->text() != v) e->setText(v);
            }
          });
  connect(manager, &QtStringPropertyManager::regExpChanged, this,
          [this](QtProperty* p, const QRegExp& re) {
            for (QLineEdit* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              SetRegExp(e, re);
            }
          });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtLineEditFactory::createEditor(QtStringPropertyManager* manager, QtProperty* property,
                                         QWidget* parent) {
  auto* editor = new QLineEdit(parent);
  SetRegExp(editor, manager->regExp(property));
  editor->setText(manager->value(property));
  TrackEditor(this, d->book, property, editor);
  connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& text) {
    QtProperty* p = d->book.property(editor);
    if (QtStringPropertyManager* m = propertyManager(p)) m->setValue(p, text);
  });
  return editor;
}

void QtLineEditFactory::disconnectPropertyManager(QtStringPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

// ---- QtEnumEditorFactory ----

struct QtEnumEditorFactory::Private {
  EditorBook<QComboBox> book;
};

QtEnumEditorFactory::QtEnumEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtEnumPropertyManager>(parent), d(new Private) {}
QtEnumEditorFactory::~QtEnumEditorFactory() = default;

void QtEnumEditorFactory::connectPropertyManager(QtEnumPropertyManager* manager) {
  connect(manager, &QtEnumPropertyManager::valueChanged, this, [this](QtProperty* p, int v) {
    for (QComboBox* e : d->book.editors(p)) {
      const QSignalBlocker block(e);
      e->setCurrentIndex(v);
    }
  });
  connect(manager, &QtEnumPropertyManager::enumNamesChanged, this,
          [this, manager](QtProperty* p, const QStringList& names) {
            for (QComboBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              jxkit::FillCombo(e, names, manager->enumIcons(p));
              e->setCurrentIndex(manager->value(p));
            }
          });
  connect(manager, &QtEnumPropertyManager::enumIconsChanged, this,
          [this, manager](QtProperty* p, const QMap<int, QIcon>& icons) {
            const int count = manager->enumNames(p).count();
            for (QComboBox* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              jxkit::SetComboIcons(e, count, icons);
            }
          });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtEnumEditorFactory::createEditor(QtEnumPropertyManager* manager, QtProperty* property,
                                           QWidget* parent) {
  auto* editor = new QComboBox(parent);
  editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  editor->setMinimumContentsLength(1);
  jxkit::FillCombo(editor, manager->enumNames(property), manager->enumIcons(property));
  editor->setCurrentIndex(manager->value(property));
  TrackEditor(this, d->book, property, editor);
  connect(editor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this, editor](int index) {
            QtProperty* p = d->book.property(editor);
            if (QtEnumPropertyManager* m = propertyManager(p)) m->setValue(p, index);
          });
  return editor;
}

void QtEnumEditorFactory::disconnectPropertyManager(QtEnumPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}

// ---- QtColorEditWidget ----

QtColorEditWidget::QtColorEditWidget(QtColorPropertyManager* manager, QtProperty* property,
                                     QWidget* parent)
    : QWidget(parent),
      m_manager(manager),
      m_property(property),
      m_pixmapLabel(new QLabel(this)),
      m_label(new QLabel(this)),
      m_button(new QToolButton(this)),
      m_defaultButton(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_pixmapLabel);
  layout->addSpacing(4);
  layout->addWidget(m_label, 1);
  layout->addWidget(m_button);
  layout->addWidget(m_defaultButton);

  m_button->setObjectName(QStringLiteral("btChooseColor"));
  m_button->setText(QStringLiteral("..."));
  m_button->setToolTip(jxcore::Tr("QtColorEditWidget", "Choose a colour"));
  m_defaultButton->setObjectName(QStringLiteral("btDefault"));
  m_defaultButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  m_defaultButton->setToolTip(jxcore::Tr("QtColorEditWidget", "Default"));
  for (QToolButton* b : {m_button, m_defaultButton}) {
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    b->setFixedWidth(20);
    b->installEventFilter(this);
  }
  setFocusProxy(m_button);
  setFocusPolicy(m_button->focusPolicy());
  connect(m_button, &QToolButton::clicked, this, &QtColorEditWidget::buttonClicked);
  connect(m_defaultButton, &QToolButton::clicked, this, &QtColorEditWidget::btDefaultClicked);
  if (manager) {
    connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this, [this](QtProperty* p) {
      if (p == m_property) m_property = nullptr;
    });
  }
  setValue(manager && property ? manager->value(property) : QColor());
}

QtColorEditWidget::~QtColorEditWidget() = default;

void QtColorEditWidget::setValue(const QColor& value) {
  m_color = value;
  // The swatch and the text are those the browser shows for the property.
  m_pixmapLabel->setPixmap(jxkit::ColorIcon(value).pixmap(16, 16));
  m_label->setText(jxkit::ColorText(value));
}

void QtColorEditWidget::takeColor(const QColor& color) {
  setValue(color);
  emit valueChanged(color);
  if (m_manager && m_property) m_property->setModified(true);
}

void QtColorEditWidget::buttonClicked() {
  const QColor chosen =
      QColorDialog::getColor(m_color, this, QString(), QColorDialog::ShowAlphaChannel);
  if (chosen.isValid() && chosen != m_color) takeColor(chosen);
}

void QtColorEditWidget::btDefaultClicked() {
  if (!m_manager || !m_property) return;
  takeColor(m_manager->defaultValue(m_property));
}

bool QtColorEditWidget::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_button || watched == m_defaultButton) && jxkit::SwallowViewKey(event))
    return true;
  return QWidget::eventFilter(watched, event);
}

// ---- QtColorEditorFactory ----

struct QtColorEditorFactory::Private {
  EditorBook<QtColorEditWidget> book;
};

QtColorEditorFactory::QtColorEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtColorPropertyManager>(parent), d(new Private) {}
QtColorEditorFactory::~QtColorEditorFactory() = default;

void QtColorEditorFactory::connectPropertyManager(QtColorPropertyManager* manager) {
  connect(manager, &QtColorPropertyManager::valueChanged, this,
          [this](QtProperty* p, const QColor& v) {
            for (QtColorEditWidget* e : d->book.editors(p)) {
              const QSignalBlocker block(e);
              e->setValue(v);
            }
          });
  connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
          [this](QtProperty* p) { d->book.removeProperty(p); });
}

QWidget* QtColorEditorFactory::createEditor(QtColorPropertyManager* manager, QtProperty* property,
                                            QWidget* parent) {
  auto* editor = new QtColorEditWidget(manager, property, parent);
  TrackEditor(this, d->book, property, editor);
  connect(editor, &QtColorEditWidget::valueChanged, this, [this, editor](const QColor& c) {
    QtProperty* p = d->book.property(editor);
    if (QtColorPropertyManager* m = propertyManager(p)) m->setValue(p, c);
  });
  return editor;
}

void QtColorEditorFactory::disconnectPropertyManager(QtColorPropertyManager* manager) {
  disconnect(manager, nullptr, this, nullptr);
}
