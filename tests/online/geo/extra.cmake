# The geo-place tests talk to a python geocoding server on 127.0.0.1 (a free port), started
# before and stopped after them.
set(JXGEO_SERVER_DIR ${CMAKE_CURRENT_BINARY_DIR}/online_geo_server)
set(JXGEO_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/online/geo/servers.sh)
add_test(NAME online_geo_server_start COMMAND bash ${JXGEO_SCRIPT} start ${JXGEO_SERVER_DIR})
add_test(NAME online_geo_server_stop COMMAND bash ${JXGEO_SCRIPT} stop ${JXGEO_SERVER_DIR})
set_tests_properties(online_geo_server_start PROPERTIES FIXTURES_SETUP online_geo_server TIMEOUT 60)
set_tests_properties(online_geo_server_stop PROPERTIES FIXTURES_CLEANUP online_geo_server TIMEOUT 60)
foreach(_t online_geo_CGeoPlace online_geo_GeoServiceProbe)
  if(TEST ${_t})
    set_property(TEST ${_t} APPEND PROPERTY FIXTURES_REQUIRED online_geo_server)
    set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT "JXTEST_GEO_DIR=${JXGEO_SERVER_DIR}")
    set_property(TEST ${_t} PROPERTY TIMEOUT 300)
  endif()
endforeach()
# The store's own checks are tested directly; its header names Qt's SQL classes.
if(TARGET online_geo_CGeoPlace_test)
  target_link_libraries(online_geo_CGeoPlace_test PRIVATE Qt5::Sql)
endif()
