#include "PhotoSizes.h"

#include "LengthUnits.h"
#include "PrintLayout.h"
#include "Translate.h"

namespace jxpicture {

using jxcore::Tr;

namespace {

using R = PhotoSizeRow;

// The rows' names are translated when shown; QT_TR_NOOP marks them for the list of texts.

PhotoSizeRow Cm(const char* name, const char* literal, double w, double h) {
  return R{R::Fixed, name, literal, UnitCm, w, h};
}
PhotoSizeRow In(const char* name, const char* literal, double w, double h) {
  return R{R::Fixed, name, literal, UnitInch, w, h};
}
const PhotoSizeRow kAutomatic{R::Automatic, "Automatic", nullptr, UnitCm, 0, 0};

const std::vector<PhotoSizeRow> kCommon = {
    kAutomatic,
    R{R::FullExtent, QT_TR_NOOP("Full Extent"), nullptr, UnitCm, 0, 0},
    R{R::Stretch, QT_TR_NOOP("Stretch"), nullptr, UnitCm, 0, 0},
    Cm(nullptr, "2.5 x 3 ", 2.5, 3.0),
    Cm(nullptr, "3 x 4 ", 3.0, 4.0),
    Cm(nullptr, "3.5 x 4.5 ", 3.5, 4.5),
    Cm(nullptr, "4 x 5 ", 4.0, 5.0),
    Cm(nullptr, "5 x 5 ", 5.0, 5.0),
    Cm(nullptr, "5 x 7 ", 5.0, 7.0),
    Cm(QT_TR_NOOP("Wallet"), " 5.6 x 8.6 ", 5.6, 8.6),
    Cm(QT_TR_NOOP("Pocket"), " s 5.2 x 7 ", 5.2, 7.0),
    Cm(QT_TR_NOOP("Pocket"), " m 5.2 x 7.6 ", 5.2, 7.6),
    Cm(QT_TR_NOOP("Pocket"), " b 6 x 9 ", 6.0, 9.0),
    In(nullptr, "3 x 4 ", 3.0, 4.0),
    In(nullptr, "3 x 5 ", 3.0, 5.0),
    In(nullptr, "4 x 6 ", 4.0, 6.0),
    In(nullptr, "5 x 7 ", 5.0, 7.0),
    In(nullptr, "8 x 10 ", 8.0, 10.0),
    Cm(nullptr, "D3 9.5 x 12.7 ", 9.5, 12.7),
    Cm(nullptr, "D4 10.2 x 13.6 ", 10.2, 13.6),
};

const std::vector<PhotoSizeRow> kCN = {
    kAutomatic,
    Cm(nullptr, "1\" 2.5 x 3.5 ", 2.5, 3.5),
    Cm(nullptr, "2\" 3.5 x 5.0 ", 3.5, 5.0),
    Cm(nullptr, "5\" 8.89 x 12.7 ", 8.89, 12.7),
    Cm(nullptr, "6\" 10.16 x 15.24 ", 10.16, 15.24),
    Cm(nullptr, "7\" 12.7 x 17.78 ", 12.7, 17.78),
    Cm(nullptr, "8\" 15.2 x 20.3 ", 15.2, 20.3),
    Cm(nullptr, "10\" 20.3 x 25.4 ", 20.3, 25.4),
    Cm(nullptr, "12\" 25.4 x 30.48 ", 25.4, 30.48),
    Cm(QT_TR_NOOP("Black White small"), " 1\" 2.2 x 3.2 ", 2.2, 3.2),
    Cm(QT_TR_NOOP("Color small"), " 1\" 2.7 x 3.8 ", 2.7, 3.8),
    Cm(QT_TR_NOOP("Color big"), " 1\" 4.0 x 5.5 ", 4.0, 5.5),
    Cm(QT_TR_NOOP("Small"), " 2\" 3.3 x 4.8 ", 3.3, 4.8),
    Cm(QT_TR_NOOP("Big"), " 2\" 3.5 x 4.5 ", 3.5, 4.5),
    Cm(QT_TR_NOOP("ID card"), " 2.6 x 3.2 ", 2.6, 3.2),
    Cm(QT_TR_NOOP("Driver's license"), " 2.2 x 3.2 ", 2.2, 3.2),
    Cm(QT_TR_NOOP("Car photo"), " 6 x 9.1 ", 6.0, 9.1),
    Cm(QT_TR_NOOP("ID photo"), " 3.3 x 4.8 ", 3.3, 4.8),
    Cm(QT_TR_NOOP("Passport"), " 3.3 x 4.8 ", 3.3, 4.8),
    Cm(QT_TR_NOOP("Hong Kong-Macau laissez-passer"), " 3.3 x 4.8 ", 3.3, 4.8),
    Cm(QT_TR_NOOP("American visa"), " 5.0 x 5.0 ", 5.0, 5.0),
    Cm(QT_TR_NOOP("Japanese visa"), " 4.5 x 4.5 ", 4.5, 4.5),
    Cm(QT_TR_NOOP("Thailand visa"), " 3.5 x 4.5 ", 3.5, 4.5),
};

const std::vector<PhotoSizeRow> kJap = {
    kAutomatic,
    Cm(nullptr, "E 8.25 x 12 ", 8.25, 12.0),
    Cm(nullptr, "L 8.9 x 12.7 ", 8.9, 12.7),
    Cm(nullptr, "PC 10 x 14.8 ", 10.0, 14.8),
    Cm(nullptr, "KG 10.2 x 15.2 ", 10.2, 15.2),
    Cm(nullptr, "2L 12.7 x 17.8 ", 12.7, 17.8),
    Cm(nullptr, "8P 15.2 x 20.3 ", 15.2, 20.3),
    Cm(nullptr, "6P 20.3 x 25.4 ", 20.3, 25.4),
    Cm(nullptr, "6PW 20.3 x 30.5 ", 20.3, 30.5),
    Cm(nullptr, "4P 25.4 x 30.5 ", 25.4, 30.5),
    Cm(nullptr, "4PW 25.4 x 38.1 ", 25.4, 38.1),
};

const std::vector<PhotoSizeRow> kUS = {
    kAutomatic,
    In(nullptr, "2R 2.5 x 3.5 ", 2.5, 3.5),
    In(nullptr, "3R 3.5 x 5 ", 3.5, 5.0),
    In(nullptr, "4R 4 x 6 ", 4.0, 6.0),
    In(nullptr, "5R 5 x 7 ", 5.0, 7.0),
    In(nullptr, "6R 6 x 8 ", 6.0, 8.0),
    In(nullptr, "8R 8 x 10 ", 8.0, 10.0),
    In(nullptr, "S8R 8 x 12 ", 8.0, 12.0),
    In(nullptr, "10R 10 x 12 ", 10.0, 12.0),
    In(nullptr, "S10R 10 x 15 ", 10.0, 15.0),
    In(nullptr, "11R 11 x 14 ", 11.0, 14.0),
    In(nullptr, "S11R 11 x 17 ", 11.0, 17.0),
    In(nullptr, "12R 12 x 15 ", 12.0, 15.0),
    In(nullptr, "S12R 12 x 18 ", 12.0, 18.0),
    In(nullptr, "4D 4.5 x 6 ", 4.5, 6.0),
};

}  // namespace

const std::vector<PhotoSizeRow>& PhotoSizeTable(int table) {
  static const std::vector<PhotoSizeRow> kNone;
  switch (table) {
    case kCommonTable:
      return kCommon;
    case kCNTable:
      return kCN;
    case kJapTable:
      return kJap;
    case kUSTable:
      return kUS;
    default:
      return kNone;
  }
}

QString PhotoSizeRowText(const PhotoSizeRow& row) {
  QString text;
  if (row.name) text += Tr(row.name);
  if (row.kind != PhotoSizeRow::Fixed) return text;
  text += QString::fromUtf8(row.literal);
  text += Tr(row.unit == UnitInch ? "inches" : "cm");
  return text;
}

}  // namespace jxpicture
