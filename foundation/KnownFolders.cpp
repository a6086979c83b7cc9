#include "KnownFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <cstring>

bool GUID::operator==(const GUID& o) const {
  return Data1 == o.Data1 && Data2 == o.Data2 && Data3 == o.Data3 &&
         std::memcmp(Data4, o.Data4, sizeof Data4) == 0;
}

const GUID FOLDERID_Downloads = {
    0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
const GUID FOLDERID_Documents = {
    0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
const GUID FOLDERID_Desktop = {
    0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};
const GUID FOLDERID_Pictures = {
    0x33E28130, 0x4E1E, 0x4676, {0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB}};
const GUID FOLDERID_Music = {
    0x4BD8D571, 0x6D19, 0x48D3, {0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43}};
const GUID FOLDERID_Videos = {
    0x18989B1D, 0x99B5, 0x455B, {0x84, 0x1C, 0xAB, 0x7C, 0x74, 0xE4, 0xDD, 0xFC}};
const GUID FOLDERID_Profile = {
    0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
const GUID FOLDERID_RoamingAppData = {
    0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
const GUID FOLDERID_LocalAppData = {
    0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
const GUID FOLDERID_Fonts = {
    0xFD228CB7, 0xAE11, 0x4AE3, {0x86, 0x4C, 0x16, 0xF3, 0x91, 0x0A, 0xB8, 0xFE}};

TString<wchar_t, 8> GetKnownFolder(const GUID& id) {
  struct Known {
    const GUID* id;
    QStandardPaths::StandardLocation location;
  };
  const Known known[] = {
      {&FOLDERID_Downloads, QStandardPaths::DownloadLocation},
      {&FOLDERID_Documents, QStandardPaths::DocumentsLocation},
      {&FOLDERID_Desktop, QStandardPaths::DesktopLocation},
      {&FOLDERID_Pictures, QStandardPaths::PicturesLocation},
      {&FOLDERID_Music, QStandardPaths::MusicLocation},
      {&FOLDERID_Videos, QStandardPaths::MoviesLocation},
      {&FOLDERID_Profile, QStandardPaths::HomeLocation},
      {&FOLDERID_RoamingAppData, QStandardPaths::GenericDataLocation},
      {&FOLDERID_LocalAppData, QStandardPaths::GenericDataLocation},
      {&FOLDERID_Fonts, QStandardPaths::FontsLocation},
  };
  for (const auto& k : known) {
    if (!(*k.id == id)) continue;
    const QString path = QStandardPaths::writableLocation(k.location);
    if (path.isEmpty()) break;
    return TString<wchar_t, 8>(QDir::cleanPath(path).toStdWString().c_str());
  }
  return TString<wchar_t, 8>(L"");
}
