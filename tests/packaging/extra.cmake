# The install and the package config: install this build into a temporary prefix, check the
# interface it installs against installed-headers.txt and every declaration in it against the
# library's exported symbols (check_exports.py, over libclang's Python binding), then
# configure, build and run a small host project that finds the library with find_package(JXCore)
# only. The README's first host and the demo host build from the installed package too, and the
# first host opens its window.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(JXPKG_CLANG NAMES clang++ clang++-14)
add_test(NAME packaging_InstallConsumer
  COMMAND ${CMAKE_COMMAND}
    -DJXPKG_CMAKE=${CMAKE_COMMAND}
    -DJXPKG_BUILD_DIR=${CMAKE_BINARY_DIR}
    -DJXPKG_WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/packaging-check
    -DJXPKG_CONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
    -DJXPKG_EXAMPLES_DIR=${CMAKE_SOURCE_DIR}/examples
    -DJXPKG_HEADER_LIST=${CMAKE_CURRENT_LIST_DIR}/installed-headers.txt
    -DJXPKG_NM=${CMAKE_NM}
    -DJXPKG_PYTHON=${Python3_EXECUTABLE}
    -DJXPKG_PKG_CONFIG=${PKG_CONFIG_EXECUTABLE}
    -DJXPKG_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DJXPKG_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DJXPKG_CLANG=${JXPKG_CLANG}
    "-DJXPKG_EXTRA_FLAGS=$<$<CONFIG:Sanitize>:-fsanitize=address,undefined>"
    -P ${CMAKE_CURRENT_LIST_DIR}/check_package.cmake)
set_tests_properties(packaging_InstallConsumer PROPERTIES
  TIMEOUT 900
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  RUN_SERIAL TRUE)
