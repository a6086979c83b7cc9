#pragma once
// The About box: a plain dialog with a native caption and four read-only pages.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class QDlgVXAbout;
}

class QDlgVXAbout : public QDialog {
  Q_OBJECT

 public:
  QDlgVXAbout(QWidget* parent, const QString& version);
  ~QDlgVXAbout() override;

  // The About page as it is shown (for hosts' tests and the demo).
  QString AboutHtml() const;

 private slots:
  void on_linkHomepage_clicked();
  void on_linkMailto_clicked();
  void on_pbtOK_clicked();

 private:
  std::unique_ptr<Ui::QDlgVXAbout> ui;
};
