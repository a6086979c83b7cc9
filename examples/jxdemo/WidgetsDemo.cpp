// Demo pages of the reusable widgets: a tile grid, and a page with the range slider, the colour
// button, the small widgets and an item list inside a settings page.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include <JXCore/JXCore.h>

#include "DemoEntries.h"
#include "DemoWindow.h"

namespace {

std::unique_ptr<ZWDialog> NewPage(const QString& title) {
  auto page = std::make_unique<ZWDialog>();
  page->setButtonType(ONLY_CLOSE_BUTTON);
  page->m_pTitleBar->setText(title);
  return page;
}

void OpenTileGrid(DemoWindow& window) {
  auto page = NewPage(QStringLiteral("Tile grid"));
  auto* grid = new QJXMetroWidget;
  const struct {
    const char* name;
    const char* icon;
    uint32_t flags;
    int badge;
    int count;
  } tiles[] = {
      {"Slideshow", ":/res/PNG/128/VX.png", QJXMetroTile::RoundCorners, 1, 0},
      {"Modules", ":/res/PNG/128/Modules.png", QJXMetroTile::ShowCount, 0, 12},
      {"Settings", ":/res/Icon/Cfg128.png", 0, 2, 0},
      {"Languages", ":/res/Icon/MultiLanguage64.png", 0, 0, 0},
      {"Hidden", ":/res/Icon/OK.png", QJXMetroTile::Hidden, 0, 0},
      {"Wide tile across two columns", ":/res/Icon/JXLogo.png",
       QJXMetroTile::DoubleWidth | QJXMetroTile::RoundCorners, 3, 0},
      {"Downloads", ":/res/Icon/DLArrow64.png", QJXMetroTile::ShowCount, 2, 3},
      {"Veltrabox", ":/res/Icon/Veltrabox64.png", 0, 0, 0},
      {"Glimmora Shows", ":/res/Icon/GlimmoraShows32.png", 0, 1, 0},
      {"Glimmora Tools", ":/res/Icon/GlimmoraTools32.png", 0, 0, 0},
      {"A name long enough to need two lines", ":/res/Icon/Default.png", 0, 0, 0},
      {"Folders", ":/res/Icon/FolderLang.png", 0, 0, 0},
      {"English", ":/res/Icon/English.png", 0, 0, 0},
      {"Information", ":/res/GUI/Info96.png", QJXMetroTile::ShowCount, 0, 99},
  };
  for (const auto& t : tiles) {
    QJXMetroTile* tile =
        grid->InsertTile(QString::fromUtf8(t.name), QString::fromUtf8(t.icon), t.flags, QString());
    tile->m_nBadge = t.badge;
    tile->m_nCount = t.count;
  }
  DemoWindow* w = &window;
  QObject::connect(grid, &QJXMetroWidget::tile_clicked, &window, [w](QJXMetroTile* tile) {
    w->SetResult(QStringLiteral("tile ") + tile->m_strName);
  });
  auto* layout = new QVBoxLayout;
  layout->addWidget(grid);
  page->setLayout(layout);
  page->resize(760, 560);
  window.KeepOpen(std::move(page));
}

void OpenWidgets(DemoWindow& window) {
  auto page = NewPage(QStringLiteral("Widgets"));
  DemoWindow* w = &window;
  auto* form = new QGridLayout;
  int row = 0;

  auto* slider = new QRangeSlider;
  slider->setMinimumSize(380, 40);
  slider->SetRange(0, 5 * 60 * 1000);
  slider->setLowerValue(30000);
  slider->setUpperValue(91000);  // a span of 01:01
  QObject::connect(slider, &QRangeSlider::ReleaseSlide, &window, [w, slider](bool, bool) {
    w->SetResult(QStringLiteral("range %1 - %2 ms")
                     .arg(slider->GetLowerValue())
                     .arg(slider->GetUpperValue()));
  });
  form->addWidget(new QLabel(QStringLiteral("Range")), row, 0);
  form->addWidget(slider, row++, 1, 1, 2);

  auto* colour = new CZWColorCombox;
  colour->setObjectName(QStringLiteral("colour"));
  colour->setFixedSize(60, 30);
  colour->setButtonIcon(QStringLiteral(":/res/SVG/Type.svg"), QColor(255, 85, 0));
  colour->SetColor(QColor(255, 85, 0));
  QObject::connect(colour, &CZWColorCombox::sigColorChanged, &window, [w, colour](QColor c) {
    w->SetResult(QStringLiteral("colour %1 alpha %2").arg(c.name()).arg(c.alpha()));
    colour->update();
  });
  form->addWidget(new QLabel(QStringLiteral("Colour")), row, 0);
  form->addWidget(colour, row++, 1, Qt::AlignLeft);

  auto* time = new QPlayerTimeEdit;
  time->fromPos(25 * 3600 * 1000 + 61001, 0);
  form->addWidget(new QLabel(QStringLiteral("Position")), row, 0);
  form->addWidget(time, row++, 1);

  // The buttons take their proportions from the height they have when they are built, as in
  // a form: a child starts 30 pixels high.
  auto* buttons = new QHBoxLayout;
  auto* home = new QIconPushButton(QIcon(QStringLiteral(":/res/SVG/URL.svg")),
                                   QStringLiteral("Home page"), page.get());
  home->setFixedHeight(31);
  auto* download = new QIconPushButton(QIcon(QStringLiteral(":/res/Icon/DLArrow64.png")),
                                       QStringLiteral("Download"), page.get());
  download->setFixedHeight(31);
  download->setBoldText(1.0f);
  buttons->addWidget(home);
  buttons->addWidget(download);
  form->addWidget(new QLabel(QStringLiteral("Buttons")), row, 0);
  form->addLayout(buttons, row++, 1, 1, 2);

  auto* picture = new QDClickLabel;
  picture->setFixedSize(160, 100);
  picture->setAcceptDrops(true);
  picture->EnableClicked(true);
  picture->EnableCloseBT();
  if (QPixmap* logo = gJXCore.GetPixmap(":/res/PNG/128/VX.png"))
    picture->setPixmapKeepAspect(*logo);
  picture->UpdateState();
  QObject::connect(picture->CloseButton(), &QPushButton::clicked, picture, [picture] {
    picture->setText(QStringLiteral("Drop a picture"));
    picture->UpdateState();
  });
  QObject::connect(picture, &QDClickLabel::SignalDropFile, &window, [w, picture](QString path) {
    picture->setPixmapKeepAspect(QPixmap(path));
    picture->UpdateState();
    w->SetResult(QStringLiteral("dropped ") + path);
  });
  form->addWidget(new QLabel(QStringLiteral("Picture")), row, 0);
  form->addWidget(picture, row++, 1, Qt::AlignLeft);

  // The item list on a settings page, with the page's Apply switch.
  auto* tabs = new QTabWidget;
  auto* settings = new QTabPage;
  auto* list = new QItemListForm;
  QTableWidget* table = list->tableWidget;
  table->setColumnCount(1);
  const char* folders[] = {"/home/user/Pictures", "/home/user/Pictures/Holiday",
                           "/media/camera/DCIM", "/home/user/Downloads"};
  for (const char* folder : folders) {
    const int r = table->rowCount();
    table->insertRow(r);
    table->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(folder)));
  }
  table->selectRow(1);
  list->UpdateBTState();
  auto* apply = new QPushButton(QStringLiteral("Apply"));
  apply->setEnabled(false);
  QObject::connect(settings, &QTabPage::Signal_EnableApplyButton, apply, &QPushButton::setEnabled);
  QObject::connect(list, &QItemListForm::signalRemoveItem, settings, &QTabPage::SetModified);
  QObject::connect(apply, &QPushButton::clicked, settings, &QTabPage::OnDefault);
  auto* pageLayout = new QVBoxLayout(settings);
  pageLayout->addWidget(list);
  pageLayout->addWidget(apply, 0, Qt::AlignRight);
  tabs->addTab(settings, QStringLiteral("Watched folders"));
  form->addWidget(tabs, 0, 3, row, 1);
  form->setColumnStretch(3, 1);

  page->setLayout(form);
  page->resize(900, 420);
  window.KeepOpen(std::move(page));
}

const bool registered = AddDemoEntry({"widgets", "tilegrid", "Tile grid", OpenTileGrid}) &&
                        AddDemoEntry({"widgets", "widgets", "Widgets", OpenWidgets});

}  // namespace
