#include "CDlgSelectItem.h"

#include <QPixmap>

#include "private/frameless/UiCore.h"
#include "ui_CDlgSelectItem.h"

CDlgSelectItem::CDlgSelectItem(TList<TString<wchar_t, 8>>* items, TString<wchar_t, 8>* selected,
                               const QString& title, const QString& icon, QWidget* parent)
    : ZWDialog(parent), m_pItems(items), m_pSelected(selected), ui(new Ui::CDlgSelectItem) {
  ui->setupUi(this);
  KeepFormBelowTitleBar();
  // After the form, whose own window title would otherwise replace the taskbar text.
  if (m_pTitleBar) {
    m_pTitleBar->setText(title.isEmpty() ? jxui::Tr("Please select") : title);
    m_pTitleBar->setIcon(jxui::AppIconPath());
  }
  ui->pbtOK->setText(jxui::Tr("OK"));

  if (!icon.isEmpty()) {
    const QString path =
        icon.startsWith(QLatin1Char(':')) ? icon : QStringLiteral(":/res/Icon/") + icon;
    QPixmap pixmap;
    if (pixmap.load(path))
      ui->label->setPixmap(pixmap.scaledToHeight(ui->label->height(), Qt::FastTransformation));
  }

  if (m_pItems) {
    int current = 0;
    int i = 0;
    for (const TString<wchar_t, 8>& item : *m_pItems) {
      ui->cbItems->addItem(QString::fromWCharArray(item.c_str()));
      // The item's own flag decides whether ASCII case counts; the last equal item wins.
      if (i > 0 && m_pSelected && item.Compare(m_pSelected->c_str()) == 0) current = i;
      ++i;
    }
    if (i > 0) ui->cbItems->setCurrentIndex(current);
  }
}

CDlgSelectItem::~CDlgSelectItem() = default;

void CDlgSelectItem::on_pbtOK_clicked() {
  m_nIndex = ui->cbItems->currentIndex();
  if (m_pSelected) {
    const std::wstring text = ui->cbItems->currentText().toStdWString();
    *m_pSelected = text.c_str();
  }
  accept();
}
