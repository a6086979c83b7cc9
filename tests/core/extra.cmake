# The core tests' host program: a separate executable linked to the library, so that what the
# library sets up while it loads can be checked before any QApplication exists.
add_executable(jxcore_testhost ${CMAKE_CURRENT_LIST_DIR}/host/jxcore_testhost.cpp)
target_link_libraries(jxcore_testhost PRIVATE JXCore)

# A German locale of our own (LOCPATH), so that "C" numerics are checked against a locale that
# writes a decimal comma, without touching the system's locales.
set(JXTEST_LOCPATH ${CMAKE_CURRENT_BINARY_DIR}/core-locale)
add_test(NAME core_LocaleSetup
  COMMAND sh -c "mkdir -p '${JXTEST_LOCPATH}' && localedef -i de_DE -f UTF-8 '${JXTEST_LOCPATH}/de_DE.UTF-8'")
set_tests_properties(core_LocaleSetup PROPERTIES FIXTURES_SETUP core_locale TIMEOUT 120)

foreach(dpi_case "240;unset" "241;0.8")
  list(GET dpi_case 0 dpi)
  list(GET dpi_case 1 expected)
  add_test(NAME core_StaticSetup_dpi${dpi} COMMAND jxcore_testhost static ${expected})
  set_tests_properties(core_StaticSetup_dpi${dpi} PROPERTIES
    FIXTURES_REQUIRED core_locale
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=${dpi};LC_ALL=de_DE.UTF-8;LOCPATH=${JXTEST_LOCPATH};JXTEST_APP_NUMERIC=de_DE.UTF-8;HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/data;JXCORE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/core-static/registry.sqlite3"
    ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=unset:"
    TIMEOUT 120)
endforeach()

# The same through the X server's screen size (Xvfb's -dpi), when there is no QT_FONT_DPI.
# Each test starts its own Xvfb, which picks a free display number itself.
find_program(JXTEST_XVFB Xvfb)
set(JXTEST_RUN_WITH_XVFB ${CMAKE_CURRENT_LIST_DIR}/../support/run-with-xvfb.sh)
if(JXTEST_XVFB)
  foreach(dpi_case "240;unset" "250;0.8")
    list(GET dpi_case 0 dpi)
    list(GET dpi_case 1 expected)
    add_test(NAME core_StaticSetup_x11dpi${dpi}
      COMMAND ${JXTEST_RUN_WITH_XVFB} -dpi ${dpi} -screen 0 1920x1080x24 --
              $<TARGET_FILE:jxcore_testhost> static ${expected})
    set_tests_properties(core_StaticSetup_x11dpi${dpi} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/data;JXCORE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/core-static/registry.sqlite3"
      ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=unset:;QT_FONT_DPI=unset:"
      TIMEOUT 120)
  endforeach()
  # IsHighDPI counts the primary screen's pixels, also when the desktop scales by 2 (192 dpi).
  foreach(screen_case "1920x1080;96;0" "2560x1440;96;1" "2560x1440;192;1")
    list(GET screen_case 0 size)
    list(GET screen_case 1 dpi)
    list(GET screen_case 2 expected)
    add_test(NAME core_HighDpi_${size}_${dpi}
      COMMAND ${JXTEST_RUN_WITH_XVFB} -dpi ${dpi} -screen 0 ${size}x24 --
              $<TARGET_FILE:jxcore_testhost> highdpi ${expected})
    set_tests_properties(core_HighDpi_${size}_${dpi} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/data;JXCORE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/core-static/registry.sqlite3"
      ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=unset:;QT_FONT_DPI=unset:;QT_SCREEN_SCALE_FACTORS=unset:;QT_AUTO_SCREEN_SCALE_FACTOR=unset:"
      TIMEOUT 120)
  endforeach()
  # Xft.dpi (set as a desktop sets it) wins over the physical size of a 96 dpi screen.
  add_executable(jxcore_setxftdpi ${CMAKE_CURRENT_LIST_DIR}/host/jxcore_setxftdpi.cpp)
  target_include_directories(jxcore_setxftdpi PRIVATE ${X11_INCLUDE_DIR})
  target_link_libraries(jxcore_setxftdpi PRIVATE ${X11_LIBRARIES})
  add_test(NAME core_StaticSetup_xftdpi250
    COMMAND ${JXTEST_RUN_WITH_XVFB} -dpi 96 -screen 0 1920x1080x24 --
            sh -c "'$<TARGET_FILE:jxcore_setxftdpi>' 250 && '$<TARGET_FILE:jxcore_testhost>' static 0.8")
  set_tests_properties(core_StaticSetup_xftdpi250 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/core-static/data;JXCORE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/core-static/registry.sqlite3"
    ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=unset:;QT_FONT_DPI=unset:"
    TIMEOUT 120)
endif()

# The language tests copy the host next to language folders of their own.
if(TARGET core_CMultiLanguage_test)
  add_dependencies(core_CMultiLanguage_test jxcore_testhost)
  target_compile_definitions(core_CMultiLanguage_test PRIVATE
    JXTEST_CORE_HOST="$<TARGET_FILE:jxcore_testhost>")
endif()

# The resource test renders every compiled-in SVG picture itself.
find_package(Qt5 5.15 REQUIRED COMPONENTS Svg)
if(TARGET core_Resources_test)
  target_link_libraries(core_Resources_test PRIVATE Qt5::Svg)
endif()

# The list of translated texts is read back as a language file.
if(TARGET core_TranslatedTexts_test)
  target_compile_definitions(core_TranslatedTexts_test PRIVATE JXCORE_TEXTS_FILE="${JXCORE_TEXTS_FILE}")
  add_dependencies(core_TranslatedTexts_test jxcore_texts)
endif()
