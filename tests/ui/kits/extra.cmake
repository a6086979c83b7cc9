# The kit tests drive editors with Qt's synthetic input (QtTest) and share the ui tests' helpers.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
file(GLOB_RECURSE _jx_kit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(_src IN LISTS _jx_kit_tests)
  file(RELATIVE_PATH _rel ${CMAKE_CURRENT_LIST_DIR}/../.. ${_src})
  string(REGEX REPLACE "_test\\.cpp$" "" _name ${_rel})
  string(REPLACE "/" "_" _name ${_name})
  if(TARGET ${_name}_test)
    target_include_directories(${_name}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(${_name}_test PRIVATE Qt5::Test)
  endif()
endforeach()

# A host written against the stock kits' documented interface, built like any host (the
# installed-style interface of the shared library) and run unchanged against ours.
add_executable(jxkit_stockhost ${CMAKE_CURRENT_LIST_DIR}/host/stockhost.cpp)
target_link_libraries(jxkit_stockhost PRIVATE JXCore::JXCore)
add_test(NAME ui_kits_StockHost COMMAND jxkit_stockhost)
set_tests_properties(ui_kits_StockHost PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_CURRENT_BINARY_DIR}/stockhost;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/stockhost/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/stockhost/data;JXCORE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/stockhost/registry.sqlite3"
  TIMEOUT 120)
