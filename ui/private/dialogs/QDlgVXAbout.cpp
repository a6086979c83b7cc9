#include "QDlgVXAbout.h"

#include <QDesktopServices>
#include <QUrl>

#include "AboutDialog.h"
#include "private/frameless/UiCore.h"
#include "ui_QDlgVXAbout.h"

namespace {

// Product content; addresses are the product's own settings.
const char kHomepage[] = "https://www.jaxtorin.example/";
const char kMailto[] = "mailto:support@jaxtorin.example";

const wchar_t kAboutTextEn[] =
    L"  Veltrabox may be passed on freely, unchanged and free of charge.<br>"
    L"  It may be used at home and at work without a fee.<br>";
const wchar_t kAboutTextCn[] =
    L"  "
    L"\x672C\x8F6F\x4EF6\x53EF\x81EA\x7531\x4F20\x64AD\xFF0C\x4E0D\x5F97\x4FEE\x6539\x6216\x6536"
    L"\x8D39\x3002<br>"
    L"  \x5BB6\x5EAD\x4E0E\x529E\x516C\x5747\x53EF\x514D\x8D39\x4F7F\x7528\x3002<br>";
const wchar_t kCompanyEn[] = L"Jaxtorin Software Ltd.";
const wchar_t kCompanyCn[] =
    L"Jaxtorin Software Ltd.<br>\x6770\x514B\x6258\x6797\x8F6F\x4EF6\x6709\x9650\x516C\x53F8";

}  // namespace

QDlgVXAbout::QDlgVXAbout(QWidget* parent, const QString& version)
    : QDialog(parent), ui(new Ui::QDlgVXAbout) {
  const QString heading = jxui::Tr("Veltrabox") + QLatin1Char(' ') + version + QLatin1Char('\n');
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowCloseButtonHint);
  ui->setupUi(this);

  QString html = ui->textAbout->toHtml();
  // The heading comes from the translation table and the host: inserted as text, not markup.
  html.replace(QStringLiteral("Veltrabox"), heading.toHtmlEscaped());
  const bool chinese = jxui::LanguageIsChinese();
  html.replace(QStringLiteral("VX_ABOUT_TEXT"),
               QString::fromWCharArray(chinese ? kAboutTextCn : kAboutTextEn));
  html.replace(QStringLiteral("VX_COMPANY_TEXT"),
               QString::fromWCharArray(chinese ? kCompanyCn : kCompanyEn));
  ui->textAbout->setHtml(html);
}

QDlgVXAbout::~QDlgVXAbout() = default;

QString QDlgVXAbout::AboutHtml() const { return ui->textAbout->toHtml(); }

void QDlgVXAbout::on_linkHomepage_clicked() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomepage)));
}

void QDlgVXAbout::on_linkMailto_clicked() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMailto)));
}

void QDlgVXAbout::on_pbtOK_clicked() { accept(); }

void ShowDlgVXAbout(const QString& version, QWidget* parent) {
  QDlgVXAbout dlg(parent, version);
  dlg.exec();
}
