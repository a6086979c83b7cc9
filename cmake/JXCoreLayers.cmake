# One object library per source folder ("layer"), linked one way into the one libJXCore.so.
#
#   jxcore_add_layer(<target>
#     SOURCES   <files of this folder, explicit>
#     DEPENDS   <lower layers this folder builds on>
#     PUBLIC    <libraries whose headers this folder's headers include>
#     PRIVATE   <libraries only this folder's sources use>
#     INSTALL   <headers of this folder that hosts see>)
#
# A layer sees its own folder and the folders of the layers it depends on, nothing above it:
# an include from a higher folder in a lower one does not compile.
set(JXCORE_LAYERS "" CACHE INTERNAL "")
set(JXCORE_INSTALL_HEADERS "" CACHE INTERNAL "")

function(jxcore_add_layer target)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS;PUBLIC;PRIVATE;INSTALL" ${ARGN})
  add_library(${target} OBJECT ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
    ${JXCORE_GENERATED_INCLUDE_DIR} ${JXCORE_GENERATED_INCLUDE_DIR}/JXCore)
  target_link_libraries(${target} PUBLIC ${L_DEPENDS} ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  # The sources are part of the shared library: the export macro marks definitions.
  target_compile_definitions(${target} PRIVATE JXCore_EXPORTS
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  set_target_properties(${target} PROPERTIES
    AUTOUIC_SEARCH_PATHS "${CMAKE_CURRENT_SOURCE_DIR};${CMAKE_CURRENT_SOURCE_DIR}/private")
  set(JXCORE_LAYERS ${JXCORE_LAYERS} ${target} CACHE INTERNAL "")
  set(headers)
  foreach(h IN LISTS L_INSTALL)
    list(APPEND headers ${CMAKE_CURRENT_SOURCE_DIR}/${h})
  endforeach()
  set(JXCORE_INSTALL_HEADERS ${JXCORE_INSTALL_HEADERS} ${headers} CACHE INTERNAL "")
endfunction()
