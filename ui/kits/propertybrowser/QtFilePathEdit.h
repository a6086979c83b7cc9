#pragma once
// The editor of a file-path property: a line edit with the path and a button that opens
// the open-file dialog. Paths keep "/" separators; a "\" typed by the user becomes "/"
// before the dialog sees it.
#include <QString>
#include <QWidget>

#include "jxcore_export.h"

class QLineEdit;
class QToolButton;

class JXCORE_EXPORT QtFilePathEdit : public QWidget {
  Q_OBJECT

 public:
  explicit QtFilePathEdit(QWidget* parent = nullptr);
  ~QtFilePathEdit() override;

  void setFilePath(const QString& filePath);
  QString filePath() const;
  void setFilter(const QString& filter) { m_filter = filter; }
  QString filter() const { return m_filter; }

 Q_SIGNALS:
  void filePathChanged(const QString& filePath);

 public Q_SLOTS:
  // A cancelled dialog changes nothing.
  void buttonClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_edit;
  QToolButton* m_button;
  QString m_filter;
};
