#pragma once
// A picture with the operations the picture tools use: conversion, flips and quarter turns,
// crops, resampling, histograms, the frames of animated files and the GPS position of EXIF.
// The row contract and the rectangle convention are written down in CImageBase.h.
//
// Operations that take a `dst` write their result there and leave this picture alone; with a
// null dst they work in place. They return false, changing nothing, when there is no picture
// or the arguments are unusable (sizes below 1, a rectangle outside the picture), and when
// their result would break the limits of loading (CImageBase::kMaxPixels for a picture,
// CImageBase::kMaxTotalBytes for all of them).
//
// Frames: a picture loaded with SetRetreiveAllFrames(true) from a file of two or more pictures
// (an animated GIF or WebP, a multi-page TIFF) keeps every one of them as a frame: GetNumFrames
// is their count and GetFrame(0) to GetFrame(GetNumFrames() - 1) are full pictures in file
// order, each with its own delay, stored bottom-up as LoadFile leaves them. The picture itself
// is the first frame. A still picture, or any file loaded without that setting, has no frames:
// GetNumFrames is 0. So "fewer than 2 frames" means still, and "at least 1" means animated.
// Only the operations whose names end in IncFrame touch the frames; the others change the
// picture alone.
#include <vector>

#include "CImageBase.h"

class JXCORE_EXPORT CVXImage : public CImageBase {
 public:
  CVXImage();
  CVXImage(const CVXImage& other);
  CVXImage& operator=(const CVXImage& other);
  ~CVXImage() override;

  // With all frames retrieved, LoadFile keeps every picture of the file (see above).
  bool LoadFile(const wchar_t* path) override;
  void Close() override;

  void SetRetreiveAllFrames(bool all) { m_retrieveAllFrames = all; }
  bool GetRetreiveAllFrames() const { return m_retrieveAllFrames; }
  // For a caller that only wants a smaller picture (a thumbnail, a preview): later loads may
  // give a JPEG decoded at 1/2, 1/4 or 1/8 of its size by the decoder's own scaling: the
  // smallest of those that still covers width x height and divides the file's sides exactly
  // (so the aspect stays), for what is then made from it at width x height cannot be told
  // from what the whole picture gives. 0 x 0, the default: always the whole picture.
  void SetLoadSizeHint(int width, int height) {
    m_loadSizeHint = width > 0 && height > 0 ? QSize(width, height) : QSize();
  }
  int GetNumFrames() const { return static_cast<int>(m_frames.size()); }
  // The i-th frame, or null when there is none.
  CVXImage* GetFrame(int i);
  const CVXImage* GetFrame(int i) const;

  // A whole copy of src with all four flags set. Without `pixels` the copy has src's size and
  // depth with every pixel 0; without `frames` it has no frames; without `info` its density,
  // delay and GPS position are 0; without `alpha` a 32-bit copy is opaque.
  bool Copy(const CVXImage& src, bool pixels = true, bool frames = true, bool info = true,
            bool alpha = true);

  // 24 to 32 bits per pixel, alpha 255. A 32-bit picture is left as it is (true).
  bool Convert24To32(CVXImage* dst = nullptr);
  // Mirrors the stored rows: `horizontal` swaps left and right, `vertical` first and last row.
  bool Flip(bool horizontal, bool vertical);
  // A quarter turn counter-clockwise in the picture's own (bottom-up) view. On a picture
  // flipped for a QImage this turns what the QImage shows clockwise.
  bool RotateLeft(CVXImage* dst = nullptr);
  // A quarter turn clockwise in the picture's own view (counter-clockwise as a flipped picture
  // shows it).
  bool RotateRight(CVXImage* dst = nullptr);

  // The rectangle's pixels (see the rectangle convention; top and bottom, left and right may
  // come in either order; the part outside the picture is dropped).
  bool Crop(const RECT& rect, CVXImage* dst = nullptr);
  // Resampled to exactly width x height.
  bool Zoom(int width, int height, CVXImage* dst = nullptr);
  // The picture and every frame resampled, aspect kept, to the smallest size that covers
  // width x height (one side equal, the other at least as large; small pictures grow).
  bool ResampleIncFrame(int width, int height, bool smooth);
  // For an animated thumbnail: the picture and every frame resampled to fit inside
  // width x height, aspect kept, never enlarged; only the first maxFrames frames are kept
  // (all when maxFrames < 1).
  bool GIFResampleIncFrame(int width, int height, bool smooth, int maxFrames);
  // The largest centred piece of aspect width:height.
  bool CropMax(int width, int height);
  // That piece resampled to width x height, for the picture and every frame.
  bool CropZoomIncFrame(int width, int height);
  // The rectangle resampled to width x height, for the picture and every frame.
  bool CropZoomIncFrame(const RECT& rect, int width, int height);

  // Counts the pixels per level into each table that is not null (int[256] each; gray is
  // qGray of the pixel). Returns the largest count in the filled tables, or 0 when nothing was
  // counted. colorSpace 0 is RGB, the only one there is: any other value counts nothing.
  int Histogram(int* red, int* green, int* blue, int* gray, int colorSpace = 0) const;

  // Reads only the metadata of the file (the pixels stay as they are): true when it is a
  // picture file whose metadata could be read, with or without a GPS position.
  bool LoadImageExif(const wchar_t* path);
  // The GPS position of the last LoadFile or LoadImageExif, in seconds of arc: latitude
  // positive north, longitude positive east.
  bool HasGPS() const { return m_hasGps != 0; }
  double GetGPSLatitude() const { return m_latitude; }
  double GetGPSLongitude() const { return m_longitude; }

 private:
  void ClearInfo();
  // The result of an operation into dst (a copy of this picture with the new pixels), or in
  // place when dst is null; false for a null result.
  bool SetResult(QImage result, CVXImage* dst);
  // Applies op to the picture and every frame; false (nothing changed) when it fails on one.
  template <typename Op>
  bool ForEachFrame(Op op);
  // Whether the picture and every frame may be made at the sizes sizeOf(frame) gives.
  template <typename SizeOf>
  bool ResultsAllowed(SizeOf sizeOf) const;

  std::vector<CVXImage> m_frames;
  bool m_retrieveAllFrames = false;
  QSize m_loadSizeHint;
  uint8_t m_hasGps = 0;
  double m_latitude = 0;
  double m_longitude = 0;
};
