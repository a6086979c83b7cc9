# Run by ctest with cmake -P: install, build the consumer against the installed package, run it.
foreach(v JXPKG_CMAKE JXPKG_BUILD_DIR JXPKG_WORK_DIR JXPKG_CONSUMER_DIR JXPKG_HEADER_LIST JXPKG_NM
          JXPKG_PYTHON JXPKG_PKG_CONFIG)
  if(NOT ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

set(prefix ${JXPKG_WORK_DIR}/prefix)
set(cbuild ${JXPKG_WORK_DIR}/consumer-build)
set(home ${JXPKG_WORK_DIR}/home)
file(REMOVE_RECURSE ${JXPKG_WORK_DIR})
file(MAKE_DIRECTORY ${home})

function(jxpkg_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok")
  if(JXPKG_SHOW_OUTPUT)
    message("${out}${err}")
  endif()
endfunction()

jxpkg_run("install" ${JXPKG_CMAKE} --install ${JXPKG_BUILD_DIR} --prefix ${prefix})

# No header below a private/ folder may be installed, and no installed header may name one or
# depend on what the machine has installed.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include ${prefix}/include/*)
foreach(h IN LISTS installed)
  if(h MATCHES "(^|/)private/")
    message(FATAL_ERROR "private header installed: ${h}")
  endif()
  file(STRINGS ${prefix}/include/${h} private_includes REGEX "#[ \t]*include[ \t]*[\"<][^\">]*private/")
  if(private_includes)
    message(FATAL_ERROR "installed header ${h} includes a private header: ${private_includes}")
  endif()
  # The interface is the same on every machine: no header of a library the installed
  # package does not demand (libtorrent is linked privately), no test for what a machine has.
  file(STRINGS ${prefix}/include/${h} machine_dependent REGEX "libtorrent/|__has_include")
  if(machine_dependent)
    message(FATAL_ERROR "installed header ${h} depends on what the machine has: ${machine_dependent}")
  endif()
endforeach()
if(NOT EXISTS ${prefix}/include/JXCore/JXCore.h OR NOT EXISTS ${prefix}/include/JXCore/jxcore_export.h)
  message(FATAL_ERROR "JXCore.h or jxcore_export.h is not installed")
endif()

# A host sees the same interface on every machine: the installed headers are the kept list (none
# of them asks what the machine has, see above), and the library exports no platform-layer
# symbol (the platform types the interface carries are plain types).
file(STRINGS ${JXPKG_HEADER_LIST} expected_headers REGEX "^[^#]")
list(TRANSFORM expected_headers REPLACE "[ \t]*#.*$" "")  # the reason beside each name
list(SORT installed)
list(SORT expected_headers)
if(NOT installed STREQUAL expected_headers)
  string(REPLACE ";" "\n  " got "${installed}")
  message(FATAL_ERROR "installed headers differ from ${JXPKG_HEADER_LIST}; installed:\n  ${got}")
endif()
file(GLOB library ${prefix}/lib*/libJXCore.so)
execute_process(COMMAND ${JXPKG_NM} -D -C --defined-only ${library}
  RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT symbols)
  message(FATAL_ERROR "nm of ${library} failed (${rc}): ${err}")
endif()
string(REGEX MATCHALL "[^\n]*jxplatform::[^\n]*" platform_symbols "${symbols}")
if(platform_symbols)
  string(REPLACE ";" "\n  " got "${platform_symbols}")
  message(FATAL_ERROR "the library exports platform-layer symbols:\n  ${got}")
endif()
message(STATUS "interface: the listed headers, no platform symbols")

# What the installed headers declare, the library exports: a host that calls it links. The
# headers are parsed with the flags the pkg-config file gives a host.
file(GLOB pc_dir ${prefix}/lib*/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
  ${JXPKG_PKG_CONFIG} --cflags JXCore
  RESULT_VARIABLE rc OUTPUT_VARIABLE pc_cflags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags JXCore failed (${rc}): ${err}")
endif()
separate_arguments(pc_cflags UNIX_COMMAND "${pc_cflags}")
jxpkg_run("exports" ${JXPKG_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_exports.py
  ${prefix} ${library} ${JXPKG_NM} ${pc_cflags})

set(config_args -S ${JXPKG_CONSUMER_DIR} -B ${cbuild} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(JXPKG_BUILD_TYPE)
  list(APPEND config_args -DCMAKE_BUILD_TYPE=${JXPKG_BUILD_TYPE})
endif()
if(JXPKG_CXX_COMPILER)
  list(APPEND config_args -DCMAKE_CXX_COMPILER=${JXPKG_CXX_COMPILER})
endif()
if(JXPKG_EXTRA_FLAGS)
  list(APPEND config_args "-DCMAKE_CXX_FLAGS=${JXPKG_EXTRA_FLAGS}"
       "-DCMAKE_EXE_LINKER_FLAGS=${JXPKG_EXTRA_FLAGS}")
endif()
jxpkg_run("configure consumer" ${JXPKG_CMAKE} ${config_args})
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
jxpkg_run("build consumer" ${JXPKG_CMAKE} --build ${cbuild} -j ${cores})

set(JXPKG_SHOW_OUTPUT ON)
# The consumer checks that it runs on the installed library, not the build tree's.
jxpkg_run("run consumer" ${JXPKG_CMAKE} -E env
  HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
  XDG_CACHE_HOME=${home}/cache TMPDIR=${home} JXCORE_REGISTRY=${home}/registry.sqlite3
  QT_QPA_PLATFORM=offscreen
  ${cbuild}/jxcore_consumer ${prefix})
set(JXPKG_SHOW_OUTPUT OFF)

# The installed headers are warning-free for a host that builds with clang, -Wall and
# -Woverloaded-virtual, and includes them with a plain -I.
if(JXPKG_CLANG)
  jxpkg_run("configure consumer with clang" ${JXPKG_CMAKE} -S ${JXPKG_CONSUMER_DIR}
    -B ${JXPKG_WORK_DIR}/consumer-clang -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER=${JXPKG_CLANG} -DJXCONSUMER_STRICT=ON)
  jxpkg_run("build consumer headers with clang, warnings as errors" ${JXPKG_CMAKE}
    --build ${JXPKG_WORK_DIR}/consumer-clang --target jxcore_headers -j ${cores})
endif()

# The package requires C++17 of its hosts: CMake hosts get it from the package, others are told.
file(GLOB targets_file ${prefix}/lib*/cmake/JXCore/JXCoreTargets.cmake)
file(STRINGS ${targets_file} features REGEX "INTERFACE_COMPILE_FEATURES.*cxx_std_17")
if(NOT features)
  message(FATAL_ERROR "the package does not require cxx_std_17 of its hosts")
endif()
file(WRITE ${JXPKG_WORK_DIR}/cxx14.cpp "#include <JXCore/JXCore.h>\n")
execute_process(COMMAND ${JXPKG_CXX_COMPILER} -std=c++14 -fsyntax-only -fPIC ${pc_cflags}
  ${JXPKG_WORK_DIR}/cxx14.cpp RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "JXCore needs C\\+\\+17")
  message(FATAL_ERROR "a C++14 host is not told that JXCore needs C++17 (${rc}):\n${err}")
endif()
message(STATUS "a C++14 host: told it needs C++17")

# The README's first host and the demo host, each a project of its own, build against the
# installed package; the first host starts, opens its main window and ends.
if(JXPKG_EXAMPLES_DIR)
  foreach(example firsthost jxdemo)
    set(example_args ${config_args})
    list(REMOVE_AT example_args 0 1 2 3)  # -S and -B of the consumer
    jxpkg_run("configure ${example}" ${JXPKG_CMAKE} -S ${JXPKG_EXAMPLES_DIR}/${example}
      -B ${JXPKG_WORK_DIR}/${example}-build ${example_args})
    jxpkg_run("build ${example}" ${JXPKG_CMAKE} --build ${JXPKG_WORK_DIR}/${example}-build -j ${cores})
  endforeach()
  jxpkg_run("run firsthost" ${JXPKG_CMAKE} -E env
    HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
    XDG_CACHE_HOME=${home}/cache TMPDIR=${home} JXCORE_REGISTRY=${home}/registry.sqlite3
    QT_QPA_PLATFORM=offscreen
    ${JXPKG_WORK_DIR}/firsthost-build/firsthost --quit-when-shown)
endif()
