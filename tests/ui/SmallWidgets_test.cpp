// The icon button, the clickable label, the player time field, the item list and the
// settings page base.
#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "QDClickLabel.h"
#include "QIconPushButton.h"
#include "QItemListForm.h"
#include "QPlayerTimeEdit.h"
#include "QTabPage.h"
#include "UiTestUtil.h"
#include "tests/core/CoreTestUtil.h"

using namespace jxuitest;

namespace {

QIcon Solid(QColor c, int side = 64) {
  QPixmap p(side, side);
  p.fill(c);
  return QIcon(p);
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(w->width() / 2, w->height() / 2);
  QMouseEvent e(type, at, w->mapToGlobal(at.toPoint()), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void SendEnterLeave(QWidget* w, bool enter) {
  if (enter) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
  }
}

// Records every emission of a signal, with its arguments.
template <typename Obj, typename... Args>
struct Spy {
  std::vector<std::tuple<std::decay_t<Args>...>> calls;
  Spy(Obj* o, void (Obj::*signal)(Args...)) {
    QObject::connect(o, signal, [this](Args... a) { calls.emplace_back(a...); });
  }
  int count() const { return static_cast<int>(calls.size()); }
};

QString Shown(int ms, int step) {
  QPlayerTimeEdit edit;
  edit.fromPos(ms, step);
  return edit.text();
}

}  // namespace

TEST(QIconPushButton, IconAndTextLabels) {
  QWidget host;
  auto* b = new QIconPushButton(Solid(Qt::red), QString(), &host);
  // Margins of a tenth of the height, an icon of nine tenths.
  const int h = b->height();
  int l, t, r, bottom;
  b->layout()->getContentsMargins(&l, &t, &r, &bottom);
  EXPECT_EQ(l, h / 10);
  EXPECT_EQ(bottom, h / 10);
  const QPixmap icon = b->IconLabel()->pixmap(Qt::ReturnByValue);
  EXPECT_EQ(qRound(icon.width() / icon.devicePixelRatio()), h - h / 10);
  EXPECT_TRUE(b->IconLabel()->hasScaledContents());
  // No text: only the icon.
  EXPECT_TRUE(b->TextLabel()->isHidden());
  EXPECT_TRUE(b->text().isEmpty());
  b->setText(QStringLiteral("Home page"));
  EXPECT_FALSE(b->TextLabel()->isHidden());
  EXPECT_EQ(b->TextLabel()->text(), QStringLiteral("Home page"));
  b->setText(QString());
  EXPECT_TRUE(b->TextLabel()->isHidden());

  QIconPushButton text(QStringLiteral("Download"));
  EXPECT_FALSE(text.TextLabel()->isHidden());
  EXPECT_TRUE(text.IconLabel()->pixmap(Qt::ReturnByValue).isNull());

  // The icon is painted where its label sits.
  b->setText(QStringLiteral("Home page"));
  b->setGeometry(0, 0, 160, 30);
  host.resize(200, 60);
  host.show();
  ProcessEvents(20);
  const QImage shot = b->grab().toImage();
  const QPoint centre = b->IconLabel()->geometry().center() * shot.devicePixelRatio();
  EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::red));
}

TEST(QIconPushButton, BoldTextAndFittedWidth) {
  QIconPushButton b(QStringLiteral("Cancel"));
  QFont pixels = b.TextLabel()->font();
  pixels.setPixelSize(12);
  b.setFont(pixels);
  b.setBoldText(1.5f);
  EXPECT_EQ(b.TextLabel()->font().weight(), 75);
  EXPECT_EQ(b.TextLabel()->font().pixelSize(), 18);
  b.setBoldText(0.5f);  // no enlarging below 1
  EXPECT_EQ(b.TextLabel()->font().pixelSize(), 18);

  // A font in points grows from the size it is shown at.
  QFont points = b.TextLabel()->font();
  points.setPointSize(10);
  b.setFont(points);
  const int shown = QFontInfo(points).pixelSize();
  b.setBoldText(2.0f);
  EXPECT_EQ(b.TextLabel()->font().pixelSize(), shown * 2);

  b.FitWidthToText();
  const int expected =
      b.IconLabel()->width() + QFontMetrics(b.TextLabel()->font()).horizontalAdvance("Cancel");
  EXPECT_EQ(b.minimumWidth(), expected);
  EXPECT_EQ(b.maximumWidth(), expected);
}

TEST(QIconPushButton, EnterAndLeaveSignals) {
  QIconPushButton b(QStringLiteral("OK"));
  Spy enter(&b, &QIconPushButton::mouseEnter);
  Spy leave(&b, &QIconPushButton::mouseLeave);
  SendEnterLeave(&b, true);
  SendEnterLeave(&b, false);
  EXPECT_EQ(enter.count(), 1);
  EXPECT_EQ(leave.count(), 1);
}

TEST(QDClickLabel, ClicksAndCursor) {
  QDClickLabel label;
  label.resize(100, 40);
  EXPECT_EQ(label.alignment(), Qt::AlignCenter);
  Spy clicked(&label, &QDClickLabel::clicked);
  Spy doubled(&label, &QDClickLabel::SignalLabelClick);
  label.setCursor(Qt::IBeamCursor);

  // Off: no clicked, the cursor stays, a double-click still counts.
  SendMouse(&label, QEvent::MouseButtonPress);
  SendMouse(&label, QEvent::MouseButtonRelease);
  SendEnterLeave(&label, true);
  EXPECT_EQ(label.cursor().shape(), Qt::IBeamCursor);
  SendEnterLeave(&label, false);
  SendMouse(&label, QEvent::MouseButtonDblClick);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(doubled.count(), 1);
  EXPECT_EQ(label.cursor().shape(), Qt::IBeamCursor);

  label.EnableClicked(true);
  SendEnterLeave(&label, true);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  SendMouse(&label, QEvent::MouseButtonPress);
  SendMouse(&label, QEvent::MouseButtonRelease);
  EXPECT_EQ(clicked.count(), 1);
  SendEnterLeave(&label, false);
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

TEST(QDClickLabel, CloseButtonFollowsThePicture) {
  QDClickLabel label;
  label.resize(200, 100);
  label.setText(QStringLiteral("Drop a picture here"));
  label.EnableCloseBT();
  QPushButton* close = label.CloseButton();
  ASSERT_TRUE(close);
  EXPECT_EQ(close->parentWidget(), &label);
  EXPECT_EQ(close->geometry(), QRect(176, 0, 24, 24));
  label.show();
  ProcessEvents(20);
  EXPECT_FALSE(close->isVisible());

  QPixmap picture(400, 400);
  picture.fill(Qt::blue);
  label.setPixmapKeepAspect(picture);
  EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(100, 100));
  label.UpdateState();
  EXPECT_TRUE(close->isVisible());
  label.resize(300, 120);
  ProcessEvents(20);
  EXPECT_EQ(close->geometry(), QRect(276, 0, 24, 24));

  // The picture in the middle, the button at the corner.
  const QImage shot = label.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(150, 60)), QColor(Qt::blue));
  EXPECT_NE(QColor(shot.pixel(288, 12)), QColor(Qt::blue));

  label.setText(QStringLiteral("again"));
  label.UpdateState();
  EXPECT_FALSE(close->isVisible());
}

TEST(QDClickLabel, DropsAreCopiesOfExistingFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("my photo.jpg");
  ASSERT_TRUE(jxcoretest::WriteFile(file, "x"));
  QDClickLabel label;
  label.setAcceptDrops(true);
  Spy dropped(&label, &QDClickLabel::SignalDropFile);

  const struct {
    const char* what;
    QList<QUrl> urls;
    Qt::DropActions offered;
    bool accepted;
  } rows[] = {
      {"copy or move", {QUrl::fromLocalFile(file)}, Qt::CopyAction | Qt::MoveAction, true},
      {"move only", {QUrl::fromLocalFile(file)}, Qt::MoveAction, false},
      {"missing", {QUrl::fromLocalFile(dir.filePath("gone.jpg"))}, Qt::CopyAction, false},
  };
  for (const auto& r : rows) {
    QMimeData mime;
    mime.setUrls(r.urls);
    QDragEnterEvent enter(QPoint(1, 1), r.offered, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);  // what a source that moves proposes
    enter.ignore();
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(enter.isAccepted(), r.accepted) << r.what;
    if (r.accepted) EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << r.what;
  }

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.path())});
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                  Qt::NoModifier);
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(&label, &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(std::get<0>(dropped.calls[0]), file);
}

TEST(QPlayerTimeEdit, FromPosRows) {
  const struct {
    int ms, step;
    const char* text;
  } rows[] = {
      {0, 0, "00:00:00.000"},
      {1234, 0, "00:00:01.234"},
      {1234, 100, "00:00:01.200"},
      {1250, 100, "00:00:01.300"},
      {1249, 100, "00:00:01.200"},
      {1234, -100, "00:00:01.200"},
      {59999, 1000, "00:01:00.000"},
      {3723004, 0, "01:02:03.004"},
      // Past a day the hours go on.
      {25 * 3600000, 0, "25:00:00.000"},
      {90061001, 0, "25:01:01.001"},
      {-5, 0, "00:00:00.000"},
      // The field holds two hour digits.
      {100 * 3600000, 0, "99:59:59.999"},
      {2147483647, 1000, "99:59:59.999"},
  };
  for (const auto& r : rows) EXPECT_EQ(Shown(r.ms, r.step), QString::fromLatin1(r.text)) << r.ms;

  QPlayerTimeEdit edit;
  EXPECT_EQ(edit.inputMask(), QStringLiteral("00:00:00.000"));
  edit.fromPos(90061001, 0);
  EXPECT_EQ(edit.displayText(), QStringLiteral("25:01:01.001"));
}

TEST(QPlayerTimeEdit, FromPosSRows) {
  const struct {
    float seconds;
    int step;
    const char* text;
  } rows[] = {
      {1.5f, 0, "00:00:01.500"},
      // Floats just below their decimal: the milliseconds as written.
      {1.26f, 100, "00:00:01.260"},  // the step is not applied
      {2.01f, 0, "00:00:02.010"},
      {0.001f, 0, "00:00:00.001"},
      {3599.999f, 0, "00:59:59.999"},
      // Cut toward zero, not rounded.
      {1.2599f, 0, "00:00:01.259"},
      {0.0009f, 0, "00:00:00.000"},
      {-1.26f, 0, "00:00:00.000"},
      {1e20f, 0, "99:59:59.999"},
      {std::numeric_limits<float>::infinity(), 0, "99:59:59.999"},
      {std::numeric_limits<float>::quiet_NaN(), 0, "00:00:00.000"},
  };
  QPlayerTimeEdit edit;
  for (const auto& r : rows) {
    edit.fromPosS(r.seconds, r.step);
    EXPECT_EQ(edit.text(), QString::fromLatin1(r.text)) << r.seconds;
  }
}

TEST(QPlayerTimeEdit, ToPosRows) {
  QPlayerTimeEdit edit;
  // Every position the field shows reads back to the millisecond, long recordings too.
  for (int ms : {0, 1, 999, 1200, 3599999, 8 * 3600000 + 1, 90061001, 99 * 3600000 + 3599999}) {
    edit.fromPos(ms, 0);
    EXPECT_EQ(edit.toPos(-1), ms) << qPrintable(edit.text());
  }
  edit.fromPos(1500, 0);
  EXPECT_FLOAT_EQ(edit.toPosS(-1), 1.5f);

  const struct {
    const char* text;
    int fallback;
    int ms;
  } rows[] = {
      {"", 5, 5000},
      {"00:00:01.5", 0, 1500},
      {"01:02:03", 0, 3723000},
      {"00:61:00.000", 7, 7000},
  };
  for (const auto& r : rows) {
    edit.setInputMask(QString());
    edit.setText(QString::fromLatin1(r.text));
    EXPECT_EQ(edit.toPos(r.fallback), r.ms) << r.text;
  }
  edit.setText(QString());
  EXPECT_FLOAT_EQ(edit.toPosS(2.5f), 2.5f);
}

TEST(QItemListForm, ButtonsFollowTheRows) {
  QItemListForm form;
  EXPECT_EQ(form.objectName(), QStringLiteral("QItemListForm"));
  EXPECT_EQ(form.size(), QSize(387, 325));
  auto* remove = Child<QToolButton>(&form, "btRemove");
  auto* clear = Child<QToolButton>(&form, "btClearList");
  ASSERT_TRUE(remove && clear && form.btAdd && form.btEdit && form.tableWidget);
  EXPECT_EQ(form.btAdd->toolTip(), QStringLiteral("Add to list"));
  EXPECT_EQ(form.btEdit->toolTip(), QStringLiteral("Edit"));
  EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove"));
  EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear List"));
  QTableWidget* table = form.tableWidget;
  EXPECT_FALSE(table->showGrid());
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(table->horizontalHeader()->isHidden());
  EXPECT_TRUE(table->verticalHeader()->isHidden());
  EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());

  // An empty list has nothing to edit, remove or clear.
  EXPECT_FALSE(form.btEdit->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_TRUE(form.btAdd->isEnabled());

  Spy removed(&form, &QItemListForm::signalRemoveItem);
  table->setColumnCount(1);
  table->setRowCount(3);  // the buttons follow the rows the host puts in
  for (int i = 0; i < 3; ++i) table->setItem(i, 0, new QTableWidgetItem(QString("Item %1").arg(i)));
  EXPECT_FALSE(form.btEdit->isEnabled());  // no current row yet
  EXPECT_TRUE(clear->isEnabled());
  table->selectRow(1);  // the selection change updates the buttons
  EXPECT_TRUE(form.btEdit->isEnabled());
  EXPECT_TRUE(remove->isEnabled());

  // The selected row is painted apart from the others.
  form.show();
  ProcessEvents(20);
  const QImage shot = table->viewport()->grab().toImage();
  const auto colourOf = [&](int row) {
    const QRect r = table->visualItemRect(table->item(row, 0));
    return shot.pixelColor(r.right() - 4, r.center().y());
  };
  EXPECT_NE(colourOf(1), colourOf(0));
  EXPECT_EQ(colourOf(0), colourOf(2));

  remove->click();
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(std::get<0>(removed.calls[0]), 1);
  EXPECT_EQ(table->rowCount(), 2);
  table->setCurrentCell(1, 0);
  remove->click();
  table->setCurrentCell(0, 0);
  remove->click();
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_FALSE(form.btEdit->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_TRUE(form.btAdd->isEnabled());
  removed.calls.clear();

  table->setRowCount(2);
  EXPECT_TRUE(clear->isEnabled());
  clear->click();
  EXPECT_EQ(table->rowCount(), 0);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(std::get<0>(removed.calls[0]), -1);
  EXPECT_FALSE(clear->isEnabled());
}

TEST(QTabPage, DefaultsAndModified) {
  struct Page : QTabPage {
    std::vector<std::string> calls;
    void LoadSetting() override { calls.push_back("load"); }
    void SaveSetting() override { calls.push_back("save"); }
  } page;
  Spy apply(static_cast<QTabPage*>(&page), &QTabPage::Signal_EnableApplyButton);
  EXPECT_FALSE(page.IsModified());
  page.SetModified();
  EXPECT_TRUE(page.IsModified());
  page.OnDefault();
  EXPECT_FALSE(page.IsModified());
  EXPECT_EQ(page.calls, (std::vector<std::string>{"load", "save"}));
  ASSERT_EQ(apply.count(), 2);
  EXPECT_TRUE(std::get<0>(apply.calls[0]));
  EXPECT_FALSE(std::get<0>(apply.calls[1]));
}
