// Demo pages of the settings-panel kits: a tree browser with every property type (the
// library's string-list, file-path and default-colour ones among them) and an action panel.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include <JXCore/JXCore.h>

#include "DemoEntries.h"
#include "DemoWindow.h"

namespace {

QIcon Standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

std::unique_ptr<ZWDialog> PropertyPanelPage() {
  auto dlg = std::make_unique<ZWDialog>();
  dlg->TitleBar()->setText(QStringLiteral("Settings panel"));
  ZWDialog* page = dlg.get();

  // The managers and factories live as long as the page.
  auto* variants = new QtVariantPropertyManager(page);
  auto* variantEditors = new QtVariantEditorFactory(page);
  auto* colors = new QtColorPropertyManager(page);
  auto* colorEditors = new QtColorEditorFactory(page);
  auto* spinEditors = new QtSpinBoxFactory(page);

  auto* browser = new QtTreePropertyBrowser;
  browser->setObjectName(QStringLiteral("settingsBrowser"));
  browser->setFactoryForManager(variants, variantEditors);
  browser->setFactoryForManager(colors, colorEditors);
  browser->setFactoryForManager(colors->subIntPropertyManager(), spinEditors);
  browser->setPropertiesWithoutValueMarked(true);

  QtVariantProperty* picture =
      variants->addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("Picture"));
  QtVariantProperty* quality = variants->addProperty(QVariant::Int, QStringLiteral("Quality"));
  quality->setAttribute(QStringLiteral("minimum"), 0);
  quality->setAttribute(QStringLiteral("maximum"), 100);
  quality->setValue(85);
  picture->addSubProperty(quality);
  QtVariantProperty* width = variants->addProperty(QVariant::String, QStringLiteral("Width"));
  FloatToQVProp(width, 12.5f, 1, " cm");
  picture->addSubProperty(width);
  QtVariantProperty* gamma = variants->addProperty(QVariant::Double, QStringLiteral("Gamma"));
  gamma->setAttribute(QStringLiteral("decimals"), 2);
  gamma->setValue(1.25);
  picture->addSubProperty(gamma);
  QtVariantProperty* keep = variants->addProperty(QVariant::Bool, QStringLiteral("Keep EXIF"));
  keep->setValue(true);
  picture->addSubProperty(keep);
  QtVariantProperty* format =
      variants->addProperty(QtVariantPropertyManager::enumTypeId(), QStringLiteral("Format"));
  const wchar_t* const formats[] = {L"JPEG", L"PNG", L"WebP", nullptr};
  AddVarPropOption(format, formats, true);
  format->setAttribute(QStringLiteral("enumIcons"),
                       QVariant::fromValue(QtIconMap{{0, Standard(QStyle::SP_FileIcon)},
                                                     {1, Standard(QStyle::SP_DriveHDIcon)}}));
  picture->addSubProperty(format);
  QtVariantProperty* channels =
      variants->addProperty(QtVariantPropertyManager::flagTypeId(), QStringLiteral("Channels"));
  channels->setAttribute(
      QStringLiteral("flagNames"),
      QStringList({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
  channels->setValue(7);
  picture->addSubProperty(channels);
  QtVariantProperty* author = variants->addProperty(QVariant::String, QStringLiteral("Author"));
  author->setValue(QStringLiteral("Ann Example"));
  picture->addSubProperty(author);

  QtVariantProperty* print =
      variants->addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("Print"));
  QtVariantProperty* paper =
      variants->addProperty(QtVariantPropertyManager::strListTypeId(), QStringLiteral("Paper"));
  const wchar_t* const papers[] = {L"A4", L"Letter", L"10x15_cm", nullptr};
  AddVarPropOption(paper, papers, true);
  paper->setAttribute(QStringLiteral("enumIcons"),
                      QVariant::fromValue(QtIconMap{{0, Standard(QStyle::SP_FileIcon)}}));
  paper->setValue(QStringLiteral("A4"));
  print->addSubProperty(paper);
  QtVariantProperty* mark = variants->addProperty(QtVariantPropertyManager::filePathTypeId(),
                                                  QStringLiteral("Watermark"));
  mark->setAttribute(QStringLiteral("filter"), QStringLiteral("Pictures (*.png *.jpg)"));
  mark->setValue(QStringLiteral("/usr/share/pixmaps/watermark.png"));
  print->addSubProperty(mark);
  QtVariantProperty* font = variants->addProperty(QVariant::Font, QStringLiteral("Caption font"));
  print->addSubProperty(font);
  // A colour with a default of its own: the editor's reset button returns to it.
  QtProperty* frame = colors->addProperty(QStringLiteral("Frame colour"));
  colors->setValue(frame, QColor(40, 120, 200));
  colors->setDefaultValue(frame, QColor(255, 255, 255));
  print->addSubProperty(frame);

  browser->addProperty(picture);
  browser->addProperty(print);
  for (QtBrowserItem* item : browser->topLevelItems()) {
    for (QtBrowserItem* child : item->children()) {
      if (child->property()->propertyName() == QStringLiteral("Caption font") ||
          child->property()->propertyName() == QStringLiteral("Channels"))
        browser->setExpanded(child, false);
    }
  }

  auto* layout = new QVBoxLayout;
  layout->addWidget(browser);
  dlg->setLayout(layout);
  dlg->resize(460, 600);
  // The frame colour's editor open once the page shows, with its reset button.
  QTimer::singleShot(0, browser,
                     [browser, frame] { browser->editItem(browser->items(frame).value(0)); });
  return dlg;
}

std::unique_ptr<ZWDialog> ActionPanelPage() {
  auto dlg = std::make_unique<ZWDialog>();
  dlg->TitleBar()->setText(QStringLiteral("Action panel"));
  auto* panel = new QSint::ActionPanel;
  panel->setObjectName(QStringLiteral("actionPanel"));
  QSint::ActionGroup* file =
      panel->createGroup(Standard(QStyle::SP_DirIcon).pixmap(16), QStringLiteral("File"));
  // Actions added as widgets count in the group's full height (addAction does not).
  for (const char* name : {"Open", "Save", "Export"}) {
    auto* action = new QAction(Standard(QStyle::SP_FileIcon), QString::fromLatin1(name), panel);
    file->addWidget(new QSint::ActionLabel(action));
  }
  QSint::ActionGroup* adjust = panel->createGroup(QStringLiteral("Adjust"));
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setFixedHeight(32);
  adjust->addWidget(slider, true, false);
  QSint::ActionGroup* help = panel->createGroup(QStringLiteral("About"), false);
  auto* text = new QLabel(QStringLiteral("Groups fold like an accordion."));
  text->setMargin(6);
  help->addWidget(text);
  panel->addStretch();

  auto* total = new QLabel;
  total->setObjectName(QStringLiteral("totalHeight"));
  const auto show = [panel, total] {
    total->setText(QStringLiteral("Total height: %1").arg(panel->m_TotalHeight));
  };
  QObject::connect(panel, &QSint::ActionPanel::sigUpdataSize, total, show);
  panel->UpdataSize();
  show();

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setWidget(panel);
  auto* layout = new QVBoxLayout;
  layout->addWidget(scroll);
  layout->addWidget(total);
  dlg->setLayout(layout);
  dlg->resize(300, 420);
  return dlg;
}

const bool registered = AddDemoEntry({"kits", "propertypanel", "Settings panel",
                                      [](DemoWindow& w) { w.KeepOpen(PropertyPanelPage()); }}) &&
                        AddDemoEntry({"kits", "actionpanel", "Action panel",
                                      [](DemoWindow& w) { w.KeepOpen(ActionPanelPage()); }});

}  // namespace
