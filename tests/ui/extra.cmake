# The ui tests share a header of modal-run helpers.
file(GLOB _jx_ui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(_src IN LISTS _jx_ui_tests)
  get_filename_component(_name ${_src} NAME_WE)
  string(REGEX REPLACE "_test$" "" _name ${_name})
  if(TARGET ui_${_name}_test)
    target_include_directories(ui_${_name}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endforeach()

# The screenshot test runs the demo host under Xvfb.
if(TARGET ui_Screenshot_test AND JXCORE_BUILD_EXAMPLES AND EXISTS ${CMAKE_SOURCE_DIR}/examples/CMakeLists.txt)
  target_compile_definitions(ui_Screenshot_test PRIVATE JXDEMO_PATH="$<TARGET_FILE:jxdemo>")
  add_dependencies(ui_Screenshot_test jxdemo)
endif()

# The variant property helpers read numbers under a German locale of our own (LOCPATH), one that
# writes a decimal comma, without touching the system's locales.
if(TEST ui_VarPropHelpers)
  set(_jx_ui_locpath ${CMAKE_CURRENT_BINARY_DIR}/ui-locale)
  add_test(NAME ui_LocaleSetup
    COMMAND sh -c "mkdir -p '${_jx_ui_locpath}' && localedef -i de_DE -f UTF-8 '${_jx_ui_locpath}/de_DE.UTF-8'")
  set_tests_properties(ui_LocaleSetup PROPERTIES FIXTURES_SETUP ui_locale TIMEOUT 120)
  set_property(TEST ui_VarPropHelpers APPEND PROPERTY ENVIRONMENT "LOCPATH=${_jx_ui_locpath}")
  set_property(TEST ui_VarPropHelpers APPEND PROPERTY FIXTURES_REQUIRED ui_locale)
endif()

# The screen scale is checked on a screen that scales by two.
if(TEST ui_ScreenScale)
  set_property(TEST ui_ScreenScale APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")
endif()
