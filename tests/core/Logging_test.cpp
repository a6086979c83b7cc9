// The library's own messages: in the "jxcore.core" category, warnings shown by default, the
// debug texts (supported formats while loading, file-type lists at Init) only when a host's
// logging rules ask for them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "CJXCore.h"
#include "CMultiLanguage.h"
#include "Logging.h"

namespace {

// This program again, running only the child below, with the given logging rules; its messages.
QByteArray ChildMessages(const QString& rules) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("JXTEST_LOGGING_CHILD", "1");
  env.insert("QT_MESSAGE_PATTERN", "%{category}|%{type}|%{message}");
  env.remove("QT_LOGGING_RULES");
  if (!rules.isEmpty()) env.insert("QT_LOGGING_RULES", rules);
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=Logging.DISABLED_Child", "--gtest_also_run_disabled_tests"});
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished();
    return QByteArray();
  }
  EXPECT_EQ(child.exitCode(), 0);
  return child.readAllStandardError();
}

}  // namespace

// Run by the tests below only.
TEST(Logging, DISABLED_Child) {
  ASSERT_EQ(qgetenv("JXTEST_LOGGING_CHILD"), "1");
  gJXCore.Init(L"Jaxtorin\\LoggingTest", L"1.0.0");
  EXPECT_FALSE(gMultiLanguage.SelectLanguage(L"../German"));  // refused, with a warning
}

TEST(Logging, ByDefaultOnlyWarningsAppear) {
  EXPECT_STREQ(lcJXCore().categoryName(), "jxcore.core");
  const QByteArray log = ChildMessages(QString());
  // Nothing before main (the supported formats), nothing at Init (the file-type lists).
  EXPECT_FALSE(log.contains("Supported formats:")) << log.toStdString();
  EXPECT_FALSE(log.contains("SrcFileList:")) << log.toStdString();
  EXPECT_FALSE(log.contains("jxcore.core|debug|")) << log.toStdString();
  EXPECT_TRUE(log.contains("jxcore.core|warning|Refused language name ../German"))
      << log.toStdString();
}

TEST(Logging, AHostsRulesDecide) {
  const QByteArray verbose = ChildMessages("jxcore.core.debug=true");
  EXPECT_TRUE(verbose.contains("jxcore.core|debug|Supported formats: ")) << verbose.toStdString();
  EXPECT_TRUE(verbose.contains("jxcore.core|debug|VideoSrcFileList: *.rm *.rmvb"))
      << verbose.toStdString();
  EXPECT_TRUE(verbose.contains("jxcore.core|debug|MediaSrcFileList: ")) << verbose.toStdString();
  EXPECT_TRUE(verbose.contains("jxcore.core|warning|Refused language name"))
      << verbose.toStdString();
  const QByteArray silent = ChildMessages("jxcore.*=false");
  EXPECT_FALSE(silent.contains("jxcore.core")) << silent.toStdString();
}
