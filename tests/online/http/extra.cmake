# The HTTP downloader tests talk to real servers on loopback: nginx on 127.0.0.1:80 and a
# misbehaving python server on 127.0.0.2:80, started before and stopped after them.
set(JXHTTP_SERVER_DIR ${CMAKE_CURRENT_BINARY_DIR}/online_http_servers)
set(JXHTTP_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/online/http/servers.sh)
add_test(NAME online_http_servers_start COMMAND bash ${JXHTTP_SCRIPT} start ${JXHTTP_SERVER_DIR} 200)
add_test(NAME online_http_servers_stop COMMAND bash ${JXHTTP_SCRIPT} stop ${JXHTTP_SERVER_DIR})
set_tests_properties(online_http_servers_start PROPERTIES FIXTURES_SETUP online_http_servers
  TIMEOUT 180 RESOURCE_LOCK online_http_port80)
set_tests_properties(online_http_servers_stop PROPERTIES FIXTURES_CLEANUP online_http_servers
  TIMEOUT 60 RESOURCE_LOCK online_http_port80)
foreach(_t online_http_CHttpDownload online_http_QHttpDownloader online_http_QueryServerRequest)
  if(TEST ${_t})
    set_property(TEST ${_t} APPEND PROPERTY FIXTURES_REQUIRED online_http_servers)
    set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT "JXTEST_HTTP_DIR=${JXHTTP_SERVER_DIR}")
    set_property(TEST ${_t} PROPERTY TIMEOUT 300)
  endif()
endforeach()
