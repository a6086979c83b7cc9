// Application folders: every folder type with and without its registry override, under each
// combination of flags, in the isolated home and registry of the test; the override writes;
// temporary names; the module and data folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "AppFolders.h"
#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "CoreTestUtil.h"
#include "PathHelpers.h"
#include "ProcessIds.h"
#include "RegistryPath.h"
#include "TestSupport.h"

namespace {

QString Q(const TString<wchar_t, 8>& s) { return QString::fromWCharArray(s.c_str()); }
std::wstring W(const QString& s) { return s.toStdWString(); }

QString Docs() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString TempFolder() {
  TString<wchar_t, 8> t;
  GetTempPathStr(t);
  return Q(t);
}

class AppFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gJXCore.Init(L"Jaxtorin\\GlimmoraShows", L"1.0");
    for (auto& f : gJXCore.m_GFFolder) f.Empty();
    for (int t = 0; t < JX_GF_FOLDER_COUNT; ++t)
      if (const wchar_t* reg = GetGFFolderRegPath(static_cast<GF_FOLDER_TYPE>(t)))
        RegDeletePathValue(reg);
  }
  void TearDown() override { gJXCore.Release(); }

  static QString Default(GF_FOLDER_TYPE type) {
    const QString save = Docs() + QStringLiteral("/Glimmora");
    switch (type) {
      case GF_FOLDER_USERDATA:
        return save;
      case GF_FOLDER_WALLPAPER:
        return save + QStringLiteral("/Wallpaper");
      case GF_FOLDER_THUMBNAIL:
        return save + QStringLiteral("/Thumbnail");
      case GF_FOLDER_CACHE:
        return save + QStringLiteral("/Glimmora/Cache");
      case GF_FOLDER_IMAGECACHE:
        return TempFolder() + QStringLiteral("GlimmoraImageCache_") +
               QString::number(jxplatform::CurrentProcessId(), 16).toUpper();
      case GF_FOLDER_SHOWS:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
               QStringLiteral("/Glimmora Shows");
    }
    return QString();
  }
};

TEST_F(AppFoldersTest, FolderTable) {
  const QString overrideRoot = jxtest::IsolatedRoot() + QStringLiteral("/override");
  int n = 0;
  for (int t = 0; t < JX_GF_FOLDER_COUNT; ++t) {
    const auto type = static_cast<GF_FOLDER_TYPE>(t);
    const bool defaultMade = t == 0 || t == 1 || t == 3;  // the table creates these
    for (bool overridden : {false, true}) {
      for (int flags = 0; flags < 8; ++flags) {
        const bool defaultOnly = flags & 1, withSep = flags & 2, create = flags & 4;
        SCOPED_TRACE(testing::Message()
                     << "type " << t << " override " << overridden << " defaultOnly " << defaultOnly
                     << " sep " << withSep << " create " << create);
        for (auto& f : gJXCore.m_GFFolder) f.Empty();
        const QString custom = overrideRoot + QStringLiteral("/case%1").arg(++n);
        if (overridden) {
          if (const wchar_t* reg = GetGFFolderRegPath(type)) {
            const std::wstring value = W(custom);
            ASSERT_TRUE(RegSetPathValue(reg, value.c_str(), REG_SZ, 0));
            LoadGFFolder();
          } else {
            gJXCore.m_GFFolder[t] = W(custom).c_str();  // no override value: remembered only
          }
        }
        const bool usesOverride = overridden && !defaultOnly;
        const QString expected = usesOverride ? custom : Default(type);
        if (!defaultMade || usesOverride) QDir(expected).removeRecursively();

        wchar_t buffer[JX_MAX_PATH] = L"untouched";
        GetGFFolder(buffer, type, defaultOnly, withSep, create);
        EXPECT_EQ(QString::fromWCharArray(buffer),
                  expected + (withSep ? QStringLiteral("/") : QString()));
        EXPECT_EQ(QFileInfo(expected).isDir(), create || (!usesOverride && defaultMade));
        // The answer is remembered (without separator) and comes back from the string form.
        EXPECT_EQ(Q(gJXCore.m_GFFolder[t]), expected);
        EXPECT_EQ(Q(GetGFFolder(type, false, false, false)), expected);
        if (const wchar_t* reg = GetGFFolderRegPath(type)) RegDeletePathValue(reg);
      }
    }
  }
  wchar_t buffer[JX_MAX_PATH] = L"untouched";
  GetGFFolder(buffer, static_cast<GF_FOLDER_TYPE>(6), false, true, true);
  EXPECT_STREQ(buffer, L"untouched");
  GetGFFolder(buffer, static_cast<GF_FOLDER_TYPE>(-1), false, true, true);
  EXPECT_STREQ(buffer, L"untouched");
}

TEST_F(AppFoldersTest, SetFolderWritesAndDeletesTheOverride) {
  const QString custom = jxtest::IsolatedRoot() + QStringLiteral("/thumbs");
  const wchar_t* reg = GetGFFolderRegPath(GF_FOLDER_THUMBNAIL);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(Q(GetGFFolder(GF_FOLDER_THUMBNAIL, false, false, false)), Default(GF_FOLDER_THUMBNAIL));
  SetGFFolder(W(custom).c_str(), GF_FOLDER_THUMBNAIL);
  EXPECT_TRUE(QFileInfo(custom).isDir());
  TString<wchar_t, 8> stored;
  EXPECT_TRUE(RegGetPathString(reg, stored, L""));
  EXPECT_EQ(Q(stored), custom);
  EXPECT_EQ(Q(GetGFFolder(GF_FOLDER_THUMBNAIL, false, true, false)), custom + QStringLiteral("/"));
  // Another process (or the next start) reads it back through LoadGFFolder.
  gJXCore.m_GFFolder[GF_FOLDER_THUMBNAIL].Empty();
  LoadGFFolder();
  EXPECT_EQ(Q(gJXCore.m_GFFolder[GF_FOLDER_THUMBNAIL]), custom);
  SetGFFolder(nullptr, GF_FOLDER_THUMBNAIL);
  EXPECT_FALSE(RegGetPathString(reg, stored, L""));
  EXPECT_EQ(Q(GetGFFolder(GF_FOLDER_THUMBNAIL, false, false, false)), Default(GF_FOLDER_THUMBNAIL));
  // The image cache has no override: null only forgets the remembered folder.
  SetGFFolder(L"/tmp/somewhere", GF_FOLDER_IMAGECACHE);
  EXPECT_STREQ(gJXCore.m_GFFolder[GF_FOLDER_IMAGECACHE].c_str(), L"/tmp/somewhere");
  SetGFFolder(nullptr, GF_FOLDER_IMAGECACHE);
  EXPECT_TRUE(gJXCore.m_GFFolder[GF_FOLDER_IMAGECACHE].IsEmpty());
  SetGFFolder(L"/tmp/x", static_cast<GF_FOLDER_TYPE>(9));  // ignored
}

TEST_F(AppFoldersTest, SaveFolders) {
  EXPECT_EQ(GetAppSavePathStrQ(), Docs() + QStringLiteral("/Glimmora"));
  EXPECT_EQ(Q(GetVXSavePath()), Docs() + QStringLiteral("/Veltrabox"));
  gJXCore.Init(L"Jaxtorin\\Veltrabox", L"1.0");
  EXPECT_EQ(Q(GetAppSavePath()), Docs() + QStringLiteral("/Veltrabox"));
  EXPECT_TRUE(QFileInfo(Docs() + QStringLiteral("/Veltrabox")).isDir());
  // An application name is one path component: it cannot climb out of Documents.
  gJXCore.Init(L"Jaxtorin\\..", L"1.0");
  EXPECT_EQ(GetAppSavePathStrQ(), Docs() + QStringLiteral("/_"));
  gJXCore.Init(L"", L"1.0");
  EXPECT_EQ(GetAppSavePathStrQ(), Docs() + QStringLiteral("/"));

  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  EXPECT_EQ(Q(GetModFolder(nullptr)), data + QStringLiteral("/JXMod"));
  EXPECT_EQ(Q(GetModFolder(L"")), data + QStringLiteral("/JXMod/"));
  EXPECT_EQ(Q(GetModFolder(L"Icon")), data + QStringLiteral("/JXMod/Icon"));
  EXPECT_EQ(Q(GetGFDataFolder(L"x")), data + QStringLiteral("/Glimmora/x"));
  EXPECT_FALSE(QFileInfo(data + QStringLiteral("/JXMod/Icon")).exists());
}

// The translated name of the shows folder is one path component, whatever the language file says.
TEST_F(AppFoldersTest, TranslatedShowsFolderStaysOneComponent) {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString file = jxtest::IsolatedRoot() + QStringLiteral("/Shows.txt");
  struct Case {
    const char* translation;
    const char* folder;
  };
  const Case cases[] = {
      {"Diaporamas", "Diaporamas"},
      {"../Diaporamas\\x", ".._Diaporamas_x"},
      {"..", "_"},
      {".", "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translation);
    ASSERT_TRUE(jxcoretest::WriteUtf16(file, QStringLiteral("Glimmora Shows\r\n") +
                                                 QLatin1String(c.translation) +
                                                 QStringLiteral("\r\n")));
    ASSERT_TRUE(gMultiLanguage.m_LangLib.LoadLangFile(W(file).c_str()));
    EXPECT_EQ(Q(GetGFFolder(GF_FOLDER_SHOWS, true, false, false)),
              pictures + QLatin1Char('/') + QLatin1String(c.folder));
  }
}

TEST_F(AppFoldersTest, TemporaryNames) {
  const QString temp = TempFolder();
  const QString tid = QString::number(jxplatform::CurrentThreadId(), 16).toUpper();
  const QString first = Q(GetGFTempFileName(L"jpg", nullptr));
  const QRegularExpression shape(QStringLiteral("^") + QRegularExpression::escape(temp) +
                                 QStringLiteral("_[0-9A-F]{8}_") + tid +
                                 QStringLiteral("_\\.jpg$"));
  EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
  // A name only: nothing is left behind, and a copy to it works.
  EXPECT_FALSE(QFileInfo::exists(first));
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("source.jpg"));
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("picture");
  }
  EXPECT_TRUE(QFile::copy(source, first));
  QFile::remove(first);

  const QString named = Q(GetGFTempFileName(L"png", L"base"));
  EXPECT_EQ(named, temp + QStringLiteral("_base_") + tid + QStringLiteral("_.png"));
  EXPECT_FALSE(QFileInfo::exists(named));
  // A name that is taken (a file, or a link to nowhere) gets a suffix; the file is left alone.
  {
    QFile f(named);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
  }
  const QString second = Q(GetGFTempFileName(L"png", L"base"));
  EXPECT_EQ(second, temp + QStringLiteral("_base-1_") + tid + QStringLiteral("_.png"));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), second));
  EXPECT_EQ(Q(GetGFTempFileName(L"png", L"base")),
            temp + QStringLiteral("_base-2_") + tid + QStringLiteral("_.png"));
  QFile kept(named);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep"));
  QFile::remove(named);
  QFile::remove(second);

  EXPECT_EQ(Q(GetGFTempFileName(nullptr, L"noext")),
            temp + QStringLiteral("_noext_") + tid + QStringLiteral("_"));
  EXPECT_EQ(Q(GetGFTempFileName(L"", L"empty")),
            temp + QStringLiteral("_empty_") + tid + QStringLiteral("_"));
}

// A base too long for the path limit is shortened so that the thread id, the extension and a
// collision suffix always stay whole: each name is a new one.
TEST_F(AppFoldersTest, TemporaryNamesOfLongBasesStayUnique) {
  const QString tid = QString::number(jxplatform::CurrentThreadId(), 16).toUpper();
  const std::wstring base(250, L'b');
  QStringList made;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QString name = Q(GetGFTempFileName(L"png", base.c_str()));
    EXPECT_LE(name.size(), JX_MAX_PATH - 1);
    EXPECT_TRUE(name.endsWith(QStringLiteral("_") + tid + QStringLiteral("_.png")))
        << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_FALSE(made.contains(name));
    if (i > 0) EXPECT_TRUE(name.contains(QStringLiteral("b-%1_").arg(i))) << name.toStdString();
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    made << name;
  }
  for (const QString& name : made) QFile::remove(name);
}

}  // namespace
