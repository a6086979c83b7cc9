// The print dialog's pages: the photo size for the orientation, how many photos fit, the grid
// of photo cells, and the painters for one picture, the frames of one picture and several
// files.
#include "CZWPrintDialog.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>
#include <algorithm>

#include "Translate.h"
#include "private/LengthUnits.h"
#include "private/PrintDialogHelpers.h"
#include "private/PrintLayout.h"
#include "ui_CZWPrintDialog.h"

using jxpicture::kCmPerInch;
using jxpicture::LoadUpright;
using jxpicture::PhotoGrid;
using jxpicture::PrepareUpright;
using jxpicture::R2;
using jxpicture::UnitCm;

namespace {

// Starts the next page on the painter's printer (or other paged device).
bool NewPage(QPainter* painter) {
  auto* device = painter ? dynamic_cast<QPagedPaintDevice*>(painter->device()) : nullptr;
  return device && device->newPage();
}

}  // namespace

void CZWPrintDialog::PortraitLandscapeSize() {
  if (!m_bPortrait) std::swap(m_dPhotoWidth, m_dPhotoHeight);
  // Photos of either orientation are fitted to the paper.
  if (m_dPhotoHeight > m_dPaperHeight && m_dPhotoHeight > 0) {
    m_dPhotoWidth = R2(m_dPaperHeight * m_dPhotoWidth / m_dPhotoHeight);
    m_dPhotoHeight = R2(m_dPaperHeight);
  }
  if (m_dPhotoWidth > m_dPaperWidth && m_dPhotoWidth > 0) {
    m_dPhotoHeight = R2(m_dPaperWidth * m_dPhotoHeight / m_dPhotoWidth);
    m_dPhotoWidth = R2(m_dPaperWidth);
  }
  if (m_dPhotoWidth <= 0 || m_dPhotoHeight <= 0) return;
  UpdatePrintResolution();
  const double perUnit = m_nUnit == UnitCm ? m_dPrintDPI / kCmPerInch : m_dPrintDPI;
  m_nPhotoPixelWidth = static_cast<int>(perUnit * m_dPhotoWidth);
  m_nPhotoPixelHeight = static_cast<int>(perUnit * m_dPhotoHeight);
  if (m_nPhotoPixelHeight > 0)
    m_fPhotoAspect =
        static_cast<float>(m_nPhotoPixelWidth) / static_cast<float>(m_nPhotoPixelHeight);
  SetNumberMax();
  m_nNumber = std::min(m_nNumber, m_nNumberMax);
  {
    // The size fields' slots would fit each side to the other through the shape of whole
    // pixels and move the row's size by a hundredth; all else they do is done above.
    const QSignalBlocker blockWidth(ui->m_DSBWidth), blockHeight(ui->m_DSBHeight);
    ui->m_DSBWidth->setValue(m_dPhotoWidth);
    ui->m_DSBHeight->setValue(m_dPhotoHeight);
  }
  ui->m_SBNumber->setValue(m_nNumber);
  m_nCurPage = 1;
  UpdatePaperUI();
  m_bDirty = true;
}

PhotoGrid CZWPrintDialog::PageGrid(int remaining, QPoint* origin) {
  const QSize cell = jxpicture::PhotoCell(m_nPhotoPixelWidth, m_nPhotoPixelHeight, !m_bPortrait,
                                          m_nPrinterDPI, m_dPrintDPI);
  const double perUnit = jxpicture::DotsPerUnit(m_nPrinterDPI, m_nUnit);
  m_dThickMax = std::max(
      0.1, std::min(R2(m_dPaperHeight - m_dPhotoHeight), R2(m_dPaperWidth - m_dPhotoWidth)));
  if (m_dThick > m_dThickMax) m_dThick = m_dThickMax;
  int gap = jxpicture::DotsToInt(perUnit * m_dThick);
  if (gap < 0) {
    gap = 0;
    m_dThick = 0;
  }
  const QSize page(jxpicture::DotsToInt(m_PageSizeDots.width()),
                   jxpicture::DotsToInt(m_PageSizeDots.height()));
  QPoint start(0, 0);
  if (!m_nCenter) {
    m_dLeftMax = R2(m_dPaperWidth - m_dPhotoWidth);
    m_dTopMax = R2(m_dPaperHeight - m_dPhotoHeight);
    m_dLeft = std::min(m_dLeft, m_dLeftMax);
    m_dTop = std::min(m_dTop, m_dTopMax);
    int x0 = jxpicture::DotsToInt(perUnit * m_dLeft), y0 = jxpicture::DotsToInt(perUnit * m_dTop);
    if (x0 < 0) {
      x0 = 0;
      m_dLeft = 0;
    }
    if (y0 < 0) {
      y0 = 0;
      m_dTop = 0;
    }
    start = QPoint(x0, y0);
  }
  // The grid fills what the margins leave of the page, so that every photo lies on it.
  const PhotoGrid grid =
      jxpicture::FitGrid(QSize(page.width() - start.x(), page.height() - start.y()), cell, gap);
  if (origin) *origin = m_nCenter ? jxpicture::CentredOrigin(page, grid, remaining) : start;
  return grid;
}

void CZWPrintDialog::SetNumberMax() {
  m_nNumberMax = PageGrid(0, nullptr).Capacity();
  // The field holds the number; the spin box shows it once the caller has limited it (a
  // clamped spin box would otherwise write its old value back).
  const QSignalBlocker block(ui->m_SBNumber);
  ui->m_SBNumber->setRange(1, m_nNumberMax);
}

// ---- Painting

void CZWPrintDialog::FitToCell(CVXImage& picture, const ST_PRINT_CROP* crop, QSize cell) const {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const int cw = cell.width(), ch = cell.height();
  const bool larger = w > cw || h > ch;
  if (crop && crop->cropped) {
    // In the picture's own coordinates, whose rows count from the bottom of what is shown.
    const RECT rect{static_cast<int32_t>(w * crop->left), static_cast<int32_t>(h * (1 - crop->top)),
                    static_cast<int32_t>(w * (1 - crop->right)),
                    static_cast<int32_t>(h * crop->bottom)};
    if (larger)
      picture.CropZoomIncFrame(rect, cw, ch);
    else
      picture.Crop(rect, nullptr);
  } else if (!m_nStretch) {
    if (larger)
      picture.CropZoomIncFrame(cw, ch);
    else
      picture.CropMax(cw, ch);
  } else if (larger) {
    picture.Zoom(cw, ch, nullptr);
  }
}

void CZWPrintDialog::DrawPhotos(QPainter* painter, CVXImage& picture, const PhotoGrid& grid,
                                QPoint origin, int first, int count) const {
  if (!painter || !picture.IsValid() || count <= 0) return;
  // A copy that owns its pixels: the preview keeps what it is given after the picture is gone.
  const QImage image =
      QImage(picture.GetBits(0), picture.GetWidth(), picture.GetHeight(), picture.GetEffWidth(),
             picture.IsValid32bits() ? QImage::Format_ARGB32 : QImage::Format_RGB888)
          .copy();
  for (int k = first; k < first + count; ++k) painter->drawImage(grid.CellRect(origin, k), image);
}

void CZWPrintDialog::UpdateSinglePicturePage(QPainter* painter) {
  m_bPreviewPaged = true;
  QPoint origin;
  const PhotoGrid grid = PageGrid(m_nNumber, &origin);
  CVXImage picture;
  picture.Copy(m_Image, true, true, true, true);
  if (!m_bPortrait) picture.RotateRight(nullptr);
  FitToCell(picture, m_CropList.GetDataAt(0), grid.cell);
  DrawPhotos(painter, picture, grid, origin, 0, m_nNumber);
}

void CZWPrintDialog::UpdateMultiFramePage(QPainter* painter) {
  m_bPreviewPaged = true;
  const int frames = m_Image.GetNumFrames();
  const int number = std::max(1, m_nNumber), perPage = std::max(1, m_nNumberMax);
  m_nTotalPage = std::max(1, jxpicture::PageCount(frames, number, perPage));
  const ST_PRINT_CROP* crop = m_CropList.GetDataAt(0);
  for (int page = 0; page < m_nTotalPage; ++page) {
    if (page > 0 && !NewPage(painter)) {
      m_bPainterFailed = true;
      break;
    }
    QPoint origin;
    const PhotoGrid grid = PageGrid(number * frames - page * perPage, &origin);
    int position = 0;
    for (const jxpicture::PageRun& run : jxpicture::PageRuns(frames, number, perPage, page)) {
      const CVXImage* frame = m_Image.GetFrame(run.item);
      if (!frame) continue;
      // Frames are stored bottom-up like a freshly loaded picture: flipped first, they turn
      // the same way as still pictures.
      CVXImage picture(*frame);
      if (!PrepareUpright(picture)) continue;
      if (!m_bPortrait) picture.RotateRight(nullptr);
      FitToCell(picture, crop, grid.cell);
      DrawPhotos(painter, picture, grid, origin, position, run.copies);
      position += run.copies;
    }
  }
  m_nCurPage = m_nTotalPage;
}

void CZWPrintDialog::UpdatePicturePage(QPainter* painter) {
  m_bPreviewPaged = false;
  const int files = m_FileList.GetCount();
  const int number = std::max(1, m_nNumber), perPage = std::max(1, m_nNumberMax);
  m_nTotalPage = std::max(1, jxpicture::PageCount(files, number, perPage));
  const int page = std::min(m_nCurPage, m_nTotalPage) - 1;
  QPoint origin;
  const PhotoGrid grid = PageGrid(number * files - page * perPage, &origin);
  int position = 0;
  // One picture at a time: loaded, drawn and dropped before the next.
  for (const jxpicture::PageRun& run : jxpicture::PageRuns(files, number, perPage, page)) {
    CVXImage picture;
    if (!LoadUpright(picture, m_FileList.GetDataAt(run.item))) continue;
    if (!m_bPortrait) picture.RotateRight(nullptr);
    FitToCell(picture, m_CropList.GetDataAt(run.item), grid.cell);
    DrawPhotos(painter, picture, grid, origin, position, run.copies);
    position += run.copies;
  }
}

void CZWPrintDialog::UpdateMultiPrintPage(QPainter* painter) {
  const int files = m_FileList.GetCount();
  const int total =
      std::max(1, jxpicture::PageCount(files, std::max(1, m_nNumber), std::max(1, m_nNumberMax)));
  for (m_nCurPage = 1; m_nCurPage <= total; ++m_nCurPage) {
    UpdatePicturePage(painter);
    if (m_nCurPage < total && !NewPage(painter)) {
      m_bPainterFailed = true;
      break;
    }
  }
}

void CZWPrintDialog::OnSetPrintPreview(QPrinter* printer) {
  QPainter painter;
  if (!printer || !painter.begin(printer)) {
    m_bPainterFailed = true;
    return;
  }
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  if (m_FileList.GetCount() <= 1) {
    if (m_Image.GetNumFrames() < 1)
      UpdateSinglePicturePage(&painter);
    else
      UpdateMultiFramePage(&painter);
  } else if (m_bPrintAllPage) {
    UpdateMultiPrintPage(&painter);
  } else {
    UpdatePicturePage(&painter);
  }
  UpdatePaperUI();
  if (!painter.end()) m_bPainterFailed = true;
}
