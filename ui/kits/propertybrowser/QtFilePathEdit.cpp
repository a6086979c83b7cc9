#include "QtFilePathEdit.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "private/EditorKeys.h"
#include "Translate.h"

QtFilePathEdit::QtFilePathEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_edit);
  layout->addWidget(m_button);
  m_edit->setObjectName(QStringLiteral("filePathEdit"));
  m_button->setObjectName(QStringLiteral("btBrowse"));
  m_button->setText(QStringLiteral("..."));
  m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  m_button->setFixedWidth(20);
  m_button->installEventFilter(this);
  setFocusProxy(m_edit);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Typing a path changes the property as well.
  connect(m_edit, &QLineEdit::textEdited, this, &QtFilePathEdit::filePathChanged);
  connect(m_button, &QToolButton::clicked, this, &QtFilePathEdit::buttonClicked);
}

QtFilePathEdit::~QtFilePathEdit() = default;

void QtFilePathEdit::setFilePath(const QString& filePath) {
  if (m_edit->text() != filePath) m_edit->setText(filePath);
}

QString QtFilePathEdit::filePath() const { return m_edit->text(); }

void QtFilePathEdit::buttonClicked() {
  QString start = m_edit->text();
  start.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = QFileDialog::getOpenFileName(
      this, jxcore::Tr("QtFilePathEdit", "Choose a file"), start, m_filter);
  if (path.isEmpty()) return;
  m_edit->setText(path);
  emit filePathChanged(path);
}

bool QtFilePathEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_button && jxkit::SwallowViewKey(event)) return true;
  return QWidget::eventFilter(watched, event);
}
