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
