// Calls of the paired overloads as a Windows host writes them, with plain literals (0, NULL,
// nullptr, string and character literals). Compiled only: each call must pick one overload.
#include <JXCore/JXCore.h>

#include <QDate>
#include <cstddef>

void LiteralArgumentCalls(QWidget* widget) {
  theCfg.GetInt64(L"S", L"K", 0);
  theCfg.GetInt64(L"S", L"K", -1);
  theCfg.GetInt64(L"S", L"K", 0u);
  theCfg.GetInt64(L"S", L"K", 0L);
  theCfg.GetInt64(L"S", L"K", 0LL);
  theCfg.GetInt64(L"S", L"K", 0x100000000);
  theCfg.SetInt64(L"S", L"K", 0);
  theCfg.SetInt64(L"S", L"K", 1u);
  theCfg.SetInt64(L"S", L"K", 0LL);

  TMap<int32_t, int64_t> ticks;
  ticks.Insert(1, 0);
  ticks.Insert(1, NULL);
  ticks.Insert(1, nullptr);
  ticks.InsertUnique(2, 0);
  ticks.InsertUnique(2, NULL);
  TMap<int32_t, int> numbers;
  numbers.Insert(1, 0);
  numbers.Insert(1, 5);
  numbers.InsertUnique(1, nullptr);
  TMap<TString<char, 8>, QIcon> icons;
  icons.InsertUnique("x", nullptr);
  icons.InsertUnique("x", 0);

  TString<wchar_t, 8> text(L"x");
  text += L'c';
  text += L"x";
  text.Compare(L"x");
  TList<TString<wchar_t, 8>> files;
  files.AddTail(L"/tmp/a.jpg");

  GetLang2Str("Chinese");
  GetLang2Str(L"Chinese");
  GetLang3Str("Chinese");
  GetLang3Str(L"Chinese");
  GetLangFullStr("zh");
  GetLangFullStr(L"zh");

  wchar_t buffer[260];
  GetAppSavePath(buffer);
  GetAppSavePath();
  GetGFFolder(GF_FOLDER_CACHE, false, true, false);
  GetGFFolder(buffer, GF_FOLDER_CACHE, false, true, false);
  GetGFTempFileName(L"jpg", nullptr);
  GetGFTempFileName(L"jpg", 0);
  GetGFTempFileName(buffer, L"jpg", NULL);
  GetGFTempFileName(buffer, 0, 0);

  gJXCore.ShowLangList(L"x", 0);
  gJXCore.ShowLangList(L"x", NULL);
  gJXCore.ShowLangList(L"x", nullptr);
  gJXCore.ShowTest(0);
  gJXCore.ShowTest(NULL);
  gJXCore.ShowTest(nullptr, 0);

  TString<wchar_t, 8> input;
  ShowDlgGetInputText(input, L"Name", L"Title");
  ShowDlgGetInputText(input, L"Name", L"Title", nullptr);
  ShowDlgGetInputText(buffer, L"Name", L"Title", 0, 260);
  ShowDlgGetInputText(buffer, L"Name", L"Title", NULL, 260);

  GetFileShellThumbQPixmap(L"a.jpg");
  QPixmap pixmap;
  GetFileShellThumbQPixmap(L"a.jpg", pixmap);
  ShowMaxAvailable(widget);
  QDate start, end;
  SelectDate(start, end);
}
