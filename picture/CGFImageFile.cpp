#include "CGFImageFile.h"

#include <climits>
#include <cstdlib>

int32_t CGFImageFile::m_AniFileMaxFrames = 20;
int32_t CGFImageFile::m_AniFileThumbWidth = 192;
int32_t CGFImageFile::m_AniFileThumbHeight = 128;

namespace {

constexpr int kLoadingSteps = 8;

RECT Shrunk(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// The area with its edges held within +-2^29: no paintable area is larger, and so widths,
// halves and centres of any area a host passes stay inside an int.
RECT Saturated(const RECT& r) {
  static constexpr int kMax = 1 << 29;
  auto hold = [](int32_t v) { return qBound(-kMax, int(v), kMax); };
  return RECT{hold(r.left), hold(r.top), hold(r.right), hold(r.bottom)};
}

}  // namespace

CGFImageFile::CGFImageFile() { SetRetreiveAllFrames(true); }

CGFImageFile::CGFImageFile(const CGFImageFile& other) = default;
CGFImageFile& CGFImageFile::operator=(const CGFImageFile& other) = default;
CGFImageFile::~CGFImageFile() = default;

CGFImageFile::ThumbnailSlot& CGFImageFile::ThumbnailSlot::operator=(const ThumbnailSlot& other) {
  if (this != &other) Clear();
  return *this;
}

void CGFImageFile::Close() {
  ClearSmallImage();
  CVXImage::Close();
}

void CGFImageFile::ClearSmallImage() { m_small.Clear(); }

void CGFImageFile::ThumbnailSlot::Clear() {
  std::unique_lock<std::mutex> lock(mutex);
  clearPending = true;
  while (clearPending) {
    if (TryClaim()) {
      image.reset();
      clearPending = false;
      busy = false;
      return;
    }
    // The draw that holds the flag frees the thumbnail when it lets go (see Release).
    done.wait(lock);
  }
}

void CGFImageFile::ThumbnailSlot::Release() {
  if (clearPending) {
    image.reset();  // still held: no other draw can be showing it
    std::lock_guard<std::mutex> lock(mutex);
    clearPending = false;
    busy = false;
    done.notify_all();
    return;
  }
  busy = false;
  // A clear that came after the check above found the flag held: wake it to claim it now.
  if (clearPending) {
    std::lock_guard<std::mutex> lock(mutex);
    done.notify_all();
  }
}

void CGFImageFile::DropStaleThumbnail() {
  // Loading, closing, any operation on the picture and a write through GetBits change the key.
  if (m_small.image && m_small.key != GetCacheKey()) m_small.image.reset();
}

void CGFImageFile::SetThumbnail(std::unique_ptr<CVXImage> thumbnail) {
  m_small.image = std::move(thumbnail);
  m_small.key = GetCacheKey();
}

const CVXImage* CGFImageFile::NextFrame() {
  const int n = GetNumFrames();
  m_nFrameIndex = (m_nFrameIndex % n + m_nDueFrames % n) % n;
  m_nDueFrames = 0;
  return GetFrame(m_nFrameIndex);
}

void CGFImageFile::EnableLoadingAnimate() {
  m_bAnimate = true;
  m_nLoadingSteps = kLoadingSteps;
}

bool CGFImageFile::ElapseTime(int milliseconds) {
  if (!m_bAnimate) return false;
  // Kept far from overflow whatever the host passes.
  m_nElapsed =
      int32_t(qBound<int64_t>(INT_MIN / 2, int64_t(m_nElapsed) + milliseconds, INT_MAX / 2));
  if (m_nLoadingSteps >= 1 && m_nElapsed >= 41) {
    m_nElapsed -= 40;
    return true;
  }
  const int frames = GetNumFrames();
  if (frames < 2) return false;
  const int delay = std::max(GetFrameDelay(), 10) * 10;
  if (m_nElapsed <= delay) return false;
  m_nElapsed -= delay;
  m_nDueFrames = (m_nDueFrames + 1) % frames;
  return true;
}

bool CGFImageFile::ResampleToPreview() {
  if (GetNumFrames() < 2) return ResampleIncFrame(256, 256, true);
  return GIFResampleIncFrame(m_AniFileThumbWidth, m_AniFileThumbHeight, true, m_AniFileMaxFrames);
}

void CGFImageFile::DrawAutoFit(HDC dc, const RECT& areaIn, RECT* drawn, bool animate,
                               bool enlarge) {
  const RECT area = Saturated(areaIn);
  const int areaW = std::abs(area.right - area.left), areaH = std::abs(area.bottom - area.top);
  RECT D{area.left, area.top, area.left, area.top};
  // An empty picture or area has nothing to fit (and nothing to divide by).
  if (!IsValid() || areaW == 0 || areaH == 0) {
    if (drawn) *drawn = D;
    return;
  }
  const int W = GetWidth(), H = GetHeight();
  const float r = float(W) / float(H);
  int w = areaW, h = areaH;
  if (r > float(w) / float(h))
    h = int(float(w) / r);
  else
    w = int(float(h) * r);
  if (!enlarge && w >= W && h >= H) {
    w = W;
    h = H;
  }
  D = RECT{area.left + (areaW - w) / 2, area.top + (areaH - h) / 2, 0, 0};
  D.right = D.left + w;
  D.bottom = D.top + h;
  if (drawn) *drawn = D;
  if (w == 0 || h == 0) return;

  if (animate) {
    if (m_nLoadingSteps > 0) {
      const int s = --m_nLoadingSteps;
      const RECT grown = Shrunk(D, s * (w / 8) / 2, s * (h / 8) / 2);
      Draw(dc, grown);
      if (drawn) *drawn = grown;
      return;
    }
    if (GetNumFrames() > 1) {
      if (const CVXImage* frame = NextFrame()) frame->Draw(dc, D);
      return;
    }
  }

  if (!TryClaim()) {
    Draw(dc, D);
    return;
  }
  DropStaleThumbnail();
  const CVXImage* thumb = m_small.image.get();
  if (thumb && thumb->GetWidth() == w && thumb->GetHeight() == h) {
    thumb->Draw(dc, D);
  } else if (w >= W && h >= H) {
    Draw(dc, D);
  } else if (thumb && thumb->GetWidth() >= w && thumb->GetHeight() >= h) {
    Draw(dc, D);
  } else {
    m_small.image.reset();
    auto made = std::make_unique<CVXImage>();
    // The thumbnail shows the picture only: its frames would be dead weight.
    if (made->Copy(*this, true, false, true, true) && made->Zoom(w, h)) {
      SetThumbnail(std::move(made));
      m_small.image->Draw(dc, D);
    }
  }
  Release();
}

void CGFImageFile::DrawFullSupport(HDC dc, const RECT& areaIn, bool animate) {
  const RECT area = Saturated(areaIn);
  const int areaW = std::abs(area.right - area.left), areaH = std::abs(area.bottom - area.top);
  if (!IsValid() || areaW == 0 || areaH == 0) return;

  if (animate) {
    if (m_nLoadingSteps > 0) {
      const int s = --m_nLoadingSteps;
      const RECT grown = Shrunk(area, s * (areaW / 8) / 2, s * (areaH / 8) / 2);
      if (TryClaim()) {
        DropStaleThumbnail();
        if (m_small.image)
          m_small.image->Draw(dc, grown);
        else
          Draw(dc, grown);
        Release();
      } else {
        Draw(dc, grown);
      }
      return;
    }
    if (GetNumFrames() > 1) {
      if (const CVXImage* frame = NextFrame()) frame->Draw(dc, area);
      return;
    }
  }

  if (!TryClaim()) {
    Draw(dc, area);
    return;
  }
  DropStaleThumbnail();
  const int W = GetWidth(), H = GetHeight();
  if (m_small.image && m_small.image->GetWidth() == areaW && m_small.image->GetHeight() == areaH) {
    m_small.image->Draw(dc, area);
  } else if (areaW >= W && areaH >= H) {
    // Room for the whole picture: fitted, not cut.
    const float q = float(H) / float(W);
    int fw = areaW, fh = areaH;
    if (q > float(areaH) / float(areaW))
      fw = int(float(areaH) / q);
    else
      fh = int(float(areaW) * q);
    RECT fitted{area.left + (areaW - fw) / 2, area.top + (areaH - fh) / 2, 0, 0};
    fitted.right = fitted.left + fw;
    fitted.bottom = fitted.top + fh;
    Draw(dc, fitted, &area);
  } else {
    m_small.image.reset();
    CVXImage cover;
    // Only the picture is cut for the thumbnail, so its frames need no resampling.
    if (cover.Copy(*this, true, false, true, true) && cover.ResampleIncFrame(areaW, areaH, true)) {
      const int x = (cover.GetWidth() - areaW) / 2, y = (cover.GetHeight() - areaH) / 2;
      auto made = std::make_unique<CVXImage>();
      if (cover.Crop(RECT{x, y, x + areaW, y + areaH}, made.get())) {
        SetThumbnail(std::move(made));
        m_small.image->Draw(dc, area);
      }
    }
    // A cover scale too large to make (a very thin picture): the painter scales and cuts.
    if (!m_small.image) CImageBase::DrawFullSupport(dc, area);
  }
  Release();
}
