# The ui tests share a header of modal-run helpers.
file(GLOB _jx_ui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(_src IN LISTS _jx_ui_tests)
  get_filename_component(_name ${_src} NAME_WE)
  string(REGEX REPLACE "_test$" "" _name ${_name})
  if(TARGET ui_${_name}_test)
    target_include_directories(ui_${_name}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endforeach()
