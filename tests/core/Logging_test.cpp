// The library's own messages: in the "jxcore.core" category, shown by default (the start-up
// texts hosts have always seen), and silenced by a host's logging rules.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "Logging.h"

namespace {

// This program again, running only Logging.Child, with the given logging rules; its messages.
QByteArray ChildMessages(const QString& rules) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("JXTEST_LOGGING_CHILD", "1");
  env.insert("QT_MESSAGE_PATTERN", "%{category}|%{type}|%{message}");
  env.remove("QT_LOGGING_RULES");
  if (!rules.isEmpty()) env.insert("QT_LOGGING_RULES", rules);
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Logging.Child"});
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished();
    return QByteArray();
  }
  EXPECT_EQ(child.exitCode(), 0);
  return child.readAllStandardError();
}

}  // namespace

TEST(Logging, Child) {
  if (qgetenv("JXTEST_LOGGING_CHILD") != "1") GTEST_SKIP() << "run by the tests below";
  gJXCore.Init(L"Jaxtorin\\LoggingTest", L"1.0.0");
  EXPECT_FALSE(gMultiLanguage.SelectLanguage(L"../German"));  // refused, with a warning
}

TEST(Logging, StartUpTextsAppearByDefaultInTheLibrarysCategory) {
  EXPECT_STREQ(lcJXCore().categoryName(), "jxcore.core");
  const QByteArray log = ChildMessages(QString());
  EXPECT_TRUE(log.contains("jxcore.core|debug|Supported formats: ")) << log.toStdString();
  EXPECT_TRUE(log.contains("jxcore.core|debug|VideoSrcFileList: *.rm *.rmvb")) << log.toStdString();
  EXPECT_TRUE(log.contains("jxcore.core|debug|MediaSrcFileList: ")) << log.toStdString();
  EXPECT_TRUE(log.contains("jxcore.core|warning|Refused language name ../German"))
      << log.toStdString();
}

TEST(Logging, AHostsRulesDecide) {
  const QByteArray quiet = ChildMessages("jxcore.*.debug=false");
  EXPECT_FALSE(quiet.contains("Supported formats:")) << quiet.toStdString();
  EXPECT_FALSE(quiet.contains("SrcFileList:")) << quiet.toStdString();
  EXPECT_TRUE(quiet.contains("jxcore.core|warning|Refused language name")) << quiet.toStdString();
  const QByteArray silent = ChildMessages("jxcore.*=false");
  EXPECT_FALSE(silent.contains("jxcore.core")) << silent.toStdString();
}
