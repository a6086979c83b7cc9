// A host's settings panel in a tree browser: every property edited through its editor with
// synthetic mouse and key events, the library's string-list, file-path and default-colour
// editors, the editors' bookkeeping when things go in an unusual order, and the pictures
// under a light and the dark skin.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "CQtSkin.h"
#include "FilePathManager.h"
#include "QtFilePathEdit.h"
#include "QtFilePathEditFactory.h"
#include "QtStrListEditorFactory.h"
#include "UiTestUtil.h"
#include "kits/KitTestUtil.h"
#include "qteditorfactory.h"
#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"

using namespace jxkittest;

namespace {

QIcon Swatch(Qt::GlobalColor c) {
  QPixmap pm(12, 12);
  pm.fill(c);
  return QIcon(pm);
}

// The panel of the kit's own examples: a variant manager, its factory and a tree browser.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), "Picture");
    quality = Add(QVariant::Int, "Quality");
    quality->setAttribute("minimum", 0);
    quality->setAttribute("maximum", 100);
    quality->setValue(50);
    gamma = Add(QVariant::Double, "Gamma");
    gamma->setAttribute("decimals", 2);
    format = Add(QtVariantPropertyManager::enumTypeId(), "Format");
    format->setAttribute("enumNames", QStringList({"JPEG", "PNG", "WebP"}));
    format->setAttribute(
        "enumIcons", QVariant::fromValue(QtIconMap{{0, Swatch(Qt::red)}, {1, Swatch(Qt::blue)}}));
    keep = Add(QVariant::Bool, "Keep EXIF");
    author = Add(QVariant::String, "Author");
    background = Add(QVariant::Color, "Background");
    browser.setFactoryForManager(&manager, &factory);
    browser.addProperty(group);
    browser.resize(420, 520);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    tree = Tree(&browser);
    ASSERT_NE(tree, nullptr);
  }

  QtVariantProperty* Add(int type, const char* name) {
    QtVariantProperty* p = manager.addProperty(type, name);
    group->addSubProperty(p);
    return p;
  }

  // Clicks the value of a property's row; returns the editor that opened.
  template <class Editor>
  Editor* Open(QtProperty* p) {
    QTreeWidgetItem* row = Row(tree, p->propertyName());
    if (!row) return nullptr;
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ValuePoint(tree, row));
    QApplication::processEvents();
    return tree->viewport()->findChild<Editor*>();
  }

  // Ends the open edit the way a user does, by moving to the next row, and waits for the
  // editor to go.
  void Close() {
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Tab);
    jxuitest::ProcessEvents(50);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QtVariantPropertyManager manager;
  QtVariantEditorFactory factory;
  QtTreePropertyBrowser browser;
  QTreeWidget* tree = nullptr;
  QtVariantProperty* group = nullptr;
  QtVariantProperty* quality = nullptr;
  QtVariantProperty* gamma = nullptr;
  QtVariantProperty* format = nullptr;
  QtVariantProperty* keep = nullptr;
  QtVariantProperty* author = nullptr;
  QtVariantProperty* background = nullptr;
};

}  // namespace

TEST_F(Panel, RowsShowNamesAndValues) {
  QTreeWidgetItem* top = Row(tree, "Picture");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->childCount(), 6);
  EXPECT_TRUE(top->isExpanded());
  EXPECT_EQ(Row(tree, "Quality")->text(1), QStringLiteral("50"));
  EXPECT_EQ(Row(tree, "Gamma")->text(1), QStringLiteral("0.00"));
  EXPECT_EQ(Row(tree, "Format")->text(1), QStringLiteral("JPEG"));
  EXPECT_FALSE(Row(tree, "Format")->icon(1).isNull());
  EXPECT_EQ(Row(tree, "Background")->childCount(), 4);
  quality->setEnabled(false);
  EXPECT_FALSE(Row(tree, "Quality")->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(Open<QSpinBox>(quality), nullptr);  // a disabled property opens no editor
  browser.editItem(browser.items(quality).first());
  EXPECT_EQ(tree->viewport()->findChild<QSpinBox*>(), nullptr);
  background->setEnabled(false);
  EXPECT_FALSE(Row(tree, "Red")->flags() & Qt::ItemIsEnabled);  // children follow
  background->setEnabled(true);
  EXPECT_TRUE(Row(tree, "Red")->flags() & Qt::ItemIsEnabled);
}

TEST_F(Panel, EditEveryTypeThroughItsEditor) {
  QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
  QSignalSpy changes(&manager, &QtAbstractPropertyManager::propertyChanged);

  auto* spin = Open<QSpinBox>(quality);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->maximum(), 100);
  spin->selectAll();
  QTest::keyClicks(spin, "42");
  QTest::keyClick(spin, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(quality->value().toInt(), 42);
  EXPECT_EQ(Row(tree, "Quality")->text(1), QStringLiteral("42"));
  ASSERT_EQ(values.count(), 1);  // no tracking while typing: one change on Return
  EXPECT_EQ(values.at(0).at(0).value<QtProperty*>(), quality);
  EXPECT_EQ(values.at(0).at(1).toInt(), 42);
  EXPECT_GE(changes.count(), 1);
  Close();

  auto* dspin = Open<QDoubleSpinBox>(gamma);
  ASSERT_NE(dspin, nullptr);
  EXPECT_EQ(dspin->decimals(), 2);
  dspin->selectAll();
  QTest::keyClicks(dspin, "3.14159");
  QTest::keyClick(dspin, Qt::Key_Enter);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(gamma->value().toDouble(), 3.14);
  EXPECT_EQ(Row(tree, "Gamma")->text(1), QStringLiteral("3.14"));
  Close();

  auto* combo = Open<QComboBox>(format);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_FALSE(combo->itemIcon(1).isNull());
  EXPECT_TRUE(combo->itemIcon(2).isNull());
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(format->value().toInt(), 1);
  EXPECT_EQ(Row(tree, "Format")->text(1), QStringLiteral("PNG"));
  Close();

  auto* check = Open<QCheckBox>(keep);
  ASSERT_NE(check, nullptr);
  values.clear();
  QTest::mouseClick(check->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(keep->value().toBool());
  EXPECT_EQ(values.count(), 1);
  EXPECT_EQ(Row(tree, "Keep EXIF")->text(1), QStringLiteral("True"));
  Close();

  auto* line = Open<QLineEdit>(author);
  ASSERT_NE(line, nullptr);
  values.clear();
  QTest::keyClicks(line, "Ann");
  EXPECT_EQ(author->value().toString(), QStringLiteral("Ann"));
  EXPECT_EQ(values.count(), 3);
  Close();

  // Editing a colour channel changes the colour; its row text follows.
  auto* red = Open<QSpinBox>(manager.variantProperty(background->subProperties().at(0)));
  ASSERT_NE(red, nullptr);
  red->selectAll();
  QTest::keyClicks(red, "200");
  QTest::keyClick(red, Qt::Key_Return);
  EXPECT_EQ(background->value().value<QColor>().red(), 200);
  EXPECT_TRUE(Row(tree, "Background")->text(1).startsWith(QStringLiteral("[200, ")));
}

TEST_F(Panel, KeysOpenTheEditorOfTheCurrentRow) {
  QTreeWidgetItem* row = Row(tree, "Quality");
  tree->setCurrentItem(row, 0);
  EXPECT_EQ(browser.currentItem(), browser.items(quality).value(0));
  QTest::keyClick(tree, Qt::Key_F2);
  EXPECT_NE(tree->viewport()->findChild<QSpinBox*>(), nullptr);
  Close();
  // A row without a value opens nothing.
  tree->setCurrentItem(Row(tree, "Picture"), 0);
  QTest::keyClick(tree, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(tree->viewport()->findChild<QSpinBox*>(), nullptr);
}

// The library's editors inside the same panel.
TEST_F(Panel, StringListEditor) {
  QtVariantProperty* size = Add(QtVariantPropertyManager::strListTypeId(), "Paper");
  size->setAttribute("enumNames", QStringList({"A4", "Letter"}));
  size->setAttribute("enumIcons", QVariant::fromValue(QtIconMap{{1, Swatch(Qt::green)}}));
  size->setValue(QStringLiteral("A4"));
  auto* combo = Open<QComboBox>(size);
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), QStringLiteral("A4"));
  EXPECT_FALSE(combo->itemIcon(1).isNull());
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(size->value().toString(), QStringLiteral("Letter"));
  // A text of one's own, typed in.
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "B5");
  EXPECT_EQ(size->value().toString(), QStringLiteral("B5"));
  // Read-only: the editor open now follows the attribute.
  size->setAttribute("readOnly", true);
  EXPECT_FALSE(combo->isEditable());
  size->setValue(QStringLiteral("A4"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("A4"));
  size->setAttribute("enumNames", QStringList({"A3", "A4", "A5"}));
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), QStringLiteral("A4"));
}

TEST_F(Panel, ReadOnlyStringListEditorShowsTheValueAndCommitsEveryPick) {
  QtVariantProperty* size = Add(QtVariantPropertyManager::strListTypeId(), "Paper");
  size->setAttribute("readOnly", true);
  size->setAttribute("enumNames", QStringList({"A4", "Letter"}));
  // No value yet: no choice is shown, and the first one is a pick like any other.
  auto* combo = Open<QComboBox>(size);
  ASSERT_NE(combo, nullptr);
  ASSERT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->currentIndex(), -1);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(size->value().toString(), QStringLiteral("A4"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("A4"));

  // A value the host sets outside the choices shows as itself, not as another choice.
  const struct {
    const char* value;
    int index;
  } rows[] = {{"Letter", 1}, {"B5", -1}, {"A4", 0}, {"", -1}};
  for (const auto& r : rows) {
    size->setValue(QString::fromLatin1(r.value));
    EXPECT_EQ(combo->currentIndex(), r.index) << r.value;
    const QString shown = r.index < 0 ? combo->placeholderText() : combo->currentText();
    EXPECT_EQ(shown, QString::fromLatin1(r.value));
  }
  // The value outside the choices is written on the editor.
  const QImage empty = combo->grab().toImage();
  size->setValue(QStringLiteral("B5"));
  EXPECT_NE(combo->grab().toImage(), empty);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(size->value().toString(), QStringLiteral("A4"));
  // New choices keep the value where it is not one of them.
  size->setValue(QStringLiteral("B5"));
  size->setAttribute("enumNames", QStringList({"A3", "A5"}));
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->placeholderText(), QStringLiteral("B5"));
  // Editable again: the value in the text field.
  size->setAttribute("readOnly", false);
  EXPECT_EQ(combo->currentText(), QStringLiteral("B5"));
  size->setAttribute("readOnly", true);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(size->value().toString(), QStringLiteral("B5"));
}

TEST_F(Panel, FilePathEditor) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chosen = dir.filePath("photo.jpg");
  {
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QtVariantProperty* path = Add(QtVariantPropertyManager::filePathTypeId(), "Watermark");
  path->setAttribute("filter", "Pictures (*.jpg *.png)");
  path->setValue(QStringLiteral("C:\\old\\mark.png"));
  auto* edit = Open<QtFilePathEdit>(path);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->filter(), QStringLiteral("Pictures (*.jpg *.png)"));
  QSignalSpy changed(edit, &QtFilePathEdit::filePathChanged);

  // Cancelled: nothing changes. The dialog starts from the path with "/" separators.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const QString typed = dir.path() + "\\sub\\mark.png";
  edit->setFilePath(typed);
  QString start, title;
  jxuitest::WhenModal([&](QWidget* modal) {
    if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
      start = dlg->directory().absolutePath();
      title = dlg->windowTitle();
    }
    modal->close();
  });
  edit->buttonClicked();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(path->value().toString(), QStringLiteral("C:\\old\\mark.png"));
  EXPECT_EQ(edit->filePath(), typed);
  EXPECT_EQ(start, dir.filePath("sub"));
  EXPECT_EQ(title, QStringLiteral("Choose a file"));

  // Chosen: the path as the dialog gives it, "/" separators and all.
  edit->setFilePath(dir.path());
  jxuitest::WhenModal([&](QWidget* modal) {
    auto* dlg = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dlg, nullptr);
    // selectFile leaves the name field alone once it has the focus, and the folder's listing
    // arrives later on a loaded machine: the name goes into the field itself.
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(chosen);
    static_cast<QDialog*>(dlg)->accept();
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the file dialog did not take " << chosen.toStdString();
      dlg->reject();
    }
  });
  edit->buttonClicked();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(path->value().toString(), chosen);
  EXPECT_FALSE(path->value().toString().contains('\\'));
  EXPECT_EQ(Row(tree, "Watermark")->text(1), chosen);

  // Typing changes the property too; the filter follows the attribute.
  edit->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(edit->findChild<QLineEdit*>(), "/tmp/x.png");
  EXPECT_EQ(path->value().toString(), QStringLiteral("/tmp/x.png"));
  path->setAttribute("filter", "*.tif");
  EXPECT_EQ(edit->filter(), QStringLiteral("*.tif"));
}

// The colour editor's two buttons on a colour manager of the host's own.
TEST(ColorEditor, DefaultAndDialogButtons) {
  QtColorPropertyManager manager;
  QtColorEditorFactory factory;
  QtTreePropertyBrowser browser;
  browser.setFactoryForManager(&manager, &factory);
  QtProperty* plain = manager.addProperty("Plain");
  QtProperty* stored = manager.addProperty("Stored");
  manager.setValue(plain, QColor(10, 20, 30));
  manager.setValue(stored, QColor(10, 20, 30));
  manager.setDefaultValue(stored, QColor(255, 128, 0, 200));
  browser.addProperty(plain);
  browser.addProperty(stored);
  browser.show();
  QTreeWidget* tree = Tree(&browser);

  const auto open = [&](QtProperty* p) {
    browser.editItem(browser.items(p).first());
    QApplication::processEvents();
    for (auto* e : tree->viewport()->findChildren<QtColorEditWidget*>())
      if (e->colorProperty() == p) return e;
    return static_cast<QtColorEditWidget*>(nullptr);
  };

  QtColorEditWidget* editor = open(plain);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->colorProperty(), plain);
  QSignalSpy values(&manager, &QtColorPropertyManager::valueChanged);
  QTest::mouseClick(editor->findChild<QToolButton*>("btDefault"), Qt::LeftButton);
  EXPECT_EQ(manager.value(plain), QColor(0, 0, 0, 255));  // no default stored: opaque black
  EXPECT_TRUE(plain->isModified());
  EXPECT_TRUE(Row(tree, "Plain")->font(0).bold());
  EXPECT_EQ(values.count(), 1);

  // The dialog: cancelled changes nothing, a new colour is taken and marks the property.
  manager.setValue(plain, QColor(1, 2, 3));
  plain->setModified(false);
  jxuitest::WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  editor->buttonClicked();
  EXPECT_EQ(manager.value(plain), QColor(1, 2, 3));
  EXPECT_FALSE(plain->isModified());
  jxuitest::WhenModal([](QWidget* modal) {
    auto* dlg = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->testOption(QColorDialog::ShowAlphaChannel));
    dlg->setCurrentColor(QColor(40, 50, 60, 70));
    dlg->accept();
  });
  editor->buttonClicked();
  EXPECT_EQ(manager.value(plain), QColor(40, 50, 60, 70));
  EXPECT_TRUE(plain->isModified());

  editor = open(stored);
  ASSERT_NE(editor, nullptr);
  editor->btDefaultClicked();
  EXPECT_EQ(manager.value(stored), QColor(255, 128, 0, 200));
  EXPECT_TRUE(stored->isModified());
}

// Through the variant manager the reset marks the property the browser shows.
TEST_F(Panel, VariantColourResetMarksTheShownProperty) {
  auto* editor = Open<QtColorEditWidget>(background);
  ASSERT_NE(editor, nullptr);
  background->setValue(QColor(9, 9, 9));
  editor->btDefaultClicked();
  EXPECT_EQ(background->value().value<QColor>(), QColor(0, 0, 0, 255));
  EXPECT_TRUE(background->isModified());
  EXPECT_TRUE(Row(tree, "Background")->font(0).bold());
  background->setModified(false);
  editor->btDefaultClicked();
  EXPECT_TRUE(background->isModified());  // every reset marks it again
}

// The editors' bookkeeping when things go in an unusual order (the sanitizer build shows any
// entry left behind).
TEST(EditorBookkeeping, BrowserDestroyedWithAnOpenEditor) {
  QtIntPropertyManager manager;
  QtSpinBoxFactory factory;
  QtProperty* p = manager.addProperty("n");
  {
    QtTreePropertyBrowser browser;
    browser.setFactoryForManager(&manager, &factory);
    browser.addProperty(p);
    browser.show();
    browser.editItem(browser.items(p).first());
    QApplication::processEvents();
    ASSERT_NE(browser.findChild<QSpinBox*>(), nullptr);
  }
  manager.setValue(p, 5);  // the factory must not reach the destroyed editor
  manager.setRange(p, 0, 3);
  EXPECT_EQ(manager.value(p), 3);
}

TEST(EditorBookkeeping, ManagerDeletedBeforeItsFactory) {
  auto manager = std::make_unique<QtVariantPropertyManager>();
  auto factory = std::make_unique<QtVariantEditorFactory>();
  QtTreePropertyBrowser browser;
  browser.setFactoryForManager(manager.get(), factory.get());
  QtVariantProperty* p = manager->addProperty(QVariant::Int, "n");
  QtVariantProperty* c = manager->addProperty(QVariant::Color, "c");
  browser.addProperty(p);
  browser.addProperty(c);
  browser.show();
  browser.editItem(browser.items(p).first());
  QApplication::processEvents();
  QPointer<QSpinBox> spin = browser.findChild<QSpinBox*>();
  ASSERT_FALSE(spin.isNull());
  manager.reset();
  EXPECT_TRUE(browser.properties().isEmpty());
  if (spin) spin->setValue(7);  // an editor still alive has no property to change
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  factory.reset();
  // A new manager at perhaps the same address starts clean.
  QtVariantPropertyManager again;
  QtVariantEditorFactory again2;
  browser.setFactoryForManager(&again, &again2);
  QtVariantProperty* q = again.addProperty(QVariant::Int, "q");
  browser.addProperty(q);
  browser.editItem(browser.items(q).first());
  QApplication::processEvents();
  auto* spin2 = browser.findChild<QSpinBox*>();
  ASSERT_NE(spin2, nullptr);
  spin2->setValue(4);
  EXPECT_EQ(q->value().toInt(), 4);
}

TEST(EditorBookkeeping, FactoryDeletedBeforeTheBrowser) {
  QtStrListPropertyManager manager;
  auto factory = std::make_unique<QtStrListEditorFactory>();
  QtTreePropertyBrowser browser;
  browser.setFactoryForManager(&manager, factory.get());
  QtProperty* p = manager.addProperty("s");
  manager.setEnumNames(p, {"a", "b"});
  browser.addProperty(p);
  browser.show();
  browser.editItem(browser.items(p).first());
  QApplication::processEvents();
  ASSERT_NE(browser.findChild<QComboBox*>(), nullptr);
  factory.reset();
  manager.setValue(p, "b");
  manager.setEnumNames(p, {"c"});
  // No factory: no editor, and no crash.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(browser.topLevelItems().count(), 1);
}

TEST(EditorBookkeeping, PropertyDeletedWhileItsEditorIsOpen) {
  FilePathManager manager;
  QtFilePathEditFactory factory;
  QtTreePropertyBrowser browser;
  browser.setFactoryForManager(&manager, &factory);
  QtProperty* p = manager.addProperty("path");
  QtProperty* other = manager.addProperty("other");
  browser.addProperty(p);
  browser.addProperty(other);
  browser.show();
  browser.editItem(browser.items(p).first());
  QApplication::processEvents();
  QPointer<QtFilePathEdit> edit = browser.findChild<QtFilePathEdit*>();
  ASSERT_FALSE(edit.isNull());
  delete p;
  EXPECT_EQ(browser.properties().count(), 1);
  if (edit) edit->setFilePath("/tmp/x");  // nothing left to change
  manager.setValue(other, "/tmp/y");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(manager.value(other), QStringLiteral("/tmp/y"));
}

// A filled browser drawn under a light and the dark skin: the header, an open editor and the
// rows take the skin's colours.
TEST(TreePictures, FollowTheSkin) {
  const int saved = gQtSkin.GetCurSkin();
  QtVariantPropertyManager manager;
  QtVariantEditorFactory factory;
  QtTreePropertyBrowser browser;
  browser.setFactoryForManager(&manager, &factory);
  QtVariantProperty* name = manager.addProperty(QVariant::String, "Name");
  browser.addProperty(name);
  for (int i = 0; i < 6; ++i)
    browser.addProperty(manager.addProperty(QVariant::Int, QString::number(i)));
  browser.resize(320, 260);
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  QTreeWidget* tree = Tree(&browser);

  QColor header[2], editorColor[2];
  int skins[2] = {0, 1};
  for (int k = 0; k < 2; ++k) {
    gQtSkin.ChangeSkin(skins[k]);
    browser.editItem(browser.items(name).first());
    QApplication::processEvents();
    auto* line = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QImage picture = browser.grab().toImage();
    const QPoint headerAt = tree->header()->mapTo(&browser, QPoint(tree->header()->width() - 8, 4));
    const QPoint editorAt = line->mapTo(&browser, QPoint(line->width() - 6, line->height() / 2));
    header[k] = picture.pixelColor(headerAt);
    editorColor[k] = picture.pixelColor(editorAt);
    const QPalette pal = QApplication::palette();
    // The editor's field is the palette's Base; the header is drawn in the button colours.
    EXPECT_LE(qAbs(editorColor[k].lightness() - pal.color(QPalette::Base).lightness()), 12) << k;
    EXPECT_LE(qAbs(header[k].lightness() - pal.color(QPalette::Button).lightness()), 40) << k;
    QWidget* focus = QApplication::focusWidget();
    if (focus) QTest::keyClick(focus, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_GT(header[0].lightness() - header[1].lightness(), 80);  // light skin, dark skin
  EXPECT_GT(editorColor[0].lightness() - editorColor[1].lightness(), 80);
  gQtSkin.ChangeSkin(saved < 0 ? 1 : saved);
}
