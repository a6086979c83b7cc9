# The layering is a build fact: a folder sees only the folders below it, and only the Qt
# modules it uses. Each row builds a one-line source in the context of a layer; the rows that
# include a header of a folder above (or beside) it, or of a module it does not link, must fail
# to find the header, the others must build. (Print support is private to the picture tools:
# none of their headers may need it.)
# The header tiers are a build fact too: a lower layer's internal headers are in reach, its
# private/ headers are not, and a host (JXCore, the installed face) reaches the installed
# headers only, by <JXCore/Name.h> (so the library's generic names never shadow a host's own)
# or by a stock kit's header name. A private row names the header by its folder and includes
# it as that folder's own sources do ("private/X.h"); the header must exist, so the row cannot
# pass for a lost file.
set(_jx_layer_rows
  "jx_platform:TString.h:fail"
  "jx_foundation:CJXCore.h:fail"
  "jx_core:ZWDialog.h:fail"
  "jx_http:CVXTorrent.h:fail"
  "jx_torrent:QHttpDownloader.h:fail"
  "jx_modules:CGFImageFile.h:fail"
  "jx_modules:CDlgUpdate.h:fail"
  "jx_http:QDlgJXModDL.h:fail"
  "jx_torrent:ModuleFolder.h:fail"
  "jx_modules:QTorrentDownloader.h:build"
  "jx_foundation:QWidget:fail"
  "jx_http:QWidget:fail"
  "jx_image:TString.h:fail"
  "jx_foundation:CVXImage.h:fail"
  "jx_image:CGFImageFile.h:fail"
  "jx_ui:CZWCurveWnd.h:fail"
  "jx_picture:QHttpDownloader.h:fail"
  "jx_foundation:Registry.h:build"
  "jx_image:DeviceContext.h:build"
  "jx_picture:CVXImage.h:build"
  "jx_ui:TString.h:build"
  "jx_propertybrowser:ZWDialog.h:fail"
  "jx_actionpanel:ZWDialog.h:fail"
  "jx_propertybrowser:actionpanel.h:fail"
  "jx_propertybrowser:CQtSkin.h:build"
  "jx_ui:qtvariantproperty.h:build"
  "jx_ui:actionpanel.h:build"
  "jx_ui:CZWPrintDialog.h:fail"
  "jx_picture:QPrinter:fail"
  "jx_update:CHttpDownload.h:build"
  "jx_update:CVXTorrentDownloader.h:build"
  "jx_update:CGFImageFile.h:fail"
  "jx_update:CJXModList.h:fail"
  "jx_update:CGeoPlace.h:fail"
  "jx_torrent:CJXQuery.h:fail"
  "jx_ui:CDlgUpdate.h:fail"
  "jx_geo:CVXImage.h:build"
  "jx_geo:QueryServerRequest.h:build"
  "jx_geo:ZWDialog.h:fail"
  "jx_geo:CGFImageFile.h:fail"
  "jx_geo:QSqlDatabase:fail"
  "jx_picture:CGeoPlace.h:fail"
  "jx_http:CGeoPlace.h:fail"
  "jx_geo:MD5.h:build"
  "jx_ui:CoreDialogEntries.h:build"
  "jx_picture:CoreDialogEntries.h:build"
  "jx_foundation:CoreDialogEntries.h:fail"
  "jx_core:foundation/private/LineList.h:fail"
  "jx_geo:foundation/private/LineList.h:fail"
  "jx_ui:core/private/ImageFormats.h:fail"
  "jx_picture:core/private/ImageFormats.h:fail"
  "jx_picture:ui/private/WidgetHelpersDetail.h:fail"
  "jx_picture:platform/image/private/ImageFileIO.h:fail"
  "jx_ui:ui/kits/propertybrowser/private/EditorBook.h:fail"
  "jx_modules:online/http/private/HttpUrl.h:fail"
  "jx_modules:online/torrent/private/EngineSettings.h:fail"
  "jx_update:online/modules/private/DownloadStopper.h:fail"
  "JXCore:JXCore/JXCore.h:build"
  "JXCore:JXCore/CJXCore.h:build"
  "JXCore:qtvariantproperty.h:build"
  "JXCore:QtVariantPropertyManager:build"
  "JXCore:actionpanel.h:build"
  "JXCore:TString.h:fail"
  "JXCore:MsgBox.h:fail"
  "JXCore:JXCore/MD5.h:fail"
  "JXCore:MD5.h:fail"
  "JXCore:Registry.h:fail"
  "JXCore:CoreDialogEntries.h:fail"
  "JXCore:ui/private/WidgetHelpersDetail.h:fail")
foreach(row IN LISTS _jx_layer_rows)
  string(REPLACE ":" ";" row ${row})
  list(GET row 0 layer)
  list(GET row 1 header)
  list(GET row 2 expect)
  if(NOT TARGET ${layer})
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
  if(header MATCHES "^(.+)/(private/.+)$")
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "layer row names ${header}, which does not exist")
    endif()
    set(header ${CMAKE_MATCH_2})
  endif()
  set(src ${CMAKE_CURRENT_BINARY_DIR}/layers/${id}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n")
  add_library(layerprobe_${id} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(layerprobe_${id} PRIVATE ${layer})
  set_target_properties(layerprobe_${id} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  set(test layers_${id}_${expect})
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    # The layers are built before the tests run: compile the probe alone, without walking
    # the whole tree's dependencies again.
    add_test(NAME ${test}
      COMMAND ${CMAKE_MAKE_PROGRAM} -C ${CMAKE_CURRENT_BINARY_DIR} layerprobe_${id}/fast)
  else()
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layerprobe_${id})
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_tree)
  endif()
  if(expect STREQUAL "fail")
    # The build must fail because the header is out of reach, not for another reason.
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT 300)
endforeach()
