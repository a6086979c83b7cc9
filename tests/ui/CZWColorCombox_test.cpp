// The colour drop-down button: its board, the choices it reports, the colour dialog and the
// colour bar on its face and in its icon.
#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "CZWColorCombox.h"
#include "UiTestUtil.h"

using namespace jxuitest;

namespace {

// The board's swatches in row order (the Automatic and Other buttons have names of their own).
std::vector<QToolButton*> Swatches(CZWColorCombox& b) {
  std::vector<QToolButton*> out;
  for (QToolButton* t : b.menu()->findChildren<QToolButton*>())
    if (t->objectName().isEmpty()) out.push_back(t);
  return out;
}

struct Chosen {
  std::vector<QColor> colours;
  explicit Chosen(CZWColorCombox* b) {
    QObject::connect(b, &CZWColorCombox::sigColorChanged,
                     [this](QColor c) { colours.push_back(c); });
  }
};

void Press(QWidget* w, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

QColor At(const QImage& image, QPoint logical) {
  return image.pixelColor(logical * image.devicePixelRatio());
}

}  // namespace

TEST(CZWColorCombox, TheBoard) {
  CZWColorCombox b;
  EXPECT_EQ(b.popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_TRUE(b.autoFillBackground());
  EXPECT_EQ(b.Color(), QColor(Qt::color0));
  ASSERT_TRUE(b.menu());
  const std::vector<QToolButton*> swatches = Swatches(b);
  ASSERT_EQ(swatches.size(), 48u);
  QSet<QString> tips;
  for (QToolButton* s : swatches) {
    const QColor c = s->defaultAction()->data().value<QColor>();
    EXPECT_EQ(c.alpha(), 255);
    EXPECT_EQ(s->size(), QSize(24, 24));
    EXPECT_EQ(s->defaultAction()->icon().pixmap(24, 24).toImage().pixelColor(12, 12), c);
    // Every swatch names its own colour.
    EXPECT_EQ(s->toolTip(), c.name());
    tips.insert(s->toolTip());
  }
  EXPECT_EQ(tips.size(), 48);
  EXPECT_EQ(swatches[0]->defaultAction()->data().value<QColor>(), QColor(0, 0, 0));
  EXPECT_EQ(swatches[7]->defaultAction()->data().value<QColor>(), QColor(170, 250, 0));
  EXPECT_EQ(swatches[25]->defaultAction()->data().value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(swatches[47]->defaultAction()->data().value<QColor>(), QColor(255, 255, 255));

  auto* automatic = b.menu()->findChild<QToolButton*>(QStringLiteral("AutomaticButton"));
  auto* other = b.menu()->findChild<QToolButton*>(QStringLiteral("OtherButton"));
  ASSERT_TRUE(automatic && other);
  EXPECT_EQ(automatic->text(), QStringLiteral("Automatic"));
  EXPECT_EQ(other->text(), QStringLiteral("Other"));
  EXPECT_EQ(other->toolTip(), QStringLiteral("Other"));
  EXPECT_EQ(automatic->size(), QSize(210, 24));

  // Shown, the board has room for all of it.
  b.show();
  b.menu()->popup(b.mapToGlobal(QPoint(0, b.height())));
  ProcessEvents(30);
  for (QToolButton* t : b.menu()->findChildren<QToolButton*>())
    EXPECT_TRUE(b.menu()->rect().contains(
        t->geometry().translated(t->parentWidget()->mapTo(b.menu(), QPoint()))));
  b.menu()->hide();
}

TEST(CZWColorCombox, ChoicesAreReported) {
  CZWColorCombox b;
  Chosen chosen(&b);
  Swatches(b)[25]->click();
  b.SetColor(Qt::blue);  // stores, emits nothing
  b.menu()->findChild<QToolButton*>(QStringLiteral("AutomaticButton"))->click();
  ASSERT_EQ(chosen.colours.size(), 2u);
  EXPECT_EQ(chosen.colours[0], QColor(255, 0, 0));
  // Automatic is a fully transparent black, which is a valid colour.
  EXPECT_EQ(chosen.colours[1], QColor(0, 0, 0, 0));
  EXPECT_TRUE(b.Color().isValid());
  EXPECT_EQ(b.Color().alpha(), 0);
}

TEST(CZWColorCombox, HostsBuildBoardsWithSlotsOfTheirOwn) {
  CZWColorCombox b;
  b.show();
  Chosen chosen(&b);
  QMenu* board = b.createColorMenu(SLOT(OnColorChanged()), SLOT(hide()));
  ASSERT_TRUE(board);
  EXPECT_NE(board, b.menu());
  EXPECT_EQ(board->parent(), &b);
  std::vector<QToolButton*> swatches;
  for (QToolButton* t : board->findChildren<QToolButton*>())
    if (t->objectName().isEmpty()) swatches.push_back(t);
  ASSERT_EQ(swatches.size(), 48u);
  swatches[25]->click();
  ASSERT_EQ(chosen.colours.size(), 1u);
  EXPECT_EQ(chosen.colours[0], QColor(255, 0, 0));
  // "Other" calls the slot it was given.
  board->findChild<QToolButton*>(QStringLiteral("OtherButton"))->click();
  EXPECT_FALSE(b.isVisible());
}

TEST(CZWColorCombox, TheColourDialog) {
  CZWColorCombox b;
  b.show();
  Chosen chosen(&b);
  b.SetColor(QColor(1, 2, 3));
  auto* other = b.menu()->findChild<QToolButton*>(QStringLiteral("OtherButton"));

  // Cancelled: nothing is reported and the colour stays.
  QColor initial;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_TRUE(dialog);
    initial = dialog->currentColor();
    dialog->reject();
  });
  other->click();
  EXPECT_TRUE(chosen.colours.empty());
  EXPECT_EQ(b.Color(), QColor(1, 2, 3));
  EXPECT_EQ(initial, QColor(Qt::black));

  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->setCurrentColor(QColor(10, 200, 30));
    dialog->accept();
  });
  other->click();
  ASSERT_EQ(chosen.colours.size(), 1u);
  EXPECT_EQ(chosen.colours[0], QColor(10, 200, 30));
  EXPECT_EQ(b.Color(), QColor(10, 200, 30));
}

TEST(CZWColorCombox, OnlyALeftPressOpensTheBoard) {
  CZWColorCombox b;
  b.resize(60, 30);
  b.show();
  ProcessEvents(20);
  Press(&b, Qt::RightButton);
  ProcessEvents(20);
  EXPECT_FALSE(b.menu()->isVisible());

  // A left press opens it (and waits in it until it closes).
  bool opened = false;
  QTimer::singleShot(50, [&] {
    opened = QApplication::activePopupWidget() == b.menu();
    b.menu()->close();
  });
  Press(&b, Qt::LeftButton);
  EXPECT_TRUE(opened);
}

TEST(CZWColorCombox, ColourBars) {
  // On the face: inside the button, clear of the menu arrow.
  CZWColorCombox b;
  b.resize(80, 30);
  b.SetColor(QColor(255, 0, 0));
  b.show();
  ProcessEvents(20);
  QImage face = b.grab().toImage();
  QStyleOptionToolButton option;
  option.initFrom(&b);
  const int arrow = b.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &b);
  EXPECT_EQ(At(face, QPoint(5, 10)), QColor(255, 0, 0));
  EXPECT_EQ(At(face, QPoint(80 - 5 - arrow - 1, 27)), QColor(255, 0, 0));
  EXPECT_NE(At(face, QPoint(80 - 2, 15)), QColor(255, 0, 0));
  EXPECT_NE(At(face, QPoint(40, 29)), QColor(255, 0, 0));
  // The transparent colour of Automatic leaves the face as the button paints it.
  b.SetColor(QColor(0, 0, 0, 0));
  face = b.grab().toImage();
  EXPECT_NE(At(face, QPoint(20, 15)), QColor(255, 0, 0));

  // In the icon: the picture above, the bar below it, inside the pixmap.
  const QIcon icon = CZWColorCombox::createColorToolButtonIcon(":/res/SVG/OK.svg", Qt::blue);
  const QImage picture = icon.pixmap(QSize(16, 20)).toImage();
  ASSERT_FALSE(picture.isNull());
  const int w = picture.width(), h = picture.height();
  EXPECT_EQ(picture.pixelColor(w / 2, h - 2), QColor(Qt::blue));
  int drawn = 0, blue = 0;
  for (int y = 0; y < h * 3 / 4; ++y) {
    for (int x = 0; x < w; ++x) {
      if (picture.pixelColor(x, y).alpha() > 0) ++drawn;
      if (picture.pixelColor(x, y) == QColor(Qt::blue)) ++blue;
    }
  }
  EXPECT_GT(drawn, 20);
  EXPECT_EQ(blue, 0);
  b.setButtonIcon(":/res/SVG/OK.svg", Qt::blue);
  EXPECT_FALSE(b.icon().isNull());
}
