# The demo host's tests run the built jxdemo (added after the tests, so named by its files).
if(TARGET examples_DemoHome_test AND JXCORE_BUILD_EXAMPLES AND EXISTS ${CMAKE_SOURCE_DIR}/examples/CMakeLists.txt)
  target_compile_definitions(examples_DemoHome_test PRIVATE JXDEMO_PATH="$<TARGET_FILE:jxdemo>")
  add_dependencies(examples_DemoHome_test jxdemo)
endif()
