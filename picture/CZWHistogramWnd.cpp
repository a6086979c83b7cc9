#include "CZWHistogramWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "private/PictureEditors.h"

namespace {

float Midtones(int position) {
  const double e = std::exp(1.0);
  const float g = float(std::pow(e, (46.04 - float(position) * 46.04 / 989) / 10));
  return g / 10.0f;
}

}  // namespace

CZWHistogramWnd::CZWHistogramWnd(QWidget* parent) : QWidget(parent) {}

CZWHistogramWnd::~CZWHistogramWnd() = default;

void CZWHistogramWnd::Init() {
  switch (m_nChannel) {
    case 0:
      std::fill(std::begin(m_bChannel), std::end(m_bChannel), true);
      std::fill(m_ChannelColor, m_ChannelColor + 3, QColor(Qt::black));
      break;
    case 1:
      m_bChannel[0] = true, m_bChannel[1] = false, m_bChannel[2] = false;
      m_ChannelColor[0] = QColor(255, 0, 0);
      break;
    case 2:
      m_bChannel[0] = false, m_bChannel[1] = true, m_bChannel[2] = false;
      m_ChannelColor[1] = QColor(0, 255, 0);
      break;
    case 3:
      m_bChannel[0] = false, m_bChannel[1] = false, m_bChannel[2] = true;
      m_ChannelColor[2] = QColor(0, 0, 255);
      break;
    default:
      break;
  }
}

float CZWHistogramWnd::GetMidtones() const { return Midtones(m_nMidtonePos); }

void CZWHistogramWnd::SetRange(int a, int b) {
  m_nRangeMin = std::min(a, b);
  m_nRangeMax = std::max(a, b);
}

void CZWHistogramWnd::SetPos(int position) {
  if (position < m_nRangeMin || position > m_nRangeMax) return;
  m_nMidtonePos = position;
  update();
}

float CZWHistogramWnd::GetScaleHistogramWidth() const {
  return float(width() - 2 * m_nMargin) * 0.00390625f;
}

float CZWHistogramWnd::GetScaleMidtonesWidth() const {
  return float(m_nWhitePoint - m_nBlackPoint) * GetScaleHistogramWidth() / 989.0f;
}

void CZWHistogramWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRect r = rect();
  painter.fillRect(r, Qt::white);
  const float w = GetScaleHistogramWidth();

  if (!jxpicture::HistogramReady(this, m_pImage, m_HistogramR, m_HistogramG, m_HistogramB,
                                 m_HistogramGray, m_nHistogramPeak))
    return;

  const int base = r.bottom() - 2 * m_nMargin;
  const float s = float(base - r.top()) / float(m_nHistogramPeak);
  const int32_t* tables[4] = {m_HistogramR, m_HistogramG, m_HistogramB, m_HistogramGray};
  painter.setPen(Qt::NoPen);
  for (int t = 0; t < 4; ++t) {
    if (t < 3 ? !m_bChannel[t] : m_nShowGray == 0) continue;
    auto y = [&](int i) { return double(int(base - tables[t][i] * s) + m_nMargin); };
    QPainterPath path(QPointF(m_nMargin, y(0)));
    for (int i = 0; i < 256; ++i) {
      const double x0 = m_nMargin + i * w, x1 = x0 + w, c = (x0 + x1) / 2;
      path.cubicTo(c, y(i), c, y(i), x1, y(i));
    }
    path.lineTo(m_nMargin + 255 * w + w, r.bottom() - m_nMargin);
    path.lineTo(m_nMargin + w, r.bottom() - m_nMargin);
    path.lineTo(m_nMargin, y(0));
    painter.fillPath(path, m_ChannelColor[t]);
  }

  if (m_bEditable) {
    jxpicture::DrawLevelHandle(painter, r, int(m_nBlackPoint * w + 14), Qt::black);
    jxpicture::DrawLevelHandle(painter, r, int(m_nWhitePoint * w + 14), Qt::white);
    jxpicture::DrawLevelHandle(
        painter, r, int(GetScaleMidtonesWidth() * m_nMidtonePos + m_nBlackPoint * w + 14),
        QColor(128, 128, 128));
  }
}

void CZWHistogramWnd::MoveHandle(int pointerX) {
  const float w = GetScaleHistogramWidth();
  if (!(w > 0)) return;  // too narrow to hold a level scale
  const int x = jxpicture::ScaleX(pointerX, width(), m_nMargin);
  const int bx = int(m_nBlackPoint * w), wx = int(m_nWhitePoint * w);
  const float mw = GetScaleMidtonesWidth();
  const int mx = int(mw * m_nMidtonePos + bx);
  const int dB = std::abs(bx - x), dW = std::abs(wx - x), dM = std::abs(mx - x);

  enum { Black, White, Midtone } moved = Midtone;
  if (bx == wx && x != bx)
    moved = x < bx ? Black : White;  // two handles at one place: the side of the pointer decides
  else if (dW > dB && dB < dM)
    moved = Black;
  else if (dW < dB && dW < dM)
    moved = White;

  if (moved == Black) {
    m_nBlackPoint = std::clamp(int(x / w), 0, std::max(0, m_nWhitePoint - 1));
  } else if (moved == White) {
    m_nWhitePoint = std::clamp(int(x / w), std::min(255, m_nBlackPoint + 1), 255);
  } else if (mw != 0) {  // a zero span has no midtone to move
    const float position = std::clamp(float(x - bx) / mw, 0.0f, float(kMidtoneSteps));
    m_nMidtonePos = int(position);
    m_fMidtoneGamma = Midtones(m_nMidtonePos);
  }
  update();
  emit mouseMoveLine();
}

void CZWHistogramWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_bEditable) MoveHandle(event->pos().x());
}

void CZWHistogramWnd::mouseMoveEvent(QMouseEvent* event) {
  if (m_bEditable) MoveHandle(event->pos().x());
}

void CZWHistogramWnd::mouseReleaseEvent(QMouseEvent*) {}

void CZWHistogramWnd::resizeEvent(QResizeEvent*) {}
