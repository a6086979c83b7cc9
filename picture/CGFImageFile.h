#pragma once
// The picture object of the host applications: a CVXImage with a cached downscaled copy (the
// thumbnail), drawing that fits or fills a rectangle, a short zoom-in when a picture is first
// shown and frame-by-frame playing of animated pictures.
//
// Animation: the host calls ElapseTime from its timer with the milliseconds that passed and
// repaints with animate true whenever it returns true. Each such draw consumes one of the
// eight zoom-in steps; the frames of an animation advance by the frame steps that ElapseTime
// has made due, so a repaint for any other reason shows the same frame again.
//
// Threads: a host may draw on one thread while another calls ClearSmallImage to free memory.
// The thumbnail is guarded by an atomic busy flag used as a try-lock: a draw that cannot claim
// it draws the full picture instead. ClearSmallImage claims the flag when it is free; when a
// draw holds it, the clear is handed to that draw, which frees the thumbnail as it lets go, so
// the clear returns within one draw however busy the drawing thread is. Everything else of one
// object is used from one thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CVXImage.h"
#include "TString.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CGFImageFile : public CVXImage {
 public:
  // Sizes and frame count of the thumbnail animation that ResampleToPreview makes.
  static int32_t m_AniFileMaxFrames;    // 20
  static int32_t m_AniFileThumbWidth;   // 192
  static int32_t m_AniFileThumbHeight;  // 128

  // Loads keep every frame of animated files.
  CGFImageFile();
  // The copy has no thumbnail of its own yet; an assigned object frees its thumbnail.
  CGFImageFile(const CGFImageFile& other);
  CGFImageFile& operator=(const CGFImageFile& other);
  ~CGFImageFile() override;

  // Closing (and so loading) frees the thumbnail of the picture that goes.
  void Close() override;

  // Draws the picture fitted and centred in the area (enlarged only with `enlarge`) and
  // reports the rectangle drawn through `drawn` when given. A null dc draws nothing but still
  // builds the thumbnail. An empty picture or area draws nothing and reports an empty
  // rectangle at the area's top-left corner.
  void DrawAutoFit(HDC dc, const RECT& area, RECT* drawn, bool animate, bool enlarge);
  // Draws the picture so that it fills the area, scaled to cover it, the centre cut out.
  void DrawFullSupport(HDC dc, const RECT& area, bool animate);
  // Advances the animation clock; true when the host should repaint now.
  bool ElapseTime(int milliseconds);
  // Starts the zoom-in of the next eight animated draws.
  void EnableLoadingAnimate();
  bool IsAnimateFile() const { return GetNumFrames() > 1; }
  bool IsNeedAnimate() const { return m_bAnimate && (m_nLoadingSteps > 0 || GetNumFrames() >= 2); }
  bool IsTransparent() const { return m_bTransparent && IsValid32bits(); }
  // A still picture becomes at least 256 x 256 (ResampleIncFrame); an animated one a thumbnail
  // animation of the class-wide size and frame count.
  bool ResampleToPreview();
  // Frees the thumbnail once no draw holds it.
  void ClearSmallImage();

  // The hosts' own fields: zero (the flag true) at construction and copied with the object;
  // the class itself does not use them.
  uint8_t m_HostBlock[48] = {};
  int64_t m_nHostValue1 = 0;
  CStrW m_strText;
  int64_t m_nHostValue2 = 0;
  int32_t m_nHostInts[2] = {0, 0};
  bool m_bHostFlag = true;
  // IsTransparent reports a 32-bit picture only while this is set.
  bool m_bTransparent = true;
  // Set by EnableLoadingAnimate; the class never clears it.
  bool m_bAnimate = false;

 protected:
  // The thumbnail and the busy flag that guards it. A copy of the slot is empty, and assigning
  // over one frees its thumbnail once no draw holds it; so the object's copies, which the
  // compiler writes, copy every other field and never a thumbnail, and a copy's flag is free.
  class JXCORE_EXPORT ThumbnailSlot {
   public:
    ThumbnailSlot() = default;
    ThumbnailSlot(const ThumbnailSlot&) {}
    ThumbnailSlot& operator=(const ThumbnailSlot& other);
    // Claims the busy flag without waiting; false when another thread holds it.
    bool TryClaim() { return !busy.exchange(true); }
    // Lets go of the flag, first freeing the thumbnail when a Clear waits for that.
    void Release();
    // Frees the thumbnail: at once when the flag is free, else handed to the draw that holds
    // it, which frees it as it lets go.
    void Clear();

    std::unique_ptr<CVXImage> image;  // guarded by busy
    int64_t key = 0;                  // GetCacheKey() of the picture it was made from
    std::atomic<bool> busy{false};

   private:
    // A Clear waits for the draw that holds the flag; the two meet on the mutex and condition.
    std::atomic<bool> clearPending{false};
    std::mutex mutex;
    std::condition_variable done;
  };

  bool TryClaim() { return m_small.TryClaim(); }
  void Release() { m_small.Release(); }
  // With the flag held: drops a thumbnail made from pixels that have changed since.
  void DropStaleThumbnail();
  void SetThumbnail(std::unique_ptr<CVXImage> thumbnail);
  // The frame to show next: the current one advanced by the steps ElapseTime made due.
  const CVXImage* NextFrame();

  ThumbnailSlot m_small;
  int32_t m_nLoadingSteps = 0;
  int32_t m_nFrameIndex = 0;
  int32_t m_nElapsed = 0;
  int32_t m_nDueFrames = 0;
};
