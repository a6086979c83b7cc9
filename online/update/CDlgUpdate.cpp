#include "CDlgUpdate.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

#include <cstring>
#include <vector>

#include "AnsiText.h"
#include "CHttpDownload.h"
#include "CJXQuery.h"
#include "CMultiLanguage.h"
#include "KnownFolders.h"
#include "MsgBox.h"
#include "PathHelpers.h"
#include "QIconPushButton.h"
#include "Shell.h"
#include "TextFormat.h"
#include "TextFormatDetail.h"
#include "private/UpdateAddress.h"
#include "ui_CDlgUpdate.h"

namespace {

constexpr int kLogBufferSize = 307200;

QString Tr(const char* english) { return gMultiLanguage.TranslateQ(QString::fromUtf8(english)); }
std::wstring W(const QString& text) { return text.toStdWString(); }

// A question whose default answer is No; true only for Yes.
bool AskYesNo(QMessageBox::Icon icon, const QString& text, const QString& title) {
  QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked && box.standardButton(clicked) == QMessageBox::Yes;
}

// A form button whose (translated) text would be cut grows to the left, keeping its right edge.
void KeepTextVisible(QIconPushButton* button) {
  const int needed = button->layout() ? button->layout()->sizeHint().width() : 0;
  if (needed <= button->width()) return;
  const QRect g = button->geometry();
  button->setGeometry(g.x() + g.width() - needed, g.y(), needed, g.height());
}

CDlgUpdate::SetupLauncher& Launcher() {
  static CDlgUpdate::SetupLauncher launcher;
  return launcher;
}

// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return QString();
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

CDlgUpdate::CDlgUpdate(CJXQuery* query, QWidget* parent)
    : ZWDialog(parent),
      m_pQuery(query),
      m_LogDownloader(std::make_unique<CHttpDownload>(nullptr)),
      m_SetupDownloader(std::make_unique<CHttpDownload>(&m_bStop)),
      m_TorrentDownloader(this, &m_bStop),
      ui(new Ui::CDlgUpdate) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_SetupDownloader->SetCallback(&CDlgUpdate::OnSetupEvent);
  m_SetupDownloader->m_pOwner = this;
  m_LogDownloader->SetCallback(&CDlgUpdate::OnLogEvent);
  m_LogDownloader->m_pOwner = this;
  ui->setupUi(this);
  KeepFormBelowTitleBar();

  const ST_JXQueryConfig* config = query ? query->m_pConfig : nullptr;
  emit setTitle(Tr("Download latest version"));
  setIcon(QStringLiteral(":/res/Icon/Download32.png"));
  ui->CheckBoxStartup->setText(Tr("Check new version on startup"));
  ui->pbtHomepage->setText(Tr("Download from site"));
  ui->pbtDownload->setText(Tr("Download"));
  ui->pbtCancel->setText(Tr("Cancel"));
  for (QIconPushButton* button : {ui->pbtHomepage, ui->pbtDownload, ui->pbtCancel})
    KeepTextVisible(button);

  const QString appName = jxstr::ToQString(
      gMultiLanguage.TranslateString(config && config->szAppName ? config->szAppName : L""));
  const QString latest = query ? jxstr::ToQString(query->m_szLatestVersion) : QString();
  if (query && config &&
      !query->CompareVersion(config->szCurVersion ? config->szCurVersion : L"",
                             query->m_szLatestVersion)) {
    // The language files are keyed on this text, the product's name and all.
    const QString text = Tr("Your Veltrabox is already latest version!");
    ShowMsgOK(text, Tr("Check new version"));
    ui->labelReport->setText(text);
  }
  QString info = query ? jxstr::ToQString(query->m_szLatestInfo) : QString();
  info.replace(QLatin1Char('|'), QLatin1String("\r\n"));
  ui->textDescr->setPlainText(info);
  ui->cmdLinkBTHomepage->setText(QStringLiteral("%1 %2").arg(appName, latest));
  ui->cmdLinkBTHomepage->adjustSize();
  ui->pbtHomepage->setEnabled(config &&
                              jxupdate::IsWebAddress(jxstr::ToQString(config->szDownloadPage)));

  m_bCheckStartup = query && query->m_Cfg.GetInt(nullptr, L"iCheckNewVersion", 1) > 0;
  {
    const QSignalBlocker quiet(ui->CheckBoxStartup);  // showing the setting does not store it
    ui->CheckBoxStartup->setChecked(m_bCheckStartup);
  }

  connect(this, &CDlgUpdate::SignalSetRange, this, &CDlgUpdate::on_SetRange, Qt::QueuedConnection);
  connect(this, &CDlgUpdate::SignalSetProgress, this, &CDlgUpdate::on_SetProgress,
          Qt::QueuedConnection);
  connect(this, &CDlgUpdate::SignalFail, this, &CDlgUpdate::on_Fail, Qt::QueuedConnection);
  connect(this, &CDlgUpdate::SignUpdateLogDownloadFinish, this,
          &CDlgUpdate::on_UpdateLogDownloadFinish, Qt::QueuedConnection);

  // The log's address comes from the version file: only a web address is fetched.
  const QString log = query ? jxstr::ToQString(query->m_strUpdateLog.c_str()) : QString();
  if (!log.isEmpty() && jxupdate::IsWebAddress(log))
    m_LogThread = std::thread([this, log] { RunLogFetch(log); });
}

CDlgUpdate::~CDlgUpdate() { StopThreads(); }

void CDlgUpdate::SetSetupLauncher(SetupLauncher launcher) { Launcher() = std::move(launcher); }

bool CDlgUpdate::LaunchSetup(const QString& path) {
  return Launcher() ? Launcher()(path) : jxplatform::ShellOpenPath(path);
}

QString CDlgUpdate::DownloadFolder() {
  QString folder = jxstr::ToQString(GetKnownFolder(FOLDERID_Downloads).c_str());
  if (!folder.isEmpty() && !CreateFolderPath(W(folder).c_str())) folder.clear();
  if (folder.isEmpty()) {
    TString<wchar_t, 8> temp;
    GetTempPathStr(temp);
    folder = jxstr::ToQString(temp.c_str());
  }
  while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith('\\')))
    folder.chop(1);
  return folder;
}

void CDlgUpdate::on_cmdLinkBTHomepage_clicked() {
  const QString page =
      m_pQuery && m_pQuery->m_pConfig ? jxstr::ToQString(m_pQuery->m_pConfig->szHomePage) : "";
  if (jxupdate::IsWebAddress(page)) QDesktopServices::openUrl(QUrl(page));
}

void CDlgUpdate::on_pbtHomepage_clicked() {
  const QString page =
      m_pQuery && m_pQuery->m_pConfig ? jxstr::ToQString(m_pQuery->m_pConfig->szDownloadPage) : "";
  if (jxupdate::IsWebAddress(page)) QDesktopServices::openUrl(QUrl(page));
}

void CDlgUpdate::on_pbtCancel_clicked() {
  if (m_bDownloading) {
    if (!AskYesNo(QMessageBox::Information, Tr("Do you want to exit ?"), Tr("Check new version")))
      return;
    StopThreads();
  }
  reject();
}

void CDlgUpdate::on_pbtDownload_clicked() {
  if (!m_pQuery) return;
  const QString address = jxstr::ToQString(m_pQuery->m_szLatestEXE);
  if (!jxupdate::IsMagnetLink(address)) {
    // Nothing from the version file but a web address reaches a downloader or the browser.
    if (!jxupdate::IsWebAddress(address)) {
      on_Fail();
      return;
    }
    bool found = false;
    const QString name = jxupdate::AddressFileName(address, &found);
    const QString ext = jxupdate::FileExtension(name);
    if (found && ext.compare(QLatin1String("torrent"), Qt::CaseInsensitive) != 0 &&
        ext.compare(QLatin1String("exe"), Qt::CaseInsensitive) != 0) {
      QDesktopServices::openUrl(QUrl(address));
      accept();
      return;
    }
  }
  StartDownload();
}

void CDlgUpdate::StartDownload() {
  if (m_DownloadThread.joinable()) StopThreads();
  m_bQuit = false;
  m_bStop = false;
  m_bDownloading = true;
  ui->pbtDownload->setEnabled(false);
  const QString address = jxstr::ToQString(m_pQuery->m_szLatestEXE);
  const QString folder = DownloadFolder();
  m_DownloadThread = std::thread([this, address, folder] {
    RunDownload(address, folder);
    m_bDownloading = false;
  });
}

void CDlgUpdate::StopThreads() {
  m_bQuit = true;
  if (m_DownloadThread.joinable()) {
    m_bStop = true;
    m_DownloadThread.join();
  }
  if (m_LogThread.joinable()) {
    m_LogDownloader->Cancel();
    m_LogThread.join();
  }
}

void CDlgUpdate::RunDownload(const QString& address, const QString& folder) {
  bool found = false;
  const QString fileName = jxupdate::AddressFileName(address, &found);
  const auto stopped = [this] { return m_bStop.load() || m_bQuit.load(); };
  const auto fail = [this, &stopped] {
    if (!stopped()) emit SignalFail();
  };
  // Neither "/" nor "=": nothing names the download; say so rather than leave Download off.
  if (!found) return fail();
  const bool magnet = jxupdate::IsMagnetLink(address);
  m_bTorrentMode = magnet || jxupdate::FileExtension(fileName).compare(QLatin1String("torrent"),
                                                                       Qt::CaseInsensitive) == 0;
  // The name is the server's: one component, inside the folder.
  const QString safeName = jxupdate::SafeFileName(fileName);
  if (!magnet && safeName.isEmpty()) return fail();
  const ST_JXQueryConfig* config = m_pQuery->m_pConfig;

  m_pQuery->m_bUpdateDownloading = true;
  bool ok = false;
  bool fresh = true;  // the file was written by this download (not found already there)
  QString setup;
  if (m_bTorrentMode) {
    const QString app =
        jxupdate::SafeFileName(jxstr::ToQString(config ? config->szAppName : nullptr));
    const QString saveFolder =
        folder + QLatin1Char('/') + app + jxupdate::Now().toString(QStringLiteral("yyyy_MM_dd"));
    emit SignalSetRange(0, 100);
    CreateFolderPath(W(saveFolder).c_str());
    if (magnet) {
      ok = m_TorrentDownloader.DownloadTorrent(W(address).c_str(), W(saveFolder).c_str());
    } else {
      const QString torrentFile = saveFolder + QLatin1Char('/') + safeName;
      ok = m_SetupDownloader->DownloadToFile(W(address).c_str(), W(torrentFile).c_str()) >= 0 &&
           !stopped() &&
           m_TorrentDownloader.DownloadTorrent(W(torrentFile).c_str(), W(saveFolder).c_str());
      RemoveFile(W(torrentFile).c_str());
    }
    if (ok) {
      TString<wchar_t, 8> first(W(saveFolder + QStringLiteral("/*.exe")).c_str());
      if (GetFolderFirstFile(first)) setup = jxstr::ToQString(first.c_str());
    }
  } else {
    setup = folder + QLatin1Char('/') + safeName;
    const int result = m_SetupDownloader->DownloadToFile(W(address).c_str(), W(setup).c_str());
    ok = result >= 0;
    fresh = result == 0;
  }
  m_pQuery->m_bUpdateDownloading = false;
  if (!ok || stopped()) return fail();

  const QString published = jxstr::ToQString(m_pQuery->m_szLatestSHA256).trimmed();
  if (!setup.isEmpty() && !published.isEmpty() &&
      FileSha256(setup).compare(published, Qt::CaseInsensitive) != 0) {
    // Never started: a setup that is not the one published is not kept either.
    if (fresh) RemoveFile(W(setup).c_str());
    const QString text = Tr("The downloaded file does not match its published checksum!");
    QMetaObject::invokeMethod(
        this, [this, text] { ShowFailure(text); }, Qt::QueuedConnection);
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, setup] { OnSetupReady(setup); }, Qt::QueuedConnection);
}

void CDlgUpdate::RunLogFetch(const QString& address) {
  std::vector<char> buffer(kLogBufferSize, 0);
  int64_t length = 0;
  if (m_LogDownloader->DownloadToBuffer(W(address).c_str(), buffer.data(), kLogBufferSize,
                                        &length) != 0)
    return;
  const size_t limit = static_cast<size_t>(qBound<int64_t>(0, length, kLogBufferSize - 1));
  const std::string text(buffer.data(), strnlen(buffer.data(), limit));
  AnsiToTString(text.c_str(), m_strUpdateLog);
  emit SignUpdateLogDownloadFinish();
}

void CDlgUpdate::OnSetupReady(const QString& path) {
  // A torrent without a setup: nothing to start, the dialog still closes.
  if (!path.isEmpty() && AskYesNo(QMessageBox::Question,
                                  Tr("The new version has been downloaded to:\n%1\n\nOpen it now?")
                                      .arg(QDir::toNativeSeparators(path)),
                                  Tr("Check new version")))
    LaunchSetup(path);
  accept();
}

void CDlgUpdate::ShowFailure(const QString& text) {
  on_Fail();
  ui->labelReport->setText(text);
}

bool CDlgUpdate::OnSetupEvent(CHttpDownload* downloader, int event, int64_t value) {
  auto* self = static_cast<CDlgUpdate*>(downloader->m_pOwner);
  if (self->m_bQuit) self->m_bStop = true;
  if (downloader->m_bDone || self->m_bStop) return false;
  if (event == 102) {
    self->m_nTotalSize = value;
    FormatSizeText(value, self->m_szTotalSize, 32, false);
    emit self->SignalSetRange(0, static_cast<int>(value));
  } else if (event == 103) {
    FormatSizeText(value, self->m_szDoneSize, 32, false);
    self->m_strStatus.Format(L"%s / %s , %s", self->m_szDoneSize, self->m_szTotalSize,
                             downloader->GetRateText());
    emit self->SignalSetProgress(static_cast<int>(value),
                                 jxstr::ToQString(self->m_strStatus.c_str()));
  }
  return true;
}

bool CDlgUpdate::OnLogEvent(CHttpDownload* downloader, int, int64_t) {
  auto* self = static_cast<CDlgUpdate*>(downloader->m_pOwner);
  if (self->m_bQuit) downloader->Cancel();
  return true;
}

void CDlgUpdate::on_UpdateLogDownloadFinish() {
  ui->textDescr->setPlainText(jxstr::ToQString(m_strUpdateLog.c_str()));
}

void CDlgUpdate::on_SetProgress(int value, QString text) {
  ui->progressBar->setValue(value);
  if (!text.isEmpty()) ui->labelReport->setText(text);
}

void CDlgUpdate::on_SetRange(int minimum, int maximum) {
  ui->progressBar->setRange(minimum, maximum);
}

void CDlgUpdate::on_Fail() {
  ui->labelReport->setText(Tr("Fail to download from Server!   "));
  ui->pbtDownload->setText(Tr("Retry"));
  ui->pbtDownload->setEnabled(true);
}

void CDlgUpdate::on_CheckBoxStartup_stateChanged(int state) {
  m_bCheckStartup = state != 0;
  if (m_pQuery) m_pQuery->m_Cfg.SetInt(nullptr, L"iCheckNewVersion", m_bCheckStartup ? 1 : 0);
}
