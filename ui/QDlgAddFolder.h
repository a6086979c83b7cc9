#pragma once
// Asks for a folder whose files are to be added, a file-name filter and whether
// subfolders count; the folder becomes the application's last opened folder.
#include <QString>
#include <memory>

#include "TString.h"
#include "ZWDialog.h"
#include "jxcore_export.h"

namespace Ui {
class QDlgAddFolder;
}

class JXCORE_EXPORT QDlgAddFolder : public ZWDialog {
  Q_OBJECT

 public:
  explicit QDlgAddFolder(QWidget* parent = nullptr);
  ~QDlgAddFolder() override;

  // Presets the filter and the folder (null folder: the last opened folder).
  void Link(const wchar_t* filter, const wchar_t* folder);
  // OK is enabled only while the folder line names an existing folder.
  void UpdateState();

  TString<wchar_t, 8> m_Filter;
  QString m_Folder;
  bool m_bEntireTree = true;

 private Q_SLOTS:
  void on_pbtBrowse_clicked();
  void on_pbtOK_clicked();
  void on_pbtCancel_clicked();
  void on_lineEditFolder_textChanged(const QString& text);

 private:
  std::unique_ptr<Ui::QDlgAddFolder> ui;
};
