# One object library per source folder ("layer"), linked one way into the one libJXCore.so.
#
#   jxcore_add_layer(<target>
#     SOURCES   <files of this folder, explicit>
#     DEPENDS   <lower layers this folder builds on>
#     PUBLIC    <libraries whose headers this folder's headers include>
#     PRIVATE   <libraries only this folder's sources use>
#     INSTALL   <headers of this folder that hosts see, installed into include/JXCore>
#     KIT       <headers under a stock kit's names, installed into include/JXCore/kits>)
#
# Headers come in three tiers, and a header's tier decides who can include it:
#   installed  listed under INSTALL or KIT: the library's interface, every declared function
#              exported. Hosts and every higher layer include them.
#   internal   every other header of the folder outside private/: shared between layers,
#              never installed. Higher layers and the tests include them.
#   private    the headers below the folder's private/: this folder's own sources alone.
#
# The build tree mirrors that: a layer's own sources see their folder (so "private/X.h" and
# their siblings resolve), while a higher layer sees only the layer's installed and internal
# headers, linked under <build>/layers/<target>/{installed,internal}/, never its source folder.
# What hosts get is linked under <build>/include/JXCore (and kits/), the layout installed; the
# generated export header sits apart in <build>/generated, seen by every layer. An include from
# a higher folder, or of another layer's private header, does not compile.
set(JXCORE_LAYERS "" CACHE INTERNAL "")
set(JXCORE_INSTALL_HEADERS "" CACHE INTERNAL "")
set(JXCORE_KIT_HEADERS "" CACHE INTERNAL "")
set(JXCORE_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

# Links <dir>/<name of header> to the header in the source tree; a header renamed or dropped
# leaves no stale link behind (the folder is made anew at every configure).
function(_jxcore_link_headers dir)
  file(MAKE_DIRECTORY ${dir})
  foreach(h IN LISTS ARGN)
    get_filename_component(name ${h} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${h} ${dir}/${name} SYMBOLIC)
  endforeach()
endfunction()

function(jxcore_add_layer target)
  cmake_parse_arguments(L "" "" "SOURCES;DEPENDS;PUBLIC;PRIVATE;INSTALL;KIT" ${ARGN})
  add_library(${target} OBJECT ${L_SOURCES})

  # The tiers of this folder's headers.
  set(installed ${L_INSTALL} ${L_KIT})
  set(internal)
  foreach(f IN LISTS L_SOURCES)
    if(f MATCHES "\\.h$" AND NOT f MATCHES "^private/" AND NOT f IN_LIST installed)
      list(APPEND internal ${f})
    endif()
  endforeach()
  set(stage ${JXCORE_LAYER_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${stage})
  _jxcore_link_headers(${stage}/installed ${installed})
  _jxcore_link_headers(${stage}/internal ${internal})
  _jxcore_link_headers(${JXCORE_HOST_INCLUDE_DIR}/JXCore ${L_INSTALL})
  _jxcore_link_headers(${JXCORE_HOST_INCLUDE_DIR}/JXCore/kits ${L_KIT})

  target_include_directories(${target}
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    INTERFACE ${stage}/installed ${stage}/internal
    PUBLIC ${JXCORE_GENERATED_INCLUDE_DIR} ${JXCORE_GENERATED_INCLUDE_DIR}/JXCore)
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
  set(headers)
  foreach(h IN LISTS L_KIT)
    list(APPEND headers ${CMAKE_CURRENT_SOURCE_DIR}/${h})
  endforeach()
  set(JXCORE_KIT_HEADERS ${JXCORE_KIT_HEADERS} ${headers} CACHE INTERNAL "")
endfunction()
