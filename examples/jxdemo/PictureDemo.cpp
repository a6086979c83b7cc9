// The picture page: the tone curve, the input and output levels over a sample picture, and
// the preview showing the picture as the three editors leave it.
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <memory>

#include "DemoEntries.h"
#include "DemoWindow.h"
#include <JXCore/JXCore.h>

namespace {

class PicturePage : public ZWDialog {
 public:
  PicturePage() {
    m_pTitleBar->setText(QStringLiteral("Picture tools"));
    const QString file = QCoreApplication::applicationDirPath() + "/Pictures/sample.svg";
    if (m_original.LoadFile(file.toStdWString().c_str())) {
      // The preview shows the buffer top row first and never scales: fit it, then flip it.
      m_original.Convert24To32();
      m_original.Zoom(m_original.GetWidth() * 2 / 3, m_original.GetHeight() * 2 / 3);
      m_original.Flip(false, true);
    }

    m_curve = new CZWCurveWnd;
    m_curve->setFixedSize(256, 256);
    m_curve->m_pImage = &m_original;
    m_curve->Init();
    m_preview = new CZWPreviewWnd;
    m_preview->setFixedSize(m_original.GetWidth() + 16, 256);
    m_levels = new CZWHistogramWnd;
    m_levels->setFixedHeight(110);
    m_levels->m_pImage = &m_original;
    m_levels->m_bEditable = true;
    m_levels->SetRange(0, CZWHistogramWnd::kMidtoneSteps);
    m_levels->SetPos(CZWHistogramWnd::kMidtoneSteps / 2);
    m_output = new CZWGrayLevelWnd;
    m_output->setFixedHeight(44);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Tone curve")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Preview")), 0, 1);
    grid->addWidget(m_curve, 1, 0);
    grid->addWidget(m_preview, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Input levels")), 2, 0, 1, 2);
    grid->addWidget(m_levels, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Output levels")), 4, 0, 1, 2);
    grid->addWidget(m_output, 5, 0, 1, 2);
    setLayout(grid);

    connect(m_curve, &CZWCurveWnd::mouseMoveLine, this, [this] { Apply(); });
    connect(m_levels, &CZWHistogramWnd::mouseMoveLine, this, [this] { Apply(); });
    connect(m_output, &CZWGrayLevelWnd::mouseMoveLine, this, [this] { Apply(); });
    Apply();
  }

 private:
  // One table from the three editors, applied to a copy of the picture for the preview.
  void Apply() {
    m_curve->GetImageLevel();
    uint8_t table[256];
    const int black = m_levels->m_nBlackPoint, white = std::max(black + 1, m_levels->m_nWhitePoint);
    const double gamma = m_levels->m_fMidtoneGamma > 0 ? m_levels->m_fMidtoneGamma : 1.0;
    for (int v = 0; v < 256; ++v) {
      const double t = std::clamp((v - black) / double(white - black), 0.0, 1.0);
      const int in = int(std::lround(255 * std::pow(t, 1 / gamma)));
      const int curved = m_curve->m_ImageLevel[in];
      const int low = m_output->m_nLowLevel, high = m_output->m_nHighLevel;
      table[v] = uint8_t(std::clamp(low + curved * (high - low) / 255, 0, 255));
    }
    m_preview->m_Image.Copy(m_original);
    for (int y = 0; y < m_preview->m_Image.GetHeight(); ++y) {
      uint8_t* px = m_preview->m_Image.GetBits(y);
      for (int x = 0; x < m_preview->m_Image.GetWidth(); ++x, px += 4)
        px[0] = table[px[0]], px[1] = table[px[1]], px[2] = table[px[2]];  // B, G, R; alpha stays
    }
    m_preview->update();
  }

  CVXImage m_original;
  CZWCurveWnd* m_curve = nullptr;
  CZWPreviewWnd* m_preview = nullptr;
  CZWHistogramWnd* m_levels = nullptr;
  CZWGrayLevelWnd* m_output = nullptr;
};

const bool registered = AddDemoEntry({"picture", "picture", "Picture tools", [](DemoWindow& w) {
                                        auto page = std::make_unique<PicturePage>();
                                        page->setModal(false);
                                        w.KeepOpen(std::move(page));
                                        w.SetResult(QStringLiteral("picture tools open"));
                                      }});

}  // namespace
