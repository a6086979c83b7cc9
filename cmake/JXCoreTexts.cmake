# The texts the library translates, written as a language file to start a translation from
# (share/JXCore/JXCoreTexts.txt): every literal given to a translate call, or marked with
# QT_TR_NOOP in a table.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JXCORE_TEXTS_FILE ${CMAKE_CURRENT_BINARY_DIR}/share/JXCore/JXCoreTexts.txt)
set(_jx_text_folders foundation core ui picture online)
set(_jx_text_globs)
foreach(folder IN LISTS _jx_text_folders)
  list(APPEND _jx_text_globs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE _jx_text_sources CONFIGURE_DEPENDS ${_jx_text_globs})
list(TRANSFORM _jx_text_folders PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
add_custom_command(OUTPUT ${JXCORE_TEXTS_FILE}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cmake/list_texts.py
          ${JXCORE_TEXTS_FILE} ${_jx_text_folders}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/list_texts.py ${_jx_text_sources}
  COMMENT "Listing the texts the library translates"
  VERBATIM)
add_custom_target(jxcore_texts ALL DEPENDS ${JXCORE_TEXTS_FILE})
install(FILES ${JXCORE_TEXTS_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/JXCore)
